// The undo and redo lists of one patch: every design-time edit is one action that knows how to
// undo and redo itself and how the Edit menu names it. The history keeps at most 50 undo levels
// and remembers the action that was current when the patch was last saved, so that undoing or
// redoing back to it makes the document clean again.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "zontara/app/editor/control_state.h"

class CEditingHistory;
class CLinkView;
class CObjectView;
class CParamChangerView;
class CPatchEdit;
class CPatchView;

class CEditAction {
public:
    explicit CEditAction(CEditingHistory* pHistory) : m_pHistory(pHistory) {}
    virtual ~CEditAction();
    CEditAction(const CEditAction&) = delete;
    CEditAction& operator=(const CEditAction&) = delete;

    virtual BOOL Undo() = 0;
    virtual BOOL Redo() = 0;
    virtual std::string GetName() const { return ""; }

    // The view's selection becomes the action's objects, in selection order.
    void StoreSelection();
    // Exactly the stored objects become the view's selection.
    void SelectStoredObjects();
    const std::vector<CObjectView*>& GetObjects() const { return m_objects; }

protected:
    CPatchView* GetView() const;
    // The stored objects leave the patch into the buffer, held there as they are.
    BOOL RemoveStoredObjects(CPatchEdit& buffer);
    // The held objects come back and are selected; the buffer is emptied.
    BOOL RestoreStoredObjects(CPatchEdit& buffer);
    // The Redo of an action whose Undo exchanges a stored state with the object's.
    BOOL RepeatUndo() { return Undo(); }
    void MarkModified() const;

    CEditingHistory* m_pHistory;
    std::vector<CObjectView*> m_objects;
};

class CMoveAction final : public CEditAction {
public:
    using CEditAction::CEditAction;
    // The selection and the offset it is being moved by.
    void SetOffset(int dx, int dy);
    BOOL Undo() override { return MoveBy(-m_dx, -m_dy); }
    BOOL Redo() override { return MoveBy(m_dx, m_dy); }
    std::string GetName() const override { return "Move"; }

private:
    BOOL MoveBy(int dx, int dy);
    int m_dx = 0;
    int m_dy = 0;
};

// Delete: the removed objects are held until the delete is undone.
class CDeleteAction final : public CEditAction {
public:
    explicit CDeleteAction(CEditingHistory* pHistory);
    ~CDeleteAction() override;
    // Stores the selection and holds it in place, before the objects are removed.
    void Capture();
    BOOL Undo() override;
    BOOL Redo() override;
    std::string GetName() const override { return "Delete"; }
    CPatchEdit& GetBuffer() { return *m_pBuffer; }

private:
    std::unique_ptr<CPatchEdit> m_pBuffer;
};

// Objects an edit created (paste, duplicate, macro, common task, insert, link, control): undoing
// holds them, redoing brings the very same objects back.
class CCopyAction : public CEditAction {
public:
    CCopyAction(CEditingHistory* pHistory, const char* pszName = "Copy");
    ~CCopyAction() override;
    BOOL Undo() override;
    BOOL Redo() override;
    std::string GetName() const override { return m_pszName; }

private:
    const char* m_pszName;
    std::unique_ptr<CPatchEdit> m_pBuffer;
};

class CAddBlockAction final : public CCopyAction {
public:
    explicit CAddBlockAction(CEditingHistory* pHistory) : CCopyAction(pHistory, "Add Block") {}
};

class CAddLinkAction final : public CCopyAction {
public:
    explicit CAddLinkAction(CEditingHistory* pHistory) : CCopyAction(pHistory, "Add Link") {}
    // A parameter link gives its changer a type and an interval: undoing it gives the changer
    // back the interval it had before (kept here before the link joins it).
    void KeepChangerBounds(CObjectView* pChanger);
    BOOL Undo() override;

private:
    CObjectView* m_pChanger = nullptr;
    ztr::ControlState m_changerBefore;
};

