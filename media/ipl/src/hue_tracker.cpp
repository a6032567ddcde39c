#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>

#include "media/ipl_tracking.h"
#include "operand.h"

using namespace ztr::ipl;

struct IplHueTracker::Work {
    cv::Mat hsv;
    cv::Mat hue;
    cv::Mat mask;
    IplImage* backProject = nullptr;  // the layer's own image, so blocks copy it as any other

    ~Work() {
        if (backProject != nullptr)
            iplDeallocate(backProject, IPL_IMAGE_ALL);
    }

    // The back projection's image in the picture's size, made anew only when the size changes.
    bool BackProjectOf(int width, int height) {
        if (backProject != nullptr && backProject->width == width && backProject->height == height)
            return true;
        if (backProject != nullptr)
            iplDeallocate(backProject, IPL_IMAGE_ALL);
        backProject = iplCreateImageHeader(1, 0, IPL_DEPTH_8U, "GRAY", "GRAY", IPL_DATA_ORDER_PIXEL,
                                           IPL_ORIGIN_TL, IPL_ALIGN_DWORD, width, height, nullptr,
                                           nullptr, nullptr, nullptr);
        if (backProject == nullptr)
            return false;
        iplAllocateImage(backProject, 1, 0);
        if (backProject->imageData == nullptr) {
            iplDeallocate(backProject, IPL_IMAGE_ALL);
            backProject = nullptr;
            return false;
        }
        return true;
    }
};

IplHueTracker::IplHueTracker() : m_work(std::make_unique<Work>()) {}
IplHueTracker::~IplHueTracker() = default;

void IplHueTracker::SetHistDims(int bins, float hueLow, float hueHigh) {
    m_hueLow = hueLow;
    m_hueHigh = hueHigh;
    if (bins < 1) {
        ZTR_IPL_FAIL(IPL_StsBadArg, "IplHueTracker::SetHistDims", "at least one bar");
        return;
    }
    if (!m_hasHistogram || static_cast<int>(m_bins.size()) != bins)
        m_bins.assign(static_cast<std::size_t>(bins), 0.0F);
    m_hasHistogram = true;
}

void IplHueTracker::SetThresholds(int saturationMin, int saturationMax, int brightnessMin,
                                  int brightnessMax) {
    m_saturationMin = saturationMin;
    m_saturationMax = saturationMax;
    m_brightnessMin = brightnessMin;
    m_brightnessMax = brightnessMax;
}

float* IplHueTracker::GetBins() {
    return m_hasHistogram ? m_bins.data() : nullptr;
}
const float* IplHueTracker::GetBins() const {
    return m_hasHistogram ? m_bins.data() : nullptr;
}
int IplHueTracker::Bins() const {
    return m_hasHistogram ? static_cast<int>(m_bins.size()) : 0;
}

void IplHueTracker::ClearHistogram() {
    std::fill(m_bins.begin(), m_bins.end(), 0.0F);
}

bool IplHueTracker::Prepare(IplImage* bgr, const char* func) {
    if (!m_hasHistogram) {
        ZTR_IPL_FAIL(IPL_StsBadArg, func, "no histogram dimensions set");
        return false;
    }
    if (!CheckImage(bgr, func))
        return false;
    if (bgr->depth != IPL_DEPTH_8U || bgr->nChannels != 3 ||
        bgr->dataOrder != IPL_DATA_ORDER_PIXEL) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "8-bit interleaved BGR pictures only");
        return false;
    }
    bool ok = false;
    Guarded(func, [&] {
        const cv::Mat picture(bgr->height, bgr->width, CV_8UC3, bgr->imageData,
                              static_cast<std::size_t>(bgr->widthStep));
        Work& work = *m_work;
        cv::cvtColor(picture, work.hsv, cv::COLOR_BGR2HSV);
        cv::inRange(work.hsv, cv::Scalar(0, m_saturationMin, m_brightnessMin),
                    cv::Scalar(255, m_saturationMax, m_brightnessMax), work.mask);
        work.hue.create(picture.size(), CV_8UC1);
        const int pick[] = {0, 0};
        cv::mixChannels(&work.hsv, 1, &work.hue, 1, pick, 1);
        ok = true;
    });
    return ok;
}

void IplHueTracker::UpdateHistogram(IplImage* bgr) {
    constexpr const char* kFunc = "IplHueTracker::UpdateHistogram";
    if (!Prepare(bgr, kFunc))
        return;
    const cv::Rect window = cv::Rect(m_window.x, m_window.y, m_window.width, m_window.height) &
                            cv::Rect(0, 0, bgr->width, bgr->height);
    if (window.empty()) {
        ZTR_IPL_FAIL(IPL_StsBadArg, kFunc, "the window holds nothing of the picture");
        return;
    }
    Guarded(kFunc, [&] {
        const cv::Mat hue = m_work->hue(window);
        const cv::Mat mask = m_work->mask(window);
        const int sizes[] = {static_cast<int>(m_bins.size())};
        const float range[] = {m_hueLow, m_hueHigh};
        const float* ranges[] = {range};
        const int channels[] = {0};
        cv::Mat histogram;
        cv::calcHist(&hue, 1, channels, mask, histogram, 1, sizes, ranges);
        double highest = 0.0;
        cv::minMaxLoc(histogram, nullptr, &highest);
        const double scale = highest > 0.0 ? 255.0 / highest : 0.0;
        for (std::size_t k = 0; k < m_bins.size(); ++k)
            m_bins[k] = static_cast<float>(histogram.at<float>(static_cast<int>(k)) * scale);
    });
}

void IplHueTracker::Track(IplImage* bgr) {
    constexpr const char* kFunc = "IplHueTracker::Track";
    if (!Prepare(bgr, kFunc))
        return;
    Guarded(kFunc, [&] {
        Work& work = *m_work;
        const cv::Mat histogram(static_cast<int>(m_bins.size()), 1, CV_32F, m_bins.data());
        const float range[] = {m_hueLow, m_hueHigh};
        const float* ranges[] = {range};
        const int channels[] = {0};
        if (!work.BackProjectOf(bgr->width, bgr->height))
            return;
        cv::Mat projection(bgr->height, bgr->width, CV_8UC1, work.backProject->imageData,
                           static_cast<std::size_t>(work.backProject->widthStep));
        cv::calcBackProject(&work.hue, 1, channels, histogram, projection, ranges);
        cv::bitwise_and(projection, work.mask, projection);
        cv::Rect window(m_window.x, m_window.y, m_window.width, m_window.height);
        if ((window & cv::Rect(0, 0, bgr->width, bgr->height)).empty())
            return;
        cv::CamShift(projection, window,
                     cv::TermCriteria(cv::TermCriteria::EPS | cv::TermCriteria::COUNT, 10, 1));
        if (window.width > 0 && window.height > 0)
            m_window = {window.x, window.y, window.width, window.height};
    });
}

IplImage* IplHueTracker::BackProjection() {
    return m_work->backProject;
}
