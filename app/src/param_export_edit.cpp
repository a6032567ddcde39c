#include "zontara/app/param_export_edit.h"

#include <algorithm>
#include <utility>

#include "zontara/app/block_dialog.h"
#include "zontara/app/block_view.h"
#include "zontara/app/link_view.h"
#include "zontara/app/patch_view.h"

namespace {

ztr::ExportEditRecorder& Recorder() {
    static ztr::ExportEditRecorder recorder;
    return recorder;
}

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

}  // namespace

void CParameterExportAction::Capture(CBlockView* pBlock) {
    m_pBlock = pBlock;
    m_exported = pBlock->GetExported();
}

void CParameterExportAction::SwapExportList() {
    std::vector<LONG> current = m_pBlock->GetExported();
    ReplaceExported(*m_pBlock, m_exported);
    m_exported = std::move(current);
    if (CBlockDlg* pDialog = m_pBlock->FindDialog())
        pDialog->RefreshExportChecks();
}

BOOL CParameterExportAction::Undo() {
    SwapExportList();
    m_pBlock->Invalidate();
    m_pBlock->UpdateLayout();
    m_pBlock->Invalidate();
    if (m_restoreLinks)
        m_restoreLinks();
    if (CPatchView* pPatch = PatchOf(*m_pBlock))
        pPatch->SetModified();
    return TRUE;
}

BOOL CParameterExportAction::Redo() {
    SwapExportList();
    if (m_removeLinks)
        m_removeLinks();
    m_pBlock->Invalidate();
    m_pBlock->UpdateLayout();
    m_pBlock->Invalidate();
    if (CPatchView* pPatch = PatchOf(*m_pBlock))
        pPatch->SetModified();
    return TRUE;
}

void ztr::SetExportEditRecorder(ExportEditRecorder recorder) {
    Recorder() = std::move(recorder);
}

void ztr::ApplyExportEdit(CBlockView& block, const std::vector<LONG>& ids) {
    auto pAction = std::make_unique<CParameterExportAction>();
    pAction->Capture(&block);
    CPatchView* pPatch = PatchOf(block);
    if (pPatch != nullptr) {
        pPatch->ClearSelection();
        // The links that feed a parameter whose pin goes away go with it.
        for (CObjectView* pObject : block.GetInputLinks()) {
            auto* pLink = static_cast<CLinkView*>(pObject);
            if (pLink->EndsAtParam() &&
                std::find(ids.begin(), ids.end(), pLink->GetDestinationIndex()) == ids.end())
                pPatch->SelectObject(pLink, TRUE, TRUE);
        }
        const std::vector<CObjectView*> doomed = pPatch->GetSelection();
        if (Recorder())
            Recorder()(*pPatch, std::move(pAction));
        for (CObjectView* pLink : doomed)
            pPatch->RemoveObject(pLink, FALSE);
    }
    block.Invalidate();
    ReplaceExported(block, ids);
    block.UpdateLayout();
    block.Invalidate();
    if (pPatch != nullptr)
        pPatch->SetModified();
}
