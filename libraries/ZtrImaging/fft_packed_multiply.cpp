#include "fft_packed_multiply.h"

using namespace ztr::imaging;

STDMETHODIMP CPackedMultiply::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_output.format))
        return E_FAIL;
    m_knowsFormatB = ReadImageFormat(this, 1, &m_formatB);
    return m_output.Declare(*this, 0);
}

HRESULT CPackedMultiply::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* a = pass.Input(0, m_output.format);
    IplImage* b = a != nullptr ? pass.Input(1, m_knowsFormatB ? &m_formatB : nullptr) : nullptr;
    IplImage* dst = b != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    iplMpyRCPack2D(a, b, dst);
    return S_OK;
}
