#include "zontara/app/shell/modal_windows.h"

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <vector>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

bool IsInNestedEventLoop(int nOuterLevel) {
    return QThread::currentThread()->loopLevel() > nOuterLevel;
}

void CancelModalWindows() {
    // A menu closes with its sub-menus; each close makes the next one the active popup.
    for (QWidget* pPopup = QApplication::activePopupWidget(); pPopup != nullptr;) {
        pPopup->close();
        QWidget* pNext = QApplication::activePopupWidget();
        pPopup = pNext != pPopup ? pNext : nullptr;
    }
    // A dialog's rejection may delete others (a child dialog of the same question): each is
    // looked at only while it still exists.
    std::vector<QPointer<QDialog>> dialogs;
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        if (auto* pDialog = qobject_cast<QDialog*>(pWindow))
            dialogs.emplace_back(pDialog);
    }
    for (const QPointer<QDialog>& pDialog : dialogs) {
        if (pDialog != nullptr && pDialog->isVisible() && pDialog->isModal())
            pDialog->reject();
    }
}

}  // namespace ztr
