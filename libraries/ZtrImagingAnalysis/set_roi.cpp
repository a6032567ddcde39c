#include "set_roi.h"

#include <algorithm>

#include "pin_locks.h"

using namespace ztr::analysis;

bool RegionOfRect(int x1, int y1, int x2, int y2, int width, int height, bool bottomUp,
                  RegionRect* region) {
    const int left = std::clamp(std::min(x1, x2), 0, width);
    const int right = std::clamp(std::max(x1, x2), 0, width);
    const int top = std::clamp(std::min(y1, y2), 0, height);
    const int bottom = std::clamp(std::max(y1, y2), 0, height);
    if (left >= right || top >= bottom)
        return false;
    region->x = left;
    region->width = right - left;
    region->height = bottom - top;
    region->y = bottomUp ? height - top - region->height : top;
    return true;
}

void CSetROI::SetLabel(const char* label) {
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        ZTR_PARAM_INFO& param = m_BlockInfo.pParam[0];
        std::free(param.pchName);
        param.pchName = ztr::oldsdk::CopyText(label);
    }
    NotifyParamChange(0);
}

HRESULT CSetROI::OnParamChanged(int /*ID*/) {
    bool load = false;
    {
        std::lock_guard<std::mutex> guard(m_flagsLock);
        m_load = !m_load;
        m_applied = false;
        load = m_load;
    }
    SetLabel(load ? "Clear" : "Load");
    return S_OK;
}

STDMETHODIMP CSetROI::Init() {
    ZTR_IMAGE_INIT_DATA format{};
    if (!ReadImageFormat(this, 0, &format))
        return E_FAIL;
    m_fullWidth = format.iWidth;
    m_fullHeight = format.iHeight;
    m_flipped = format.bFlipped != FALSE;
    m_region = {0, 0, m_fullWidth, m_fullHeight};
    return DeclareImageOutput(this, 0, format);
}

STDMETHODIMP CSetROI::Check() {
    // The rectangle is read as 2 × 2 integers or reals; another shape would be read past its end.
    ZTR_MATRIX_INIT_DATA shape{};
    if (ReadMatrixShape(*this, 1, &shape)) {
        if (shape.nRow != 2 || shape.nCol != 2) {
            Message("CSetROI::Check -- The Rect input must be a rectangle (Row = 2, Col = 2).\n",
                    ZTRM_ERROR_LEVEL);
            return E_FAIL;
        }
        m_floatRect = shape.bIsFloat != 0;
    }
    return S_OK;
}

HRESULT CSetROI::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IplImage* src = pins.InputImage(0);
    if (src == nullptr)
        return E_FAIL;
    IDTMatrix* rect = pins.InputMatrix(1);
    if (rect == nullptr)
        return E_FAIL;
    {
        std::lock_guard<std::mutex> guard(m_flagsLock);
        if (!m_applied) {
            m_region = {0, 0, m_fullWidth, m_fullHeight};
            if (m_load) {
                int corners[4] = {};
                for (int i = 0; i < 4; ++i) {
                    if (m_floatRect) {
                        double value = 0;
                        rect->GetDoubleValue(i / 2, i % 2, &value);
                        corners[i] = static_cast<int>(value);
                    } else {
                        rect->GetIntValue(i / 2, i % 2, &corners[i]);
                    }
                }
                // A rectangle with nothing inside the picture leaves the whole picture.
                RegionOfRect(corners[0], corners[1], corners[2], corners[3], m_fullWidth,
                             m_fullHeight, m_flipped, &m_region);
            }
            m_applied = true;
        }
    }
    pins.ReleaseInput(1);
    IplImage* dst = pins.OutputImage(0);
    if (dst == nullptr)
        return E_FAIL;
    // The copy fills the whole picture, not the region the last pass left on it.
    dst->roi = nullptr;
    iplCopy(src, dst);
    pins.ReleaseInput(0);
    m_roi = IplROI{0, m_region.x, m_region.y, m_region.width, m_region.height};
    dst->roi = &m_roi;
    return S_OK;
}
