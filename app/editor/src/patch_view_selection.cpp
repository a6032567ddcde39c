// The patch view's edits of the selection and of the patch as a whole: selecting, moving,
// duplicating and deleting the selection, finishing a drawn link, placing controls and blocks,
// pasting macros, and undo and redo.
#include <algorithm>
#include <filesystem>

#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_edit.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    std::error_code error;
    return std::filesystem::weakly_canonical(a, error) ==
           std::filesystem::weakly_canonical(b, error);
}

}  // namespace

void CPatchView::ReportError(const char* pszText) {
    if (CManager* pManager = GetApplicationManager())
        pManager->Message(0, pszText, MESSAGE_LEVEL_ERROR);
}

// ---- The document's state -----------------------------------------------------------------------

void CPatchView::MarkModified() {
    if (m_pHost != nullptr)
        m_pHost->MarkDocumentModified();
    else
        SetModified();
}

void CPatchView::ClearModified() {
    if (m_pHost != nullptr)
        m_pHost->ClearDocumentModified();
}

void CPatchView::RecordAdded(CEditAction* pAction) {
    pAction->StoreSelection();
    m_history.AddAction(pAction);
}

// ---- Selection ----------------------------------------------------------------------------------

BOOL CPatchView::Deselect(CObjectView* pObject) {
    const auto it = std::find(m_selection.begin(), m_selection.end(), pObject);
    if (it == m_selection.end())
        return FALSE;
    m_selection.erase(it);
    return TRUE;
}

void CPatchView::SelectAll() {
    ClearSelection();
    for (CObjectView* pObject : m_objects)
        SelectObject(pObject, TRUE, TRUE);
}

void CPatchView::SelectObjects(const std::vector<CObjectView*>& objects) {
    ClearSelection();
    for (CObjectView* pObject : objects)
        SelectObject(pObject, TRUE, FALSE);
}

RECT CPatchView::GetSelectionRect() {
    RECT bounds{};
    UnionOfRects(m_selection, bounds);
    return bounds;
}

void CPatchView::EnsureVisible() {
    if (m_pHost == nullptr || m_selection.empty())
        return;
    const SIZE client = m_pHost->GetClientSize();
    const RECT visible{m_ptScroll.x, m_ptScroll.y, m_ptScroll.x + client.cx,
                       m_ptScroll.y + client.cy};
    const RECT s = GetSelectionRect();
    if (s.left >= visible.left && s.top >= visible.top && s.right <= visible.right &&
        s.bottom <= visible.bottom) {
        return;
    }
    POINT scroll = m_ptScroll;
    if (s.right - s.left > client.cx || s.bottom - s.top > client.cy) {
        const bool bIntersects = s.left < visible.right && s.right > visible.left &&
                                 s.top < visible.bottom && s.bottom > visible.top;
        if (bIntersects)
            return;
        scroll = POINT{s.left, s.top};
    } else {
        if (s.left < visible.left)
            scroll.x = s.left;
        else if (s.right > visible.right)
            scroll.x += s.right - visible.right;
        if (s.top < visible.top)
            scroll.y = s.top;
        else if (s.bottom > visible.bottom)
            scroll.y += s.bottom - visible.bottom;
    }
    m_pHost->ScrollTo(scroll);
}

// ---- Moving, duplicating, deleting --------------------------------------------------------------

void CPatchView::MoveSelection(LONG x, LONG y, BOOL bRawOffset) {
    if (bRawOffset) {
        for (CObjectView* pObject : m_selection)
            pObject->MoveBy(SIZE{x, y}, FALSE);
        MarkModified();
        return;
    }
    const SIZE offset{ztr::SubCoord(x, m_ptOrigin.x), ztr::SubCoord(y, m_ptOrigin.y)};
    if (offset.cx == 0 && offset.cy == 0)
        return;
    auto* pAction = new CMoveAction(&m_history);
    pAction->SetOffset(offset.cx, offset.cy);
    m_history.AddAction(pAction);
    for (CObjectView* pObject : m_selection)
        pObject->MoveBy(offset, FALSE);
    UpdateExtent(FALSE);
    MarkModified();
}

