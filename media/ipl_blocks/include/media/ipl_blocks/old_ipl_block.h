// IPLBlock of the older SDK generation: the base of the blocks of a library built on it (a
// declared block of that generation, CZtrOldDeclaredBlock), with the error handling of the
// current generation's IPLBlock (ipl_block.h) and these differences:
//   - the handler records the status and writes no trace;
//   - the old base has no hook for the scheduler connection: Start installs the silent mode and
//     the handler on the thread that starts the block, which is the thread that executes it;
//   - the error text goes out through the old manager client at error level.
// The about dialog is the old base's: the library's dialog resource (ZTR_OLD_DEFAULT_ABOUT_DIALOG
// when the block names none), opened modeless once.
//
//     class CThreshold : public ztr::oldsdk::IPLBlock<CThreshold> {
//     public:
//         static constexpr auto Declare() { ... }
//         static constexpr ZtrOldComponentTexts ComponentTexts() { ... }
//         STDMETHOD(Init)() override;
//         HRESULT OnExecute() override {
//             CIplErrorCheck check(this);   // first statement; reports when the pass ends
//             ...
//         }
//     };
//
// The trivial operations have this generation's imaging bodies: Check, Stop, CloseCustomDlg and
// OnPaint answer S_OK, and OpenCustomDlg answers S_OK with the window handle left as given.
#pragma once

#include "media/ipl.h"
#include "media/ipl_blocks/ipl_error_check.h"
#include "zontara/oldsdk/declared_block.h"

namespace ztr::oldsdk {

// Sets the calling thread's error mode to silent and routes its errors to the recording handler.
void InstallIPLErrorHandler();
// Records the status as the thread's status and returns it; reports and writes nothing.
IPLStatus IPLBlockErrorHandler(IPLStatus status, const char* funcName, const char* context,
                               const char* file, int line);

template <class Block>
class IPLBlock : public CZtrOldDeclaredBlock<Block>, public CIplErrorReporter {
public:
    // Installs the silent mode and the handler on the constructing (GUI) thread.
    IPLBlock() { InstallErrorHandler(); }
    // The operations' own handler is in force again on the destroying thread; the mode stays.
    ~IPLBlock() override { iplRedirectError(nullptr); }

    static void InstallErrorHandler() { InstallIPLErrorHandler(); }

    // Sends "<text>\n" at error level; the status is not part of the message.
    void OnIPLError(IPLStatus /*status*/, const char* text) override {
        this->Printf(ZTRM_ERROR_LEVEL, "%s\n", text);
    }

    // A block whose Start does more calls this one first.
    STDMETHOD(Start)() override {
        InstallErrorHandler();
        return S_OK;
    }
    STDMETHOD(OpenCustomDlg)(HWND* /*pWnd*/) override { return S_OK; }
    STDMETHOD(CloseCustomDlg)() override { return S_OK; }
    STDMETHOD(OnPaint)(HDC, RECT) override { return S_OK; }
};

}  // namespace ztr::oldsdk
