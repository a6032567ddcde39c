// The patch commands the window routes to its patch view, and when each is offered.
#include <algorithm>

#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/control_state.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/editor/patch_edit.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"

ZTR_SOURCE_VERSION()

namespace {

struct ToolCommand {
    UINT nCommand;
    int nMode;
};

constexpr ToolCommand kTools[] = {
    {kCmdToolSelector, CPatchView::kToolSelector},
    {kCmdToolTextLabel, CPatchView::kToolLabel},
    {kCmdToolEdit, CPatchView::kToolEdit},
    {kCmdToolHorizontalSlider, CPatchView::kToolHSlider},
    {kCmdToolVerticalSlider, CPatchView::kToolVSlider},
    {kCmdToolCommand, CPatchView::kToolCommand},
    {kCmdToolComboBox, CPatchView::kToolCombo},
    {kCmdToolCheckBox, CPatchView::kToolCheckBox},
};

const ToolCommand* FindTool(UINT nCommand) {
    for (const ToolCommand& tool : kTools) {
        if (tool.nCommand == nCommand)
            return &tool;
    }
    return nullptr;
}

template <typename... Kinds>
bool IsAnyOf(CObjectView* pObject) {
    return ((dynamic_cast<Kinds*>(pObject) != nullptr) || ...);
}

}  // namespace

BOOL CPatchView::OnPatchCommand(UINT nCommand) {
    if (const ToolCommand* pTool = FindTool(nCommand)) {
        if (!m_bLocked)
            SetMode(pTool->nMode);
        return TRUE;
    }
    CPatchEdit& clipboard = CPatchEdit::GetClipboard();
    switch (nCommand) {
        case kCmdEditCopy:
            clipboard.CopySelection(this);
            return TRUE;
        case kCmdEditCut:
            clipboard.CutSelection(this);
            return TRUE;
        case kCmdEditPaste:
            clipboard.PasteIntoView(this);
            RecordAdded(new CCopyAction(&m_history));
            UpdateExtent(FALSE);
            return TRUE;
        case kCmdEditDelete:
            DeleteSelection(FALSE);
            return TRUE;
        case kCmdEditSelectAll:
            SelectAll();
            return TRUE;
        case kCmdEditUndo:
            Undo();
            return TRUE;
        case kCmdEditRedo:
            Redo();
            return TRUE;
        case kCmdPasteHere:
            OnPasteHere();
            return TRUE;
        case kCmdAddPin:
            OnAddPin();
            return TRUE;
        case kCmdRemovePin:
            OnRemovePin();
            return TRUE;
        case kCmdSelectDependingBlocks:
            OnSelectDepending();
            return TRUE;
        case kCmdSetFont:
            OnSetFont();
            return TRUE;
        case kCmdSetColor:
            OnSetColor();
            return TRUE;
        case kCmdLocateBlock:
            OnLocateBlock();
            return TRUE;
        case kCmdSetParams:
            // The block dialog opens on its Params page.
            if (auto* pBlock = dynamic_cast<CBlockView*>(m_pContext))
                pBlock->ShowParamsDialog();
            return TRUE;
        default:
            break;
    }
    if (nCommand >= kCmdBlockCommandFirst && nCommand <= kCmdBlockCommandMore) {
        OnBlockCommandParam(nCommand);
        return TRUE;
    }
    if (nCommand >= kCmdCommonTaskFirst && nCommand <= kCmdCommonTaskMore) {
        OnCommonTask(nCommand);
        return TRUE;
    }
    return FALSE;
}

BOOL CPatchView::GetPatchCommandState(UINT nCommand, bool& bEnabled, bool& bChecked,
                                      std::string& strText) {
    bEnabled = false;
    bChecked = false;
    if (const ToolCommand* pTool = FindTool(nCommand)) {
        bEnabled = !m_bLocked;
        bChecked = m_nToolMode == pTool->nMode;
        return TRUE;
    }
    // The object commands act on the one selected object of their kind, or on the object whose
    // context menu is answered.
    CObjectView* const pSingle = GetCommandTarget();
    const auto single = [&](bool bFits, bool bUnlockedOnly) {
        bEnabled = pSingle != nullptr && bFits && (!bUnlockedOnly || !m_bLocked);
        if (bEnabled)
            m_pContext = pSingle;
    };
    switch (nCommand) {
        case kCmdEditCopy:
        case kCmdEditCut:
        case kCmdEditDelete:
            bEnabled = !m_bLocked && !m_selection.empty();
            return TRUE;
        case kCmdEditPaste:
        case kCmdPasteHere:
            bEnabled = !m_bLocked && !CPatchEdit::GetClipboard().IsEmpty();
            return TRUE;
        case kCmdEditSelectAll:
            bEnabled = !m_bLocked;
            return TRUE;
        case kCmdEditUndo:
            bEnabled = !m_bLocked && m_history.CanUndo();
            strText = m_history.CanUndo() ? "&Undo " + m_history.GetUndoName() + "\tCtrl+Z"
                                          : "&Undo\tCtrl+Z";
            return TRUE;
        case kCmdEditRedo:
            bEnabled = !m_bLocked && m_history.CanRedo();
            strText = m_history.CanRedo() ? "&Redo " + m_history.GetRedoName() + "\tCtrl+Y"
                                          : "&Redo\tCtrl+Y";
            return TRUE;
        case kCmdAddPin:
        case kCmdRemovePin:
            bEnabled = !m_bLocked && dynamic_cast<CLinkView*>(m_pContext) != nullptr;
            return TRUE;
        case kCmdSetParams: {
            auto* pBlock = dynamic_cast<CBlockView*>(pSingle);
            single(pBlock != nullptr && pBlock->GetBlockInstance() != nullptr, false);
            return TRUE;
        }
        case kCmdSelectDependingBlocks:
        case kCmdLocateBlock:
            single(dynamic_cast<CBlockView*>(pSingle) != nullptr, false);
            return TRUE;
        case kCmdSetText:
            single(
                IsAnyOf<CLabelView, CCheckBoxParamChangerView, CCommandParamChangerView>(pSingle),
                true);
            return TRUE;
        case kCmdSetFont:
            single(IsAnyOf<CLabelView, CEditParamChangerView, CComboParamChangerView,
                           CCheckBoxParamChangerView, CCommandParamChangerView>(pSingle),
                   true);
            return TRUE;
        case kCmdSetBounds:
            single(IsAnyOf<CEditParamChangerView, CSliderParamChangerView>(pSingle), true);
            return TRUE;
        case kCmdSetEvent:
        case kCmdSetColor:
            single(IsAnyOf<CCommandParamChangerView>(pSingle), true);
            return TRUE;
        case kCmdSetItems:
            single(IsAnyOf<CComboParamChangerView>(pSingle), true);
            return TRUE;
        default:
            break;
    }
    // The block menu's command parameters and the pin menu's tasks: offered by those menus only.
    if ((nCommand >= kCmdBlockCommandFirst && nCommand <= kCmdBlockCommandMore) ||
        (nCommand >= kCmdCommonTaskFirst && nCommand <= kCmdCommonTaskMore)) {
        single(dynamic_cast<CBlockView*>(pSingle) != nullptr, false);
        return TRUE;
    }
    return FALSE;
}

