#include "reduce_bits.h"

namespace {

const char* const kOneBitNeedsOneChannel =
    "Source image must have a single channel to be converted to depth 1\n";
const char* const kCannotIncrease = "Cannot increase depth, only reduce or leave unchanged\n";

int UnsignedBits(int depth) {
    return depth & ~IPL_DEPTH_SIGN;
}

}  // namespace

double CReduceBits::LevelsBoundForBits(int bits) {
    switch (bits) {
        case 1:
            return 3.0;
        case 8:
            return 257.0;
        case 16:
            return 65537.0;
        default:
            return kWidestLevels;
    }
}

int CReduceBits::DepthOf(int index, int inputDepth) {
    switch (index) {
        case 1:
            return IPL_DEPTH_1U;
        case 2:
            return IPL_DEPTH_8U;
        case 3:
            return IPL_DEPTH_16U;
        case 4:
            return IPL_DEPTH_32S;
        default:
            return inputDepth;
    }
}

int CReduceBits::DitherCodeOf(int index) {
    switch (index) {
        case 1:
            return IPL_DITHER_FS;
        case 2:
            return IPL_DITHER_JJH;
        case 3:
            return IPL_DITHER_STUCKEY;
        default:
            return IPL_DITHER_NONE;
    }
}

void CReduceBits::BoundLevels(double bound) {
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_BlockInfo.pParam[kLevelsParam].dMax = bound;
        if (m_levels.load() > bound)
            m_levels.store(static_cast<int>(bound));
    }
    // Unlocked: the host reads the parameter back at once.
    NotifyParamChange(kLevelsParam);
}

HRESULT CReduceBits::SetDepth(int index) {
    m_depth.store(index);
    // "Same as input" names no width until Init reads the input's.
    BoundLevels(index == 0 ? kWidestLevels : LevelsBoundForBits(UnsignedBits(DepthOf(index, 0))));
    return S_OK;
}

HRESULT CReduceBits::SetDithering(int index) {
    m_dithering.store(index);
    m_ditherCode.store(DitherCodeOf(index));
    return S_OK;
}

HRESULT CReduceBits::SetLevels(int levels) {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    if (levels > m_BlockInfo.pParam[kLevelsParam].dMax)
        return E_FAIL;
    m_levels.store(levels);
    return S_OK;
}

STDMETHODIMP CReduceBits::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    const int index = m_depth.load();
    if (index == 1 && m_inputFormat.iNumberOfChannels != 1) {
        Message(kOneBitNeedsOneChannel, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_output.format = m_inputFormat;
    m_output.format.iDepth = DepthOf(index, m_inputFormat.iDepth);
    if (UnsignedBits(m_output.format.iDepth) > UnsignedBits(m_inputFormat.iDepth)) {
        Message(kCannotIncrease, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    if (FAILED(m_output.Declare(*this, 0)))
        return E_FAIL;
    if (index == 0)
        BoundLevels(LevelsBoundForBits(UnsignedBits(m_output.format.iDepth)));
    return S_OK;
}

HRESULT CReduceBits::OnExecute() {
    CIplErrorCheck check(this);
    const int ditherCode = m_ditherCode.load();
    const int noise = m_noise.load();
    const int levels = m_levels.load();
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    iplReduceBits(src, dst, noise, ditherCode, levels);
    return S_OK;
}

STDMETHODIMP CReduceBits::Done() {
    if (m_depth.load() == 0)
        BoundLevels(kWidestLevels);
    return S_OK;
}
