// IPLBlock: the base of blocks that call the image operations. The operations report a failure
// by a per-thread status rather than by result; the base puts them in silent mode with a handler
// that only records the status, on the thread that creates the block and again on its scheduler
// thread, and CIplErrorCheck turns a status left at the end of an operation into one error-level
// message of the block. A block's own result is decided by its own checks: an image error is
// reported and never stops the patch.
//
//     class CBlur : public CZtrDeclaredBlock<CBlur, IPLBlock> {
//         ...
//         STDMETHOD(Execute)(DWORD, DWORD) override {
//             CIplErrorCheck check(this);   // first statement; reports when the pass ends
//             ...
//             iplBlur(source, destination, 5, 5, 2, 2);
//             ...
//             return S_OK;
//         }
//     };
//
// The imaging about dialog is the library's about dialog resource (ZtrRegisterImagingAboutDialog,
// imaging_about_dlg.h); a block names it in its declaration like any about dialog.
#pragma once

#include "media/ipl.h"
#include "zontara/sdk/block.h"

class IPLBlock : public CZtrBlock {
public:
    // Installs the silent mode and the handler on the constructing (GUI) thread.
    explicit IPLBlock(const CLSID* pCLSID);
    // The operations' own handler is in force again on the destroying thread; the mode stays.
    ~IPLBlock() override;

    // Sets the calling thread's error mode to silent and routes its errors to IPLBlockErrorHandler.
    static void InstallErrorHandler();
    // Records the status as the thread's status and returns it; reports nothing itself.
    static IPLStatus IPLBlockErrorHandler(IPLStatus status, const char* funcName,
                                          const char* context, const char* file, int line);

    // Sends "<text>\n" at error level; the status is not part of the message.
    virtual void OnIPLError(IPLStatus status, const char* text);

protected:
    // The scheduler thread runs Init to Done: it gets the mode and the handler at every connection.
    void OnConnectToScheduler() override;
};

// Watches one operation's image calls: clears the thread's status when it opens, and when it
// closes reports a status left since (the last one recorded) through the block's OnIPLError, then
// clears it. Closes on the thread that made the calls. A NULL block only clears.
class CIplErrorCheck {
public:
    explicit CIplErrorCheck(IPLBlock* block);
    ~CIplErrorCheck();
    CIplErrorCheck(const CIplErrorCheck&) = delete;
    CIplErrorCheck& operator=(const CIplErrorCheck&) = delete;

private:
    IPLBlock* m_block;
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
