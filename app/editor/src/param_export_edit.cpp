#include "zontara/app/editor/param_export_edit.h"

#include <algorithm>
#include <utility>

#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/editor/patch_edit.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

CPatchView* PatchOf(CBlockView& block) {
    return dynamic_cast<CPatchView*>(block.GetPatchView());
}

void ReplaceExported(CBlockView& block, const std::vector<LONG>& ids) {
    const std::vector<LONG> old = block.GetExported();
    for (LONG ID : old)
        block.SetExported(ID, FALSE);
    for (LONG ID : ids)
        block.SetExported(ID, TRUE);
}

void LayOutAgain(CBlockView& block) {
    block.Invalidate();
    block.UpdateLayout();
    block.Invalidate();
}

}  // namespace

CParameterExportAction::CParameterExportAction(CEditingHistory* pHistory)
    : CEditAction(pHistory), m_pLinks(std::make_unique<CPatchEdit>()) {}

CParameterExportAction::~CParameterExportAction() = default;

void CParameterExportAction::Capture(CBlockView* pBlock) {
    m_pBlock = pBlock;
    m_exported = pBlock->GetExported();
    StoreSelection();
    if (!GetObjects().empty())
        m_pLinks->Capture(GetView());
}

void CParameterExportAction::SwapExportList() {
    std::vector<LONG> current = m_pBlock->GetExported();
    ReplaceExported(*m_pBlock, m_exported);
    m_exported = std::move(current);
    LayOutAgain(*m_pBlock);
    if (CBlockDlg* pDialog = m_pBlock->FindDialog())
        pDialog->RefreshExportChecks();
}

BOOL CParameterExportAction::Undo() {
    // The links need their pins back before they can join them again.
    SwapExportList();
    if (!GetObjects().empty())
        RestoreStoredObjects(*m_pLinks);
    MarkModified();
    return TRUE;
}

BOOL CParameterExportAction::Redo() {
    if (!GetObjects().empty())
        RemoveStoredObjects(*m_pLinks);
    SwapExportList();
    MarkModified();
    return TRUE;
}

void ztr::ApplyExportEdit(CBlockView& block, const std::vector<LONG>& ids) {
    CPatchView* pPatch = PatchOf(block);
    if (pPatch == nullptr) {
        ReplaceExported(block, ids);
        LayOutAgain(block);
        return;
    }
    pPatch->ClearSelection();
    // The links that feed a parameter whose pin goes away go with it.
    for (CObjectView* pObject : block.GetInputLinks()) {
        auto* pLink = static_cast<CLinkView*>(pObject);
        if (pLink->EndsAtParam() &&
            std::find(ids.begin(), ids.end(), pLink->GetDestinationIndex()) == ids.end())
            pPatch->SelectObject(pLink, TRUE, TRUE);
    }
    auto* pAction = new CParameterExportAction(&pPatch->GetHistory());
    pAction->Capture(&block);
    pPatch->GetHistory().AddAction(pAction);
    pPatch->DeleteSelection(TRUE, &pAction->GetLinkBuffer());
    ReplaceExported(block, ids);
    LayOutAgain(block);
    pPatch->MarkModified();
}
