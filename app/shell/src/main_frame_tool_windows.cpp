// The main frame's tool windows: where they come from, the patch each one shows, and the frame's
// commands that reach them.
#include "zontara/app/shell/main_frame_tool_windows.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>

#include <algorithm>

#include "zontara/app/dialogs/block_info_dialog.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/blocks_list.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/command_route.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/navigator.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"

ZTR_SOURCE_VERSION()

namespace {

// The block tree bar as the running application serves it.
class CApplicationTreeHost final : public IBlockTreeHost {
public:
    bool IsShowingHiddenItems() const override {
        CZontaraApp* pApp = CZontaraApp::Get();
        return pApp != nullptr && pApp->GetSettings().m_bShowHiddenTreeObjs;
    }
    void SetShowingHiddenItems(bool bShow) override {
        if (CZontaraApp* pApp = CZontaraApp::Get()) {
            pApp->GetSettings().m_bShowHiddenTreeObjs = bShow ? TRUE : FALSE;
        }
    }
    CZontaraView* GetActivePatchWindow() const override {
        CZontaraApp* pApp = CZontaraApp::Get();
        return pApp != nullptr ? pApp->GetActiveView() : nullptr;
    }
    void ShowBlockInfo(CBlockInstance* pInstance, bool bNotInstalled) override {
        CZontaraApp* pApp = CZontaraApp::Get();
        if (bNotInstalled || pInstance == nullptr) {
            if (CBlockInfoDlg* pWindow = ztr::FindBlockInfo()) {
                pWindow->ShowNotInstalled();
            }
        } else if (pApp != nullptr && pApp->GetMainFrame() != nullptr) {
            ztr::ShowBlockInfo(pApp->GetMainFrame(), *pInstance);
        }
    }
    bool PasteMacro(CZontaraView& view, const std::string& strMacroPath,
                    const QPoint* pPoint) override {
        CPatchView* pPatch = view.GetPatchView();
        if (pPatch == nullptr || pPatch->IsLocked()) {
            return false;
        }
        const POINT point{pPoint != nullptr ? pPoint->x() : 0, pPoint != nullptr ? pPoint->y() : 0};
        if (!pPatch->PasteMacro(strMacroPath, pPoint != nullptr ? &point : nullptr)) {
            return false;
        }
        view.RefreshPatch();
        return true;
    }
};

CApplicationTreeHost g_treeHost;

// The tree is filled once the engine has its catalog: start-up loads it after the frame exists.
class CApplicationTreeBar final : public CTreeDlgBar {
public:
    CApplicationTreeBar(const char* pszSection, QWidget* pParent)
        : CTreeDlgBar(pszSection, g_treeHost, pParent) {
        QTimer::singleShot(0, this, [this] { InitFromApplication(); });
    }

    void InitFromApplication() {
        CZontaraApp* pApp = CZontaraApp::Get();
        CLibraryTree* pCatalog =
            pApp && pApp->GetManager() ? pApp->GetManager()->GetLibraryTree() : nullptr;
        if (GetRoot() == nullptr && pCatalog != nullptr) {
            Init(pCatalog);
        }
    }
};

}  // namespace

CDynDialogBar* ShellToolWindows::CreateBlockTreeBar(CMainFrame& frame, const char* pszSection) {
    return new CApplicationTreeBar(pszSection, &frame);
}

void ShellToolWindows::ReloadBlockTree(CMainFrame& frame) {
    if (auto* pBar = dynamic_cast<CApplicationTreeBar*>(frame.GetBlockTreeBar())) {
        if (pBar->GetRoot() != nullptr) {
            pBar->Reload(TRUE);
        } else {
            pBar->InitFromApplication();
        }
    }
}

namespace {

// Whether some open patch is locked: the settings a running patch depends on stay as they are.
bool IsAnyDocumentLocked() {
    CZontaraApp* pApp = CZontaraApp::Get();
    if (pApp == nullptr)
        return false;
    const auto& documents = pApp->GetDocumentManager().GetDocuments();
    return std::any_of(documents.begin(), documents.end(),
                       [](const CZontaraDoc* pDocument) { return pDocument->IsPatchLocked(); });
}

// The Options command's link of the frame's command chain: offered while no patch is locked.
class COptionsCommand final : public ICommandHandler {
public:
    void SetFrame(CMainFrame* pFrame) { m_pFrame = pFrame; }
    bool OnCommand(UINT nCommand) override {
        if (nCommand != kCmdOptions || m_pFrame == nullptr) {
            return false;
        }
        if (!IsAnyDocumentLocked()) {
            ShellToolWindows::RunOptions(*m_pFrame);
        }
        return true;
    }
    bool GetCommandState(UINT nCommand, CCommandState& state) const override {
        if (nCommand != kCmdOptions || m_pFrame == nullptr) {
            return false;
        }
        state.bEnabled = !IsAnyDocumentLocked();
        return true;
    }

private:
    CMainFrame* m_pFrame = nullptr;
};

// One frame at a time; it outlives every frame, as the chain asks.
COptionsCommand g_optionsCommand;

}  // namespace

void ShellToolWindows::AddCommands(CMainFrame& frame) {
    g_optionsCommand.SetFrame(&frame);
    frame.AddCommandHandler(&g_optionsCommand);
    frame.AddCommand(kCmdOptions, QObject::tr("&Options..."))
        ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F7));
}

QWidget* ShellToolWindows::Create(EToolWindow window, QWidget* pParent, bool bHidden) {
    switch (window) {
        case EToolWindow::PatchNavigator:
            return new CEyeBirdDlg(pParent);
        case EToolWindow::PatchBlocks:
            return new CPatchBlocksDlg(pParent, bHidden);
        case EToolWindow::BlockInfo:
            return ztr::CreateBlockInfo(pParent);
    }
    return nullptr;
}

void ShellToolWindows::Opened(EToolWindow window, QWidget* pWindow, CZontaraView* pActiveView) {
    if (auto* pNavigator = dynamic_cast<CEyeBirdDlg*>(pWindow)) {
        pNavigator->SetPatchView(pActiveView);
    } else if (auto* pList = dynamic_cast<CPatchBlocksDlg*>(pWindow)) {
        pList->SetPatchView(pActiveView ? pActiveView->GetPatchView() : nullptr);
    }
}

void ShellToolWindows::FollowView(CMainFrame& frame, CZontaraView& view) {
    for (EToolWindow window : {EToolWindow::PatchNavigator, EToolWindow::PatchBlocks}) {
        if (QWidget* pWindow = frame.GetToolWindow(window)) {
            Opened(window, pWindow, &view);
        }
    }
}

bool ShellToolWindows::IsPinned(EToolWindow window) {
    if (window == EToolWindow::BlockInfo) {
        return ztr::IsBlockInfoPinned();
    }
    return window == EToolWindow::PatchBlocks && CPatchBlocksDlg::ReadPinned();
}
