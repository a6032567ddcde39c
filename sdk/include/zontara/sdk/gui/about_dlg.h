// CZontaraAboutDlg: the SDK's about dialog, opened modeless by CZtrBlock::OpenAboutDlg for blocks
// that bring no dialog of their own. Its content (texts, credits, buttons) is the library's dialog
// resource (dialog_template.h), not the SDK's.
//
// The dialog window lives on the GUI thread; the operations may be called from any thread and
// return when the GUI thread has carried them out.
#pragma once

#include <QtCore/QPointer>

#include "platform/types.h"

class QDialog;

class CZontaraAboutDlg {
public:
    CZontaraAboutDlg();
    // Destroys the window when it still exists.
    virtual ~CZontaraAboutDlg();
    CZontaraAboutDlg(const CZontaraAboutDlg&) = delete;
    CZontaraAboutDlg& operator=(const CZontaraAboutDlg&) = delete;

    // Creates and shows the dialog of the library's dialog resource nIDTemplate, modeless and
    // owned by hWndParent (NULL: no owner). FALSE when the library has no such resource, there is
    // no QApplication, or the window exists already. Closing it by its buttons only hides it.
    BOOL Create(UINT nIDTemplate, HWND hWndParent = nullptr);
    // FALSE when there is no window.
    BOOL DestroyWindow();
    // The dialog window (a QDialog*); NULL when there is none.
    HWND GetSafeHwnd() const;

private:
    QPointer<QDialog> m_pDialog;
};

// The functions CZtrBlock opens and closes its about dialog with (installed by ZtrInstallSdkGui):
// a new dialog of the library's resource, or NULL when it cannot be opened; closing destroys its
// window and deletes it.
CZontaraAboutDlg* ZtrOpenSdkAboutDlg(HMODULE hModule, UINT resourceId, HWND* phWnd);
void ZtrCloseSdkAboutDlg(CZontaraAboutDlg* pDlg);
