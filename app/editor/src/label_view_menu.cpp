// The text label's context menu; its commands go to the patch window like menu commands.
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include "platform/window_message.h"
#include "zontara/app/editor/label_view.h"

namespace {

constexpr UINT kCommandMessage = 0x0111;  // WM_COMMAND

struct MenuItem {
    const char* text;  // nullptr: a separator
    UINT command;
};

constexpr MenuItem kLabelMenu[] = {
    {"Set &Text...", 32823}, {"Set &Font...", 32822}, {nullptr, 0}, {"Cu&t", 57635},
    {"&Copy", 57634},        {"&Delete", 32814},      {nullptr, 0}, {"Select &All", 57642},
};

}  // namespace

BOOL CLabelView::ShowContextMenu(POINT /*point*/) {
    QWidget* const pWindow = GetPatchWindow();
    if (pWindow == nullptr || m_pOwner->IsPatchLocked()) {
        return FALSE;
    }
    auto* const pMenu = new QMenu(QStringLiteral("Text Label"), pWindow);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItem& item : kLabelMenu) {
        if (item.text == nullptr) {
            pMenu->addSeparator();
            continue;
        }
        const UINT command = item.command;
        QObject::connect(pMenu->addAction(QString::fromUtf8(item.text)), &QAction::triggered,
                         pWindow, [pWindow, command] {
                             PostMessage(static_cast<HWND>(pWindow), kCommandMessage, command, 0);
                         });
    }
    pMenu->popup(QCursor::pos());
    return TRUE;
}