void CPatchView::OnPasteHere() {
    CPatchEdit::GetClipboard().PasteAt(this, m_ptMenu);
    RecordAdded(new CCopyAction(&m_history));
    MarkModified();
    UpdateExtent(FALSE);
    m_nDragState = kDragIdle;
}

void CPatchView::OnAddPin() {
    auto* pLink = dynamic_cast<CLinkView*>(m_pContext);
    if (pLink == nullptr)
        return;
    POINT foot{};
    int nSegment = 0;
    pLink->HitTestSegment(foot, m_ptMenu, nSegment);
    auto* pAction = new CModifyLinkAction(&m_history);
    pAction->Capture(pLink);
    m_history.AddAction(pAction);
    pLink->Invalidate();
    pLink->InsertAnchor(nSegment + 1, m_ptMenu);
    pLink->GetRect();
    pLink->Invalidate();
    m_nDragState = kDragIdle;
    MarkModified();
    GrowExtent(pLink);
}

void CPatchView::OnRemovePin() {
    auto* pLink = dynamic_cast<CLinkView*>(m_pContext);
    if (pLink == nullptr)
        return;
    int nAnchor = -1;
    if (!pLink->HitTestAnchor(m_ptMenu, nAnchor) || nAnchor <= 0 ||
        nAnchor >= pLink->GetAnchorCount() - 1) {
        return;
    }
    auto* pAction = new CModifyLinkAction(&m_history);
    pAction->Capture(pLink);
    m_history.AddAction(pAction);
    pLink->Invalidate();
    pLink->RemoveAnchor(nAnchor);
    pLink->GetRect();
    pLink->Invalidate();
    m_nDragState = kDragIdle;
    MarkModified();
    GrowExtent(pLink);
}

void CPatchView::OnSelectDepending() {
    auto* pBlock = dynamic_cast<CBlockView*>(m_pContext);
    if (pBlock == nullptr)
        return;
    ClearSelection();
    for (CObjectView* pObject : m_objects) {
        if (auto* pOther = dynamic_cast<CBlockView*>(pObject))
            pOther->SetVisitMark(0);
    }
    pBlock->MarkDepending(0);
}

void CPatchView::StartCommandTimers() {
    if (m_pHost == nullptr)
        return;
    for (CCommandParamChangerView* pChanger : m_commandEvents.GetList(CCommandEvents::kTimerList))
        m_pHost->StartCommandTimer(pChanger->GetControlID(), pChanger->GetPeriod());
}

void CPatchView::StopCommandTimers() {
    if (m_pHost == nullptr)
        return;
    for (CCommandParamChangerView* pChanger : m_commandEvents.GetList(CCommandEvents::kTimerList))
        m_pHost->StopCommandTimer(pChanger->GetControlID());
}

void CPatchView::OnSetFont() {
    CObjectView* pObject = m_pContext;
    ztr::ControlState state =
        pObject != nullptr ? ztr::ReadControlState(pObject) : ztr::ControlState{};
    CEditControlAction* pAction =
        pObject != nullptr ? CEditControlAction::ForObject(&m_history, pObject) : nullptr;
    if (pAction != nullptr && m_pHost != nullptr &&
        m_pHost->ChooseFont(state.font, state.textColor)) {
        m_history.AddAction(pAction);
        ztr::WriteControlState(pObject, state, state.nEventMode);
        m_textColor = state.textColor;
        m_font.SetLogFont(state.font);
        MarkModified();
    } else {
        delete pAction;
    }
    ClearSelection();
    m_nDragState = kDragIdle;
}

void CPatchView::OnSetColor() {
    auto* pCommand = dynamic_cast<CCommandParamChangerView*>(m_pContext);
    COLORREF color = pCommand != nullptr ? pCommand->GetBkColor() : 0;
    if (pCommand != nullptr && m_pHost != nullptr && m_pHost->ChooseColor(color)) {
        m_history.AddAction(CEditControlAction::ForObject(&m_history, pCommand));
        pCommand->SetBkColor(color);
        pCommand->Invalidate();
        MarkModified();
    }
    ClearSelection();
    m_nDragState = kDragIdle;
}
