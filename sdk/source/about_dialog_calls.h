// CZtrBlock's calls into the about-dialog functions installed by the user-interface side.
#pragma once

#include "zontara/sdk/about_dialog_hooks.h"

namespace ztr::sdk {

// NULL when no functions are installed or the dialog cannot be opened.
CZontaraAboutDlg* OpenAboutDialog(HMODULE hModule, UINT resourceId, HWND* phWnd);
void CloseAboutDialog(CZontaraAboutDlg* pDlg);

}  // namespace ztr::sdk
