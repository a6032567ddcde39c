// The chain every command of the frame travels, the frame's own link of it, and the idle update
// that enables, checks and names the actions from the chain.
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

#include <algorithm>

#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/status_bar.h"
#include "zontara/app/shell/zontara_doc.h"

ZTR_SOURCE_VERSION()

namespace {

std::optional<EToolWindow> ToolWindowOf(UINT nCommand) {
    switch (nCommand) {
        case kCmdBlockInfoDialog:
            return EToolWindow::BlockInfo;
        case kCmdPatchNavigator:
            return EToolWindow::PatchNavigator;
        case kCmdPatchBlocksList:
            return EToolWindow::PatchBlocks;
        default:
            return std::nullopt;
    }
}

}  // namespace

void CMainFrame::AddCommandHandler(ICommandHandler* pHandler) {
    if (pHandler != nullptr &&
        std::find(m_handlers.begin(), m_handlers.end(), pHandler) == m_handlers.end()) {
        m_handlers.push_back(pHandler);
    }
}

void CMainFrame::RemoveCommandHandler(ICommandHandler* pHandler) {
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), pHandler), m_handlers.end());
}

CCommandState CMainFrame::QueryCommandState(UINT nCommand) const {
    CCommandState state;
    if (CZontaraView* pView = m_host.GetActiveView()) {
        if (pView->GetCommandState(nCommand, state)) {
            return state;
        }
    }
    for (const ICommandHandler* pHandler : m_handlers) {
        state = CCommandState{};
        if (pHandler->GetCommandState(nCommand, state)) {
            return state;
        }
    }
    state = CCommandState{};
    if (GetCommandState(nCommand, state)) {
        return state;
    }
    state = CCommandState{};
    if (const ICommandHandler* pApp = m_host.GetApplicationCommands()) {
        if (pApp->GetCommandState(nCommand, state)) {
            return state;
        }
    }
    return CCommandState{};
}

bool CMainFrame::RouteCommand(UINT nCommand) {
    // The link that answers the command's state carries it out, and only while it offers it.
    CCommandState state;
    if (CZontaraView* pView = m_host.GetActiveView()) {
        if (pView->GetCommandState(nCommand, state)) {
            return state.bEnabled && pView->OnCommand(nCommand);
        }
    }
    for (ICommandHandler* pHandler : std::vector<ICommandHandler*>(m_handlers)) {
        state = CCommandState{};
        if (pHandler->GetCommandState(nCommand, state)) {
            return state.bEnabled && pHandler->OnCommand(nCommand);
        }
    }
    state = CCommandState{};
    if (GetCommandState(nCommand, state)) {
        return state.bEnabled && OnCommand(nCommand);
    }
    state = CCommandState{};
    if (ICommandHandler* pApp = m_host.GetApplicationCommands()) {
        if (pApp->GetCommandState(nCommand, state)) {
            return state.bEnabled && pApp->OnCommand(nCommand);
        }
    }
    return false;
}

bool CMainFrame::IsBarToggle(UINT nCommand) const {
    return GetBar(nCommand) != nullptr;
}

void CMainFrame::UpdateAction(QAction* pAction) const {
    const UINT nCommand = pAction->data().toUInt();
    if (nCommand == 0 || IsBarToggle(nCommand)) {
        // Qt keeps a bar's toggle checked while the bar shows.
        return;
    }
    const CCommandState state = QueryCommandState(nCommand);
    if (pAction->isEnabled() != state.bEnabled) {
        pAction->setEnabled(state.bEnabled);
    }
    if (pAction->isCheckable() && pAction->isChecked() != state.bChecked) {
        pAction->setChecked(state.bChecked);
    }
    if (!state.strText.empty()) {
        const QString text = QString::fromStdString(state.strText);
        if (pAction->text() != text) {
            pAction->setText(text);
        }
    }
}

void CMainFrame::UpdateCommandStates() {
    ShowMenu(m_host.GetActiveView() != nullptr);
    for (const auto& [nCommand, pAction] : m_commands) {
        UpdateAction(pAction);
    }
    if (m_pTrayMenu != nullptr) {
        for (QAction* pItem : m_pTrayMenu->actions()) {
            UpdateAction(pItem);
        }
    }
    if (m_pStatusBar != nullptr) {
        m_pStatusBar->UpdateIndicators();
    }
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    QString title = QString::fromUtf8(kTitle);
    CZontaraView* pView = m_host.GetActiveView();
    if (CZontaraDoc* pDocument = pView != nullptr ? pView->GetDocument() : nullptr) {
        title += QStringLiteral(" - [") + QString::fromStdString(pDocument->GetTitle()) + ']';
    }
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
}

// ---- The frame's own link -----------------------------------------------------------------------

bool CMainFrame::GetCommandState(UINT nCommand, CCommandState& state) const {
    if (const std::optional<EToolWindow> window = ToolWindowOf(nCommand)) {
        // Offered once the application can make the window.
        if (!m_host.IsToolWindowAvailable(*window) && GetToolWindow(*window) == nullptr) {
            return false;
        }
        state.bEnabled = true;
        state.bChecked = GetToolWindow(*window) != nullptr;
        return true;
    }
    switch (nCommand) {
        case kCmdAppExit:
        case kCmdLockAndStart:
        case kCmdStop:
            state.bEnabled = true;
            return true;
        case kCmdToggleCpuMonitor:
            // The monitor reads a load figure that only the old consumer systems offered; like
            // every system of the NT family, this one has none, so the command stays disabled.
            state.bEnabled = false;
            state.bChecked = m_bShowCpuMonitor;
            return true;
        case kCmdWindowCascade:
        case kCmdWindowTile:
        case kCmdWindowNext:
        case kCmdWindowPrevious:
            state.bEnabled = !m_pMdiArea->subWindowList().isEmpty();
            return true;
        default:
            return false;
    }
}

bool CMainFrame::OnCommand(UINT nCommand) {
    if (const std::optional<EToolWindow> window = ToolWindowOf(nCommand)) {
        ToggleToolWindow(*window);
        return true;
    }
    switch (nCommand) {
        case kCmdAppExit:
            close();
            return true;
        case kCmdLockAndStart:
        case kCmdStop:
            // Accepted and ignored until a patch window takes them.
            return true;
        case kCmdToggleCpuMonitor:
            m_bShowCpuMonitor = !m_bShowCpuMonitor;
            SetupStatusPanes(m_bShowCpuMonitor);
            return true;
        case kCmdWindowCascade:
        case kCmdWindowTile:
            if (nCommand == kCmdWindowCascade) {
                m_pMdiArea->cascadeSubWindows();
            } else {
                m_pMdiArea->tileSubWindows();
            }
            for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList()) {
                if (auto* pChild = dynamic_cast<CChildFrame*>(pWindow)) {
                    pChild->KeepArrangedSize();
                }
            }
            return true;
        case kCmdWindowNext:
            m_pMdiArea->activateNextSubWindow();
            return true;
        case kCmdWindowPrevious:
            m_pMdiArea->activatePreviousSubWindow();
            return true;
        default:
            return false;
    }
}
