// The edit buffer's own work: capturing a selection by value or in place, pasting and restoring.
#include "zontara/app/editor/patch_edit.h"

#include <algorithm>

#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/editor/object_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CPatchEditRecord::~CPatchEditRecord() {
    delete m_pObject;
}

CPatchEdit::~CPatchEdit() {
    DeleteRecords();
}

CPatchEdit& CPatchEdit::GetClipboard() {
    static CPatchEdit clipboard;
    return clipboard;
}

void CPatchEdit::DeleteRecords() {
    // Held links go before the blocks they were attached to (records hold, never reach, others).
    for (CPatchEditRecord* pRecord : m_records)
        delete pRecord;
    m_records.clear();
    m_captureMap.clear();
    m_pasteMap.clear();
}

void CPatchEdit::RemoveAll() {
    DeleteRecords();
    m_pSourceView = nullptr;
}

void CPatchEdit::InsertRecord(CPatchEditRecord* pRecord, BOOL bAtHead) {
    if (bAtHead)
        m_records.insert(m_records.begin(), pRecord);
    else
        m_records.push_back(pRecord);
}

BOOL CPatchEdit::Holds(const CObjectView* pObject) const {
    return std::any_of(m_records.begin(), m_records.end(), [pObject](const CPatchEditRecord* p) {
        return p->GetHeldObject() == pObject;
    });
}

void CPatchEdit::CopySelection(CPatchView* pView) {
    DeleteRecords();
    m_pSourceView = pView;
    const RECT selection = pView->GetSelectionRect();
    m_origin = ztr::SnapToGrid(POINT{selection.left, selection.top});
    for (CObjectView* pObject : pView->GetSelection()) {
        CPatchEditRecord* pRecord = CreateEditRecordFor(pObject);
        if (pRecord == nullptr)
            continue;
        pRecord->SetOwner(this);
        if (pRecord->CaptureCopy(pObject, m_origin.x, m_origin.y))
            m_records.push_back(pRecord);
        else
            delete pRecord;
    }
    m_captureMap.clear();
}

void CPatchEdit::CutSelection(CPatchView* pView) {
    CopySelection(pView);
    pView->DeleteSelection(FALSE);
}

void CPatchEdit::PasteIntoView(CPatchView* pView) {
    if (pView != m_pSourceView) {
        m_origin = pView->GetScrollPosition();
        m_pSourceView = pView;
    }
    m_origin = ztr::SnapToGrid(POINT{ztr::AddCoord(m_origin.x, 20), ztr::AddCoord(m_origin.y, 20)});
    Paste();
}

void CPatchEdit::PasteAt(CPatchView* pView, POINT point) {
    m_pSourceView = pView;
    m_origin = ztr::SnapToGrid(point);
    Paste();
}

void CPatchEdit::Duplicate(CPatchView* pView, int dx, int dy) {
    RemoveAll();
    CopySelection(pView);
    const RECT selection = pView->GetSelectionRect();
    m_origin = POINT{ztr::AddCoord(selection.left, dx), ztr::AddCoord(selection.top, dy)};
    Paste();
}

void CPatchEdit::Paste() {
    CPatchView* const pView = m_pSourceView;
    if (pView == nullptr)
        return;
    std::vector<CObjectView*> made;
    for (CPatchEditRecord* pRecord : m_records) {
        if (CObjectView* pObject = pRecord->RecreateCopy(pView, m_origin.x, m_origin.y)) {
            made.push_back(pObject);
            pView->GrowExtent(pObject);
        }
    }
    pView->ClearSelection();
    for (CObjectView* pObject : made)
        pView->Select(pObject, TRUE, TRUE);
    if (!made.empty())
        pView->MarkModified();
    m_pasteMap.clear();
}

void CPatchEdit::CaptureInPlace(CObjectView* pObject) {
    if (Holds(pObject))
        return;
    CPatchEditRecord* pRecord = CreateEditRecordFor(pObject);
    if (pRecord == nullptr)
        return;
    pRecord->SetOwner(this);
    if (m_pSourceView != nullptr)
        pRecord->SetZIndex(m_pSourceView->IndexOf(pObject));
    if (!pRecord->Capture(pObject))
        delete pRecord;
}

void CPatchEdit::Capture(CPatchView* pView) {
    DeleteRecords();
    m_pSourceView = pView;
    for (CObjectView* pObject : pView->GetSelection())
        CaptureInPlace(pObject);
}

void CPatchEdit::Restore() {
    std::vector<std::pair<size_t, CObjectView*>> restored;
    for (CPatchEditRecord* pRecord : m_records) {
        const size_t nIndex = pRecord->GetZIndex();
        if (CObjectView* pObject = pRecord->Recreate())
            restored.emplace_back(nIndex, pObject);
    }
    if (restored.empty() || m_pSourceView == nullptr)
        return;
    // The objects come back to the places they had in the z-order, so that a patch undone to an
    // earlier state stores as it did then.
    std::sort(restored.begin(), restored.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [nIndex, pObject] : restored)
        m_pSourceView->MoveObjectTo(pObject, nIndex);
    m_pSourceView->MarkModified();
}
