// The patch object of one block. It owns the engine's block instance (and through it the block's
// component) and is the cookie by which the manager names the block, so the manager's call-backs
// for the block arrive here. It lays out the block's box and pins from the block information,
// draws it, keeps the exported parameters (those with a pin) and the links at its pins, passes
// parameter values between the editor and the engine, and reads and writes the block's record of
// the patch file.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/types.h"
#include "zontara/app/dialogs/block_dialog_state.h"
#include "zontara/app/editor/object_view.h"
#include "zontara/block_info.h"
#include "zontara/core/common_tasks.h"
#include "zontara/core/editor_link.h"

class CBlockDlg;
class CBlockInstance;
class CBlockType;
class CParamValue;
class QFont;
class QString;

namespace ztr {
// The font blocks write their labels in.
QFont BlockFont();
}  // namespace ztr

class CBlockView : public CObjectView, public CEngineBlockView {
    DECLARE_SERIAL(CBlockView)
public:
    // The record's version as this program writes it: the one every reader of patch files knows,
    // with the block's output and input links inside it. A chain of blocks therefore nests one
    // record inside the next; the archive stores and loads nested records on stacks of their own.
    static constexpr DWORD kRecordVersion = 7;
    // The newest version loaded. Version 8 (written for a while) leaves the links out: each
    // link's own record names its ends, and the patch view joins the links to their blocks.
    static constexpr DWORD kNewestLoadedVersion = 8;
    // The system parameters that follow the declared ones in the record.
    static constexpr DWORD kStoredSystemParams = 4;

    // Pin kinds of ClassifyPin.
    enum PinKind : int { kInputPin = 0, kOutputPin = 1, kParamPin = 2 };

    CBlockView();
    explicit CBlockView(CObjectViewOwner* pOwner);
    // Releases the instance (not the links: the patch view owns them).
    ~CBlockView() override;

    // Makes the instance of the type through the patch's catalog entry and lays the block out;
    // FALSE, reported, when the block cannot be made.
    BOOL CreateFromType(CBlockType* pBlockType, const std::string& strName);
    // Drops the instance: exported list, pins and icon go with it.
    void ReleaseInstance();

    void Serialize(CArchive& ar) override;

    // ---- Overrides of the patch object.
    void Detach() override;
    BOOL HandlesActive() override { return FALSE; }
    std::string GetDescription(POINT point) override;
    void OnLockChanged(BOOL bLocked) override;
    void MoveBy(SIZE offset, BOOL bKeepLinks) override;
    void Draw(QPainter& dc) override;
    void DrawScaled(QPainter& dc) override;
    // Also the engine's repaint request, which may come from any thread.
    void Invalidate() override;

    // ---- What the engine asks of the block (CEngineBlockView).
    CEnginePatchView* GetPatchView() const override;
    // The menu of the block's commands at the window point (block_view_menu.cpp).
    BOOL ShowContextMenu(POINT point) override;
    CBlockInstance* GetBlockInstance() const override { return m_pInstance; }
    void SetBlockInstance(CBlockInstance* pInstance) override { m_pInstance = pInstance; }
    CEngineBlockDialog* GetBlockDialog() const override;
    std::string GetName() const override;
    HICON GetIcon() const override;
    void InvalidateIcon() override;
    void SetIcon(int nIconIndex) override;
    void OnParamChanged(int nParamIndex) override;
    void TakeParamBounds(int nParamIndex) override;
    void OnExportChanged(BOOL bRebuildDialog) override;
    void RefreshParamLayout(int nParamIndex) override;
    std::string GetComment() const override { return m_strComment; }
    void ShowParamsDialog() override;

    void SetComment(std::string strComment) { m_strComment = std::move(strComment); }

    // The command parameters that may be fired now, in parameter order: every one while the patch
    // is unlocked, only the run-time ones while it runs.
    std::vector<int> GetCommandParams() const;

    // ---- Common tasks of an output's datatype (block_view_tasks.cpp).
    // Refills the task array for the output: the datatype's own tasks, then those offered for any
    // datatype, at most nLimit in all (0: no limit). The number of the datatype's own tasks.
    size_t FillCommonTasks(int nOutput, size_t nLimit);
    // The task of menu command n, nullptr outside the array.
    const CCommonTask* GetTaskAt(int n) const;
    size_t GetTaskCount() const { return m_commonTasks.size(); }
    // The output the array was filled for.
    int GetTaskOutput() const { return m_nTaskOutput; }
    // "More...": every task of the output in the Compatible Common Tasks dialog; the chosen one
    // runs.
    void ShowCommonTaskList();

    // ---- Layout and pins.
    void UpdateLayout();
    // Kind and index within the kind of a pin number; FALSE outside the pins.
    BOOL ClassifyPin(int nPin, PinKind& kind, int& nIndex) const;
    // bAdd: the parameter's position, appended when absent. Else removes it and returns the
    // position it had, -1 when absent.
    int SetExported(int nParam, BOOL bAdd);
    int GetExportedPosition(int nParam) const;
    const std::vector<LONG>& GetExported() const { return m_exported; }
    // The exported list as a record gives it (lay the block out afterwards).
    void SetExportedList(const std::vector<LONG>& exported) { m_exported = exported; }
    const RECT& GetBodyRect() const { return m_rcBody; }
    const RECT& GetIconRect() const { return m_rcIcon; }
    const RECT& GetPaintRect() const { return m_rcPaint; }
    int GetIconNumber() const;

