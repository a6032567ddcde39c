#include "morph_mirror.h"

#include "media/ipl.h"

using namespace ztr::imaging;

namespace {

const char* const kUnsupportedDepth = "Only 1, 8 or 16 bit unsigned depth images are supported.\n";

bool Supported(int depth) {
    return depth == IPL_DEPTH_1U || depth == IPL_DEPTH_8U || depth == IPL_DEPTH_16U;
}

}  // namespace

HRESULT CMorphMirror::SetInterpolation(int value) {
    if (value < IPL_INTER_NN || value > IPL_INTER_CUBIC)
        return E_FAIL;
    m_interpolation.store(value);
    return S_OK;
}

STDMETHODIMP CMorphMirror::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    if (!Supported(m_inputFormat.iDepth)) {
        Message(kUnsupportedDepth, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_output.format = m_inputFormat;
    if (FAILED(m_output.Declare(*this, 0)))
        return E_FAIL;
    if (!m_maps.Build(m_inputFormat.iWidth, m_inputFormat.iHeight))
        return E_FAIL;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_blended = {m_neutral, m_fishEye, m_vortex, m_diablo};
    }
    m_maps.Blend(m_blended);
    return S_OK;
}

HRESULT CMorphMirror::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    if (!m_maps.Built())
        return E_FAIL;
    CMirrorWeights weights;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        weights = {m_neutral, m_fishEye, m_vortex, m_diablo};
    }
    if (!(weights == m_blended)) {
        m_maps.Blend(weights);
        m_blended = weights;
    }
    iplSet(dst, 0);
    iplRemap(src, m_maps.X(CMirrorMaps::kBlend), m_maps.Y(CMirrorMaps::kBlend), dst,
             m_interpolation.load());
    return S_OK;
}

STDMETHODIMP CMorphMirror::Done() {
    m_maps.Release();
    return S_OK;
}
