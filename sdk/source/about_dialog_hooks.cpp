#include <mutex>

#include "about_dialog_calls.h"

namespace {

// Installed by the library's user-interface side when it joins the library; read on the GUI
// thread when a dialog opens or closes.
std::mutex g_hooksLock;
ZtrOpenAboutDlgFn g_pfnOpen = nullptr;
ZtrCloseAboutDlgFn g_pfnClose = nullptr;

}  // namespace

void ZtrSetAboutDlgHooks(ZtrOpenAboutDlgFn pfnOpen, ZtrCloseAboutDlgFn pfnClose) {
    // A half pair could open a dialog that nothing closes: both or neither.
    const bool complete = pfnOpen != nullptr && pfnClose != nullptr;
    std::lock_guard lock(g_hooksLock);
    g_pfnOpen = complete ? pfnOpen : nullptr;
    g_pfnClose = complete ? pfnClose : nullptr;
}

namespace ztr::sdk {

CZontaraAboutDlg* OpenAboutDialog(HMODULE hModule, UINT resourceId, HWND* phWnd) {
    ZtrOpenAboutDlgFn open = nullptr;
    {
        std::lock_guard lock(g_hooksLock);
        open = g_pfnOpen;
    }
    return open != nullptr ? open(hModule, resourceId, phWnd) : nullptr;
}

void CloseAboutDialog(CZontaraAboutDlg* pDlg) {
    ZtrCloseAboutDlgFn close = nullptr;
    {
        std::lock_guard lock(g_hooksLock);
        close = g_pfnClose;
    }
    if (close != nullptr) {
        close(pDlg);
    }
}

}  // namespace ztr::sdk
