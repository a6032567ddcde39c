#include "zontara/app/dialogs/zontara_view_dialogs.h"

#include <cfloat>
#include <functional>
#include <memory>
#include <string>

#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/block_info_dialog.h"
#include "zontara/app/dialogs/changer_dialogs.h"
#include "zontara/app/dialogs/combo_items_dialog.h"
#include "zontara/app/dialogs/command_event_dialogs.h"
#include "zontara/app/dialogs/editor_small_dialogs.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/editing_history.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/system_params.h"

ZTR_SOURCE_VERSION()

namespace {

// The object of the context menu being answered, else the one selected object, or nullptr.
CObjectView* SelectedObject(const CZontaraView& view) {
    const CPatchView* pPatch = view.GetPatchView();
    return pPatch != nullptr ? pPatch->GetCommandTarget() : nullptr;
}

CBlockView* SelectedBlock(const CZontaraView& view) {
    auto* pBlock = dynamic_cast<CBlockView*>(SelectedObject(view));
    return pBlock != nullptr && pBlock->GetBlockInstance() != nullptr && !pBlock->IsBroken()
               ? pBlock
               : nullptr;
}

bool IsUnlocked(const CZontaraView& view) {
    return view.GetPatchView() != nullptr && !view.GetPatchView()->IsLocked();
}

bool HasRunTimeParam(CBlockView& block) {
    CBlockInstance* pInstance = block.GetBlockInstance();
    const int nTotal = pInstance->GetNumParams() + kNumSystemParams;
    for (int ID = 0; ID < nTotal; ++ID) {
        const ZTR_PARAM_INFO* pInfo = pInstance->GetParamInfo(ID);
        if (pInfo != nullptr && (pInfo->dwFlags & ZTRP_RUNTIME_FLAG) != 0)
            return true;
    }
    return false;
}

void MarkModified(CZontaraView& view) {
    if (CZontaraDoc* pDocument = view.GetDocument())
        pDocument->MarkModified();
}

// The object's settings as they are before a dialog edits them, named as the Edit menu names the
// edit of the object's kind.
std::unique_ptr<CEditAction> BeginEdit(CZontaraView& view, CObjectView* pObject) {
    return std::unique_ptr<CEditAction>(
        CEditControlAction::ForObject(&view.GetPatchView()->GetHistory(), pObject));
}

// The edit was made: it becomes one step of the patch's history and the document is modified.
void FinishEdit(CZontaraView& view, std::unique_ptr<CEditAction> pAction) {
    if (pAction != nullptr)
        view.GetPatchView()->GetHistory().AddAction(pAction.release());
    MarkModified(view);
}

// Set Text: the text changes on the patch as it is typed; Cancel puts the old one back.
bool EditText(CZontaraView& view, CObjectView* pObject) {
    std::string strOld;
    CTextEditDlg::Kind kind;
    std::function<void(const std::string&)> apply;
    if (auto* pLabel = dynamic_cast<CLabelView*>(pObject)) {
        kind = CTextEditDlg::Kind::kTextLabel;
        strOld = pLabel->GetText();
        apply = [pLabel](const std::string& text) { pLabel->SetText(text); };
    } else if (auto* pCheck = dynamic_cast<CCheckBoxParamChangerView*>(pObject)) {
        kind = CTextEditDlg::Kind::kCheckBoxLabel;
        strOld = pCheck->GetLabel();
        apply = [pCheck](const std::string& text) { pCheck->SetLabel(text); };
    } else if (auto* pCommand = dynamic_cast<CCommandParamChangerView*>(pObject)) {
        kind = CTextEditDlg::Kind::kCommandLabel;
        strOld = pCommand->GetLabel();
        apply = [pCommand](const std::string& text) { pCommand->SetLabel(text); };
    } else {
        return false;
    }
    std::unique_ptr<CEditAction> pAction = BeginEdit(view, pObject);
    CTextEditDlg dialog(kind, strOld, apply, &view);
    if (dialog.exec() == QDialog::Accepted) {
        FinishEdit(view, std::move(pAction));
    } else {
        apply(strOld);
    }
    return true;
}

bool EditBounds(CZontaraView& view, CObjectView* pObject) {
    auto* pChanger = dynamic_cast<CParamChangerView*>(pObject);
    if (dynamic_cast<CEditParamChangerView*>(pObject) == nullptr &&
        dynamic_cast<CSliderParamChangerView*>(pObject) == nullptr)
        return false;
    pChanger->UpdateFromParam();
    auto pAction = std::make_unique<CSetBoundsAction>(&view.GetPatchView()->GetHistory());
    pAction->Capture(pChanger);
    CPChangerBoundsDlg dialog(view.GetPatchView(), &view);
    dialog.m_dLow = pChanger->GetLow();
    dialog.m_dHigh = pChanger->GetHigh();
    dialog.m_dStep = pChanger->GetStep();
    dialog.m_dDomainLow = pChanger->GetDomainLow();
    dialog.m_dDomainHigh = pChanger->GetDomainHigh();
    dialog.m_bHasLow = pChanger->GetDomainLow() != -DBL_MAX;
    dialog.m_bHasHigh = pChanger->GetDomainHigh() != DBL_MAX;
    dialog.InitDialog();
    if (dialog.exec() == QDialog::Accepted) {
        pChanger->SetRange(dialog.m_dLow, dialog.m_dHigh, dialog.m_dStep);
        FinishEdit(view, std::move(pAction));
    }
    return true;
}

bool EditItems(CZontaraView& view, CObjectView* pObject) {
    auto* pCombo = dynamic_cast<CComboParamChangerView*>(pObject);
    if (pCombo == nullptr)
        return false;
    CComboBoxItemsDlg dialog(&view);
    dialog.SetItems(pCombo->GetItems());
    std::unique_ptr<CEditAction> pAction = BeginEdit(view, pObject);
    if (dialog.exec() == QDialog::Accepted) {
        pCombo->GetItems().Copy(dialog.GetItems());
        pCombo->UpdateFromParam();
        pCombo->Invalidate();
        FinishEdit(view, std::move(pAction));
    }
    return true;
}

bool EditEvent(CZontaraView& view, CObjectView* pObject) {
    auto* pCommand = dynamic_cast<CCommandParamChangerView*>(pObject);
    if (pCommand == nullptr || view.GetPatchView() == nullptr)
        return false;
    std::unique_ptr<CEditAction> pAction = BeginEdit(view, pObject);
    if (ztr::RunCommandModeDialog(*pCommand, *view.GetPatchView(), &view))
        FinishEdit(view, std::move(pAction));
    return true;
}

bool EditComment(CZontaraView& view, CBlockView& block) {
    CBlockCommentDlg dialog(block.GetComment(), &view);
    if (dialog.exec() == QDialog::Accepted) {
        block.SetComment(dialog.GetComment());
        MarkModified(view);
    }
    return true;
}

void RunDialogCommand(CZontaraView& view, UINT nCommand, CObjectView* pObject, CBlockView* pBlock) {
    switch (nCommand) {
        case kCmdSetParams:
            pBlock->GetDialog()->ShowParams();
            return;
        case kCmdSetCustomParams:
            pBlock->GetDialog()->ShowCustom();
            return;
        case kCmdParamExportList:
            pBlock->GetDialog()->ShowExportedParams();
            return;
        case kCmdSetLabel:
            pBlock->GetDialog()->ShowLabelParam();
            return;
        case kCmdAboutBlock:
            pBlock->GetDialog()->ShowAbout();
            return;
        case kCmdBlockInfo:
            ztr::ShowBlockInfo(view.window(), *pBlock->GetBlockInstance());
            return;
        case kCmdBlockComment:
            EditComment(view, *pBlock);
            return;
        case kCmdSetText:
            EditText(view, pObject);
            return;
        case kCmdSetBounds:
            EditBounds(view, pObject);
            return;
        case kCmdSetEvent:
            EditEvent(view, pObject);
            return;
        case kCmdSetItems:
            EditItems(view, pObject);
            return;
        default:
            return;
    }
}

}  // namespace

