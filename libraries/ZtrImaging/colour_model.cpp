#include "colour_model.h"

namespace {

const char* const kNoRoutine =
    "Only (BGR or RGB)->Any or Any->(BGR or RGB) conversions are supported.\n";
const char* const kNotThreeChannels = "Color conversion can be applied only to 3 channel images\n";
const char* const kNotUnsignedInteger =
    "Color conversion can be applied only to 8-bit unsigned or 16-bit unsigned images\n";
const char* const kLuvNotFloat =
    "Color conversion from/to LUV can be applied only to 32-bit float images\n";
const char* const kNoSwapRegions = "Can't create swap ROI.\n";

bool IsRgbOrder(ZTR_IMAGE_COLOR_MODEL model) {
    return model == ZTR_IMAGE_BGR || model == ZTR_IMAGE_RGB;
}

}  // namespace

ZTR_IMAGE_COLOR_MODEL CColorConvert::DestinationOf(int index, ZTR_IMAGE_COLOR_MODEL source) {
    switch (index) {
        case 0:
            return source;
        case 1:
            return ZTR_IMAGE_BGR;
        case 2:
            return ZTR_IMAGE_RGB;
        case 3:
            return ZTR_IMAGE_HSV;
        case 4:
            return ZTR_IMAGE_HLS;
        case 5:
            return ZTR_IMAGE_LUV;
        case 6:
            return ZTR_IMAGE_XYZ;
        case 7:
            return ZTR_IMAGE_YCr;
        case 8:
            return ZTR_IMAGE_YUV;
        default:
            return ZTR_IMAGE_UNDEFINED;
    }
}

CColorConvert::Routine CColorConvert::RoutineFor(ZTR_IMAGE_COLOR_MODEL source,
                                                 ZTR_IMAGE_COLOR_MODEL destination, bool* swap) {
    *swap = false;
    if (IsRgbOrder(source)) {
        switch (destination) {
            case ZTR_IMAGE_BGR:
            case ZTR_IMAGE_RGB:
                *swap = source != destination;
                return &iplCopy;
            case ZTR_IMAGE_HSV:
                return &iplRGB2HSV;
            case ZTR_IMAGE_HLS:
                return &iplRGB2HLS;
            case ZTR_IMAGE_XYZ:
                return &iplRGB2XYZ;
            case ZTR_IMAGE_YUV:
                return &iplRGB2YUV;
            case ZTR_IMAGE_YCr:
                return &iplRGB2YCrCb;
            case ZTR_IMAGE_LUV:
                return &iplRGB2LUV;
            default:
                return nullptr;
        }
    }
    if (!IsRgbOrder(destination))
        return nullptr;
    switch (source) {
        case ZTR_IMAGE_HSV:
            return &iplHSV2RGB;
        case ZTR_IMAGE_HLS:
            return &iplHLS2RGB;
        case ZTR_IMAGE_XYZ:
            return &iplXYZ2RGB;
        case ZTR_IMAGE_YUV:
            return &iplYUV2RGB;
        case ZTR_IMAGE_YCr:
            return &iplYCrCb2RGB;
        case ZTR_IMAGE_LUV:
            return &iplLUV2RGB;
        default:
            return nullptr;
    }
}

const char* CColorConvert::RefusalFor(const ZTR_IMAGE_INIT_DATA& input) const {
    if (input.iNumberOfChannels != 3)
        return kNotThreeChannels;
    const bool luv = m_source == ZTR_IMAGE_LUV || m_destination == ZTR_IMAGE_LUV;
    if (!luv && input.iDepth != IPL_DEPTH_8U && input.iDepth != IPL_DEPTH_16U)
        return kNotUnsignedInteger;
    if (luv && input.iDepth != IPL_DEPTH_32F)
        return kLuvNotFloat;
    return nullptr;
}

STDMETHODIMP CColorConvert::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    int model = 0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        model = m_model;
    }
    m_source = m_inputFormat.eColorModel;
    m_destination = DestinationOf(model, m_source);
    m_swap = false;
    // "Same as input" copies whatever the image is.
    m_routine = model == 0 ? &iplCopy : RoutineFor(m_source, m_destination, &m_swap);
    if (m_routine == nullptr) {
        Message(kNoRoutine, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    if (model != 0) {
        if (const char* refusal = RefusalFor(m_inputFormat)) {
            Message(refusal, ZTRM_ERROR_LEVEL);
            return E_FAIL;
        }
    }
    m_output.format = m_inputFormat;
    m_output.format.eColorModel = m_destination;
    if (FAILED(m_output.Declare(*this, 0)))
        return E_FAIL;
    if (m_swap && !m_channels.Create(m_inputFormat.iWidth, m_inputFormat.iHeight)) {
        Message(kNoSwapRegions, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CColorConvert::OnExecute() {
    CIplErrorCheck check(this);
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    if (m_swap) {
        if (m_channels[0] == nullptr)
            return S_OK;
        ztr::iplblocks::SwapRedAndBlue(m_channels, src, dst);
    } else if (m_routine != nullptr) {
        m_routine(src, dst);
    }
    return S_OK;
}

STDMETHODIMP CColorConvert::Done() {
    m_routine = nullptr;
    m_swap = false;
    m_channels.Delete();
    return S_OK;
}
