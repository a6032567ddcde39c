// Colour models over OpenCV's conversions. The RGB side takes its channel order from the
// image's channel sequence (blue first for "BGR"). 8-bit hue spans the whole byte (0 to 255 for
// a full turn), not OpenCV's default 0 to 180; 16-bit hue spans 0 to 65535 the same way, through
// OpenCV's float conversion, which is the only one it has for HSV and HLS at 16 bits.
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

#include "operand.h"

namespace ztr::ipl {
namespace {

// OpenCV's conversion codes for one model: from blue-first RGB, from red-first RGB, and back.
struct Model {
    int fromBgr;
    int fromRgb;
    int toBgr;
    int toRgb;
    bool sixteenBits;  // whether OpenCV converts unsigned 16-bit data for this model
    bool hue = false;  // the first channel is a hue (converted at 16 bits through float)
};

constexpr Model kHsv{cv::COLOR_BGR2HSV_FULL,
                     cv::COLOR_RGB2HSV_FULL,
                     cv::COLOR_HSV2BGR_FULL,
                     cv::COLOR_HSV2RGB_FULL,
                     false,
                     true};
constexpr Model kHls{cv::COLOR_BGR2HLS_FULL,
                     cv::COLOR_RGB2HLS_FULL,
                     cv::COLOR_HLS2BGR_FULL,
                     cv::COLOR_HLS2RGB_FULL,
                     false,
                     true};

constexpr Model kXyz{cv::COLOR_BGR2XYZ, cv::COLOR_RGB2XYZ, cv::COLOR_XYZ2BGR, cv::COLOR_XYZ2RGB,
                     true};
constexpr Model kLuv{cv::COLOR_BGR2Luv, cv::COLOR_RGB2Luv, cv::COLOR_Luv2BGR, cv::COLOR_Luv2RGB,
                     false};
constexpr Model kYuv{cv::COLOR_BGR2YUV, cv::COLOR_RGB2YUV, cv::COLOR_YUV2BGR, cv::COLOR_YUV2RGB,
                     true};
constexpr Model kYCrCb{cv::COLOR_BGR2YCrCb, cv::COLOR_RGB2YCrCb, cv::COLOR_YCrCb2BGR,
                       cv::COLOR_YCrCb2RGB, true};

constexpr double kSixteenBits = 65535.0;
constexpr double kHueSteps = 65536.0;  // a full turn; 65536 itself is 0 again

// A 16-bit hue model through OpenCV's float conversion (hue in degrees, the rest 0 to 1).
void ConvertHue16(const cv::Mat& source, cv::Mat& out, int code, bool toModel) {
    cv::Mat values;
    source.convertTo(values, CV_32F);
    std::vector<cv::Mat> channels;
    if (!toModel) {
        cv::split(values, channels);
        channels[0] *= 360.0 / kHueSteps;
        for (std::size_t k = 1; k < channels.size(); ++k)
            channels[k] /= kSixteenBits;
        cv::merge(channels, values);
    } else {
        values /= kSixteenBits;
    }
    cv::Mat converted;
    cv::cvtColor(values, converted, code);
    if (!toModel) {
        converted.convertTo(out, CV_16U, kSixteenBits);
        return;
    }
    cv::split(converted, channels);
    channels[0].convertTo(channels[0], CV_64F, kHueSteps / 360.0);
    channels[0].setTo(0.0, channels[0] >= kHueSteps - 0.5);
    for (std::size_t k = 1; k < channels.size(); ++k)
        channels[k].convertTo(channels[k], CV_64F, kSixteenBits);
    cv::Mat merged;
    cv::merge(channels, merged);
    merged.convertTo(out, CV_16U);
}

// OpenCV finds the hue's sector by stepping a float hue into one turn: a non-finite hue never
// arrives and a huge one reads outside its tables. The hue is wrapped into a turn beforehand, a
// non-finite one taken as 0.
cv::Mat WrappedHue(const cv::Mat& source) {
    cv::Mat wrapped = source.clone();
    for (int y = 0; y < wrapped.rows; ++y) {
        float* pixel = wrapped.ptr<float>(y);
        for (int x = 0; x < wrapped.cols; ++x, pixel += 3) {
            const float hue = std::isfinite(pixel[0]) ? std::fmod(pixel[0], 360.0f) : 0.0f;
            pixel[0] = hue < 0.0f ? hue + 360.0f : hue;
        }
    }
    return wrapped;
}

void Convert(const char* func, IplImage* src, IplImage* dst, const Model& model, bool toModel) {
    Job job(func, {src}, dst, Rules{.perChannel = false});
    if (!job.ok())
        return;
    const int depth = job.source(0).depth();
    if (depth != IPL_DEPTH_8U && depth != IPL_DEPTH_32F &&
        !(depth == IPL_DEPTH_16U && (model.sixteenBits || model.hue))) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "depth not converted for this colour model");
        return;
    }
    if (job.source(0).channels() != 3) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "three channels");
        return;
    }
    const IplImage& rgb = toModel ? job.source(0).image() : job.destination().image();
    const bool blueFirst = rgb.channelSeq[0] == 'B';
    const int code = toModel ? (blueFirst ? model.fromBgr : model.fromRgb)
                             : (blueFirst ? model.toBgr : model.toRgb);
    job.Run([&](const std::vector<cv::Mat>& in, cv::Mat& out) {
        // A copy when source and destination share memory: the conversion reads whole pixels.
        const cv::Mat source = in[0].data == out.data ? in[0].clone() : in[0];
        if (depth == IPL_DEPTH_16U && model.hue) {
            cv::Mat converted;
            ConvertHue16(source, converted, code, toModel);
            converted.copyTo(out);
            return;
        }
        if (depth == IPL_DEPTH_32F && model.hue && !toModel) {
            cv::cvtColor(WrappedHue(source), out, code);
            return;
        }
        cv::cvtColor(source, out, code);
    });
}

}  // namespace
}  // namespace ztr::ipl

