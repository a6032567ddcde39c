#include "shape_measures.h"

#include <cstdint>

#include "man_params_vector.h"
#include "pin_locks.h"

using namespace ztr::analysis;

namespace {

constexpr const char* kGreyOrBitonal =
    "The input image can be only grayscale (8bpp) or bitonal (1bpp).\n";
constexpr const char* kSingleChannel = "Source image must be single channel\n";

// Refuses (with the message) a picture that is not one channel of 8 or 1 bit.
template <class Block>
bool AcceptBinaryPicture(Block& block) {
    ZTR_IMAGE_INIT_DATA format{};
    if (ReadImageFormat(&block, 0, &format) && IsBinaryPictureFormat(format))
        return true;
    block.Message(kGreyOrBitonal, ZTRM_ERROR_LEVEL);
    return false;
}

template <class Block>
HRESULT AcceptSingleChannel(Block& block) {
    ZTR_IMAGE_INIT_DATA format{};
    if (!ReadImageFormat(&block, 0, &format))
        return E_FAIL;
    if (format.iNumberOfChannels >= 2) {
        block.Message(kSingleChannel, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return S_OK;
}

}  // namespace

bool IsBinaryPictureFormat(const ZTR_IMAGE_INIT_DATA& format) {
    return format.iNumberOfChannels == 1 &&
           (format.iDepth == IPL_DEPTH_8U || format.iDepth == IPL_DEPTH_1U);
}

STDMETHODIMP CBoundingRect::Init() {
    if (!AcceptBinaryPicture(*this))
        return E_FAIL;
    ZTR_MATRIX_INIT_DATA shape{0, 2, 2};
    return SUCCEEDED(SetOutputInitData(0, &shape)) ? S_OK : E_FAIL;
}

HRESULT CBoundingRect::OnExecute() {
    CPinLocks pins(*this);
    IplImage* image = pins.InputImage(0);
    if (image == nullptr)
        return E_FAIL;
    const BoundingScan scan = FindBoundingRect(*image);
    pins.ReleaseInput(0);
    IDTMatrix* rect = pins.OutputMatrix(0);
    if (rect == nullptr)
        return E_FAIL;
    rect->SetIntValue(0, 0, scan.left);
    rect->SetIntValue(0, 1, scan.top);
    rect->SetIntValue(1, 0, scan.right);
    rect->SetIntValue(1, 1, scan.bottom);
    rect->SetValidFlag(scan.count != 0 ? TRUE : FALSE);
    return S_OK;
}

STDMETHODIMP CGetArea::Init() {
    if (!AcceptBinaryPicture(*this))
        return E_FAIL;
    ZTR_SCALAR_INIT_DATA scalar{0};
    return SUCCEEDED(SetOutputInitData(0, &scalar)) ? S_OK : E_FAIL;
}

HRESULT CGetArea::OnExecute() {
    CPinLocks pins(*this);
    IplImage* image = pins.InputImage(0);
    if (image == nullptr)
        return E_FAIL;
    const int count = FindBoundingRect(*image).count;
    pins.ReleaseInput(0);
    IDTScalar* area = pins.OutputScalar(0);
    if (area == nullptr)
        return E_FAIL;
    // An empty picture keeps the last count, marked invalid.
    if (count != 0)
        area->SetIntValue(count);
    else
        area->SetValidFlag(FALSE);
    return S_OK;
}

STDMETHODIMP CGetBaricenter::Init() {
    ZTR_MATRIX_INIT_DATA shape{0, 1, 2};
    return SUCCEEDED(SetOutputInitData(0, &shape)) ? S_OK : E_FAIL;
}

HRESULT CGetBaricenter::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IplImage* image = pins.InputImage(0);
    if (image == nullptr)
        return E_FAIL;
    IplMomentState state;
    iplMoments(image, state);
    // 64-bit: the moments of a large figure pass the 32-bit range.
    const auto m00 = static_cast<std::int64_t>(iplGetSpatialMoment(state, 0, 0));
    const auto m10 = static_cast<std::int64_t>(iplGetSpatialMoment(state, 1, 0));
    const auto m01 = static_cast<std::int64_t>(iplGetSpatialMoment(state, 0, 1));
    int x = 0;
    int y = 0;
    if (m00 != 0) {
        x = static_cast<int>(m10 / m00);
        y = static_cast<int>(m01 / m00);
        if (image->origin == IPL_ORIGIN_BL)
            y = image->height - y;
    }
    pins.ReleaseInput(0);
    IDTMatrix* coord = pins.OutputMatrix(0);
    if (coord == nullptr)
        return E_FAIL;
    if (m00 != 0) {
        coord->SetIntValue(0, 0, x);
        coord->SetIntValue(0, 1, y);
    }
    coord->SetValidFlag(m00 != 0 ? TRUE : FALSE);
    return S_OK;
}

HRESULT CMoment::SetMOrd(int order) {
    // Orders outside 0 to 3 name no moment and would fail every pass.
    if (order < 0 || order > 3)
        return E_FAIL;
    m_mOrd.store(order);
    if (order + m_nOrd.load() > 3) {
        m_nOrd.store(3 - order);
        NotifyParamChange(2);
    }
    return S_OK;
}

HRESULT CMoment::SetNOrd(int order) {
    if (order < 0 || order > 3)
        return E_FAIL;
    m_nOrd.store(order);
    if (order + m_mOrd.load() > 3) {
        m_mOrd.store(3 - order);
        NotifyParamChange(1);
    }
    return S_OK;
}

STDMETHODIMP CMoment::Init() {
    if (FAILED(AcceptSingleChannel(*this)))
        return E_FAIL;
    ZTR_SCALAR_INIT_DATA scalar{1};
    return SUCCEEDED(SetOutputInitData(0, &scalar)) ? S_OK : E_FAIL;
}

HRESULT CMoment::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IplImage* image = pins.InputImage(0);
    if (image == nullptr)
        return E_FAIL;
    const int type = m_type.load();
    const int m = m_mOrd.load();
    const int n = m_nOrd.load();
    double value = 0.0;
    switch (type) {
        case kNormalizedSpatial:
            value = iplNormalizedSpatialMoment(image, m, n);
            break;
        case kNormalizedCentral:
            value = iplNormalizedCentralMoment(image, m, n);
            break;
        case kSpatial:
            value = iplSpatialMoment(image, m, n);
            break;
        case kCentral:
            value = iplCentralMoment(image, m, n);
            break;
        default:
            break;
    }
    pins.ReleaseInput(0);
    IDTScalar* out = pins.OutputScalar(0);
    if (out == nullptr)
        return E_FAIL;
    out->SetDoubleValue(value);
    out->SetValidFlag(type != kNone ? TRUE : FALSE);
    return S_OK;
}

