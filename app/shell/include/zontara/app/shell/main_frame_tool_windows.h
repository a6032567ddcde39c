// The main frame's tool windows and the commands that reach them: the block tree bar, the patch
// navigator, the Patch Blocks list, and the Options command with its apply steps. The frame and
// the application call these; the windows follow the active patch window.
#pragma once

#include "zontara/app/shell/main_frame_host.h"

class CAppSettings;
class CDynDialogBar;
class CMainFrame;
class CManager;
class CMessageBar;
class COptionsSheet;
class CZontaraView;
class QWidget;

namespace ShellToolWindows {

// The block tree bar of the frame (filled from the application's catalog once that is loaded).
CDynDialogBar* CreateBlockTreeBar(CMainFrame& frame, const char* pszSection);
// Fills the block tree bar again from the catalog (after Reload Libraries: the bar's items point
// into the catalog, so every reload of the catalog is followed by this).
void ReloadBlockTree(CMainFrame& frame);
// Adds the frame's actions for the Options command.
void AddCommands(CMainFrame& frame);
// The navigator or the Patch Blocks list; NULL for the Block Info dialog (the patch editor's).
QWidget* Create(EToolWindow window, QWidget* pParent, bool bHidden);
// A tool window was opened: it shows the active patch window's patch.
void Opened(EToolWindow window, QWidget* pWindow, CZontaraView* pActiveView);
// A patch window became active: the open tool windows follow it.
void FollowView(CMainFrame& frame, CZontaraView& view);
// Whether the Patch Blocks list was pinned at the last close.
bool IsPinned(EToolWindow window);

// The values the sheet shows, from the settings and the engine.
void LoadOptions(COptionsSheet& sheet, const CAppSettings& settings, CManager& manager,
                 const CMessageBar* pMessageBar);
// The sheet's values after OK, taken in the application's order.
void ApplyOptions(const COptionsSheet& sheet, CAppSettings& settings, CManager& manager,
                  CMainFrame* pFrame);
// Runs the sheet over the running application's settings.
void RunOptions(CMainFrame& frame);

}  // namespace ShellToolWindows
