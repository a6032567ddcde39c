#include "operand.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "packed_bits.h"

namespace ztr::ipl {

namespace {

thread_local std::int64_t t_operationElements = 0;

void NoteOperationElements(const Region& region) {
    t_operationElements =
        std::max(t_operationElements, std::int64_t{region.width} * region.height * region.channels);
}

bool IsPlanar(const IplImage& image) {
    return image.dataOrder == IPL_DATA_ORDER_PLANE && image.nChannels > 1;
}

int ChannelsPerRow(const IplImage& image) {
    return IsPlanar(image) ? 1 : image.nChannels;
}

// The whole of plane `plane` (the only one when interleaved) as a matrix.
cv::Mat PlaneOf(const IplImage& image, int plane, int cvDepth) {
    const std::int64_t offset =
        IsPlanar(image) ? std::int64_t{image.widthStep} * image.height * plane : 0;
    return cv::Mat(image.height, image.width, CV_MAKETYPE(cvDepth, ChannelsPerRow(image)),
                   image.imageData + offset, static_cast<std::size_t>(image.widthStep));
}

// Start of memory row y of plane `plane` (the only one when interleaved).
unsigned char* RowOf(const IplImage& image, int plane, int y) {
    const std::int64_t offset =
        IsPlanar(image) ? std::int64_t{image.widthStep} * image.height * plane : 0;
    return reinterpret_cast<unsigned char*>(image.imageData + offset +
                                            std::int64_t{image.widthStep} * y);
}

// Bit index of (x, channel) in its row of a 1-bit image, most significant bit first.
std::int64_t BitIndex(const IplImage& image, int x, int channel) {
    return IsPlanar(image) ? x : std::int64_t{x} * image.nChannels + channel;
}

// Visits each element of a 1-bit region's top-left width × height: visit(row of packed bits,
// bit index in the row, x, y, k-th channel taken).
template <class Visit>
void ForEachBit(const IplImage& image, const Region& region, int width, int height, Visit&& visit) {
    const std::int64_t stride = IsPlanar(image) ? 1 : image.nChannels;
    for (int k = 0; k < region.channels; ++k) {
        const int c = region.firstChannel + k;
        const std::int64_t first = BitIndex(image, region.x, c);
        for (int y = 0; y < height; ++y) {
            unsigned char* row = RowOf(image, IsPlanar(image) ? c : 0, region.y + y);
            for (std::int64_t x = 0, i = first; x < width; ++x, i += stride)
                visit(row, i, static_cast<int>(x), y, k);
        }
    }
}

// The bit where row y of a 1-bit region starts, when the row's elements lie side by side in
// memory in the order of its gathered form (all channels interleaved, or one plane); else -1.
std::int64_t RunStart(const IplImage& image, const Region& region) {
    if (IsPlanar(image))
        return region.channels == 1 ? region.x : -1;
    return region.channels == image.nChannels ? BitIndex(image, region.x, 0) : -1;
}

int RunPlane(const IplImage& image, const Region& region) {
    return IsPlanar(image) ? region.firstChannel : 0;
}

// Each depth's OpenCV element depth and range.
struct Depth {
    int ipl;
    int cv;
    double lowest;
    double highest;
};

template <class T>
constexpr Depth DepthOf(int ipl, int cv) {
    return Depth{ipl, cv, static_cast<double>(std::numeric_limits<T>::lowest()),
                 static_cast<double>(std::numeric_limits<T>::max())};
}

constexpr Depth kDepths[] = {
    {IPL_DEPTH_1U, -1, 0, 1},
    DepthOf<std::uint8_t>(IPL_DEPTH_8U, CV_8U),
    DepthOf<std::int8_t>(IPL_DEPTH_8S, CV_8S),
    DepthOf<std::uint16_t>(IPL_DEPTH_16U, CV_16U),
    DepthOf<std::int16_t>(IPL_DEPTH_16S, CV_16S),
    DepthOf<std::int32_t>(IPL_DEPTH_32S, CV_32S),
    DepthOf<float>(IPL_DEPTH_32F, CV_32F),
};

const Depth* Find(int iplDepth) {
    for (const Depth& d : kDepths)
        if (d.ipl == iplDepth)
            return &d;
    return nullptr;
}

}  // namespace

std::int64_t TakeOperationElements() {
    return std::exchange(t_operationElements, 0);
}

int CvDepthOf(int iplDepth) {
    const Depth* d = Find(iplDepth);
    return d ? d->cv : -1;
}

double LowestOf(int iplDepth) {
    const Depth* d = Find(iplDepth);
    return d ? d->lowest : 0;
}

double HighestOf(int iplDepth) {
    const Depth* d = Find(iplDepth);
    return d ? d->highest : 0;
}

bool CheckImage(const IplImage* image, const char* func) {
    if (!image) {
        ZTR_IPL_FAIL(IPL_HeaderIsNull, func, "no header");
        return false;
    }
    const int bits = BitsOf(image->depth);
    if (bits == 0) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "unknown depth");
        return false;
    }
    if (image->nChannels < 1 || image->nChannels > CV_CN_MAX) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "channel count");
        return false;
    }
    if (image->dataOrder != IPL_DATA_ORDER_PIXEL && image->dataOrder != IPL_DATA_ORDER_PLANE) {
        ZTR_IPL_FAIL(IPL_BadOrder, func, "data order");
        return false;
    }
    if (!image->imageData) {
        ZTR_IPL_FAIL(IPL_BadDataPtr, func, "no data");
        return false;
    }
    const std::int64_t rowBits = std::int64_t{image->width} * ChannelsPerRow(*image) * bits;
    const std::int64_t planes = IsPlanar(*image) ? image->nChannels : 1;
    const int elementBytes = std::max(bits / 8, 1);
    if (image->width <= 0 || image->height <= 0 || image->widthStep <= 0 ||
        image->widthStep % elementBytes != 0 || std::int64_t{image->widthStep} * 8 < rowBits ||
        std::int64_t{image->widthStep} * image->height * planes > image->imageSize) {
        ZTR_IPL_FAIL(IPL_BadImageSize, func, "sizes do not fit the data");
        return false;
    }
    if (image->roi && (image->roi->coi < 0 || image->roi->coi > image->nChannels)) {
        ZTR_IPL_FAIL(IPL_BadCOI, func, "channel of interest outside the image");
        return false;
    }
    return true;
}