bool ztr::GetDialogCommandState(const CZontaraView& view, UINT nCommand,
                                CZontaraDoc::CCommandState& state) {
    CObjectView* pObject = SelectedObject(view);
    CBlockView* pBlock = SelectedBlock(view);
    const bool bUnlocked = IsUnlocked(view);
    switch (nCommand) {
        case kCmdSetParams:
        case kCmdBlockInfo:
        case kCmdAboutBlock:
        case kCmdBlockComment:
            state.bEnabled = pBlock != nullptr;
            if (nCommand == kCmdAboutBlock && pBlock != nullptr)
                state.bEnabled = (pBlock->GetInfo().dwGuiFlags & ZTRGF_ABOUT_DIALOG) != 0;
            return true;
        case kCmdSetCustomParams:
            state.bEnabled =
                pBlock != nullptr && (pBlock->GetInfo().dwGuiFlags & ZTRGF_CUSTOM_DIALOG) != 0;
            return true;
        case kCmdParamExportList:
            state.bEnabled = bUnlocked && pBlock != nullptr && HasRunTimeParam(*pBlock);
            return true;
        case kCmdSetLabel:
            state.bEnabled = bUnlocked && pBlock != nullptr;
            return true;
        case kCmdSetText:
            state.bEnabled =
                bUnlocked && (dynamic_cast<CLabelView*>(pObject) != nullptr ||
                              dynamic_cast<CCheckBoxParamChangerView*>(pObject) != nullptr ||
                              dynamic_cast<CCommandParamChangerView*>(pObject) != nullptr);
            return true;
        case kCmdSetBounds:
            state.bEnabled =
                bUnlocked && (dynamic_cast<CEditParamChangerView*>(pObject) != nullptr ||
                              dynamic_cast<CSliderParamChangerView*>(pObject) != nullptr);
            return true;
        case kCmdSetEvent:
            state.bEnabled =
                bUnlocked && dynamic_cast<CCommandParamChangerView*>(pObject) != nullptr;
            return true;
        case kCmdSetItems:
            state.bEnabled = bUnlocked && dynamic_cast<CComboParamChangerView*>(pObject) != nullptr;
            return true;
        default:
            return false;
    }
}

