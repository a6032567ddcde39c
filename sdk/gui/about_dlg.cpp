#include "zontara/sdk/gui/about_dlg.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include "platform/gui/gui_thread.h"
#include "platform/qt/message_event.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

// A dialog that is a window in the layer's sense, so that IsWindow and window messages know it.
class AboutDialogWindow : public QDialog {
public:
    explicit AboutDialogWindow(QWidget* parent) : QDialog(parent) {}

private:
    ztr::WindowRegistration registration_{this};
};

}  // namespace

CZontaraAboutDlg::CZontaraAboutDlg() = default;

CZontaraAboutDlg::~CZontaraAboutDlg() {
    DestroyWindow();
}

BOOL CZontaraAboutDlg::Create(UINT nIDTemplate, HWND hWndParent) {
    const ZtrDialogTemplate build = ZtrFindDialogTemplate(nIDTemplate);
    if (build == nullptr) {
        return FALSE;
    }
    BOOL created = FALSE;
    ztr::RunOnGuiThread([&] {
        if (!m_pDialog.isNull()) {
            return;
        }
        auto* parent = qobject_cast<QWidget*>(ztr::FromHwnd(hWndParent));
        m_pDialog = new AboutDialogWindow(parent);
        build(m_pDialog);
        m_pDialog->show();
        created = TRUE;
    });
    return created;
}

BOOL CZontaraAboutDlg::DestroyWindow() {
    BOOL destroyed = FALSE;
    ztr::RunOnGuiThread([&] {
        if (!m_pDialog.isNull()) {
            delete m_pDialog.data();
            destroyed = TRUE;
        }
    });
    return destroyed;
}

HWND CZontaraAboutDlg::GetSafeHwnd() const {
    return m_pDialog.isNull() ? nullptr : ztr::ToHwnd(m_pDialog.data());
}

CZontaraAboutDlg* ZtrOpenSdkAboutDlg(HMODULE /*hModule*/, UINT resourceId, HWND* phWnd) {
    // The dialog resources belong to the library whose copy of this code runs, which is hModule.
    auto* dialog = new CZontaraAboutDlg();
    if (!dialog->Create(resourceId, nullptr)) {
        delete dialog;
        return nullptr;
    }
    if (phWnd != nullptr) {
        *phWnd = dialog->GetSafeHwnd();
    }
    return dialog;
}

void ZtrCloseSdkAboutDlg(CZontaraAboutDlg* pDlg) {
    if (pDlg != nullptr) {
        pDlg->DestroyWindow();
        delete pDlg;
    }
}