void CPatchView::DuplicateSelection(LONG x, LONG y) {
    CPatchEdit buffer;
    buffer.Duplicate(this, ztr::SubCoord(x, m_ptOrigin.x), ztr::SubCoord(y, m_ptOrigin.y));
    RecordAdded(new CCopyAction(&m_history));
    MarkModified();
    UpdateExtent(FALSE);
}

void CPatchView::DeleteSelection(BOOL bNoHistory, CPatchEdit* pHolder) {
    if (m_selection.empty())
        return;
    if (!bNoHistory) {
        auto* pAction = new CDeleteAction(&m_history);
        pAction->Capture();
        m_history.AddAction(pAction);
        pHolder = &pAction->GetBuffer();
    }
    // The links of the selected blocks and changers go with them; links leave first, so that
    // each object is taken out of the patch exactly once.
    std::vector<CObjectView*> links;
    std::vector<CObjectView*> others;
    const auto addLink = [&links](CObjectView* pLink) {
        if (std::find(links.begin(), links.end(), pLink) == links.end())
            links.push_back(pLink);
    };
    for (CObjectView* pObject : m_selection) {
        if (IsLinkView(pObject)) {
            addLink(pObject);
            continue;
        }
        others.push_back(pObject);
        if (auto* pBlock = dynamic_cast<CBlockView*>(pObject)) {
            for (CObjectView* pLink : pBlock->GetInputLinks())
                addLink(pLink);
            for (CObjectView* pLink : pBlock->GetOutputLinks())
                addLink(pLink);
        } else if (auto* pChanger = dynamic_cast<CParamChangerView*>(pObject)) {
            for (CParamLinkView* pLink : pChanger->GetLinks())
                addLink(pLink);
        }
    }
    m_selection.clear();
    for (const std::vector<CObjectView*>* pList : {&links, &others}) {
        for (CObjectView* pObject : *pList) {
            if (std::find(m_objects.begin(), m_objects.end(), pObject) == m_objects.end())
                continue;
            const BOOL bHeld = pHolder != nullptr && pHolder->Holds(pObject);
            RemoveObject(pObject, bHeld);
        }
    }
    m_pHovered = nullptr;
    m_pContext = nullptr;
    MarkModified();
    UpdateExtent(FALSE);
}

// ---- Links --------------------------------------------------------------------------------------

void CPatchView::FinishDataLink() {
    ztr::UnplacedLink<CBlockLinkView> pLink = std::move(m_pDataLink);
    auto* pAction = new CAddLinkAction(&m_history);
    const POINT end =
        pLink->ConnectTo(static_cast<CBlockView*>(m_pHovered), m_nPinIndex,
                         m_bLinkToParam ? CBlockLinkView::kToParam : CBlockLinkView::kToInput);
    AddDrawnLink(std::move(pLink), end, pAction);
}

void CPatchView::FinishParamLink() {
    ztr::UnplacedLink<CParamLinkView> pLink = std::move(m_pParamLink);
    auto* pAction = new CAddLinkAction(&m_history);
    if (CParamLinkChanger* pChanger = pLink->GetChanger())
        pAction->KeepChangerBounds(pChanger->GetChangerView());
    const POINT end = pLink->ConnectTo(static_cast<CBlockView*>(m_pHovered), m_nPinIndex);
    AddDrawnLink(std::move(pLink), end, pAction);
}

// A drawn link, connected at its end point: under every other object, selected, recorded.
void CPatchView::AddDrawnLink(ztr::UnplacedLink<CLinkView> pDrawn, POINT end,
                              CAddLinkAction* pAction) {
    m_ptLastSnapped = end;
    CLinkView* pLink = pDrawn.get();
    AddObject(pDrawn.release(), TRUE);
    MarkModified();
    GrowExtent(pLink);
    SelectObject(pLink, TRUE, TRUE);
    EnsureVisible();
    RecordAdded(pAction);
    m_nPinIndex = -1;
}

// ---- Adding objects -----------------------------------------------------------------------------

