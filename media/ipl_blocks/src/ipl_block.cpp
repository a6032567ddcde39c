#include "media/ipl_blocks/ipl_block.h"

#include <cstdio>

namespace {

#ifndef NDEBUG
const char* OrUnknown(const char* text) {
    return text != nullptr ? text : "unknown";
}
#endif

}  // namespace

IPLBlock::IPLBlock(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    InstallErrorHandler();
}

IPLBlock::~IPLBlock() {
    iplRedirectError(nullptr);
}

void IPLBlock::InstallErrorHandler() {
    iplSetErrMode(IPL_ErrModeSilent);
    iplRedirectError(&IPLBlock::IPLBlockErrorHandler);
}

IPLStatus IPLBlock::IPLBlockErrorHandler(IPLStatus status, [[maybe_unused]] const char* funcName,
                                         [[maybe_unused]] const char* context,
                                         [[maybe_unused]] const char* file,
                                         [[maybe_unused]] int line) {
#ifndef NDEBUG
    std::fprintf(stderr,
                 "IPLBlock::IPLBlockErrorHandler( IPLStatus errStatus = %d, const char "
                 "*funct_name = \"%s\", const char *context = \"%s\", const char *file \"%s\", "
                 "int line = %d)\n",
                 status, OrUnknown(funcName), OrUnknown(context), OrUnknown(file), line);
#endif
    iplSetErrStatus(status);
    return status;
}

void IPLBlock::OnIPLError(IPLStatus /*status*/, const char* text) {
    PrintError("%s\n", text);
}

void IPLBlock::OnConnectToScheduler() {
    InstallErrorHandler();
}

CIplErrorCheck::CIplErrorCheck(IPLBlock* block) : m_block(block) {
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
