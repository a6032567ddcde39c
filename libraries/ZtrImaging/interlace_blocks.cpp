#include "interlace_blocks.h"

#include <algorithm>
#include <cstring>

namespace {

// Row `to` of `dst` becomes row `from` of `src`. Each image is addressed with its own row stride
// and only the bytes both rows hold move, so that fields whose rows are aligned differently (one
// to 4 bytes, one to 8) never make a copy run past the end of an image.
void CopyRow(const IplImage& src, int from, IplImage& dst, int to) {
    const int bytes = std::min(src.widthStep, dst.widthStep);
    std::memcpy(dst.imageData + static_cast<std::ptrdiff_t>(to) * dst.widthStep,
                src.imageData + static_cast<std::ptrdiff_t>(from) * src.widthStep,
                static_cast<std::size_t>(bytes));
}

bool Flag(LONG value) {
    return value != 0;
}

}  // namespace

// ---- Deinterlacer

STDMETHODIMP CDeinterlacer::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    if (m_inputFormat.bPixelOrder == 0) {
        Message("Can't deinterlace planar images. Only pixel ordered images are supported.\n",
                ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    const int height = m_inputFormat.iHeight;
    m_odd.format = m_inputFormat;
    m_odd.format.iHeight = height / 2 + height % 2;
    m_even.format = m_inputFormat;
    m_even.format.iHeight = height / 2;
    if (FAILED(m_odd.Declare(*this, 0)) || FAILED(m_even.Declare(*this, 1)))
        return E_FAIL;
    return S_OK;
}

HRESULT CDeinterlacer::OnExecute() {
    CIplErrorCheck check(this);
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* odd = src != nullptr ? pass.Output(0, m_odd.format) : nullptr;
    IplImage* even = odd != nullptr ? pass.Output(1, m_even.format) : nullptr;
    if (even == nullptr)
        return pass.Result();
    const int pairs = src->height / 2;
    for (int i = 0; i < pairs; ++i) {
        CopyRow(*src, 2 * i, *even, i);
        CopyRow(*src, 2 * i + 1, *odd, i);
    }
    if (src->height % 2 != 0)
        CopyRow(*src, src->height - 1, *odd, pairs);
    return S_OK;
}

// ---- Interlacer

STDMETHODIMP CInterlacer::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_odd) || !ReadImageFormat(this, 1, &m_even))
        return E_FAIL;
    const ZTR_IMAGE_INIT_DATA& a = m_odd;
    const ZTR_IMAGE_INIT_DATA& b = m_even;
    const char* refusal = nullptr;
    if ((a.iHeight != b.iHeight && a.iHeight != b.iHeight + 1) || a.iWidth != b.iWidth)
        refusal =
            "Source image A must be same size of source image B (or it can have at most one "
            "more line)\n";
    else if (a.iDepth != b.iDepth)
        refusal = "Source images must have the same depth\n";
    else if (a.iNumberOfChannels != b.iNumberOfChannels)
        refusal = "Source images must have the same number of channels\n";
    else if (Flag(a.bAlphaChannel) != Flag(b.bAlphaChannel))
        refusal = "Source images must both be with alpha channel (or both without)\n";
    else if (a.bPixelOrder == 0 || b.bPixelOrder == 0)
        refusal = "Can't interlace planar images. Only pixel ordered images are supported.\n";
    else if (Flag(a.bFlipped) != Flag(b.bFlipped))
        refusal = "Source images must have the same Y origin (top or bottom).\n";
    if (refusal != nullptr) {
        Message(refusal, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_output.format = b;
    m_output.format.iHeight = a.iHeight + b.iHeight;
    if (FAILED(m_output.Declare(*this, 0)))
        return E_FAIL;
    return S_OK;
}

HRESULT CInterlacer::OnExecute() {
    CIplErrorCheck check(this);
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* odd = pass.Input(0, m_odd);
    IplImage* even = odd != nullptr ? pass.Input(1, m_even) : nullptr;
    IplImage* dst = even != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    for (int i = 0; i < even->height; ++i) {
        CopyRow(*even, i, *dst, 2 * i);
        CopyRow(*odd, i, *dst, 2 * i + 1);
    }
    if (odd->height > even->height)
        CopyRow(*odd, even->height, *dst, 2 * even->height);
    return S_OK;
}
