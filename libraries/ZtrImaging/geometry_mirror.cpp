#include "geometry_mirror.h"

HRESULT CMirror::OnParamChanged(int /*ID*/) {
    const bool horizontal = m_horizontal.load();
    const bool vertical = m_vertical.load();
    SetIcon(horizontal && vertical ? 3 : horizontal ? 1 : vertical ? 2 : 0);
    return S_OK;
}

STDMETHODIMP CMirror::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    m_knowsFormat = ReadImageFormat(this, 0, &m_inputFormat);
    return S_OK;
}

HRESULT CMirror::OnExecute() {
    CIplErrorCheck check(this);
    const bool horizontal = m_horizontal.load();
    const bool vertical = m_vertical.load();
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_knowsFormat ? &m_inputFormat : nullptr);
    IplImage* dst = src != nullptr ? pass.Output(0, nullptr) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    if (!horizontal && !vertical)
        iplCopy(src, dst);
    else
        iplMirror(src, dst, horizontal && vertical ? -1 : horizontal ? 0 : 1);
    return S_OK;
}
