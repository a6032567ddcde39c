#include "channel_compose.h"

#include <iterator>

namespace {

const char* const kDepthsDiffer = "The source images must all have the same depth\n";
const char* const kNotSingleChannel = "The source images must have a single channel\n";
const char* const kOrdersDiffer = "The source images must have the same pixel order.\n";

}  // namespace

ZTR_IMAGE_COLOR_MODEL CImageComposeChannels::ModelOf(int index) {
    constexpr ZTR_IMAGE_COLOR_MODEL kModels[] = {ZTR_IMAGE_BGR, ZTR_IMAGE_RGB, ZTR_IMAGE_HSV,
                                                 ZTR_IMAGE_HLS, ZTR_IMAGE_LUV, ZTR_IMAGE_XYZ,
                                                 ZTR_IMAGE_YCC, ZTR_IMAGE_YCr, ZTR_IMAGE_YUV};
    return index >= 0 && index < static_cast<int>(std::size(kModels)) ? kModels[index]
                                                                      : ZTR_IMAGE_UNDEFINED;
}

STDMETHODIMP CImageComposeChannels::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    for (ztr::imaging::CFormatWatch& watch : m_sourceWatches)
        watch.Reset();
    ZTR_IMAGE_INIT_DATA first{};
    if (!ReadImageFormat(this, 0, &first))
        return E_FAIL;
    int model = 0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        model = m_model;
    }
    m_sourceFormats[0] = first;
    m_output.format = first;
    m_output.format.iNumberOfChannels = 3;
    m_output.format.bAlphaChannel = FALSE;
    m_output.format.eColorModel = ModelOf(model);
    m_output.Declare(*this, 0);
    m_channels.Create(m_output.format.iWidth, m_output.format.iHeight);
    return S_OK;
}

STDMETHODIMP CImageComposeChannels::Check() {
    for (int ID = 0; ID < kSources; ++ID) {
        if (!ReadImageFormat(this, ID, &m_sourceFormats[ID]))
            return E_FAIL;
    }
    const ZTR_IMAGE_INIT_DATA& a = m_sourceFormats[0];
    const char* refusal = nullptr;
    for (const ZTR_IMAGE_INIT_DATA& source : m_sourceFormats) {
        if (source.iDepth != a.iDepth) {
            refusal = kDepthsDiffer;
            break;
        }
    }
    if (refusal == nullptr) {
        for (const ZTR_IMAGE_INIT_DATA& source : m_sourceFormats) {
            if (source.iNumberOfChannels != 1) {
                refusal = kNotSingleChannel;
                break;
            }
        }
    }
    if (refusal == nullptr) {
        for (const ZTR_IMAGE_INIT_DATA& source : m_sourceFormats) {
            if ((source.bPixelOrder != 0) != (a.bPixelOrder != 0) ||
                (source.bFlipped != 0) != (a.bFlipped != 0)) {
                refusal = kOrdersDiffer;
                break;
            }
        }
    }
    if (refusal != nullptr) {
        Message(refusal, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CImageComposeChannels::OnExecute() {
    CIplErrorCheck check(this);
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* sources[kSources]{};
    bool refused = false;
    for (int ID = 0; ID < kSources; ++ID) {
        sources[ID] = pass.Input(ID, nullptr);
        if (sources[ID] == nullptr)
            return pass.Result();
        // Each source keeps its own watch: one that fits must not make another's refusal speak
        // again at every frame.
        refused =
            !m_sourceWatches[ID].Accept(*this, ID, *sources[ID], m_sourceFormats[ID]) || refused;
    }
    if (refused)
        return S_OK;
    IplImage* dst = pass.Output(0, m_output.format);
    if (dst == nullptr)
        return pass.Result();
    if (m_channels[0] == nullptr)
        return S_OK;
    // The output's own region and mask are out of force while its channels are filled.
    CIplRoiGuard outputRegions(dst);
    for (int k = 0; k < kSources; ++k) {
        dst->roi = m_channels[k];
        iplCopy(sources[k], dst);
    }
    return S_OK;
}

STDMETHODIMP CImageComposeChannels::Done() {
    m_channels.Delete();
    return S_OK;
}