using namespace ztr::ipl;

void iplRGB2HSV(IplImage* rgb, IplImage* hsv) {
    Convert("iplRGB2HSV", rgb, hsv, kHsv, true);
}
void iplHSV2RGB(IplImage* hsv, IplImage* rgb) {
    Convert("iplHSV2RGB", hsv, rgb, kHsv, false);
}
void iplRGB2HLS(IplImage* rgb, IplImage* hls) {
    Convert("iplRGB2HLS", rgb, hls, kHls, true);
}
void iplHLS2RGB(IplImage* hls, IplImage* rgb) {
    Convert("iplHLS2RGB", hls, rgb, kHls, false);
}
void iplRGB2XYZ(IplImage* rgb, IplImage* xyz) {
    Convert("iplRGB2XYZ", rgb, xyz, kXyz, true);
}
void iplXYZ2RGB(IplImage* xyz, IplImage* rgb) {
    Convert("iplXYZ2RGB", xyz, rgb, kXyz, false);
}
void iplRGB2LUV(IplImage* rgb, IplImage* luv) {
    Convert("iplRGB2LUV", rgb, luv, kLuv, true);
}
void iplLUV2RGB(IplImage* luv, IplImage* rgb) {
    Convert("iplLUV2RGB", luv, rgb, kLuv, false);
}
void iplRGB2YUV(IplImage* rgb, IplImage* yuv) {
    Convert("iplRGB2YUV", rgb, yuv, kYuv, true);
}
void iplYUV2RGB(IplImage* yuv, IplImage* rgb) {
    Convert("iplYUV2RGB", yuv, rgb, kYuv, false);
}
void iplRGB2YCrCb(IplImage* rgb, IplImage* ycrcb) {
    Convert("iplRGB2YCrCb", rgb, ycrcb, kYCrCb, true);
}
void iplYCrCb2RGB(IplImage* ycrcb, IplImage* rgb) {
    Convert("iplYCrCb2RGB", ycrcb, rgb, kYCrCb, false);
}
