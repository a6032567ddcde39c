// What the imaging blocks of both SDK generations share about the image operations' errors. The
// operations report a failure by a per-thread status rather than by result: a block puts them in
// silent mode with a handler that only records the status, and CIplErrorCheck turns a status left
// at the end of an operation into one report of the block (CIplErrorReporter). Also the guard that
// takes an image's region of interest out of force.
#pragma once

#include "media/ipl.h"

// Where CIplErrorCheck reports: the imaging block base of either generation (IPLBlock).
class CIplErrorReporter {
public:
    // One recorded status and its text; the block sends the text as an error-level message.
    virtual void OnIPLError(IPLStatus status, const char* text) = 0;

protected:
    ~CIplErrorReporter() = default;
};

namespace ztr::iplblocks {

// Sets the calling thread's error mode to silent and routes its errors to `handler`.
void InstallSilentErrorHandler(IPLErrorCallBack handler);

}  // namespace ztr::iplblocks

// Watches one operation's image calls: clears the thread's status when it opens, and when it
// closes reports a status left since (the last one recorded) through the block's OnIPLError, then
// clears it. Closes on the thread that made the calls. A NULL block only clears.
class CIplErrorCheck {
public:
    explicit CIplErrorCheck(CIplErrorReporter* block);
    ~CIplErrorCheck();
    CIplErrorCheck(const CIplErrorCheck&) = delete;
    CIplErrorCheck& operator=(const CIplErrorCheck&) = delete;

private:
    CIplErrorReporter* m_block;
};

// Takes an image's region of interest and mask out of force while it is open (an operation on the
// whole image, or on a region the block sets itself), and gives both back when it closes: the
// mask first, then the region. A NULL image is left alone.
class CIplRoiGuard {
public:
    explicit CIplRoiGuard(IplImage* image);
    ~CIplRoiGuard();
    CIplRoiGuard(const CIplRoiGuard&) = delete;
    CIplRoiGuard& operator=(const CIplRoiGuard&) = delete;

private:
    IplImage* m_image;
    IplROI* m_roi = nullptr;
    IplImage* m_mask = nullptr;
};