Operand::Operand(IplImage* image, const char* func) {
    if (!CheckImage(image, func))
        return;
    image_ = image;
    region_ = Region{0, 0, image->width, image->height, 0, image->nChannels};
    if (!image->roi) {
        NoteOperationElements(region_);
        return;
    }
    const IplROI& roi = *image->roi;
    if (roi.coi > 0) {
        region_.firstChannel = roi.coi - 1;
        region_.channels = 1;
    }
    // 64-bit so that offsets and sizes near the int limits cannot wrap.
    const std::int64_t x0 = std::clamp<std::int64_t>(roi.xOffset, 0, image->width);
    const std::int64_t y0 = std::clamp<std::int64_t>(roi.yOffset, 0, image->height);
    const std::int64_t x1 =
        std::clamp<std::int64_t>(std::int64_t{roi.xOffset} + roi.width, x0, image->width);
    const std::int64_t y1 =
        std::clamp<std::int64_t>(std::int64_t{roi.yOffset} + roi.height, y0, image->height);
    region_.x = static_cast<int>(x0);
    region_.y = static_cast<int>(y0);
    region_.width = static_cast<int>(x1 - x0);
    region_.height = static_cast<int>(y1 - y0);
    NoteOperationElements(region_);
}

int Operand::cvDepth() const {
    return bits() ? CV_8U : CvDepthOf(image_->depth);
}

cv::Mat Operand::View(int width, int height) const {
    const IplImage& image = *image_;
    if (bits())
        return {};
    const cv::Rect rect(region_.x, region_.y, width, height);
    if (IsPlanar(image)) {
        if (region_.channels != 1)
            return {};
        return PlaneOf(image, region_.firstChannel, cvDepth())(rect);
    }
    if (region_.channels != image.nChannels)
        return {};
    return PlaneOf(image, 0, cvDepth())(rect);
}

cv::Mat Operand::Packed(int width, int height) const {
    const IplImage& image = *image_;
    if (!bits() || (IsPlanar(image) && image.nChannels > 1) || region_.channels != image.nChannels)
        return {};
    const std::int64_t firstBit = BitIndex(image, region_.x, 0);
    const std::int64_t bitCount = std::int64_t{width} * image.nChannels;
    if (firstBit % 8 != 0 || bitCount % 8 != 0)
        return {};
    return cv::Mat(height, static_cast<int>(bitCount / 8), CV_8U,
                   RowOf(image, 0, region_.y) + firstBit / 8,
                   static_cast<std::size_t>(image.widthStep));
}

cv::Mat Operand::ChannelView(int k, int width, int height) const {
    const IplImage& image = *image_;
    if (bits())
        return {};
    if (!IsPlanar(image))
        return image.nChannels == 1 ? View(width, height) : cv::Mat();
    const cv::Rect rect(region_.x, region_.y, width, height);
    return PlaneOf(image, region_.firstChannel + k, cvDepth())(rect);
}

