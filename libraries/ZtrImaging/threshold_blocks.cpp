#include "threshold_blocks.h"

namespace {

const char* const kFloatSource = "source float image is not supported\n";

}  // namespace

// ---- Threshold

STDMETHODIMP CThreshold::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    if (m_inputFormat.iDepth == IPL_DEPTH_32F) {
        Message(kFloatSource, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CThreshold::OnExecute() {
    CIplErrorCheck check(this);
    const int threshold = m_threshold.load();
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_inputFormat) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    iplThreshold(src, dst, threshold);
    return S_OK;
}

// ---- ThresholdBitonal

STDMETHODIMP CThresholdBitonal::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    m_output.format = m_inputFormat;
    m_output.format.iDepth = IPL_DEPTH_1U;
    m_output.Declare(*this, 0);
    return S_OK;
}

HRESULT CThresholdBitonal::OnExecute() {
    CIplErrorCheck check(this);
    const int threshold = m_threshold.load();
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    iplThreshold(src, dst, threshold);
    return S_OK;
}
