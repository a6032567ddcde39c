// The dialog of one block: a modeless, resizable tool window whose tabs show the block's parameter
// grid ("Params"), the page the block hands over as its own ("Custom"), its profiling figures
// ("Profiling") and its about page ("About"), with OK, Cancel and Apply. The object lives as long
// as its block view; the window exists only while the dialog is open. Its state (open, place,
// page, grid groups and splitter) is a CBlockDlgStatus that survives the window and is stored
// with the block in the patch file.
//
// Threads: everything runs on the GUI thread except UpdateParam, EnableParam and EnableApply,
// which the engine calls from the thread of the block or of its scheduler; those only post the
// change to the GUI thread.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <array>
#include <atomic>
#include <memory>

#include "platform/types.h"
#include "zontara/app/dialogs/block_dialog_state.h"
#include "zontara/app/dialogs/param_grid.h"
#include "zontara/core/editor_link.h"

class CBlockProfilingPane;
class CBlockView;

class CBlockDlg : public CEngineBlockDialog {
public:
    // Dialog resource and control identifiers (the window's and its children's object names).
    static constexpr UINT kDialogId = 204;
    static constexpr UINT kApplyId = 1030;
    static constexpr UINT kTabId = 1111;
    // The window cannot be made smaller than this.
    static constexpr int kMinTrackWidth = 222;
    static constexpr int kMinTrackHeight = 256;
    static constexpr int kPageCount = 4;
    static constexpr int kPageParams = static_cast<int>(CBlockDlgStatus::kPageParams);

    explicit CBlockDlg(CBlockView* pOwner);
    ~CBlockDlg() override;
    CBlockDlg(const CBlockDlg&) = delete;
    CBlockDlg& operator=(const CBlockDlg&) = delete;

    // Makes the window (or focuses the one that exists) and applies the stored state.
    void Open();
    // Open, then make sure the page's tab exists without changing the current page.
    void ShowParams();
    void ShowLabelParam();
    void ShowCustom();
    void ShowExportedParams();
    void ShowAbout();

    BOOL IsOpen() const override { return m_bOpen.load(std::memory_order_acquire) ? TRUE : FALSE; }
    CBlockView* GetOwner() const { return m_pOwner; }

    // ---- What the engine asks; any thread, carried out on the GUI thread while open.
    void UpdateParam(int nParamID) override;
    void EnableParam(int nParamID, BOOL bEnable) override;
    void EnableApply(BOOL bEnable) override;

    // ---- GUI thread; each does nothing while the window does not exist.
    void RefreshExportChecks();
    void RefreshProfiling();
    void SetLocked(BOOL bLocked);
    // Hides or shows the window while its patch is inactive.
    void Show(BOOL bShow);
    void ShowProfilingTab(BOOL bShow);
    // Rebuilds the title, the tabs and the grid from the block.
    void Refresh();

    // The state, taken from the window first when it is open.
    const CBlockDlgStatus& GetStatus();
    // Takes the state; bShow also opens or closes the window to match it.
    void SetStatus(const CBlockDlgStatus& status, BOOL bShow);

    // ---- Buttons (also what the window's own buttons and close box do).
    void OnApply();
    void OnOK();
    // Cancel and the close box: the state is kept, typed-in values are dropped.
    void OnCancel();
    // The block goes away: the window closes without asking the block for anything more.
    void DestroyWindow();

    // ---- The window's parts, for the views that show it and for tests; null while closed.
    QDialog* GetWindow() const { return m_pWindow.data(); }
    ParamPropTree* GetGrid() const { return m_pGrid.data(); }
    QTabWidget* GetTabs() const { return m_pTabs.data(); }
    QPushButton* GetApplyButton() const { return m_pApply.data(); }
    int GetCurrentPage() const { return m_nCurrentPage; }
    // The tab position of the page, -1 without a tab.
    int GetTabIndex(int nPage) const { return m_tabIndex.at(static_cast<size_t>(nPage)); }

private:
    void FillProfilingPane(CBlockProfilingPane& pane);
    void CreateWindow();
    void SaveStatus();
    void RestoreStatus(BOOL bShow);
    void SetTabVisible(int nPage, BOOL bVisible);
    // Shows the page of the selected tab (page 0 when none matches).
    void SelectPage();
    void SelectPageTab(int nPage);
    // Adds or removes the tab of a page that the block provides (custom or about).
    void RefreshBlockPage(int nPage, BOOL bDeclared);
    void ReleaseBlockPages();
    void SetTitle();
    // Runs the call on the GUI thread: at once there, posted from any other thread.
    template <typename F>
    void OnGuiThread(F&& call);

    CBlockView* m_pOwner;
    // Lives on the GUI thread as long as this object, so that posted calls die with it.
    std::unique_ptr<QObject> m_pContext;
    QPointer<QDialog> m_pWindow;
    QPointer<QTabWidget> m_pTabs;
    QPointer<QPushButton> m_pApply;
    QPointer<ParamPropTree> m_pGrid;
    QPointer<QWidget> m_pProfilingPane;
    std::array<int, kPageCount> m_tabIndex{-1, -1, -1, -1};
    std::array<QPointer<QWidget>, kPageCount> m_pages{};
    int m_nCurrentPage = 0;
    CBlockDlgStatus m_status;
    BOOL m_bLocked = FALSE;
    BOOL m_bDestroying = FALSE;
    std::atomic<bool> m_bOpen{false};
};

class CPatchView;

namespace ztr {

// Every block dialog of the patch: hidden while its patch window is inactive, shown again when
// it is active.
void ShowBlockDialogs(CPatchView& patch, BOOL bShow);
// Every open block dialog of the patch gains or loses its Profiling page (after the setting
// changed).
void EnableProfilingPanes(CPatchView& patch, BOOL bEnable);
// Every open Profiling page of the patch shows the figures of the last run.
void RefreshProfilingPanes(CPatchView& patch);

}  // namespace ztr
