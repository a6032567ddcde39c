// What every operation shares: header checks, regions, and OpenCV views of an image's region.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <exception>
#include <new>
#include <vector>

#include "media/ipl.h"
#include "media/ipl_threads.h"

namespace ztr::ipl {

#define ZTR_IPL_FAIL(status, func, context) \
    iplError((status), (func), (context), __FILE__, __LINE__)

// OpenCV's element depth for an image depth; -1 for 1-bit and unknown depths.
int CvDepthOf(int iplDepth);
// The depth's range (0 and 1 for 1-bit; float's finite range for 32f).
double LowestOf(int iplDepth);
double HighestOf(int iplDepth);

// The part of an image an operation touches: a rectangle inside the image and a run of channels.
struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int firstChannel = 0;
    int channels = 0;
};

// Checks that a header describes data that views of it stay inside; reports and returns false.
bool CheckImage(const IplImage* image, const char* func);

// An image's region with ways to read it into, and write it from, OpenCV matrices.
class Operand {
public:
    Operand() = default;
    // Checks the header and resolves its region; `ok()` tells whether both went well (reported).
    Operand(IplImage* image, const char* func);

    // The same image over another region (inside the image, channels included).
    Operand WithRegion(const Region& region) const;

    bool ok() const { return image_ != nullptr; }
    IplImage& image() const { return *image_; }
    const Region& region() const { return region_; }
    int channels() const { return region_.channels; }
    int depth() const { return image_->depth; }
    bool bits() const { return image_->depth == IPL_DEPTH_1U; }
    // OpenCV element depth of gathered data: CV_8U for 1-bit images.
    int cvDepth() const;

    // The top-left width × height of the region as one matrix of its channels, a view sharing
    // the image's memory when the layout allows (channels interleaved and all taken, not 1-bit);
    // the view knows the pixels around it, so that filters see real neighbours.
    cv::Mat View(int width, int height) const;
    // A 1-bit region's packed bytes as an 8-bit matrix, when its rows start and end on byte
    // boundaries of one plane (all channels interleaved, or one channel); else empty.
    cv::Mat Packed(int width, int height) const;
    // Channel k of the region as a one-channel view (planar or one-channel images); else empty.
    cv::Mat ChannelView(int k, int width, int height) const;
    // A view of the region's top-left for a result of that size and type that can be written there
    // directly: no mask, and no memory shared with `source`. Empty otherwise (use Deliver).
    cv::Mat DirectTarget(cv::Size size, int type, const IplImage& source) const;
    // A view of the region's top-left that is `source` itself (the same memory, size, rows and
    // type), for an operation OpenCV does in place; empty otherwise, or when a mask applies.
    cv::Mat SameMemory(const cv::Mat& source) const;
    // The same values, as a view when possible and otherwise as a copy (1-bit as 0 and 1).
    cv::Mat Gather(int width, int height) const;
    // Writes a matrix of the gathered shape back into the region, where `mask` (8-bit, the same
    // size; empty: everywhere) is not zero; a 1-bit image takes 1 for every non-zero value.
    void Scatter(const cv::Mat& values, const cv::Mat& mask) const;
    // The image's mask over the top-left width × height of the region (8-bit, non-zero where
    // the mask is set); empty without a mask. False (reported) for an unusable mask image.
    bool Mask(int width, int height, cv::Mat* mask, const char* func) const;

private:
    IplImage* image_ = nullptr;
    Region region_;
};

// Writes an operation's result (any depth, the destination's channels taken) into the top-left
// of the destination's region as far as both reach, converted to the destination's depth as
// iplConvert does and through the destination's mask. False when reported.
bool Deliver(const Operand& destination, const cv::Mat& result, const char* func);

// Converts values to the element depth of `target`'s gathered form: saturating, rounding to
// nearest; for a 1-bit target every non-zero value becomes 1.
void ConvertForDepth(const cv::Mat& values, int targetIplDepth, cv::Mat* converted);

// Calls produce(result) with `result` a view of the destination when the result can be written
// there directly, else an empty matrix for produce to fill, which is then delivered.
template <class Produce>
void ProduceInto(const char* func, const Operand& destination, cv::Size size, int type,
                 const IplImage& source, Produce&& produce) {
    const cv::Mat direct = destination.DirectTarget(size, type, source);
    cv::Mat result = direct;
    produce(result);
    if (direct.empty() || result.data != direct.data)
        Deliver(destination, result, func);
}

// The most elements (pixels times channels) of the operand regions resolved on this thread since
// the last call of Guarded took them: the size of the operation about to run.
std::int64_t TakeOperationElements();

// Translates OpenCV's, the allocator's and the standard library's exceptions into the calling
// thread's status, so that none leaves an operation. OpenCV's loops split over worker threads
// only for an operation large enough to gain by it (media/ipl_threads.h).
template <class Fn>
void Guarded(const char* func, Fn&& fn) {
    const SplitScope split(TakeOperationElements() >= kSplitFromElements);
    try {
        fn();
    } catch (const cv::Exception& e) {
        ZTR_IPL_FAIL(e.code == cv::Error::StsNoMem ? IPL_StsNoMem : IPL_StsBadArg, func,
                     e.err.c_str());
    } catch (const std::bad_alloc&) {
        ZTR_IPL_FAIL(IPL_StsNoMem, func, "out of memory");
    } catch (const std::exception& e) {
        // OpenCV's kernels also let the standard library's own refusals through (a buffer
        // longer than a vector holds, for a neighbourhood of a size near the int limit).
        ZTR_IPL_FAIL(IPL_StsBadArg, func, e.what());
    }
}

