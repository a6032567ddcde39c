#include "colour_gray.h"

namespace {

const char* const kNotThreeChannels = "Source image must have 3 channels\n";
const char* const kNotOneChannel = "Source image must have 1 channel\n";

}  // namespace

// ---- ColorToGray

int CColorToGray::DepthOf(int index, int inputDepth) {
    switch (index) {
        case 1:
            return IPL_DEPTH_1U;
        case 2:
            return IPL_DEPTH_8U;
        case 3:
            return IPL_DEPTH_16U;
        default:
            return inputDepth;
    }
}

STDMETHODIMP CColorToGray::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    if (m_inputFormat.iNumberOfChannels != 3) {
        Message(kNotThreeChannels, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    int depth = 0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        depth = m_depth;
    }
    m_output.format = m_inputFormat;
    m_output.format.iDepth = DepthOf(depth, m_inputFormat.iDepth);
    m_output.format.iNumberOfChannels = 1;
    m_output.format.eColorModel = ZTR_IMAGE_GRAY;
    m_output.Declare(*this, 0);
    return S_OK;
}

HRESULT CColorToGray::OnExecute() {
    CIplErrorCheck check(this);
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    iplColorToGray(src, dst);
    return S_OK;
}

// ---- GrayToColor

STDMETHODIMP CGrayToColor::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    if (m_inputFormat.iNumberOfChannels != 1) {
        Message(kNotOneChannel, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_output.format = m_inputFormat;
    m_output.format.iDepth = IPL_DEPTH_8U;
    m_output.format.iNumberOfChannels = 3;
    m_output.format.eColorModel = ZTR_IMAGE_BGR;
    m_output.Declare(*this, 0);
    return S_OK;
}

HRESULT CGrayToColor::OnExecute() {
    CIplErrorCheck check(this);
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        red = m_red;
        green = m_green;
        blue = m_blue;
    }
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    if (red == 0.0 && green == 0.0 && blue == 0.0)
        iplSet(dst, 0);
    else
        iplGrayToColor(src, dst, static_cast<float>(red), static_cast<float>(green),
                       static_cast<float>(blue));
    return S_OK;
}
