#include "zontara/app/shell/window_list_menu.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

namespace {

// Marks the actions the list put into the menu.
constexpr const char* kListProperty = "zontaraWindowList";

QString ItemText(int nIndex, QString title) {
    // A '&' of the title is shown as itself, not as a mnemonic.
    return QStringLiteral("&%1 ").arg(nIndex + 1) + title.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

void FollowOpenWindows(QMenu& menu, QMdiArea& area) {
    QObject::connect(&menu, &QMenu::aboutToShow, &area,
                     [pMenu = &menu, pArea = &area] { FillWindowList(*pMenu, *pArea); });
}

void FillWindowList(QMenu& menu, QMdiArea& area) {
    for (QAction* pAction : menu.actions()) {
        if (pAction->property(kListProperty).toBool()) {
            menu.removeAction(pAction);
            delete pAction;
        }
    }
    const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    menu.addSeparator()->setProperty(kListProperty, true);
    for (int i = 0; i < windows.size() && i < kMostWindowListItems; ++i) {
        QPointer<QMdiSubWindow> pWindow = windows[i];
        auto* pItem = new QAction(ItemText(i, pWindow->windowTitle()), &menu);
        pItem->setProperty(kListProperty, true);
        const unsigned nCommand = kFirstWindowListItem + static_cast<unsigned>(i);
        pItem->setData(nCommand);
        pItem->setObjectName(QString::fromLatin1(kCommandObjectNamePrefix) +
                             QString::number(nCommand));
        pItem->setCheckable(true);
        pItem->setChecked(pWindow == area.activeSubWindow());
        QObject::connect(pItem, &QAction::triggered, &area, [pArea = &area, pWindow] {
            if (pWindow != nullptr) {
                if (pWindow->isMinimized())
                    pWindow->showNormal();
                pArea->setActiveSubWindow(pWindow);
            }
        });
        menu.addAction(pItem);
    }
}

}  // namespace ztr
