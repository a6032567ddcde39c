#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>

#include <filesystem>
#include <system_error>

#include "platform/profile.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/new_window_placer.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CWindowPlacement CMainFrame::GetPlacement() const {
    CWindowPlacement placement = m_lastPlacement;
    const Qt::WindowStates state = windowState();
    placement.flags = 0;
    if (state & Qt::WindowMinimized) {
        placement.showCmd = CWindowPlacement::kShowMinimized;
        if (state & Qt::WindowMaximized) {
            placement.flags = CWindowPlacement::kRestoreToMaximized;
        }
    } else if (state & Qt::WindowMaximized) {
        placement.showCmd = CWindowPlacement::kShowMaximized;
    } else {
        placement.showCmd = CWindowPlacement::kShowNormal;
    }
    const QRect rcNormal = normalGeometry().isValid() ? normalGeometry() : geometry();
    placement.left = rcNormal.left();
    placement.top = rcNormal.top();
    placement.right = rcNormal.left() + rcNormal.width();
    placement.bottom = rcNormal.top() + rcNormal.height();
    return placement;
}

void CMainFrame::RestorePlacement() {
    const std::optional<CWindowPlacement> stored =
        CWindowPlacement::Parse(ztr::GetProfileString(kSection, kEntryWindowPos, ""));
    if (!stored) {
        return;
    }
    CWindowPlacement placement = *stored;
    if (placement.showCmd == CWindowPlacement::kShowMaximized) {
        m_bMaximizedAtLastClose = true;
    }
    placement.showCmd = CWindowPlacement::kShowNormal;

    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (pScreen == nullptr) {
        return;
    }
    // The work area's right and bottom edges lie just outside it, as the stored rectangle's do.
    const QRect rcWork = pScreen->availableGeometry();
    if (placement.left >= rcWork.left() + rcWork.width() ||
        placement.top >= rcWork.top() + rcWork.height()) {
        return;
    }
    m_lastPlacement = placement;
    // Saved on a larger screen, the rectangle may reach past this one's edges: it is fitted into
    // the work area, and again with the window manager's frame once that is known.
    setGeometry(CNewWindowPlacer::FitInto(QRect(QPoint(placement.left, placement.top),
                                                QPoint(placement.right - 1, placement.bottom - 1)),
                                          rcWork));
    CNewWindowPlacer::FitIntoAreaWhenShown(*this);
}

void CMainFrame::SaveOnClose() {
    m_host.SaveOpenDocuments();

    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    ztr::WriteProfileString(kSection, kEntryCurrentDirectory,
                            error ? "" : current.string().c_str());
    ztr::WriteProfileInt(kSection, kEntryShowCpuMonitor, m_bShowCpuMonitor ? 1 : 0);

    const QByteArray barState = saveState();
    ztr::WriteProfileBinary(kSection, kEntryBarState,
                            reinterpret_cast<const BYTE*>(barState.constData()),
                            static_cast<UINT>(barState.size()));
    ztr::WriteProfileString(kSection, kEntryWindowPos, GetPlacement().Format().c_str());

    const std::pair<const char*, EToolWindow> visibleEntries[] = {
        {kEntryBlockInfoVisible, EToolWindow::BlockInfo},
        {kEntryEyeBirdVisible, EToolWindow::PatchNavigator},
        {kEntryPatchBlocksVisible, EToolWindow::PatchBlocks}};
    for (const auto& [pszEntry, window] : visibleEntries) {
        ztr::WriteProfileInt(kSection, pszEntry, GetToolWindow(window) != nullptr ? 1 : 0);
    }
}
