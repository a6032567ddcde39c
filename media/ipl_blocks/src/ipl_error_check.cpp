#include "media/ipl_blocks/ipl_error_check.h"

namespace ztr::iplblocks {

void InstallSilentErrorHandler(IPLErrorCallBack handler) {
    iplSetErrMode(IPL_ErrModeSilent);
    iplRedirectError(handler);
}

}  // namespace ztr::iplblocks

CIplErrorCheck::CIplErrorCheck(CIplErrorReporter* block) : m_block(block) {
    iplSetErrStatus(IPL_StsOk);
}

CIplErrorCheck::~CIplErrorCheck() {
    const IPLStatus status = iplGetErrStatus();
    if (status == IPL_StsOk) {
        return;
    }
    if (m_block != nullptr) {
        m_block->OnIPLError(status, iplErrorStr(status));
    }
    iplSetErrStatus(IPL_StsOk);
}

CIplRoiGuard::CIplRoiGuard(IplImage* image) : m_image(image) {
    if (m_image == nullptr) {
        return;
    }
    m_roi = m_image->roi;
    m_image->roi = nullptr;
    m_mask = m_image->maskROI;
    m_image->maskROI = nullptr;
}

CIplRoiGuard::~CIplRoiGuard() {
    if (m_image == nullptr) {
        return;
    }
    m_image->maskROI = m_mask;
    m_image->roi = m_roi;
}