cv::Mat Operand::DirectTarget(cv::Size size, int type, const IplImage& source) const {
    const IplImage& image = *image_;
    if (image.maskROI || region_.width < size.width || region_.height < size.height)
        return {};
    cv::Mat view = View(size.width, size.height);
    if (view.empty() || view.type() != type)
        return {};
    // Memory shared with the source would be overwritten while it is still read.
    const char* begin = image.imageData;
    const char* end = begin + image.imageSize;
    const char* sourceBegin = source.imageData;
    const char* sourceEnd = sourceBegin + source.imageSize;
    if (begin < sourceEnd && sourceBegin < end)
        return {};
    return view;
}

cv::Mat Operand::SameMemory(const cv::Mat& source) const {
    if (image_->maskROI || region_.width < source.cols || region_.height < source.rows)
        return {};
    cv::Mat view = View(source.cols, source.rows);
    if (view.empty() || view.data != source.data || view.step != source.step ||
        view.type() != source.type())
        return {};
    return view;
}

cv::Mat Operand::Gather(int width, int height) const {
    cv::Mat view = View(width, height);
    if (!view.empty())
        return view;
    const IplImage& image = *image_;
    const cv::Rect rect(region_.x, region_.y, width, height);
    cv::Mat out(height, width, CV_MAKETYPE(cvDepth(), region_.channels));
    if (bits()) {
        const int channels = region_.channels;
        if (const std::int64_t first = RunStart(image, region_); first >= 0) {
            for (int y = 0; y < height; ++y)
                UnpackBits(RowOf(image, RunPlane(image, region_), region_.y + y), first,
                           std::int64_t{width} * channels, out.ptr<uchar>(y));
            return out;
        }
        ForEachBit(image, region_, width, height,
                   [&](const unsigned char* row, std::int64_t i, int x, int y, int k) {
                       out.ptr<uchar>(y)[x * channels + k] = (row[i >> 3] >> (7 - (i & 7))) & 1;
                   });
        return out;
    }
    std::vector<cv::Mat> planes;
    std::vector<int> pairs;
    for (int k = 0; k < region_.channels; ++k) {
        const int c = region_.firstChannel + k;
        if (IsPlanar(image)) {
            planes.push_back(PlaneOf(image, c, cvDepth())(rect));
            pairs.insert(pairs.end(), {k, k});
        } else {
            if (planes.empty())
                planes.push_back(PlaneOf(image, 0, cvDepth())(rect));
            pairs.insert(pairs.end(), {c, k});
        }
    }
    cv::mixChannels(planes.data(), planes.size(), &out, 1, pairs.data(), pairs.size() / 2);
    return out;
}

void Operand::Scatter(const cv::Mat& values, const cv::Mat& mask) const {
    const IplImage& image = *image_;
    const int width = values.cols;
    const int height = values.rows;
    const cv::Rect rect(region_.x, region_.y, width, height);
    if (bits()) {
        const int channels = region_.channels;
        if (const std::int64_t first = RunStart(image, region_); first >= 0 && mask.empty()) {
            for (int y = 0; y < height; ++y)
                PackBits(values.ptr<uchar>(y), std::int64_t{width} * channels,
                         RowOf(image, RunPlane(image, region_), region_.y + y), first);
            return;
        }
        ForEachBit(image, region_, width, height,
                   [&](unsigned char* row, std::int64_t i, int x, int y, int k) {
                       if (!mask.empty() && !mask.ptr<uchar>(y)[x])
                           return;
                       const auto bit = static_cast<unsigned char>(0x80u >> (i & 7));
                       if (values.ptr<uchar>(y)[x * channels + k])
                           row[i >> 3] |= bit;
                       else
                           row[i >> 3] &= static_cast<unsigned char>(~bit);
                   });
        return;
    }
    const cv::Mat view = View(width, height);
    if (!view.empty()) {
        values.copyTo(view, mask);
        return;
    }
    // Channel by channel: split the values, then put each into its place.
    std::vector<cv::Mat> split;
    cv::split(values, split);
    for (int k = 0; k < region_.channels; ++k) {
        const int c = region_.firstChannel + k;
        if (IsPlanar(image)) {
            cv::Mat target = PlaneOf(image, c, cvDepth())(rect);
            split[static_cast<std::size_t>(k)].copyTo(target, mask);
            continue;
        }
        cv::Mat target = PlaneOf(image, 0, cvDepth())(rect);
        cv::Mat merged = split[static_cast<std::size_t>(k)];
        if (!mask.empty()) {
            cv::Mat current;
            cv::extractChannel(target, current, c);
            split[static_cast<std::size_t>(k)].copyTo(current, mask);
            merged = current;
        }
        const int pair[] = {0, c};
        cv::mixChannels(&merged, 1, &target, 1, pair, 1);
    }
}

