#include "colour_bitonal.h"

int CBitonalToGray::DepthOf(int index) {
    switch (index) {
        case 1:
            return IPL_DEPTH_16U;
        case 2:
            return IPL_DEPTH_8S;
        case 3:
            return IPL_DEPTH_16S;
        default:
            return IPL_DEPTH_8U;
    }
}

STDMETHODIMP CBitonalToGray::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    int depth = 0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        depth = m_depth;
    }
    m_output.format = m_inputFormat;
    m_output.format.iDepth = DepthOf(depth);
    m_output.Declare(*this, 0);
    return S_OK;
}

HRESULT CBitonalToGray::OnExecute() {
    CIplErrorCheck check(this);
    const int zero = m_zero.load();
    const int one = m_one.load();
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    iplBitonalToGray(src, dst, zero, one);
    return S_OK;
}