STDMETHODIMP CMoments::Init() {
    if (FAILED(AcceptSingleChannel(*this)))
        return E_FAIL;
    ZTR_MATRIX_INIT_DATA shape{1, kRows, kColumns};
    return SUCCEEDED(SetOutputInitData(0, &shape)) ? S_OK : E_FAIL;
}

HRESULT CMoments::OnExecute() {
    CIplErrorCheck check(this);
    CPinLocks pins(*this);
    IplImage* image = pins.InputImage(0);
    if (image == nullptr)
        return E_FAIL;
    IDTMatrix* table = pins.OutputMatrix(0);
    if (table == nullptr)
        return E_FAIL;
    iplMoments(image, m_state);
    for (int row = 0; row < kRows; ++row) {
        const int m = kOrders[row][0];
        const int n = kOrders[row][1];
        table->SetDoubleValue(row, 0, iplGetSpatialMoment(m_state, m, n));
        table->SetDoubleValue(row, 1, iplGetCentralMoment(m_state, m, n));
        table->SetDoubleValue(row, 2, iplGetNormalizedSpatialMoment(m_state, m, n));
        table->SetDoubleValue(row, 3, iplGetNormalizedCentralMoment(m_state, m, n));
    }
    table->SetValidFlag(TRUE);
    return S_OK;
}
