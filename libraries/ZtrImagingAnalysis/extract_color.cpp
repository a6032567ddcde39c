#include "extract_color.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pin_locks.h"

using namespace ztr::analysis;

namespace {

constexpr const char* kNeedsBgr = "The input image can be only 24 bit RGB, channel order: BGR.\n";
constexpr const char* kNeedsPoint = "The Input vector must be an integer point (Row = 1, Col=2).\n";

unsigned char* RowOf(IplImage* image, int row) {
    return reinterpret_cast<unsigned char*>(image->imageData) +
           static_cast<std::ptrdiff_t>(row) * image->widthStep;
}

}  // namespace

void RGBToHueSat(int blue, int green, int red, double* hue, double* saturation) {
    const double r = red / 255.0;
    const double g = green / 255.0;
    const double b = blue / 255.0;
    const double Y = 0.299 * r + 0.587 * g + 0.114 * b;
    const double u = r - Y;
    const double v = b - Y;
    *hue = std::atan2(u, v) * 180.0 / M_PI;
    *saturation = std::sqrt(u * u + v * v);
}

CExtractColor::CExtractColor() {
    m_dwPrivateDataSize = sizeof(Record);
    m_record.red = m_record.green = m_record.blue = 255;
    m_record.colour = 0x00FFFFFF;
}

void CExtractColor::TakeColour(int blue, int green, int red) {
    {
        std::lock_guard<std::mutex> guard(m_recordLock);
        m_record.red = static_cast<unsigned char>(red);
        m_record.green = static_cast<unsigned char>(green);
        m_record.blue = static_cast<unsigned char>(blue);
        m_record.colour = static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
                          (static_cast<COLORREF>(blue) << 16);
    }
    double hue = 0;
    double saturation = 0;
    RGBToHueSat(blue, green, red, &hue, &saturation);
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_hue = hue;
        m_saturation = saturation;
    }
    NotifyParamChange(-1);
}

HRESULT CExtractColor::OnParamChanged(int ID) {
    if (ID != 5)
        return S_OK;
    COLORREF chosen = 0;
    COLORREF custom[kCustomColours];
    {
        std::lock_guard<std::mutex> guard(m_recordLock);
        chosen = m_record.colour;
        std::memcpy(custom, m_record.custom, sizeof custom);
    }
    const bool confirmed = ChooseColour(&chosen, custom);
    {
        std::lock_guard<std::mutex> guard(m_recordLock);
        std::memcpy(m_record.custom, custom, sizeof custom);
    }
    if (confirmed)
        TakeColour(BlueOf(chosen), GreenOf(chosen), RedOf(chosen));
    return S_OK;
}

STDMETHODIMP CExtractColor::Init() {
    ZTR_IMAGE_INIT_DATA format{};
    if (!ReadImageFormat(this, 0, &format) || format.iNumberOfChannels != 3 ||
        format.iDepth != IPL_DEPTH_8U || format.eColorModel != ZTR_IMAGE_BGR) {
        Message(kNeedsBgr, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_width = format.iWidth;
    m_height = format.iHeight;
    int depth = kBlackWhite;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        depth = m_depth;
    }
    ZTR_IMAGE_INIT_DATA out{};
    out.iWidth = m_width;
    out.iHeight = m_height;
    out.iDepth = IPL_DEPTH_8U;
    out.iNumberOfChannels = depth == kColour ? 3 : 1;
    out.eColorModel = depth == kColour ? ZTR_IMAGE_BGR : ZTR_IMAGE_GRAY;
    out.bAlphaChannel = FALSE;
    out.bFlipped = format.bFlipped;
    out.bPixelOrder = TRUE;
    out.bAlignQuadWord = FALSE;
    if (FAILED(DeclareImageOutput(this, 0, out))) {
        Message("Failed to initialize output buffer.\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CExtractColor::Check() {
    ZTR_MATRIX_INIT_DATA shape{};
    m_pointConnected = ReadMatrixShape(*this, 1, &shape);
    if (m_pointConnected && (shape.bIsFloat != 0 || shape.nRow != 1 || shape.nCol != 2)) {
        Message(kNeedsPoint, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CExtractColor::Start() {
    IPLBlock::Start();
    m_lastStamp = 0;
    return S_OK;
}

STDMETHODIMP CExtractColor::Stop() {
    m_lastStamp = 0;
    return S_OK;
}

HRESULT CExtractColor::OnExecute() {
    CPinLocks pins(*this);
    IplImage* image = pins.InputImage(0);
    if (image == nullptr)
        return E_FAIL;
    if (m_pointConnected) {
        IDTMatrix* point = pins.InputMatrix(1);
        if (point == nullptr)
            return E_FAIL;
        DWORD stamp = 0;
        GetInputTimeStamp(1, &stamp);
        if (stamp != m_lastStamp) {
            bool getColour = false;
            {
                ztr::sdk::CParamLockGuard guard(ParamLock());
                getColour = m_getColorMode;
            }
            int x = 0;
            int y = 0;
            // The first point after Start only primes the time stamp; a point outside the
            // picture picks nothing.
            if (getColour && m_lastStamp != 0 && SUCCEEDED(point->GetIntValue(0, 0, &x)) &&
                SUCCEEDED(point->GetIntValue(0, 1, &y)) && x >= 0 && x < image->width && y >= 0 &&
                y < image->height) {
                const unsigned char* pixel = RowOf(image, y) + 3 * x;
                TakeColour(pixel[0], pixel[1], pixel[2]);
            }
            m_lastStamp = stamp;
        }
        pins.ReleaseInput(1);
    }
    IplImage* out = pins.OutputImage(0);
    if (out == nullptr)
        return E_FAIL;
    double hue = 0;
    double saturation = 0;
    double dH = 0;
    double dS = 0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        hue = m_hue;
        saturation = m_saturation;
        dH = m_dH;
        dS = m_dS;
    }
    unsigned char mark[3];
    {
        std::lock_guard<std::mutex> guard(m_recordLock);
        mark[0] = m_record.blue;
        mark[1] = m_record.green;
        mark[2] = m_record.red;
    }
    const bool colour = out->nChannels == 3;
    const int width = std::min(image->width, out->width);
    const int height = std::min(image->height, out->height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = RowOf(image, y);
        unsigned char* to = RowOf(out, y);
        for (int x = 0; x < width; ++x) {
            double h = 0;
            double s = 0;
            RGBToHueSat(in[3 * x], in[3 * x + 1], in[3 * x + 2], &h, &s);
            // No wrap-around at +-180: the window is a plain interval of the hue.
            const bool match = std::fabs(h - hue) <= dH && std::fabs(s - saturation) <= dS;
            if (colour) {
                for (int c = 0; c < 3; ++c)
                    to[3 * x + c] = match ? mark[c] : 0;
            } else {
                to[x] = match ? 255 : 0;
            }
        }
    }
    return S_OK;
}

STDMETHODIMP CExtractColor::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    std::lock_guard<std::mutex> guard(m_recordLock);
    std::memcpy(pData, &m_record, sizeof m_record);
    return S_OK;
}

HRESULT CExtractColor::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    std::lock_guard<std::mutex> guard(m_recordLock);
    std::memcpy(&m_record, pData, sizeof m_record);
    return S_OK;
}
