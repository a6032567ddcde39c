// Who runs OpenCV's parallel loops. The engine gives every active block a thread of its own, so
// an image operation runs its OpenCV calls inside the calling thread: waking a pool of workers for
// every frame costs more processor time than the whole call, and the patch's other blocks already
// keep the processors busy. Only an operation on at least kSplitFromElements elements (pixels
// times channels, about a 4K grey frame) splits its loops over worker threads, where the split
// shortens the call by more than the wake costs (bench/media_ipl measures both sides).
//
// The policy is put in place once, when this library loads with the first plug-in that carries
// the image operations, before the process makes any OpenCV call.
#pragma once

#include <cstdint>

#define ZTR_IPL_THREADS_API __attribute__((visibility("default")))

namespace ztr::ipl {

inline constexpr std::int64_t kSplitFromElements = 8'000'000;

// While one that was made `large` lives, the OpenCV calls of its thread may split their loops over
// the worker threads; otherwise they run in the calling thread. Scopes nest: an inner small one
// keeps an outer large one's split.
class ZTR_IPL_THREADS_API SplitScope {
public:
    explicit SplitScope(bool large);
    ~SplitScope();
    SplitScope(const SplitScope&) = delete;
    SplitScope& operator=(const SplitScope&) = delete;

private:
    bool previous_;
};

// The number of worker threads a split uses besides the calling thread (0: splits run in the
// calling thread too, on a machine of one processor).
ZTR_IPL_THREADS_API int SplitWorkers();

}  // namespace ztr::ipl
