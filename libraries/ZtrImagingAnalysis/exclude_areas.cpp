#include "exclude_areas.h"

#include <algorithm>
#include <cstring>

#include "exclude_areas_dialog.h"
#include "media/ipl_features.h"
#include "pin_locks.h"

using namespace ztr::analysis;

CExcludeAreas::CExcludeAreas() {
    m_dwPrivateDataSize = sizeof(Record);
    m_record.addMode = 1;
    m_record.overlay = 1;
    m_record.count = 0;
    m_record.selected = -1;
    m_record.dialogX = kNotPlaced;
    m_record.dialogY = kNotPlaced;
}

CExcludeAreas::~CExcludeAreas() {
    if (m_dialog.IsOpen())
        CloseCustomDlg();
    if (m_roi != nullptr)
        iplDeleteROI(m_roi);
}

void CExcludeAreas::UpdateColors() {
    const COLORREF c = Snapshot().background;
    m_fillValue = m_multiChannel ? RedOf(c) * 65536 + GreenOf(c) * 256 + BlueOf(c)
                                 : (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
}

STDMETHODIMP CExcludeAreas::Init() {
    ZTR_IMAGE_INIT_DATA erase{};
    ZTR_IMAGE_INIT_DATA overlay{};
    if (!ReadImageFormat(this, 0, &erase) || !ReadImageFormat(this, 1, &overlay))
        return E_FAIL;
    m_multiChannel = erase.iNumberOfChannels != 1;
    m_bgr = erase.eColorModel == ZTR_IMAGE_BGR;
    m_width = erase.iWidth;
    m_height = erase.iHeight;
    m_eraseFlipped = erase.bFlipped != FALSE;
    m_overlayValue = overlay.iNumberOfChannels == 1 ? 255 : 0x00FFFFFF;
    m_overlayFlipped = overlay.bFlipped != FALSE;
    if (erase.iWidth != overlay.iWidth || erase.iHeight != overlay.iHeight) {
        Message("Erase image and overlay image must have the same size.\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    UpdateColors();
    m_lastStamp = 0;
    if (m_roi != nullptr)
        iplDeleteROI(m_roi);
    m_roi = iplCreateROI(0, 0, 0, m_width, m_height);
    if (m_roi == nullptr) {
        Message("Can't create ROI.\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    // A stored record of another block's making may hold counts past the table.
    Edit([](Record& r) {
        r.count = std::clamp(r.count, 0, kMaxAreas);
        if (r.selected >= r.count)
            r.selected = -1;
    });
    return S_OK;
}

STDMETHODIMP CExcludeAreas::Check() {
    ZTR_MATRIX_INIT_DATA shape{};
    if (!ReadMatrixShape(*this, 2, &shape) || shape.bIsFloat != 0 || shape.nRow != 2 ||
        shape.nCol != 2) {
        Message(
            "The Input vector must be a rectangle from a DisplayClick block (Row = 2, "
            "Col=2).\n",
            ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return S_OK;
}

bool CExcludeAreas::TakeRectangle(int left, int top, int right, int bottom, bool* notify) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const bool inside = left >= 0 && left < m_width && right >= 0 && right < m_width && top >= 0 &&
                        top < m_height && bottom >= 0 && bottom < m_height;
    if (!inside || left >= right || top >= bottom)
        return false;
    bool full = false;
    bool changed = false;
    Edit([&](Record& r) {
        const Area area{left, top, right, bottom};
        if (r.addMode) {
            r.addMode = 0;
            if (r.count >= kMaxAreas) {
                full = true;
                return;
            }
            r.areas[r.count] = area;
            r.selected = r.count;
            ++r.count;
            changed = true;
        } else if (r.selected >= 0 && r.selected < r.count) {
            r.areas[r.selected] = area;
            changed = true;
        }
    });
    if (full)
        Message("Maximum number of areas reached.\n", ZTRM_WARNING_LEVEL);
    *notify = true;
    return changed || full;
}

void CExcludeAreas::Paint(IplImage* erase, IplImage* overlay, const Record& record) {
    IplROI* own = erase->roi;
    erase->roi = m_roi;
    const COLORREF bg = record.background;
    const int bytes[3] = {m_bgr ? BlueOf(bg) : RedOf(bg), GreenOf(bg),
                          m_bgr ? RedOf(bg) : BlueOf(bg)};
    for (int i = 0; i < record.count; ++i) {
        const Area& a = record.areas[i];
        const int height = a.bottom - a.top;
        const int y = m_eraseFlipped ? m_height - height - a.top : a.top;
        if (m_multiChannel && m_fillValue != 0) {
            for (int channel = 1; channel <= 3; ++channel) {
                iplSetROI(m_roi, channel, a.left, y, a.right - a.left, height);
                iplSet(erase, bytes[channel - 1]);
            }
        } else {
            iplSetROI(m_roi, 0, a.left, y, a.right - a.left, height);
            iplSet(erase, m_fillValue);
        }
        if (record.overlay && overlay != nullptr) {
            const int thickness = i == record.selected ? 2 : 1;
            const int y1 = m_overlayFlipped ? m_height - a.top - 1 : a.top;
            const int y2 = m_overlayFlipped ? m_height - a.bottom : a.bottom;
            iplDrawRectangle(overlay, a.left, y1, a.right - 1, y2, m_overlayValue, thickness);
            iplDrawLine(overlay, a.left, y1, a.right - 1, y2, m_overlayValue, thickness);
            iplDrawLine(overlay, a.right, y1, a.left, y2, m_overlayValue, thickness);
        }
    }
    erase->roi = own;
}

HRESULT CExcludeAreas::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IDTMatrix* rect = pins.InputMatrix(2);
    if (rect == nullptr)
        return E_FAIL;
    DWORD stamp = 0;
    GetInputTimeStamp(2, &stamp);
    bool notify = false;
    bool refill = false;
    if (stamp != m_lastStamp) {
        int v[4] = {};
        rect->GetIntValue(0, 0, &v[0]);
        rect->GetIntValue(0, 1, &v[1]);
        rect->GetIntValue(1, 0, &v[2]);
        rect->GetIntValue(1, 1, &v[3]);
        refill = TakeRectangle(v[0], v[1], v[2], v[3], &notify);
        m_lastStamp = stamp;
    }
    pins.ReleaseInput(2);
    if (notify)
        NotifyParamChange(-1);
    if (refill)
        RefreshDialog();
    IplImage* erase = pins.OutputImage(0);
    if (erase == nullptr)
        return E_FAIL;
    IplImage* overlay = pins.OutputImage(1);
    if (overlay == nullptr)
        return E_FAIL;
    Paint(erase, overlay, Snapshot());
    return S_OK;
}

CExcludeAreas::Record CExcludeAreas::Snapshot() const {
    std::lock_guard<std::mutex> guard(m_recordLock);
    return m_record;
}

void CExcludeAreas::SelectArea(int index) {
    Edit([&](Record& r) { r.selected = index >= 0 && index < r.count ? index : -1; });
}

void CExcludeAreas::SetAddMode(bool add) {
    Edit([&](Record& r) { r.addMode = add ? 1 : 0; });
}

void CExcludeAreas::SetOverlay(bool overlay) {
    Edit([&](Record& r) { r.overlay = overlay ? 1 : 0; });
}

void CExcludeAreas::RemoveSelected() {
    Edit([](Record& r) {
        if (r.selected < 0 || r.selected >= r.count)
            return;
        std::memmove(&r.areas[r.selected], &r.areas[r.selected + 1],
                     sizeof(Area) * static_cast<std::size_t>(r.count - r.selected - 1));
        --r.count;
        if (r.count > 0) {
            r.selected = std::min(r.selected, r.count - 1);
        } else {
            r.selected = -1;
            r.addMode = 1;
        }
    });
}

void CExcludeAreas::ChooseBackground() {
    Record r = Snapshot();
    COLORREF chosen = r.background;
    const bool confirmed = ChooseColour(&chosen, r.custom);
    Edit([&](Record& record) {
        std::memcpy(record.custom, r.custom, sizeof record.custom);
        if (confirmed)
            record.background = chosen;
    });
    if (confirmed)
        UpdateColors();
}

std::string CExcludeAreas::Label() {
    char label[257] = {};
    GetLabel(label, 256);
    label[256] = '\0';
    return label;
}

STDMETHODIMP CExcludeAreas::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    m_dialog.WithDialog([](CExcludeAreasDlg& dialog) { dialog.SavePosition(); });
    const Record r = Snapshot();
    std::memcpy(pData, &r, sizeof r);
    return S_OK;
}

HRESULT CExcludeAreas::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    Record loaded;
    std::memcpy(&loaded, pData, sizeof loaded);
    // Counts past the table and selections past the count are cut to what the table holds.
    loaded.count = std::clamp(loaded.count, 0, kMaxAreas);
    if (loaded.selected < -1 || loaded.selected >= loaded.count)
        loaded.selected = -1;
    Edit([&](Record& r) { r = loaded; });
    return S_OK;
}

STDMETHODIMP CExcludeAreas::OpenCustomDlg(HWND* pWnd) {
    return m_dialog.Open(this, pWnd);
}

STDMETHODIMP CExcludeAreas::CloseCustomDlg() {
    return m_dialog.Close();
}

void CExcludeAreas::DialogClosed(CExcludeAreasDlg* dialog) {
    m_dialog.Closed(dialog);
}

void CExcludeAreas::RefreshDialog() {
    m_dialog.WithDialog([](CExcludeAreasDlg& dialog) { dialog.RefreshLater(); });
}
