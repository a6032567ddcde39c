// The editing history and its actions.
#include "zontara/app/editor/editing_history.h"

#include "zontara/app/editor/link_view.h"
#include "zontara/app/editor/object_view.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/editor/patch_edit.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

// ---- Actions ------------------------------------------------------------------------------------

CEditAction::~CEditAction() = default;

CPatchView* CEditAction::GetView() const {
    return m_pHistory->GetView();
}

void CEditAction::MarkModified() const {
    GetView()->MarkModified();
}

void CEditAction::StoreSelection() {
    m_objects = GetView()->GetSelection();
}

void CEditAction::SelectStoredObjects() {
    GetView()->SelectObjects(m_objects);
}

BOOL CEditAction::RemoveStoredObjects(CPatchEdit& buffer) {
    SelectStoredObjects();
    buffer.Capture(GetView());
    GetView()->DeleteSelection(TRUE, &buffer);
    return TRUE;
}

BOOL CEditAction::RestoreStoredObjects(CPatchEdit& buffer) {
    buffer.Restore();
    SelectStoredObjects();
    buffer.RemoveAll();
    return TRUE;
}

void CMoveAction::SetOffset(int dx, int dy) {
    StoreSelection();
    m_dx = dx;
    m_dy = dy;
}

BOOL CMoveAction::MoveBy(int dx, int dy) {
    SelectStoredObjects();
    GetView()->MoveSelection(dx, dy, TRUE);
    MarkModified();
    return TRUE;
}

CDeleteAction::CDeleteAction(CEditingHistory* pHistory)
    : CEditAction(pHistory), m_pBuffer(std::make_unique<CPatchEdit>()) {}

CDeleteAction::~CDeleteAction() = default;

void CDeleteAction::Capture() {
    StoreSelection();
    m_pBuffer->Capture(GetView());
}

BOOL CDeleteAction::Undo() {
    return RestoreStoredObjects(*m_pBuffer);
}

BOOL CDeleteAction::Redo() {
    return RemoveStoredObjects(*m_pBuffer);
}

CCopyAction::CCopyAction(CEditingHistory* pHistory, const char* pszName)
    : CEditAction(pHistory), m_pszName(pszName), m_pBuffer(std::make_unique<CPatchEdit>()) {}

CCopyAction::~CCopyAction() = default;

BOOL CCopyAction::Undo() {
    return RemoveStoredObjects(*m_pBuffer);
}

BOOL CCopyAction::Redo() {
    return RestoreStoredObjects(*m_pBuffer);
}

void CAddLinkAction::KeepChangerBounds(CObjectView* pChanger) {
    m_pChanger = pChanger;
    m_changerBefore = ztr::ReadControlState(pChanger);
}

BOOL CAddLinkAction::Undo() {
    CCopyAction::Undo();
    if (auto* pChanger = dynamic_cast<CParamChangerView*>(m_pChanger)) {
        const ztr::ControlState& s = m_changerBefore;
        pChanger->SetBounds(s.dLow, s.dHigh, s.dDomainLow, s.dDomainHigh, s.dStep);
    }
    return TRUE;
}

void CResizeObjectAction::Capture(CObjectView* pObject) {
    m_pObject = pObject;
    m_rect = pObject->GetBoundingRect();
}

BOOL CResizeObjectAction::Undo() {
    const RECT current = m_pObject->GetBoundingRect();
    m_pObject->SetRect(m_rect, TRUE);
    m_rect = current;
    MarkModified();
    return TRUE;
}

void CModifyLinkAction::Capture(CLinkView* pLink) {
    m_pLink = pLink;
    m_points = pLink->GetPoints();
}

BOOL CModifyLinkAction::Undo() {
    m_pLink->Invalidate();
    std::vector<POINT> current = m_pLink->GetPoints();
    m_pLink->SetPoints(m_points);
    m_points = std::move(current);
    m_pLink->Invalidate();
    MarkModified();
    return TRUE;
}

