#include "extract_mult_colors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "man_params_vector.h"
#include "media/ipl_features.h"
#include "multi_colour_dialog.h"
#include "pin_locks.h"

using namespace ztr::analysis;

namespace {

constexpr const char* kNeedsBgr = "The input image can be only 24 bit RGB, channel order: BGR.\n";
constexpr const char* kNeedsPoint = "The Input vector must be an integer point (Row = 1, Col=2).\n";
constexpr int kCrossHalf = 2;

unsigned char* RowOf(IplImage* image, int row) {
    return reinterpret_cast<unsigned char*>(image->imageData) +
           static_cast<std::ptrdiff_t>(row) * image->widthStep;
}

// A search window's bounds [lo, hi) around `centre` for a size (0: the whole length); the last
// column or row is never searched, as the window's end is clipped to length - 1.
void WindowOf(int centre, int size, int length, int* lo, int* hi) {
    if (size == 0) {
        *lo = 0;
        *hi = length - 1;
        return;
    }
    *lo = std::max(0, centre - (size >> 1));
    *hi = centre + (size >> 1);
    if (*hi >= length)
        *hi = length - 1;
}

}  // namespace

void RGBToChromaticity(int blue, int green, int red, double* first, double* second) {
    const double L = 0.299 * red + 0.587 * green + 0.114 * blue;
    if (L <= 55) {
        *first = 0;
        *second = 0;
        return;
    }
    const double S = red + green + blue;
    const double r = red / S;
    const double g = green / S;
    *first = r + g / 2;
    *second = 0.8660254037844 * g;
}

CExtractMultColors::Blob CExtractMultColors::NewBlob() {
    Blob blob{};
    std::strcpy(blob.label, "BlobLabel");
    blob.dH = 5;
    blob.dS = 0.1;
    blob.paint[0] = blob.paint[1] = blob.paint[2] = 255;
    return blob;
}

CExtractMultColors::CExtractMultColors() {
    m_dwPrivateDataSize = sizeof(Record);
    m_record.selected = -1;
}

CExtractMultColors::~CExtractMultColors() {
    CloseCustomDlg();
}

HRESULT CExtractMultColors::SetGetColorMode(int on) {
    m_getColorMode.store(on != 0 ? 1 : 0);
    SetIcon(on != 0 ? 1 : 0);
    return S_OK;
}

