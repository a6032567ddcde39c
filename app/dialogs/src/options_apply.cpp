// The Options command: the sheet is filled from the settings and the engine, and after OK its
// values are taken back in the order the rest of the program depends on.
#include <QtWidgets/QMdiArea>

#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/options_sheet.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/main_frame_tool_windows.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/engine_clock.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_output.h"

ZTR_SOURCE_VERSION()

void ShellToolWindows::LoadOptions(COptionsSheet& sheet, const CAppSettings& settings,
                                   CManager& manager, const CMessageBar* pMessageBar) {
    COptionsValues& v = sheet.m_values;
    v.bReloadOpenDocs = settings.m_bReloadOpenDocs;
    v.bAutoSave = settings.m_bAutoSave;
    v.bAskQuitIfLocked = settings.m_bAskQuitIfLocked;
    v.bTrayIconVisible = settings.m_bTrayIconVisible;
    v.bShowHiddenTreeObjs = settings.m_bShowHiddenTreeObjs;
    v.bSnapToGrid = settings.m_bSnapToGrid;
    v.bShowGrid = settings.m_bShowGrid;
    v.nGridWidth = settings.m_nGridWidth;
    v.nGridHeight = settings.m_nGridHeight;
    CMessageOutput& output = manager.GetMessageOutput();
    v.nFilterIndex = output.GetFilterLevel() + 1;
    v.nMaxLines = pMessageBar ? pMessageBar->GetMaxLines() : CMessageBar::kDefaultMaxLines;
    v.bEnableLogging = output.GetLogging();
    v.strLogFile = output.GetLogFileName();
    v.nMaxLogFileSize = output.GetMaxLogFileSize();
    v.bLogTimes = output.GetLogTimes();
    v.strGlobalMacroFolder = manager.GetGlobalMacroFolder();
    v.strUserMacroFolder = manager.GetUserMacroFolder();
    v.bCanWriteMachineKey = CAppSettings::CanWriteMachineKey() != FALSE;
    v.bEnableProfiling = settings.m_bEnableProfiling;
    v.bAutoProfilingSummary = settings.m_bAutoProfilingSummary;
    v.bAutoProfilingLog = settings.m_bAutoProfilingLog;
    v.bProfilingAvailable = GetPerformanceFrequency() > 0;
    v.nPriorityClass = settings.m_nPriorityClass;
    v.bPriorityClassSettable = settings.m_bPriorityClassSettable != FALSE;
    sheet.m_customColors.assign(settings.m_customColors.begin(), settings.m_customColors.end());
    sheet.LoadValues();
}

void ShellToolWindows::ApplyOptions(const COptionsSheet& sheet, CAppSettings& settings,
                                    CManager& manager, CMainFrame* pFrame) {
    const COptionsValues& v = sheet.m_values;
    settings.m_nOptionsTab = sheet.GetActivePage();
    for (std::size_t i = 0; i < settings.m_customColors.size() && i < sheet.m_customColors.size();
         ++i) {
        settings.m_customColors[i] = sheet.m_customColors[i];
    }
    settings.m_bReloadOpenDocs = v.bReloadOpenDocs;
    settings.m_bAutoSave = v.bAutoSave;
    settings.m_bAskQuitIfLocked = v.bAskQuitIfLocked;
    settings.m_bTrayIconVisible = v.bTrayIconVisible;
    if (pFrame != nullptr) {
        pFrame->ShowTrayIcon(v.bTrayIconVisible != FALSE);
    }
    if ((v.bShowHiddenTreeObjs != FALSE) != (settings.m_bShowHiddenTreeObjs != FALSE)) {
        settings.m_bShowHiddenTreeObjs = v.bShowHiddenTreeObjs;
        if (auto* pTree = pFrame ? dynamic_cast<CTreeDlgBar*>(pFrame->GetBlockTreeBar()) : nullptr;
            pTree != nullptr && pTree->GetRoot() != nullptr) {
            pTree->Reload(TRUE);
        }
    }
    settings.m_bSnapToGrid = v.bSnapToGrid;
    if (v.bShowGrid != settings.m_bShowGrid || v.nGridWidth != settings.m_nGridWidth ||
        v.nGridHeight != settings.m_nGridHeight) {
        settings.m_bShowGrid = v.bShowGrid;
        settings.m_nGridWidth = v.nGridWidth;
        settings.m_nGridHeight = v.nGridHeight;
    }
    // They take effect at the next Reload Libraries or start.
    manager.SetGlobalMacroFolder(v.strGlobalMacroFolder);
    manager.SetUserMacroFolder(v.strUserMacroFolder);
    CMessageOutput& output = manager.GetMessageOutput();
    output.SetFilterLevel(v.nFilterIndex - 1);
    if (pFrame != nullptr && pFrame->GetMessageBar() != nullptr) {
        pFrame->GetMessageBar()->SetMaxLines(v.nMaxLines);
    }
    output.SetLogFileName(v.strLogFile);
    output.SetLogTimes(v.bLogTimes);
    output.SetMaxLogFileSize(v.nMaxLogFileSize);
    output.SetLogging(v.bEnableLogging);
    if (v.bEnableProfiling != settings.m_bEnableProfiling) {
        settings.m_bEnableProfiling = v.bEnableProfiling;
        // Open block dialogs gain or lose their Profiling tab now, not at their next opening.
        if (CZontaraApp* pApp = CZontaraApp::Get()) {
            for (CZontaraDoc* pDocument : pApp->GetDocumentManager().GetDocuments()) {
                CZontaraView* pView = pDocument->GetView();
                if (pView != nullptr && pView->GetPatchView() != nullptr) {
                    ztr::EnableProfilingPanes(*pView->GetPatchView(), v.bEnableProfiling);
                }
            }
        }
        if (pFrame != nullptr) {
            pFrame->UpdateCommandStates();
        }
    }
    settings.m_bAutoProfilingSummary = v.bAutoProfilingSummary;
    settings.m_bAutoProfilingLog = v.bAutoProfilingLog;
    if (settings.m_bPriorityClassSettable) {
        settings.m_nPriorityClass = CAppSettings::ClampPriorityClass(v.nPriorityClass);
        settings.ApplyPriorityClass(manager);
    }
    if (pFrame != nullptr && pFrame->GetMdiArea() != nullptr) {
        pFrame->GetMdiArea()->update();
    }
}

void ShellToolWindows::RunOptions(CMainFrame& frame) {
    CZontaraApp* pApp = CZontaraApp::Get();
    if (pApp == nullptr || pApp->GetManager() == nullptr) {
        return;
    }
    CAppSettings& settings = pApp->GetSettings();
    CManager& manager = *pApp->GetManager();
    // Whether the priority class can be set is known only by setting it.
    settings.ApplyPriorityClass(manager);
    COptionsSheet sheet(manager.GetLibraryTree(), &frame, settings.m_nOptionsTab);
    LoadOptions(sheet, settings, manager, frame.GetMessageBar());
    if (sheet.exec() == QDialog::Accepted) {
        ApplyOptions(sheet, settings, manager, &frame);
        if (CZontaraView* pView = pApp->GetActiveView()) {
            pView->update();
        }
    }
}
