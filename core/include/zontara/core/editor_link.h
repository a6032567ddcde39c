// What the engine uses of the patch editor. The editor's block view and patch view derive from
// these classes; the engine holds them only through these pointers, so it builds and is tested
// without any user interface. Every operation here runs on the GUI thread unless it says otherwise;
// the engine reaches the GUI from other threads only by posting to the view window.
#pragma once

#include <string>

#include "platform/types.h"
#include "zontara/core/view_notices.h"  // the notices posted to the view window

class CBlockInstance;
class CPatchData;
class CEnginePatchView;

// Icon handle of a block's current icon (the editor's own kind of handle).
using HICON = void*;

// A block's dialog: the engine only asks it to refresh or enable rows of its parameter grid.
class CEngineBlockDialog {
public:
    virtual ~CEngineBlockDialog() = default;

    // The dialog's window exists; no side effect.
    virtual BOOL IsOpen() const = 0;
    // When open: refreshes the row of that parameter (declared or system) from the instance.
    virtual void UpdateParam(int nParamID) = 0;
    // When open: enables or disables the row of that parameter.
    virtual void EnableParam(int nParamID, BOOL bEnable) = 0;
    // When open: enables or disables the Apply button.
    virtual void EnableApply(BOOL bEnable) = 0;
};

// The patch object of one block, and the block's cookie towards the manager.
class CEngineBlockView {
public:
    virtual ~CEngineBlockView() = default;

    virtual CEnginePatchView* GetPatchView() const = 0;
    // Set by the block type when it creates the instance, cleared when it destroys it.
    virtual CBlockInstance* GetBlockInstance() const = 0;
    virtual void SetBlockInstance(CBlockInstance* pInstance) = 0;
    // NULL while the block has no dialog.
    virtual CEngineBlockDialog* GetBlockDialog() const = 0;
    // The name given to the patch when the block is added (used in messages).
    virtual std::string GetName() const = 0;
    virtual HICON GetIcon() const = 0;

    // Invalidates the block's rectangle in the patch's window. Any thread: the activation
    // command is applied on the block's scheduler thread while the patch runs, so the editor
    // passes the request on to the GUI thread.
    virtual void Invalidate() = 0;
    // Invalidates the block's icon rectangle.
    virtual void InvalidateIcon() = 0;
    // Switches to that icon among the block type's icons and repaints the icon. Any thread (a
    // block changes its icon from its own threads): the editor passes the repaint on to the GUI
    // thread.
    virtual void SetIcon(int nIconIndex) = 0;
    // Refreshes the engine value, its parameter changers and the dialog (-1: every parameter).
    virtual void OnParamChanged(int nParamIndex) = 0;
    // The block changed the range of a declared parameter (-1: any of them) on the GUI thread:
    // the host copy and the changers linked to the parameter take it at once, so that the next
    // value set (the next one a patch file holds, as it loads) is held to the new range.
    virtual void TakeParamBounds(int nParamIndex) = 0;
    // Takes the block's changed information (pins, exported parameters); TRUE also rebuilds the
    // open dialog.
    virtual void OnExportChanged(BOOL bRebuildDialog) = 0;
    // Recomputes size and pins, refreshes that parameter in the dialog and repaints.
    virtual void RefreshParamLayout(int nParamIndex) = 0;
    virtual std::string GetComment() const = 0;
    // Opens the block's dialog on its parameters page.
    virtual void ShowParamsDialog() = 0;
};

// The visual model of one patch, as far as the engine's run-time model and manager need it.
class CEnginePatchView {
public:
    virtual ~CEnginePatchView() = default;

    // The patch's run-time model, made by the view and kept for the patch's life.
    virtual CPatchData* GetPatchData() const = 0;
    // The document view's window, to which every notice is posted; NULL when there is none.
    virtual HWND GetViewWindow() const = 0;
    // Non-zero while the patch is locked.
    virtual BOOL IsLocked() const = 0;

    // Deselects every object.
    virtual void ClearSelection() = 0;
    // Adds the block to the selection and redraws it when asked.
    virtual void Select(CEngineBlockView* pBlockView, BOOL bSelect, BOOL bRedraw) = 0;
    // Scrolls so that the selection is visible.
    virtual void EnsureVisible() = 0;
    // Refreshes the running indicators of the active blocks and the open block dialogs.
    virtual void UpdateRunStates() = 0;
    // Fires the command controls registered for the patch-unlock event (on the run-control
    // thread, before the release).
    virtual void FireUnlockCommands() = 0;
};
