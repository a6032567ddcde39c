#include "geometry_merge.h"

#include <algorithm>

#include "input_checks.h"

namespace ztr::imaging {

MergeLayout LayoutOf(bool vertical, const ZTR_IMAGE_INIT_DATA& a, const ZTR_IMAGE_INIT_DATA& b) {
    // A bottom-left image keeps its top in its last memory rows: image 1, and the top edge,
    // are there.
    const bool bottomLeft = a.bFlipped != 0;
    if (!vertical) {
        const int height = std::max(a.iHeight, b.iHeight);
        return {0,
                bottomLeft ? std::max(0, b.iHeight - a.iHeight) : 0,
                a.iWidth,
                bottomLeft ? std::max(0, a.iHeight - b.iHeight) : 0,
                a.iWidth + b.iWidth,
                height};
    }
    return {0,
            bottomLeft ? b.iHeight : 0,
            0,
            bottomLeft ? 0 : a.iHeight,
            std::max(a.iWidth, b.iWidth),
            a.iHeight + b.iHeight};
}

}  // namespace ztr::imaging

int CMerge::GetMode() {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    return m_mode;
}

HRESULT CMerge::SetMode(int value) {
    if (value != kHorizontal && value != kVertical)
        return E_FAIL;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_mode = value;
    }
    SetIcon(value);
    return S_OK;
}

void CMerge::DeleteRegions() {
    for (IplROI*& region : m_regions) {
        if (region != nullptr)
            iplDeleteROI(region);
        region = nullptr;
    }
}

STDMETHODIMP CMerge::Init() {
    using namespace ztr::imaging;
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    DeleteRegions();
    const HRESULT checked = CheckTwoInputs(
        *this, *this,
        {{InputTest::Depth, "The two images must have the same depth to merge them.\n"},
         {InputTest::Channels,
          "The two images must have the same number of channels to merge them.\n"},
         {InputTest::PixelOrder, "The two images must have the same pixel order to merge them.\n"}},
        &m_formats[0], &m_formats[1]);
    if (FAILED(checked))
        return checked;
    const ZTR_IMAGE_INIT_DATA& a = m_formats[0];
    const ZTR_IMAGE_INIT_DATA& b = m_formats[1];
    const MergeLayout layout = LayoutOf(GetMode() == kVertical, a, b);
    m_output.format = a;
    m_output.format.iWidth = layout.width;
    m_output.format.iHeight = layout.height;
    if (FAILED(m_output.Declare(*this, 0)))
        return E_FAIL;
    m_regions[0] = iplCreateROI(0, layout.x1, layout.y1, a.iWidth, a.iHeight);
    m_regions[1] = iplCreateROI(0, layout.x2, layout.y2, b.iWidth, b.iHeight);
    return S_OK;
}

HRESULT CMerge::OnExecute() {
    CIplErrorCheck check(this);
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* first = pass.Input(0, m_formats[0]);
    IplImage* second = first != nullptr ? pass.Input(1, m_formats[1]) : nullptr;
    IplImage* merged = second != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (merged == nullptr)
        return pass.Result();
    if (m_regions[0] == nullptr || m_regions[1] == nullptr)
        return S_OK;
    // The merged image's own region and mask are out of force while the two are placed.
    CIplRoiGuard mergedRegions(merged);
    merged->roi = m_regions[0];
    iplCopy(first, merged);
    merged->roi = m_regions[1];
    iplCopy(second, merged);
    return S_OK;
}

STDMETHODIMP CMerge::Done() {
    DeleteRegions();
    return S_OK;
}
