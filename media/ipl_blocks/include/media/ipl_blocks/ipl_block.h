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
#include "media/ipl_blocks/ipl_error_check.h"
#include "zontara/sdk/block.h"

class IPLBlock : public CZtrBlock, public CIplErrorReporter {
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
    void OnIPLError(IPLStatus status, const char* text) override;

protected:
    // The scheduler thread runs Init to Done: it gets the mode and the handler at every connection.
    void OnConnectToScheduler() override;
};