CObjectView* CPatchView::NewControl(int nMode, CPatchView* pOwner) {
    switch (nMode) {
        case kToolLabel:
            return new CLabelView(pOwner);
        case kToolEdit:
            return new CEditParamChangerView(pOwner);
        case kToolHSlider:
            return new CSliderParamChangerView(pOwner);
        case kToolVSlider:
            return new CVSliderParamChangerView(pOwner);
        case kToolCommand:
            return new CCommandParamChangerView(pOwner);
        case kToolCombo:
            return new CComboParamChangerView(pOwner);
        case kToolCheckBox:
            return new CCheckBoxParamChangerView(pOwner);
        default:
            return nullptr;
    }
}

int CPatchView::ControlMode(const CObjectView* pObject) {
    if (dynamic_cast<const CEditParamChangerView*>(pObject) != nullptr)
        return kToolEdit;
    if (dynamic_cast<const CVSliderParamChangerView*>(pObject) != nullptr)
        return kToolVSlider;
    if (dynamic_cast<const CSliderParamChangerView*>(pObject) != nullptr)
        return kToolHSlider;
    if (dynamic_cast<const CCommandParamChangerView*>(pObject) != nullptr)
        return kToolCommand;
    if (dynamic_cast<const CComboParamChangerView*>(pObject) != nullptr)
        return kToolCombo;
    if (dynamic_cast<const CCheckBoxParamChangerView*>(pObject) != nullptr)
        return kToolCheckBox;
    if (dynamic_cast<const CLabelView*>(pObject) != nullptr)
        return kToolLabel;
    return kToolSelector;
}

CObjectView* CPatchView::InsertControl(int nMode, const RECT& placed) {
    CObjectView* pObject = NewControl(nMode, this);
    if (pObject == nullptr)
        return nullptr;
    // The placement starts at the raw press; the control itself sits on the grid.
    const POINT topLeft = ztr::SnapToGrid(POINT{placed.left, placed.top});
    const POINT bottomRight = ztr::SnapToGrid(POINT{placed.right, placed.bottom});
    const RECT rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    pObject->SetRect(rect, FALSE);
    pObject->CreateControl(m_pWindow);
    pObject->SetRect(rect, TRUE);
    AddObject(pObject, FALSE);
    GrowExtent(pObject);
    ClearSelection();
    SelectObject(pObject, TRUE, TRUE);
    RecordAdded(new CAddObjectAction(&m_history));
    MarkModified();
    return pObject;
}

CBlockView* CPatchView::InsertBlockAt(CBlockType* pBlockType, POINT point) {
    CBlockView* pBlock = InsertBlock(pBlockType, "", point);
    if (pBlock == nullptr)
        return nullptr;
    RecordAdded(new CAddBlockAction(&m_history));
    MarkModified();
    EnsureVisible();
    return pBlock;
}

BOOL CPatchView::PasteMacro(const std::string& strPath, const POINT* pPosition) {
    if (m_pHost != nullptr && SameFile(strPath, m_pHost->GetDocumentPath())) {
        ReportError("Can't paste a macro into itself!\n");
        return FALSE;
    }
    std::string strError;
    std::unique_ptr<CPatchView> pMacro = ztr::LoadPatchFile(strPath, &strError);
    if (pMacro == nullptr) {
        ReportError("Can't load macro, file not found.\n");
        return FALSE;
    }
    pMacro->RemoveBrokenObjects();
    pMacro->ClearSelection();
    for (CObjectView* pObject : pMacro->GetObjects())
        pMacro->SelectObject(pObject, TRUE, FALSE);
    CPatchEdit buffer;
    buffer.CopySelection(pMacro.get());
    POINT at{};
    if (pPosition != nullptr) {
        at = *pPosition;
    } else {
        m_ptCascade = POINT{ztr::AddCoord(m_ptCascade.x, 5), ztr::AddCoord(m_ptCascade.y, 5)};
        at = m_ptCascade;
    }
    buffer.PasteAt(this, at);
    buffer.RemoveAll();
    RecordAdded(new CCopyAction(&m_history));
    MarkModified();
    UpdateExtent(FALSE);
    m_nDragState = kDragIdle;
    return TRUE;
}

void CPatchView::Undo() {
    if (m_bLocked || !m_history.CanUndo())
        return;
    m_history.Undo();
}

void CPatchView::Redo() {
    if (m_bLocked || !m_history.CanRedo())
        return;
    m_history.Redo();
}