CEditControlAction* CEditControlAction::ForObject(CEditingHistory* pHistory, CObjectView* pObject) {
    const char* pszName = nullptr;
    switch (CPatchView::ControlMode(pObject)) {
        case CPatchView::kToolLabel:
            pszName = "Edit Label";
            break;
        case CPatchView::kToolEdit:
            pszName = "Edit EditCtrl";
            break;
        case CPatchView::kToolCombo:
            pszName = "Edit ComboCtrl";
            break;
        case CPatchView::kToolCheckBox:
            pszName = "Edit CheckBoxCtrl";
            break;
        case CPatchView::kToolCommand:
            pszName = "Edit Command";
            break;
        default:
            return nullptr;
    }
    auto* pAction = new CEditControlAction(pHistory, pszName);
    pAction->Capture(pObject);
    return pAction;
}

void CEditControlAction::Capture(CObjectView* pObject) {
    m_pObject = pObject;
    m_state = ztr::ReadControlState(pObject);
}

BOOL CEditControlAction::Undo() {
    ztr::ControlState current = ztr::ReadControlState(m_pObject);
    ztr::WriteControlState(m_pObject, m_state, m_state.nEventMode);
    m_state = std::move(current);
    MarkModified();
    return TRUE;
}

void CSetBoundsAction::Capture(CParamChangerView* pChanger) {
    m_pChanger = pChanger;
    m_dLow = pChanger->GetLow();
    m_dHigh = pChanger->GetHigh();
    m_dStep = pChanger->GetStep();
}

BOOL CSetBoundsAction::Undo() {
    const double dLow = m_pChanger->GetLow();
    const double dHigh = m_pChanger->GetHigh();
    const double dStep = m_pChanger->GetStep();
    // Through the range, so that a slider's positions follow the bounds it gets back.
    m_pChanger->SetRange(m_dLow, m_dHigh, m_dStep);
    m_dLow = dLow;
    m_dHigh = dHigh;
    m_dStep = dStep;
    MarkModified();
    return TRUE;
}

// ---- The history --------------------------------------------------------------------------------

CEditingHistory::~CEditingHistory() {
    Clear();
}

void CEditingHistory::DeleteAction(CEditAction* pAction) {
    // The saved mark names an action object: once that object is gone only a save matches again.
    if (pAction == m_pSaved)
        m_pSaved = nullptr;
    delete pAction;
}

void CEditingHistory::AddAction(CEditAction* pAction) {
    for (CEditAction* pRedo : m_redo)
        DeleteAction(pRedo);
    m_redo.clear();
    m_undo.push_front(pAction);
    if (m_undo.size() > kMaxUndo) {
        DeleteAction(m_undo.back());
        m_undo.pop_back();
    }
}

void CEditingHistory::Undo() {
    CEditAction* pAction = m_undo.front();
    if (!pAction->Undo())
        return;
    m_undo.pop_front();
    m_redo.push_front(pAction);
    CheckClean();
}

void CEditingHistory::Redo() {
    CEditAction* pAction = m_redo.front();
    if (!pAction->Redo())
        return;
    m_redo.pop_front();
    m_undo.push_front(pAction);
    CheckClean();
}

void CEditingHistory::CheckClean() {
    const bool bClean =
        m_undo.empty() ? !m_bHasMark : (m_pSaved != nullptr && m_undo.front() == m_pSaved);
    if (bClean)
        m_pView->ClearModified();
}

void CEditingHistory::MarkSaved() {
    m_pSaved = m_undo.empty() ? nullptr : m_undo.front();
    m_bHasMark = m_pSaved != nullptr;
}

void CEditingHistory::Clear() {
    for (CEditAction* pAction : m_undo)
        DeleteAction(pAction);
    for (CEditAction* pAction : m_redo)
        DeleteAction(pAction);
    m_undo.clear();
    m_redo.clear();
}
