#include "fft_transforms.h"

namespace ztr::imaging {

namespace {

constexpr int kDepthCount = 7;
constexpr int kTransformationCount = 3;
enum { kForward, kInverse, kInverseNoScale };

}  // namespace

int FftFlagsOf(int transformation, bool floatKernel) {
    int flags = IPL_FFT_Forw;
    if (transformation == kInverse)
        flags = IPL_FFT_Inv;
    else if (transformation == kInverseNoScale)
        flags = IPL_FFT_Inv | IPL_FFT_NoScale;
    return flags | (floatKernel ? IPL_FFT_UseFloat : IPL_FFT_UseInt);
}

int FftDepthOf(int index, int inputDepth) {
    constexpr int kDepths[kDepthCount] = {
        0, IPL_DEPTH_8U, IPL_DEPTH_16U, IPL_DEPTH_32F, IPL_DEPTH_8S, IPL_DEPTH_16S, IPL_DEPTH_32S};
    return index > 0 && index < kDepthCount ? kDepths[index] : inputDepth;
}

}  // namespace ztr::imaging

using namespace ztr::imaging;

template <FftKind Kind>
HRESULT CImageFft<Kind>::SetDepth(int index) {
    if (index < 0 || index >= kDepthCount)
        return E_FAIL;
    m_depth.store(index);
    return S_OK;
}

template <FftKind Kind>
HRESULT CImageFft<Kind>::SetTransformation(int index) {
    if (index < 0 || index >= kTransformationCount)
        return E_FAIL;
    m_transformation.store(index);
    RebuildFlags();
    return S_OK;
}

template <FftKind Kind>
HRESULT CImageFft<Kind>::SetFloatKernel(bool floatKernel) {
    m_floatKernel.store(floatKernel);
    RebuildFlags();
    return S_OK;
}

template <FftKind Kind>
void CImageFft<Kind>::RebuildFlags() {
    // Unconnected, the word is rebuilt by Init anyway: keeping it current always gives the same.
    m_flags.store(FftFlagsOf(m_transformation.load(), m_floatKernel.load()));
}

template <FftKind Kind>
STDMETHODIMP CImageFft<Kind>::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    m_output.format = m_inputFormat;
    m_output.format.iDepth = FftDepthOf(m_depth.load(), m_inputFormat.iDepth);
    RebuildFlags();
    return m_output.Declare(*this, 0);
}

template <FftKind Kind>
HRESULT CImageFft<Kind>::OnExecute() {
    CIplErrorCheck check(this);
    const int flags = m_flags.load();
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    const auto transform = kComplex ? &iplCcsFft2D : &iplRealFft2D;
    transform(src, dst, flags);
    transform(nullptr, nullptr, IPL_FFT_Free);
    return S_OK;
}

template class CImageFft<FftKind::Real>;
template class CImageFft<FftKind::Complex>;