bool Operand::Mask(int width, int height, cv::Mat* mask, const char* func) const {
    mask->release();
    IplImage* maskImage = image_->maskROI;
    if (!maskImage)
        return true;
    if (!CheckImage(maskImage, func))
        return false;
    if (maskImage->nChannels != 1 ||
        (maskImage->depth != IPL_DEPTH_1U && maskImage->depth != IPL_DEPTH_8U)) {
        ZTR_IPL_FAIL(IPL_BadDepth, func, "a mask is one channel of 1 or 8 bits");
        return false;
    }
    if (maskImage->width < region_.x + width || maskImage->height < region_.y + height) {
        ZTR_IPL_FAIL(IPL_BadROISize, func, "the mask is smaller than the region");
        return false;
    }
    // The mask's own region of interest does not move it: it lies on the image pixel for pixel.
    const Operand whole(maskImage, func);
    if (!whole.ok())
        return false;
    *mask = whole.WithRegion(Region{region_.x, region_.y, width, height, 0, 1})
                .Gather(width, height)
                .clone();
    return true;
}

Operand Operand::WithRegion(const Region& region) const {
    Operand other = *this;
    other.region_ = region;
    return other;
}

void ConvertForDepth(const cv::Mat& values, int targetIplDepth, cv::Mat* converted) {
    if (targetIplDepth == IPL_DEPTH_1U) {
        cv::compare(values, cv::Scalar::all(0), *converted, cv::CMP_NE);
        return;
    }
    if (targetIplDepth == IPL_DEPTH_32S && values.depth() >= CV_32F) {
        // OpenCV rounds a wide value into 32 bits without saturating it.
        cv::Mat clamped;
        cv::min(values, cv::Scalar::all(HighestOf(IPL_DEPTH_32S)), clamped);
        cv::max(clamped, cv::Scalar::all(LowestOf(IPL_DEPTH_32S)), clamped);
        clamped.convertTo(*converted, CV_32S);
        return;
    }
    values.convertTo(*converted, CvDepthOf(targetIplDepth));
}

bool Deliver(const Operand& destination, const cv::Mat& result, const char* func) {
    const int width = std::min(result.cols, destination.region().width);
    const int height = std::min(result.rows, destination.region().height);
    if (width == 0 || height == 0)
        return true;
    if (result.channels() != destination.channels()) {
        ZTR_IPL_FAIL(IPL_BadNumChannels, func, "the channels taken differ");
        return false;
    }
    cv::Mat mask;
    if (!destination.Mask(width, height, &mask, func))
        return false;
    const cv::Mat part = result(cv::Rect(0, 0, width, height));
    if (!destination.bits() && part.depth() == destination.cvDepth()) {
        destination.Scatter(part, mask);
        return true;
    }
    cv::Mat converted;
    ConvertForDepth(part, destination.depth(), &converted);
    destination.Scatter(converted, mask);
    return true;
}

Job::Job(const char* func, std::initializer_list<IplImage*> sources, IplImage* destination,
         Rules rules)
    : func_(func), perChannel_(rules.perChannel) {
    // The operands and the mask copy allocate: their failures are statuses too.
    Guarded(func, [&] { Prepare(sources, destination, rules); });
}

void Job::Prepare(std::initializer_list<IplImage*> sources, IplImage* destination,
                  const Rules& rules) {
    for (IplImage* s : sources) {
        sources_.emplace_back(s, func_);
        if (!sources_.back().ok())
            return;
    }
    destination_ = Operand(destination, func_);
    if (!destination_.ok())
        return;
    width_ = destination_.region().width;
    height_ = destination_.region().height;
    const int depth = sources_.empty() ? destination_.depth() : sources_.front().depth();
    auto refused = [&](const Operand& o) {
        if ((rules.sameDepth && o.depth() != depth) || (!rules.bitsAllowed && o.bits()) ||
            (!rules.floatAllowed && o.depth() == IPL_DEPTH_32F)) {
            ZTR_IPL_FAIL(IPL_BadDepth, func_, "depth not accepted");
            return true;
        }
        if (rules.sameChannels && o.channels() != destination_.channels()) {
            ZTR_IPL_FAIL(IPL_BadNumChannels, func_, "the channels taken differ");
            return true;
        }
        return false;
    };
    for (const Operand& s : sources_) {
        if (refused(s))
            return;
        width_ = std::min(width_, s.region().width);
        height_ = std::min(height_, s.region().height);
    }
    if (refused(destination_))
        return;
    if (!destination_.Mask(width_, height_, &mask_, func_))
        return;
    ok_ = true;
}

}  // namespace ztr::ipl