bool ztr::OnDialogCommand(CZontaraView& view, UINT nCommand) {
    CZontaraDoc::CCommandState state;
    if (!GetDialogCommandState(view, nCommand, state))
        return false;
    // A disabled command is not carried out, also not through its accelerator.
    if (!state.bEnabled)
        return true;
    CObjectView* pObject = SelectedObject(view);
    CBlockView* pBlock = SelectedBlock(view);
    RunDialogCommand(view, nCommand, pObject, pBlock);
    // Every object command ends with nothing selected.
    view.GetPatchView()->ClearSelection();
    return true;
}

BOOL ztr::OpenObjectDialog(CZontaraView& view, CObjectView* pObject) {
    if (auto* pBlock = dynamic_cast<CBlockView*>(pObject)) {
        if (pBlock->GetBlockInstance() == nullptr || pBlock->IsBroken())
            return FALSE;
        pBlock->GetDialog()->Open();
        return TRUE;
    }
    if (dynamic_cast<CLabelView*>(pObject) != nullptr ||
        dynamic_cast<CCheckBoxParamChangerView*>(pObject) != nullptr)
        return EditText(view, pObject) ? TRUE : FALSE;
    if (dynamic_cast<CCommandParamChangerView*>(pObject) != nullptr)
        return EditEvent(view, pObject) ? TRUE : FALSE;
    if (dynamic_cast<CComboParamChangerView*>(pObject) != nullptr)
        return EditItems(view, pObject) ? TRUE : FALSE;
    return EditBounds(view, pObject) ? TRUE : FALSE;
}
