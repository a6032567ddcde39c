#include "background_subtraction.h"

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace {

constexpr int kLive = 0;
constexpr int kBackground = 1;
constexpr int kSilhouette = 0;

// What remains of a difference above its threshold counts from 1 on.
constexpr int kForegroundFrom = 1;

}  // namespace

CEnhancedBkgSub::~CEnhancedBkgSub() {
    ReleaseWorkingImages();
}

int CEnhancedBkgSub::ThresholdStep(int levels, int minThreshold, int maxThreshold) {
    if (levels == 0)
        return 0;
    // (INT_MIN - 0) / -1, say, overflows an int: the wide quotient is held to the int range.
    const std::int64_t step = (static_cast<std::int64_t>(maxThreshold) - minThreshold) /
                              static_cast<std::int64_t>(levels);
    constexpr std::int64_t kLowest = std::numeric_limits<int>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<int>::max();
    return static_cast<int>(step < kLowest ? kLowest : step > kHighest ? kHighest : step);
}

STDMETHODIMP CEnhancedBkgSub::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    // The silhouette has the live image's size, depth and channels.
    if (!ReadImageFormat(this, kLive, &m_liveFormat))
        return E_FAIL;
    m_output.format = m_liveFormat;
    m_output.Declare(*this, kSilhouette);

    if (!ReadImageFormat(this, kLive, &m_liveFormat) ||
        !ReadImageFormat(this, kBackground, &m_backgroundFormat)) {
        return E_FAIL;
    }
    const char* refusal = nullptr;
    if (m_liveFormat.iDepth != m_backgroundFormat.iDepth) {
        refusal = "The two images must have the same depth to perform background subtraction\n";
    } else if (m_liveFormat.iNumberOfChannels != m_backgroundFormat.iNumberOfChannels) {
        refusal =
            "The two images must have the same number of channels to perform background "
            "subtraction\n";
    } else if (m_liveFormat.iWidth != m_backgroundFormat.iWidth ||
               m_liveFormat.iHeight != m_backgroundFormat.iHeight) {
        refusal =
            "The two images must have the same dimensions to perform background subtraction\n";
    }
    if (refusal != nullptr) {
        Message(refusal, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }

    m_isFloat = m_liveFormat.iDepth == IPL_DEPTH_32F;
    // Working images of an earlier run may be of another format: the first frame makes new ones.
    ReleaseWorkingImages();
    return S_OK;
}

bool CEnhancedBkgSub::MakeWorkingImages(const IplImage* live) {
    if (m_liveOverBackground == nullptr)
        m_liveOverBackground = iplCloneImage(live);
    if (m_backgroundOverLive == nullptr)
        m_backgroundOverLive = iplCloneImage(live);
    if (m_thresholdMap == nullptr)
        m_thresholdMap = iplCloneImage(live);
    return m_liveOverBackground != nullptr && m_backgroundOverLive != nullptr &&
           m_thresholdMap != nullptr;
}

HRESULT CEnhancedBkgSub::OnExecute() {
    CIplErrorCheck check(this);
    const int levels = m_levels.load();
    const int step = ThresholdStep(levels, m_minThreshold.load(), m_maxThreshold.load());
    if (levels == 0)
        Message("Divion By Zero\n", ZTRM_MESSAGE_LEVEL);

    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* live = pass.Input(kLive, m_liveFormat);
    IplImage* background = live != nullptr ? pass.Input(kBackground, m_backgroundFormat) : nullptr;
    IplImage* silhouette =
        background != nullptr ? pass.Output(kSilhouette, m_output.format) : nullptr;
    if (silhouette == nullptr)
        return pass.Result();

    // Each pixel's threshold: its background's brightness level (0 .. levels) times the step.
    iplMultiplySScale(background, silhouette, levels);
    if (m_isFloat)
        iplMultiplySFP(silhouette, silhouette, static_cast<float>(step));
    else
        iplMultiplyS(silhouette, silhouette, step);
    if (!m_workingImagesMade)
        m_workingImagesMade = MakeWorkingImages(live);
    if (!m_workingImagesMade)
        return S_OK;
    iplCopy(silhouette, m_thresholdMap);
    // |live - background| from the two saturating differences, one of which is 0.
    iplSubtract(live, background, m_liveOverBackground);
    iplSubtract(background, live, m_backgroundOverLive);
    iplAdd(m_liveOverBackground, m_backgroundOverLive, silhouette);
    // Positive only where the difference exceeds the pixel's threshold.
    iplSubtract(silhouette, m_thresholdMap, silhouette);
    iplThreshold(silhouette, silhouette, kForegroundFrom);
    return S_OK;
}

void CEnhancedBkgSub::ReleaseWorkingImages() {
    m_workingImagesMade = false;
    for (IplImage** image : {&m_liveOverBackground, &m_backgroundOverLive, &m_thresholdMap}) {
        if (*image != nullptr)
            iplDeallocate(*image, IPL_IMAGE_ALL);
        *image = nullptr;
    }
}

STDMETHODIMP CEnhancedBkgSub::Done() {
    ReleaseWorkingImages();
    return S_OK;
}