class CAddObjectAction final : public CCopyAction {
public:
    explicit CAddObjectAction(CEditingHistory* pHistory) : CCopyAction(pHistory, "Add Object") {}
};

class CResizeObjectAction final : public CEditAction {
public:
    using CEditAction::CEditAction;
    void Capture(CObjectView* pObject);
    BOOL Undo() override;
    BOOL Redo() override { return RepeatUndo(); }
    std::string GetName() const override { return "Resize Object"; }

private:
    CObjectView* m_pObject = nullptr;
    RECT m_rect{};
};

class CModifyLinkAction final : public CEditAction {
public:
    using CEditAction::CEditAction;
    void Capture(CLinkView* pLink);
    BOOL Undo() override;
    BOOL Redo() override { return RepeatUndo(); }
    std::string GetName() const override { return "Modify Link"; }

private:
    CLinkView* m_pLink = nullptr;
    std::vector<POINT> m_points;
};

// An edit of a control's or a label's settings (font, colours, text, items, event, bounds): the
// settings before the edit are exchanged with the object's on each undo and redo. The name follows
// the object's kind ("Edit Label", "Edit EditCtrl", "Edit ComboCtrl", "Edit CheckBoxCtrl",
// "Edit Command"), or is "Set Bounds".
class CEditControlAction final : public CEditAction {
public:
    CEditControlAction(CEditingHistory* pHistory, const char* pszName)
        : CEditAction(pHistory), m_pszName(pszName) {}
    // The action of the object's kind for an edit of its settings; nullptr for another object.
    static CEditControlAction* ForObject(CEditingHistory* pHistory, CObjectView* pObject);
    void Capture(CObjectView* pObject);
    BOOL Undo() override;
    BOOL Redo() override { return RepeatUndo(); }
    std::string GetName() const override { return m_pszName; }

private:
    const char* m_pszName;
    CObjectView* m_pObject = nullptr;
    ztr::ControlState m_state;
};

// Set Bounds: the changer's interval before the edit is exchanged with its own on each undo and
// redo; nothing else of the changer is touched.
class CSetBoundsAction final : public CEditAction {
public:
    using CEditAction::CEditAction;
    void Capture(CParamChangerView* pChanger);
    BOOL Undo() override;
    BOOL Redo() override { return RepeatUndo(); }
    std::string GetName() const override { return "Set Bounds"; }

private:
    CParamChangerView* m_pChanger = nullptr;
    double m_dLow = 0, m_dHigh = 0, m_dStep = 1;
};

class CEditingHistory {
public:
    // The most undo levels kept.
    static constexpr size_t kMaxUndo = 50;

    explicit CEditingHistory(CPatchView* pView) : m_pView(pView) {}
    ~CEditingHistory();
    CEditingHistory(const CEditingHistory&) = delete;
    CEditingHistory& operator=(const CEditingHistory&) = delete;

    CPatchView* GetView() const { return m_pView; }

    // Takes the action: the redo list is dropped, the oldest action beyond 50 too.
    void AddAction(CEditAction* pAction);
    void Undo();
    void Redo();
    BOOL CanUndo() const { return m_undo.empty() ? FALSE : TRUE; }
    BOOL CanRedo() const { return m_redo.empty() ? FALSE : TRUE; }
    std::string GetUndoName() const { return m_undo.front()->GetName(); }
    std::string GetRedoName() const { return m_redo.front()->GetName(); }
    size_t GetUndoCount() const { return m_undo.size(); }
    // The saved mark becomes the current action (none with an empty undo list).
    void MarkSaved();
    void Clear();

private:
    void DeleteAction(CEditAction* pAction);
    // Undoing or redoing back to the saved state makes the document clean.
    void CheckClean();

    CPatchView* m_pView;
    std::deque<CEditAction*> m_undo;
    std::deque<CEditAction*> m_redo;
    // The action current at the last save; cleared when that action is deleted, while
    // m_bHasMark remembers that the saved state had one (then only a save makes the patch clean).
    CEditAction* m_pSaved = nullptr;
    bool m_bHasMark = false;
};
