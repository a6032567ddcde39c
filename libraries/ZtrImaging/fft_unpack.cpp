#include "fft_unpack.h"

#include <algorithm>

namespace ztr::imaging {

int UnpackedWidth(int width) {
    return width > 0 ? width / 2 + 1 : width;
}

int UnpackSourceColumn(PackedPart part, int x, int w) {
    if (x == 0)
        return 0;
    if (x == w - 1)
        return 2 * w - 3;
    return part == PackedPart::Real ? 2 * x - 1 : 2 * x;
}

}  // namespace ztr::imaging

using namespace ztr::imaging;

template <PackedPart Part>
STDMETHODIMP CUnpackPart<Part>::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    m_output.format = m_inputFormat;
    m_output.format.iWidth = UnpackedWidth(m_inputFormat.iWidth);
    if (FAILED(m_output.Declare(*this, 0)))
        return E_FAIL;
    m_pixel.assign(4 * static_cast<std::size_t>(std::max(m_output.format.iNumberOfChannels, 0)) + 4,
                   0);
    return S_OK;
}

template <PackedPart Part>
HRESULT CUnpackPart<Part>::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr || m_pixel.empty())
        return pass.Result();
    const int h = dst->height;
    const int w = dst->width;
    if (h <= 0 || w <= 0)
        return S_OK;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            iplGetPixel(src, UnpackSourceColumn(Part, x, w), y, m_pixel.data());
            iplPutPixel(dst, x, y, m_pixel.data());
        }
    }
    return S_OK;
}

template <PackedPart Part>
STDMETHODIMP CUnpackPart<Part>::Done() {
    m_pixel.clear();
    m_pixel.shrink_to_fit();
    return S_OK;
}

template class CUnpackPart<PackedPart::Real>;
template class CUnpackPart<PackedPart::Imaginary>;