    // ---- Links at the block (owned by the patch view).
    // Links are CLinkView objects; each list holds a link once.
    void AddOutputLink(CObjectView* pLink);
    void AddInputLink(CObjectView* pLink);
    void RemoveOutputLink(CObjectView* pLink);
    void RemoveInputLink(CObjectView* pLink);
    const std::vector<CObjectView*>& GetOutputLinks() const { return m_outputLinks; }
    const std::vector<CObjectView*>& GetInputLinks() const { return m_inputLinks; }

    // ---- Walks along the data flow.
    // Once per walk (see the visit mark): mode 0 selects, 1 sets and 2 clears design mode, on the
    // block and its output links, then on the passive blocks fed through their main input.
    void MarkDepending(int nMode);
    void SetVisitMark(int nMark) { m_nVisitMark = nMark; }

    // ---- Parameters.
    // Sets the value on the instance (unlocked) or queues it to the block's scheduler (locked).
    void SetParam(int nParam, const CParamValue& value);
    // Reads one parameter entry of the record and applies it when it fits the block.
    void LoadParamValue(int nParam, CArchive& ar);

    // The block's information: the instance's, or all zeros while there is none.
    const ZTR_BLOCK_INFO& GetInfo() const;
    // The block paints itself (owner-drawn) or is active (bit 0 or 1 of the execution flags).
    BOOL IsOwnerDrawn() const;
    BOOL IsActiveBlock() const;
    const CBlockDlgStatus& GetDialogState() const { return m_dialogState; }

    // ---- The block's dialog (block_view_dialog.cpp).
    // The dialog object, made on first use; its window exists only while it is open.
    CBlockDlg* GetDialog();
    CBlockDlg* FindDialog() const { return m_pDialog.get(); }
    // SetParam, then the controls linked to the parameter show the value.
    void SetParamAndNotify(int nParam, const CParamValue& value);

    // What loading found: the class the record asked for, and how many of its stored values
    // (parameters, icon, private data) it had to drop or mend.
    const GUID& GetLoadedClass() const { return m_clsid; }
    int GetLoadRepairs() const { return m_nLoadRepairs; }
    // The entries of its link lists that loading dropped (links of other blocks, a link named
    // twice or in the wrong list) or added (a link of the block that its record left out).
    int GetLinkListRepairs() const { return m_nLinkListRepairs; }
    // Loading, once the whole object list is read: each list keeps the links that start (output
    // list) or end (input list) at this block, once each and in the record's order; every other
    // entry goes and is counted.
    void DropForeignLinks();
    // Loading: a link of the block that its record left out of a list was added to it. Counted
    // only for records that hold the lists; newer ones leave them to the links.
    void NoteLinkJoined();
    void SetDialogState(const CBlockDlgStatus& state) { m_dialogState = state; }

private:
    void SerializeParams(CArchive& ar, DWORD dwVersion);
    void SerializeDialogState(CArchive& ar, DWORD dwVersion);
    void SerializePrivateData(CArchive& ar);
    void SerializeLinks(CArchive& ar, std::vector<CObjectView*>& links);
    // After the label: the type from the catalog and the instance, or a placeholder (broken).
    void LoadInstance(const GUID& clsid, const std::string& strLabel, DWORD dwVersion);
    void LoadIcon(int nIcon, const std::string& strLabel);
    void FilterExported();
    // Removes the links whose pins the block's new information no longer has or accepts.
    void DropLinksThatNoLongerFit();
    void Report(const std::string& strText, int nLevel) const;
    // The room the label takes in the block font, the same on every display.
    SIZE MeasureLabel() const;
    void DrawFace(QPainter& dc, BOOL bMayPaintItself);
    // The label of a block without icons, centred in the room its box has for it.
    void DrawLabelInBox(QPainter& dc, const QString& label) const;
    void DropIcon();

    // The dialog's state as the record has it, taken from the dialog when storing.
    void TakeDialogState();
    // After loading: a dialog that was open when the patch was saved opens again.
    void RestoreDialogState();
    void CloseDialogWindow();

    CBlockDlgStatus m_dialogState;
    std::unique_ptr<CBlockDlg> m_pDialog;
    int m_nVisitMark = 0;
    CBlockInstance* m_pInstance = nullptr;
    // A broken block's stand-in instance (an empty one, with an all-zero block information).
    BOOL m_bPlaceholder = FALSE;
    std::vector<LONG> m_exported;
    std::vector<CObjectView*> m_outputLinks;
    std::vector<CObjectView*> m_inputLinks;
    // The icon may be switched from the block's own threads.
    mutable std::mutex m_iconLock;
    int m_nIcon = -1;
    HICON m_hIcon = nullptr;
    RECT m_rcBody{};
    RECT m_rcIcon{};
    RECT m_rcPaint{};
    std::string m_strComment;
    // Copies of the tasks the last pin menu or task list offered, so that a task edited away
    // meanwhile cannot leave a dangling entry.
    std::vector<CCommonTask> m_commonTasks;
    int m_nTaskOutput = -1;
    // What the record held and the block could not take, kept so that storing gives it back.
    GUID m_clsid{};
    std::string m_strLabel;
    int m_nLoadRepairs = 0;
    int m_nLinkListRepairs = 0;
    // The record held the block's link lists (records before version 8).
    BOOL m_bLinksInRecord = FALSE;
};
