#include "depth_scale.h"

int CScale::DepthOf(int index, int inputDepth) {
    switch (index) {
        case 1:
            return IPL_DEPTH_8U;
        case 2:
            return IPL_DEPTH_16U;
        case 3:
            return IPL_DEPTH_32F;
        case 4:
            return IPL_DEPTH_8S;
        case 5:
            return IPL_DEPTH_16S;
        case 6:
            return IPL_DEPTH_32S;
        default:
            return inputDepth;
    }
}

STDMETHODIMP CScale::Init() {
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
    m_output.format.iDepth = DepthOf(depth, m_inputFormat.iDepth);
    m_sameDepth = m_output.format.iDepth == m_inputFormat.iDepth;
    m_inputFloat = m_inputFormat.iDepth == IPL_DEPTH_32F;
    m_outputFloat = m_output.format.iDepth == IPL_DEPTH_32F;
    m_output.Declare(*this, 0);
    return S_OK;
}

HRESULT CScale::OnExecute() {
    CIplErrorCheck check(this);
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    if (m_sameDepth)
        iplCopy(src, dst);
    else if (m_inputFloat || m_outputFloat)
        iplScaleFP(src, dst, 0.0f, 1.0f);
    else
        iplScale(src, dst);
    return S_OK;
}
