#include "filter_nonlinear.h"

#include "media/ipl.h"

using namespace ztr::imaging;

namespace {

const char* const kNotColour =
    "Input image is not RGB color, cannot use FilterColorMedian. Using filter median instead\n";

bool IsColour(const ZTR_IMAGE_INIT_DATA& format) {
    return format.iNumberOfChannels == 3 &&
           (format.eColorModel == ZTR_IMAGE_BGR || format.eColorModel == ZTR_IMAGE_RGB);
}

}  // namespace

HRESULT CNonlinearFilter::SetFilterType(int value) {
    if (value < 0 || value >= kFilterCount)
        return E_FAIL;
    ZTR_IMAGE_INIT_DATA format{};
    if (value == kColorMedian && ReadImageFormat(this, 0, &format) && !IsColour(format)) {
        Message(kNotColour, ZTRM_WARNING_LEVEL);
        m_filterType.store(kMedian);
        return E_FAIL;
    }
    m_filterType.store(value);
    SetIcon(value == kColorMedian ? kMedian : value);
    return S_OK;
}

STDMETHODIMP CNonlinearFilter::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    m_output.format = m_inputFormat;
    m_output.Declare(*this, 0);
    m_isColour = IsColour(m_inputFormat);
    // The host keeps showing the colour median: only the block knows it filters with the median.
    if (m_filterType.load() == kColorMedian && !m_isColour) {
        Message(kNotColour, ZTRM_WARNING_LEVEL);
        m_filterType.store(kMedian);
    }
    return S_OK;
}

HRESULT CNonlinearFilter::OnExecute() {
    CIplErrorCheck check(this);
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    const CNeighbourhood n = Neighbourhood();
    switch (m_filterType.load()) {
        case kMedian:
            iplMedianFilter(src, dst, n.columns, n.rows, n.anchorX, n.anchorY);
            break;
        case kMin:
            iplMinFilter(src, dst, n.columns, n.rows, n.anchorX, n.anchorY);
            break;
        case kMax:
            iplMaxFilter(src, dst, n.columns, n.rows, n.anchorX, n.anchorY);
            break;
        case kColorMedian:
            if (m_isColour)
                iplColorMedianFilter(src, dst, n.columns, n.rows, n.anchorX, n.anchorY);
            else
                iplMedianFilter(src, dst, n.columns, n.rows, n.anchorX, n.anchorY);
            break;
        default:
            iplCopy(src, dst);
            break;
    }
    return S_OK;
}
