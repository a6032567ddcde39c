// The patch editor's edit buffer: one record per captured patch object, able to make the objects
// again in a patch. In copy mode a record describes its object by value, relative to an origin,
// and pasting makes new objects (new block instances included) anywhere; the clipboard, duplicate
// and macro paste use it. In place, a record holds the detached object itself and puts that very
// object back; the editing history uses it for the objects it takes out of a patch.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class CObjectView;
class CPatchEdit;
class CPatchView;

class CPatchEditRecord {
public:
    virtual ~CPatchEditRecord();
    CPatchEditRecord() = default;
    CPatchEditRecord(const CPatchEditRecord&) = delete;
    CPatchEditRecord& operator=(const CPatchEditRecord&) = delete;

    // Copy mode: describes the object relative to the origin; FALSE leaves it out.
    virtual BOOL CaptureCopy(CObjectView* pObject, int nOriginX, int nOriginY) = 0;
    // A new object in the view with the origin placed at (x, y); nullptr when none was made.
    virtual CObjectView* RecreateCopy(CPatchView* pView, int x, int y) = 0;
    // In place: records the object and holds it; the record puts itself into its buffer.
    virtual BOOL Capture(CObjectView* pObject) = 0;
    // Puts the held object back into its patch and gives it up; nullptr on failure.
    virtual CObjectView* Recreate() = 0;

    void SetOwner(CPatchEdit* pOwner) { m_pOwner = pOwner; }
    CObjectView* GetHeldObject() const { return m_pObject; }
    // In place: where the object stood in its patch's z-order.
    void SetZIndex(size_t nIndex) { m_nZIndex = nIndex; }
    size_t GetZIndex() const { return m_nZIndex; }

protected:
    size_t m_nZIndex = 0;
    CPatchEdit* m_pOwner = nullptr;
    // In place: the object held, deleted with the record while held.
    CObjectView* m_pObject = nullptr;
};

class CPatchEdit {
public:
    CPatchEdit() = default;
    ~CPatchEdit();
    CPatchEdit(const CPatchEdit&) = delete;
    CPatchEdit& operator=(const CPatchEdit&) = delete;

    // The program's own clipboard, one per process (not the system's).
    static CPatchEdit& GetClipboard();

    void CopySelection(CPatchView* pView);
    // Copies, then deletes the selection recording "Delete".
    void CutSelection(CPatchView* pView);
    // The Edit menu's paste: at the top-left of the target's visible area the first time in
    // another view, then 20 units further right and down each time.
    void PasteIntoView(CPatchView* pView);
    void PasteAt(CPatchView* pView, POINT point);
    // Copies the view's selection into this buffer and pastes it moved by (dx, dy).
    void Duplicate(CPatchView* pView, int dx, int dy);
    void Paste();
    // In place, for the history.
    void Capture(CPatchView* pView);
    void Restore();
    void RemoveAll();

    BOOL IsEmpty() const { return m_records.empty() ? TRUE : FALSE; }
    size_t GetCount() const { return m_records.size(); }
    CPatchView* GetSourceView() const { return m_pSourceView; }
    POINT GetOrigin() const { return m_origin; }

    // ---- What the records use.
    // Whether an object is held by a record of this buffer.
    BOOL Holds(const CObjectView* pObject) const;
    // Captures an object in place unless a record already holds it.
    void CaptureInPlace(CObjectView* pObject);
    void InsertRecord(CPatchEditRecord* pRecord, BOOL bAtHead);
    std::map<const CObjectView*, CPatchEditRecord*>& CaptureMap() { return m_captureMap; }
    std::map<const CPatchEditRecord*, CObjectView*>& PasteMap() { return m_pasteMap; }

private:
    void DeleteRecords();

    CPatchView* m_pSourceView = nullptr;
    POINT m_origin{0, 0};
    std::vector<CPatchEditRecord*> m_records;
    std::map<const CObjectView*, CPatchEditRecord*> m_captureMap;
    std::map<const CPatchEditRecord*, CObjectView*> m_pasteMap;
};

// The record an object makes of itself; nullptr for a kind without one.
CPatchEditRecord* CreateEditRecordFor(CObjectView* pObject);
