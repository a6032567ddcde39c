// How CZtrBlock opens and closes the SDK's about dialog. The dialog is a window, made by the SDK's
// user-interface side; that side installs these two functions when it joins a library (the SDK
// alone has no windows, and OpenAboutDlg then fails).
#pragma once

#include "platform/types.h"

class CZontaraAboutDlg;

// Opens the about dialog of dialog resource `resourceId` of library `hModule` modeless, with no
// parent window, and stores its window in *phWnd. NULL when it cannot be opened.
using ZtrOpenAboutDlgFn = CZontaraAboutDlg* (*)(HMODULE hModule, UINT resourceId, HWND* phWnd);
// Destroys the dialog's window and deletes the dialog.
using ZtrCloseAboutDlgFn = void (*)(CZontaraAboutDlg* pDlg);

// Both or neither (NULL, NULL removes them). One pair per library that links the SDK.
void ZtrSetAboutDlgHooks(ZtrOpenAboutDlgFn pfnOpen, ZtrCloseAboutDlgFn pfnClose);
