#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/profile.h"
#include "zontara/app/shell/command_icons.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

std::size_t SlotOf(EToolWindow window) {
    return static_cast<std::size_t>(window);
}

UINT CommandOf(EToolWindow window) {
    switch (window) {
        case EToolWindow::BlockInfo:
            return kCmdBlockInfoDialog;
        case EToolWindow::PatchNavigator:
            return kCmdPatchNavigator;
        case EToolWindow::PatchBlocks:
            return kCmdPatchBlocksList;
    }
    return 0;
}

}  // namespace

QWidget* CMainFrame::GetToolWindow(EToolWindow window) const {
    return m_toolWindows[SlotOf(window)].pWindow.data();
}

void CMainFrame::OpenToolWindow(EToolWindow window) {
    CToolWindowSlot& slot = m_toolWindows[SlotOf(window)];
    if (slot.pWindow != nullptr) {
        return;
    }
    QWidget* pWindow = m_host.CreateToolWindow(window, this);
    if (pWindow == nullptr) {
        UpdateToolWindowChecks();
        return;
    }
    // Closing the window by its own frame destroys it, so that "open" always means "exists".
    pWindow->setAttribute(Qt::WA_DeleteOnClose);
    // The slot is cleared by hand: while the window is being destroyed its QPointer still holds it.
    connect(pWindow, &QObject::destroyed, this, [this, window](QObject* pGone) {
        CToolWindowSlot& gone = m_toolWindows[SlotOf(window)];
        if (gone.pWindow.data() == pGone) {
            gone.pWindow = nullptr;
        }
        UpdateToolWindowChecks();
    });
    slot.pWindow = pWindow;
    pWindow->show();
    if (window != EToolWindow::BlockInfo) {
        m_host.OnToolWindowOpened(window, pWindow);
    }
    UpdateToolWindowChecks();
}

void CMainFrame::CloseToolWindow(EToolWindow window) {
    CToolWindowSlot& slot = m_toolWindows[SlotOf(window)];
    QWidget* pWindow = slot.pWindow.data();
    if (pWindow == nullptr) {
        return;
    }
    if (window == EToolWindow::PatchNavigator) {
        m_host.OnToolWindowClosing(window, pWindow);
    }
    slot.pWindow = nullptr;
    delete pWindow;
    UpdateToolWindowChecks();
}

void CMainFrame::ToggleToolWindow(EToolWindow window) {
    if (GetToolWindow(window) == nullptr) {
        OpenToolWindow(window);
    } else {
        CloseToolWindow(window);
    }
}

void CMainFrame::ShowBlockInfoDialog(bool bShow) {
    if (bShow) {
        OpenToolWindow(EToolWindow::BlockInfo);
    } else {
        CloseToolWindow(EToolWindow::BlockInfo);
    }
}

void CMainFrame::UpdateToolWindowChecks() {
    for (EToolWindow window :
         {EToolWindow::BlockInfo, EToolWindow::PatchNavigator, EToolWindow::PatchBlocks}) {
        if (QAction* pAction = FindCommand(CommandOf(window))) {
            pAction->setChecked(GetToolWindow(window) != nullptr);
        }
    }
}

void CMainFrame::ReopenToolWindows() {
    // Each reopens as it was at the last close; the value is compared with the window's state
    // now, so a window that start-up already opened is left alone.
    auto restore = [this](EToolWindow window, const char* pszEntry, int nDefault) {
        const bool bWasOpen = ztr::GetProfileInt(kSection, pszEntry, nDefault) != 0;
        if (bWasOpen != (GetToolWindow(window) != nullptr)) {
            bWasOpen ? OpenToolWindow(window) : CloseToolWindow(window);
        }
    };
    if (!m_host.IsEmbedding() && m_host.IsToolWindowPinned(EToolWindow::PatchBlocks)) {
        restore(EToolWindow::PatchBlocks, kEntryPatchBlocksVisible, 0);
    }

    const std::string strDirectory = ztr::GetProfileString(kSection, kEntryCurrentDirectory, "");
    if (!strDirectory.empty()) {
        std::error_code error;
        std::filesystem::current_path(strDirectory, error);
    }

    if (!m_host.IsHidden()) {
        if (m_host.IsToolWindowPinned(EToolWindow::BlockInfo)) {
            restore(EToolWindow::BlockInfo, kEntryBlockInfoVisible, 0);
        }
        restore(EToolWindow::PatchNavigator, kEntryEyeBirdVisible, 1);
    }
}

void CMainFrame::CreateTrayIcon() {
    m_pTrayMenu = new QMenu(QString::fromUtf8(kTrayMenuTitle));
    const std::pair<UINT, QString> items[] = {{kCmdLockAndStart, tr("Lock and Start")},
                                              {kCmdUnlock, tr("Unlock")},
                                              {kCmdStart, tr("Start")},
                                              {kCmdStop, tr("Stop")},
                                              {0, {}},
                                              {kCmdPatchBlocksList, tr("Show Patch Blocks")},
                                              {0, {}},
                                              {kCmdAppExit, tr("Exit")}};
    for (const auto& [nCommand, text] : items) {
        if (nCommand == 0) {
            m_pTrayMenu->addSeparator();
            continue;
        }
        QAction* pItem = m_pTrayMenu->addAction(text);
        pItem->setData(nCommand);
        const UINT nItemCommand = nCommand;
        connect(pItem, &QAction::triggered, this,
                [this, nItemCommand] { ExecuteCommand(nItemCommand); });
    }
    // The default item is the fourth ("Stop"): a double click on the icon runs it.
    QAction* pDefault = m_pTrayMenu->actions().at(3);
    m_pTrayMenu->setDefaultAction(pDefault);

    m_pTrayIcon = new QSystemTrayIcon(ztr::ProgramIcon());
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
    QString tip = QString::fromUtf8(kTrayTip);
    if (m_host.IsEmbedding()) {
        tip = QString::fromUtf8(kTrayTipRemote);
    } else if (m_host.IsHidden()) {
        tip = QString::fromUtf8(kTrayTipHidden);
    }
    m_pTrayIcon->setToolTip(tip);
    connect(m_pTrayIcon, &QSystemTrayIcon::activated, this,
            [pDefault](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) {
                    pDefault->trigger();
                }
            });
}

void CMainFrame::ShowTrayIcon(bool bShow) {
    m_bTrayIconShown = bShow;
    if (m_pTrayIcon != nullptr) {
        m_pTrayIcon->setVisible(bShow);
    }
}

void CMainFrame::ShowHiddenStartBalloon() {
    // A balloon under an empty title tells a user who sees no window where the program is.
    if (m_pTrayIcon != nullptr && m_pTrayIcon->isVisible()) {
        m_pTrayIcon->showMessage(QString(), QString::fromUtf8(kTrayBalloonText),
                                 QSystemTrayIcon::NoIcon, 1);
    }
}
