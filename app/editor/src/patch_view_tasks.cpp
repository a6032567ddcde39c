// The commands of the object menus that act on one block: its common tasks, which insert a block
// or paste a macro linked to one of its outputs, its command parameters, and finding its type in
// the block tree.
#include <algorithm>
#include <vector>

#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/common_tasks.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_macro.h"

ZTR_SOURCE_VERSION()

namespace {

CLibraryTree* Catalog() {
    CManager* pManager = CPatchView::GetApplicationManager();
    return pManager != nullptr ? pManager->GetLibraryTree() : nullptr;
}

bool IsLiveBlock(const CBlockView* pBlock) {
    return pBlock != nullptr && pBlock->GetBlockInstance() != nullptr && !pBlock->IsBroken();
}

}  // namespace

CObjectView* CPatchView::GetCommandTarget() const {
    if (m_pMenuTarget != nullptr)
        return m_pMenuTarget;
    return m_selection.size() == 1 ? m_selection.front() : nullptr;
}

void CPatchView::EndObjectCommand() {
    ClearSelection();
    m_nDragState = kDragIdle;
}

// ---- Common tasks -------------------------------------------------------------------------------

void CPatchView::OnCommonTask(UINT nCommand) {
    auto* pBlock = dynamic_cast<CBlockView*>(GetCommandTarget());
    m_nDragState = kDragIdle;
    if (!IsLiveBlock(pBlock))
        return;
    m_pContext = pBlock;
    if (nCommand == kCmdCommonTaskMore) {
        pBlock->ShowCommonTaskList();
        return;
    }
    if (const CCommonTask* pTask =
            pBlock->GetTaskAt(static_cast<int>(nCommand - kCmdCommonTaskFirst))) {
        RunCommonTask(*pTask);
    }
}

void CPatchView::RunCommonTask(const CCommonTask& task) {
    auto* pSource = dynamic_cast<CBlockView*>(m_pContext);
    if (!IsLiveBlock(pSource))
        return;
    // The task may live in the block's task array, which a macro's paste must not pull from
    // under it.
    const CCommonTask copy = task;
    if (copy.IsBlockTask())
        RunBlockTask(copy, pSource, pSource->GetTaskOutput());
    else
        RunMacroTask(copy, pSource, pSource->GetTaskOutput());
    m_nDragState = kDragIdle;
}

void CPatchView::RunBlockTask(const CCommonTask& task, CBlockView* pSource, int nOutput) {
    const RECT source = pSource->GetBoundingRect();
    const LONG halfWidth = ztr::SubCoord(source.right, source.left) / 2;
    const LONG halfHeight = ztr::SubCoord(source.bottom, source.top) / 2;
    const POINT at{ztr::AddCoord(ztr::AddCoord(source.right, 20), halfWidth),
                   ztr::AddCoord(source.top, halfHeight)};
    CLibraryTree* pCatalog = Catalog();
    CBlockType* pType =
        pCatalog != nullptr ? pCatalog->FindBlockType(task.GetBlockCLSID()) : nullptr;
    if (pType == nullptr) {
        ReportError("The block in the common task is unregistered.\n");
        return;
    }
    CBlockView* pBlock = InsertBlock(pType, "", at);
    if (pBlock == nullptr)
        return;
    MarkModified();
    EnsureVisible();
    if (LinkToFreeInput(pSource, nOutput, pBlock) == nullptr)
        ReportError("Can't link the specified output to the selected block.\n");
    // The block is the selection: undoing the edit takes it out with its link.
    RecordAdded(new CCopyAction(&m_history));
}

void CPatchView::RunMacroTask(const CCommonTask& task, CBlockView* pSource, int nOutput) {
    CLibraryTree* pCatalog = Catalog();
    CPatchMacro* pMacro =
        pCatalog != nullptr ? pCatalog->FindMacroByPath(task.GetMacroPath()) : nullptr;
    if (pMacro == nullptr) {
        ReportError("The macro in the common task isn't installed.\n");
        return;
    }
    const RECT source = pSource->GetBoundingRect();
    const POINT at = ztr::SnapToGrid(POINT{ztr::AddCoord(source.right, 20), source.top});
    if (!PasteMacro(pMacro->GetPath(), &at))
        return;
    bool bLinked = false;
    LONG top = 0;
    for (CObjectView* pObject : std::vector<CObjectView*>(m_selection)) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (!IsLiveBlock(pBlock) || LinkToFreeInput(pSource, nOutput, pBlock) == nullptr)
            continue;
        const LONG blockTop = pBlock->GetBoundingRect().top;
        top = bLinked ? std::min(top, blockTop) : blockTop;
        bLinked = true;
    }
    if (!bLinked) {
        ReportError("No valid blocks in the common task macro.\n");
        return;
    }
    // The topmost linked block lines up with the source.
    MoveSelection(0, ztr::SubCoord(at.y, top), TRUE);
    UpdateExtent(FALSE);
}

CBlockLinkView* CPatchView::LinkToFreeInput(CBlockView* pSource, int nOutput, CBlockView* pBlock) {
    auto pTried = ztr::MakeUnplacedLink<CBlockLinkView>(this);
    pTried->StartAtOutput(pSource, nOutput);
    for (int nInput = 0; nInput < pBlock->GetInfo().iNumInputs; ++nInput) {
        // Only an input without a data link that takes the output's data qualifies.
        if (!pTried->CanConnect(pBlock, nInput, CBlockLinkView::kToInput))
            continue;
        pTried->ConnectTo(pBlock, nInput, CBlockLinkView::kToInput);
        CBlockLinkView* pLink = pTried.get();
        AddObject(pTried.release(), TRUE);
        pLink->Invalidate();
        MarkModified();
        return pLink;
    }
    return nullptr;
}

// ---- Command parameters and the block tree ------------------------------------------------------

void CPatchView::OnBlockCommandParam(UINT nCommand) {
    auto* pBlock = dynamic_cast<CBlockView*>(GetCommandTarget());
    EndObjectCommand();
    if (!IsLiveBlock(pBlock))
        return;
    if (nCommand == kCmdBlockCommandMore) {
        pBlock->ShowParamsDialog();
        EndObjectCommand();
        return;
    }
    const std::vector<int> params = pBlock->GetCommandParams();
    const size_t n = nCommand - kCmdBlockCommandFirst;
    // Setting a command parameter fires it.
    if (n < params.size())
        pBlock->SetParam(params[n], CParamValue());
}

void CPatchView::OnLocateBlock() {
    auto* pBlock = dynamic_cast<CBlockView*>(GetCommandTarget());
    if (IsLiveBlock(pBlock) && m_pHost != nullptr) {
        CBlockInstance* pInstance = pBlock->GetBlockInstance();
        m_pHost->LocateBlockType(pInstance->GetName(), pInstance->GetBlockType());
    }
    EndObjectCommand();
}