STDMETHODIMP CExtractMultColors::Init() {
    ZTR_IMAGE_INIT_DATA format{};
    if (!ReadImageFormat(this, 0, &format) || format.iNumberOfChannels != 3 ||
        format.iDepth != IPL_DEPTH_8U || format.eColorModel != ZTR_IMAGE_BGR) {
        Message(kNeedsBgr, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_width = format.iWidth;
    m_height = format.iHeight;
    m_flipped = format.bFlipped != FALSE;
    int depth = 0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        depth = m_depth;
    }
    const bool colour = depth == 1;
    ZTR_IMAGE_INIT_DATA out{};
    out.iWidth = m_width;
    out.iHeight = m_height;
    out.iDepth = IPL_DEPTH_8U;
    out.iNumberOfChannels = colour ? 3 : 1;
    out.eColorModel = colour ? ZTR_IMAGE_BGR : ZTR_IMAGE_GRAY;
    out.bFlipped = format.bFlipped;
    out.bPixelOrder = TRUE;
    if (FAILED(DeclareImageOutput(this, 0, out))) {
        Message("Failed to initialize output buffer.\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_drawValues[0] = colour ? 0x00FFFFFF : 255;
    m_drawValues[1] = colour ? 0x00B4B4B4 : 180;
    m_blobs = Snapshot().count;
    if (m_blobs <= 0) {
        Message("No blobs to search.\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    for (int i = 0; i < m_blobs; ++i) {
        m_trackX[i] = m_width / 2;
        m_trackY[i] = m_height / 2;
    }
    ZTR_MATRIX_INIT_DATA cogs{0, m_blobs, 2};
    ZTR_MATRIX_INIT_DATA areas{0, m_blobs, 1};
    ZTR_MATRIX_INIT_DATA rects{0, m_blobs, 4};
    if (FAILED(SetOutputInitData(1, &cogs)) || FAILED(SetOutputInitData(2, &areas)) ||
        FAILED(SetOutputInitData(3, &rects)))
        return E_FAIL;
    m_running.store(true);
    DialogRunning(true);
    return S_OK;
}

STDMETHODIMP CExtractMultColors::Check() {
    ZTR_MATRIX_INIT_DATA shape{};
    if (!ReadMatrixShape(*this, 1, &shape) || shape.bIsFloat != 0 || shape.nRow != 1 ||
        shape.nCol != 2) {
        Message(kNeedsPoint, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CExtractMultColors::Start() {
    IPLBlock::Start();
    m_lastStamp = 0;
    return S_OK;
}

STDMETHODIMP CExtractMultColors::Stop() {
    m_lastStamp = 0;
    return S_OK;
}

HRESULT CExtractMultColors::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IplImage* image = pins.InputImage(0);
    if (image == nullptr)
        return E_FAIL;
    IDTMatrix* point = pins.InputMatrix(1);
    if (point == nullptr)
        return E_FAIL;
    IplImage* out = pins.OutputImage(0);
    if (out == nullptr)
        return E_FAIL;
    iplSet(out, 0);
    DWORD stamp = 0;
    GetInputTimeStamp(1, &stamp);
    bool picked = false;
    if (stamp != m_lastStamp) {
        int x = 0;
        int y = 0;
        point->GetIntValue(0, 0, &x);
        point->GetIntValue(0, 1, &y);
        const bool inside = x >= 0 && x < m_width && y >= 0 && y < m_height;
        std::lock_guard<std::mutex> guard(m_recordLock);
        const int selected = m_record.selected;
        // A point outside the picture picks nothing.
        if (m_lastStamp != 0 && selected >= 0 && selected < m_blobs && inside) {
            m_trackX[selected] = x;
            m_trackY[selected] = y;
            if (m_getColorMode.load() != 0) {
                const unsigned char* pixel = RowOf(image, y) + 3 * x;
                Blob& blob = m_record.blobs[selected];
                blob.paint[0] = pixel[2];
                blob.paint[1] = pixel[1];
                blob.paint[2] = pixel[0];
                RGBToChromaticity(pixel[0], pixel[1], pixel[2], &blob.hue, &blob.sat);
            }
            picked = true;
        }
        m_lastStamp = stamp;
    }
    pins.ReleaseInput(1);
    if (picked) {
        NotifyPrivateDataChange();
        DialogShowsBlob();
    }
    bool drawGraph = false;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        drawGraph = m_drawGraph;
    }
    const Record record = Snapshot();
    const bool colour = out->nChannels == 3;
    const int width = std::min(m_width, std::min(image->width, out->width));
    const int height = std::min(m_height, std::min(image->height, out->height));
    int windows[kMaxBlobs][4] = {};
    for (int i = 0; i < m_blobs; ++i) {
        const Blob& blob = record.blobs[i];
        const int cy = m_flipped ? height - m_trackY[i] : m_trackY[i];
        int x0, x1, y0, y1;
        WindowOf(m_trackX[i], blob.srcWidth, width, &x0, &x1);
        WindowOf(cy, blob.srcHeight, height, &y0, &y1);
        windows[i][0] = x0;
        windows[i][1] = y0;
        windows[i][2] = x1;
        windows[i][3] = y1;
        long long count = 0;
        long long sumX = 0;
        long long sumY = 0;
        int minX = width, minY = height, maxX = -1, maxY = -1;
        for (int y = y0; y < y1; ++y) {
            const unsigned char* in = RowOf(image, y);
            unsigned char* to = RowOf(out, y);
            for (int x = x0; x < x1; ++x) {
                double first = 0;
                double second = 0;
                RGBToChromaticity(in[3 * x], in[3 * x + 1], in[3 * x + 2], &first, &second);
                if (std::fabs(first - blob.hue) > blob.dH || std::fabs(second - blob.sat) > blob.dS)
                    continue;
                if (colour) {
                    to[3 * x] = blob.paint[2];
                    to[3 * x + 1] = blob.paint[1];
                    to[3 * x + 2] = blob.paint[0];
                } else {
                    to[x] = 255;
                }
                ++count;
                sumX += x;
                sumY += y;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        Result& r = m_results[i];
        if (count > 0) {
            r = {static_cast<int>(sumX / count),
                 static_cast<int>(sumY / count),
                 static_cast<int>(count),
                 minX,
                 minY,
                 maxX,
                 maxY};
            m_trackX[i] = r.cogX;
            m_trackY[i] = r.cogY;
        } else {
            r = {kManParamsInvalid, kManParamsInvalid, kManParamsInvalid, kManParamsInvalid,
                 kManParamsInvalid, kManParamsInvalid, kManParamsInvalid};
        }
    }
    if (drawGraph) {
        for (int i = 0; i < m_blobs; ++i) {
            const Result& r = m_results[i];
            if (r.count != kManParamsInvalid) {
                iplDrawLine(out, r.cogX - kCrossHalf, r.cogY, r.cogX + kCrossHalf, r.cogY,
                            m_drawValues[0], 1);
                iplDrawLine(out, r.cogX, r.cogY - kCrossHalf, r.cogX, r.cogY + kCrossHalf,
                            m_drawValues[0], 1);
                if (record.blobs[i].drawRect)
                    iplDrawRectangle(out, r.left, r.top, r.right, r.bottom, m_drawValues[0], 1);
            }
            if (record.blobs[i].srcWidth != 0 || record.blobs[i].srcHeight != 0)
                iplDrawRectangle(out, windows[i][0], windows[i][1], windows[i][2], windows[i][3],
                                 m_drawValues[1], 1);
        }
    }
    IDTMatrix* cogs = pins.OutputMatrix(1);
    IDTMatrix* areas = cogs != nullptr ? pins.OutputMatrix(2) : nullptr;
    IDTMatrix* rects = areas != nullptr ? pins.OutputMatrix(3) : nullptr;
    if (rects == nullptr)
        return E_FAIL;
    for (int i = 0; i < m_blobs; ++i) {
        Result r = m_results[i];
        if (m_flipped && r.count != kManParamsInvalid) {
            r.cogY = height - r.cogY;
            m_trackY[i] = r.cogY;
            const int top = height - r.bottom;
            r.bottom = height - r.top;
            r.top = top;
        }
        cogs->SetIntValue(i, 0, r.cogX);
        cogs->SetIntValue(i, 1, r.cogY);
        areas->SetIntValue(i, 0, r.count);
        rects->SetIntValue(i, 0, r.left);
        rects->SetIntValue(i, 1, r.top);
        rects->SetIntValue(i, 2, r.right);
        rects->SetIntValue(i, 3, r.bottom);
    }
    for (IDTMatrix* m : {cogs, areas, rects})
        m->SetValidFlag(TRUE);
    return S_OK;
}

STDMETHODIMP CExtractMultColors::Done() {
    m_running.store(false);
    DialogRunning(false);
    return S_OK;
}

CExtractMultColors::Record CExtractMultColors::Snapshot() const {
    std::lock_guard<std::mutex> guard(m_recordLock);
    return m_record;
}

std::string CExtractMultColors::Label() {
    char label[257] = {};
    GetLabel(label, 256);
    label[256] = '\0';
    return label;
}

STDMETHODIMP CExtractMultColors::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    const Record r = Snapshot();
    std::memcpy(pData, &r, sizeof r);
    return S_OK;
}

HRESULT CExtractMultColors::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    Record loaded;
    std::memcpy(&loaded, pData, sizeof loaded);
    // A stored count past the table is cut to it, a selection past the count dropped, and every
    // label ends inside its field.
    loaded.count = std::clamp(loaded.count, 0, kMaxBlobs);
    if (loaded.selected < -1 || loaded.selected >= loaded.count)
        loaded.selected = -1;
    for (Blob& blob : loaded.blobs)
        blob.label[sizeof blob.label - 1] = '\0';
    std::lock_guard<std::mutex> guard(m_recordLock);
    m_record = loaded;
    return S_OK;
}

STDMETHODIMP CExtractMultColors::OpenCustomDlg(HWND* pWnd) {
    return m_dialog.Open(this, pWnd);
}

STDMETHODIMP CExtractMultColors::CloseCustomDlg() {
    return m_dialog.Close();
}

void CExtractMultColors::DialogClosed(CMultColorDlg* dialog) {
    m_dialog.Closed(dialog);
}

void CExtractMultColors::DialogShowsBlob() {
    m_dialog.WithDialog([](CMultColorDlg& dialog) { dialog.ShowSelectedLater(); });
}

void CExtractMultColors::DialogRunning(bool running) {
    m_dialog.WithDialog([running](CMultColorDlg& dialog) { dialog.SetRunningLater(running); });
}
