// The visual model of one patch. It is not a window: it owns the engine's run-time patch, every
// object of the patch in one z-ordered list and the selection, draws itself with a QPainter on
// whatever window is attached (none while the program runs hidden), switches its objects between
// design mode and run mode as the patch is locked and unlocked, and is the object a patch file
// stores.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/types.h"
#include "zontara/app/command_changer_view_events.h"
#include "zontara/app/ctrl_id_server.h"
#include "zontara/app/font_record.h"
#include "zontara/app/object_view.h"
#include "zontara/core/editor_link.h"

class CBlockType;
class CBlockView;
class CManager;
class CPatchData;
class QPainter;
class QWidget;

class CPatchView : public CObject,
                   public CObjectViewOwner,
                   public CEnginePatchView,
                   public CCommandEventHost {
    DECLARE_SERIAL(CPatchView)
public:
    // The record's version as this program writes it.
    static constexpr DWORD kRecordVersion = 2;
    // The tool modes the lock switches between.
    static constexpr int kToolRun = 0;
    static constexpr int kToolSelector = 1;

    // Views made from now on (also by loading) report through this manager and make their blocks
    // in its catalog; the application sets it once it has its manager. Not owned.
    static void SetApplicationManager(CManager* pManager);
    static CManager* GetApplicationManager();

    CPatchView();
    // Deletes the objects, then the run-time patch (which must be unlocked by then).
    ~CPatchView() override;
    CPatchView(const CPatchView&) = delete;
    CPatchView& operator=(const CPatchView&) = delete;

    void Serialize(CArchive& ar) override;

    // ---- Objects, in z-order (first drawn first); the view owns them.
    const std::vector<CObjectView*>& GetObjects() const { return m_objects; }
    // Takes ownership: links go under everything (the head), other objects on top (the tail).
    void AddObject(CObjectView* pObject, BOOL bAtHead);
    // Takes the object out of the list; detached and kept by the caller, or deleted.
    void RemoveObject(CObjectView* pObject, BOOL bDetachOnly);
    // A new block of the type centred on the snapped point, selected alone; nullptr (reported)
    // when the block cannot be made.
    CBlockView* InsertBlock(CBlockType* pBlockType, const std::string& strPath, POINT point);
    // As InsertBlock, at the cascade point moved by (5, 5) first.
    CBlockView* InsertBlockCascade(CBlockType* pBlockType, const std::string& strPath);
    // Removes and deletes every object that loading marked broken; TRUE when one went.
    BOOL RemoveBrokenObjects();

    // ---- The document: told when a change of the patch should be saved.
    void SetModifiedHandler(std::function<void()> handler) { m_onModified = std::move(handler); }
    void SetModified() const {
        if (m_onModified)
            m_onModified();
    }

    // ---- The window.
    // Remembers the window, lets every object make its control, then drops the broken objects;
    // TRUE when one went (the document is then modified).
    BOOL AttachToWindow(QWidget* pWindow);
    POINT GetScrollPosition() const { return m_ptScroll; }
    void SetScrollPosition(POINT pt) { m_ptScroll = pt; }

    // ---- Extent: the logical size, never smaller than the objects' bounding box.
    SIZE GetExtent() const { return m_extent; }
    // bNoShift: objects above or left of the origin stay where they are.
    void UpdateExtent(BOOL bNoShift);
    void GrowExtent(CObjectView* pObject);

    // ---- Selection.
    const std::vector<CObjectView*>& GetSelection() const { return m_selection; }
    void SelectObject(CObjectView* pObject, BOOL bSelect, BOOL bRedraw);
    BOOL IsSelected(CObjectView* pObject) const;

    // ---- Lock state and protection.
    void OnLock();
    void OnUnlock();
    int GetToolMode() const { return m_nToolMode; }
    void Protect(const std::string& strPassword);
    void Unprotect();
    // Whether the text is the protection password (the patch keeps only a salted digest of it).
    BOOL CheckPassword(const std::string& strPassword) const;

    // ---- Drawing: every object whose rectangle meets the painter's clip, in z-order.
    void Draw(QPainter& dc);
    // The navigator's and printing's rendering; bAll: also the objects outside the clip.
    void DrawScaled(QPainter& dc, BOOL bAll);

    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetPatchFont(const LOGFONT& lf) { m_font.SetLogFont(lf); }
    // The colours of the darkened brushes (by 10, by 15, and red by 25 with green and blue by 45),
    // each channel lowered modulo 256.
    static COLORREF Darken(COLORREF color, BYTE red, BYTE green, BYTE blue);

    // ---- CObjectViewOwner.
    QWidget* GetPatchWindow() const override { return m_pWindow; }
    POINT LogicalToDevice(POINT pt) const override;
    BOOL IsPatchLocked() const override { return m_bLocked; }
    BOOL IsPatchProtected() const override { return m_bProtected; }
    const ztr::FontRecord& GetPatchFont() const override { return m_font; }
    COLORREF GetPatchTextColor() const override { return m_textColor; }
    COLORREF GetMenuColor() const override;
    UINT NewControlID(CObjectView* pObject) override;
    void ReleaseControlID(UINT nID) override;

    // The identifiers of the patch's controls, by which the patch window routes their
    // notifications to the objects.
    CtrlIDServer& GetCtrlIDServer() { return m_ctrlIDServer; }
    const CtrlIDServer& GetCtrlIDServer() const { return m_ctrlIDServer; }

    // ---- CEnginePatchView.
    CPatchData* GetPatchData() const override { return m_pPatchData.get(); }
    HWND GetViewWindow() const override;
    BOOL IsLocked() const override { return m_bLocked; }
    void ClearSelection() override;
    void Select(CEngineBlockView* pBlockView, BOOL bSelect, BOOL bRedraw) override;
    void EnsureVisible() override {}
    void UpdateRunStates() override;
    // The command changers that fire when the patch is unlocked (on the run-control thread).
    void FireUnlockCommands() override;

    // ---- CCommandEventHost: the key map and the event lists of the command changers.
    CCommandEvents& GetCommandEvents() override { return m_commandEvents; }

private:
    std::function<void()> m_onModified;
    void SerializeObjects(CArchive& ar);
    void SerializeProtection(CArchive& ar);
    // The union of every object's rectangle; FALSE when there are none.
    BOOL ObjectsBounds(RECT& bounds);

    std::unique_ptr<CPatchData> m_pPatchData;
    ztr::FontRecord m_font;
    COLORREF m_textColor = 0;
    POINT m_ptScroll{0, 0};
    QWidget* m_pWindow = nullptr;
    BOOL m_bLocked = FALSE;
    BOOL m_bProtected = FALSE;
    std::string m_strPasswordDigest;
    int m_nToolMode = kToolSelector;
    POINT m_ptCascade{0, 0};
    SIZE m_extent{0, 0};
    std::vector<CObjectView*> m_objects;
    std::vector<CObjectView*> m_selection;
    CtrlIDServer m_ctrlIDServer;
    CCommandEvents m_commandEvents;
};