// Rules an operation puts on its operands beyond a valid header.
struct Rules {
    bool sameDepth = true;     // every operand of the source's depth
    bool sameChannels = true;  // every operand takes as many channels
    bool bitsAllowed = false;  // 1-bit images accepted
    bool floatAllowed = true;  // 32f images accepted
    bool perChannel = true;    // the operation treats each channel alone
};

// One call of an element-wise operation: sources and a destination met on their common size.
class Job {
public:
    Job(const char* func, std::initializer_list<IplImage*> sources, IplImage* destination,
        Rules rules = {});

    bool ok() const { return ok_; }
    const Operand& source(int i) const { return sources_[static_cast<std::size_t>(i)]; }
    const Operand& destination() const { return destination_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Calls fn(inputs, output) once over the common size: inputs gathered from the sources, the
    // output a view of the destination (or a matrix of its gathered shape scattered back through
    // the mask afterwards). fn writes `output` in place, keeping its size and type.
    template <class Fn>
    void Run(Fn&& fn) {
        if (!ok_ || width_ == 0 || height_ == 0)
            return;
        Guarded(func_, [&] {
            if (RunPlaneByPlane(fn))
                return;
            std::vector<cv::Mat> inputs;
            for (const Operand& s : sources_)
                inputs.push_back(s.Gather(width_, height_));
            cv::Mat view = mask_.empty() ? destination_.View(width_, height_) : cv::Mat();
            cv::Mat output =
                view.empty() ? cv::Mat(height_, width_,
                                       CV_MAKETYPE(destination_.cvDepth(), destination_.channels()))
                             : view;
            const uchar* before = output.data;
            fn(static_cast<const std::vector<cv::Mat>&>(inputs), output);
            if (output.data != before ||
                output.type() != CV_MAKETYPE(destination_.cvDepth(), destination_.channels())) {
                ZTR_IPL_FAIL(IPL_StsInternal, func_, "the result changed shape");
                return;
            }
            if (view.empty())
                destination_.Scatter(output, mask_);
        });
    }

    // Calls fn(inputs, output) once on the packed bytes of 1-bit operands, when all of them
    // allow it and no mask applies; true when done (or nothing to do), false to use Run.
    template <class Fn>
    bool RunPacked(Fn&& fn) {
        if (!ok_ || width_ == 0 || height_ == 0)
            return true;
        if (!mask_.empty())
            return false;
        bool packed = true;
        Guarded(func_, [&] {
            std::vector<cv::Mat> inputs;
            for (const Operand& s : sources_) {
                inputs.push_back(s.Packed(width_, height_));
                if (inputs.back().empty()) {
                    packed = false;
                    return;
                }
            }
            cv::Mat output = destination_.Packed(width_, height_);
            if (output.empty()) {
                packed = false;
                return;
            }
            fn(static_cast<const std::vector<cv::Mat>&>(inputs), output);
        });
        return packed;
    }

private:
    void Prepare(std::initializer_list<IplImage*> sources, IplImage* destination,
                 const Rules& rules);

    // Planar images meet plane by plane on views of their own memory, when every operand can.
    template <class Fn>
    bool RunPlaneByPlane(Fn& fn) {
        if (!perChannel_ || !mask_.empty() || destination_.channels() == 1)
            return false;
        const int channels = destination_.channels();
        std::vector<std::vector<cv::Mat>> inputs(static_cast<std::size_t>(channels));
        std::vector<cv::Mat> outputs;
        for (int k = 0; k < channels; ++k) {
            for (const Operand& s : sources_) {
                inputs[static_cast<std::size_t>(k)].push_back(s.ChannelView(k, width_, height_));
                if (inputs[static_cast<std::size_t>(k)].back().empty())
                    return false;
            }
            outputs.push_back(destination_.ChannelView(k, width_, height_));
            if (outputs.back().empty())
                return false;
        }
        for (int k = 0; k < channels; ++k) {
            cv::Mat& output = outputs[static_cast<std::size_t>(k)];
            const int type = output.type();
            const uchar* before = output.data;
            fn(static_cast<const std::vector<cv::Mat>&>(inputs[static_cast<std::size_t>(k)]),
               output);
            if (output.data != before || output.type() != type) {
                ZTR_IPL_FAIL(IPL_StsInternal, func_, "the result changed shape");
                return true;
            }
        }
        return true;
    }

    const char* func_;
    bool perChannel_ = true;
    std::vector<Operand> sources_;
    Operand destination_;
    cv::Mat mask_;
    int width_ = 0;
    int height_ = 0;
    bool ok_ = false;
};

}  // namespace ztr::ipl
