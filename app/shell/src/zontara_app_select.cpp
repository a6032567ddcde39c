// A warning or worse that names a block selects it: the message bar hands the block's cookie
// here, and its patch window comes forward with the block alone selected. A failed lock or start
// ends with a line that names that block and repeats its reason.
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

void CZontaraApp::SelectReportingBlock(DWORD_PTR dwCookie) {
    for (CZontaraDoc* pDocument : m_pDocuments->GetDocuments()) {
        CPatchView* pPatch = pDocument->GetPatchView();
        if (pPatch == nullptr) {
            continue;
        }
        for (CObjectView* pObject : pPatch->GetObjects()) {
            auto* pBlock = dynamic_cast<CBlockView*>(pObject);
            if (pBlock == nullptr ||
                reinterpret_cast<DWORD_PTR>(static_cast<CEngineBlockView*>(pBlock)) != dwCookie) {
                continue;
            }
            m_pDocuments->ActivateDocument(pDocument);
            pPatch->ClearSelection();
            pPatch->Select(static_cast<CObjectView*>(pBlock), TRUE, TRUE);
            pPatch->EnsureVisible();
            return;
        }
    }
}

void CZontaraApp::ReportFailingBlock(CZontaraDoc& document) {
    const CMessageBar* pBar = m_pMainFrame != nullptr ? m_pMainFrame->GetMessageBar() : nullptr;
    CPatchView* pPatch = document.GetPatchView();
    if (pBar == nullptr || pPatch == nullptr || pBar->GetReportingBlock() == 0)
        return;
    for (CObjectView* pObject : pPatch->GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock == nullptr || pBlock->GetBlockInstance() == nullptr ||
            reinterpret_cast<DWORD_PTR>(static_cast<CEngineBlockView*>(pBlock)) !=
                pBar->GetReportingBlock())
            continue;
        const CBlockInstance& instance = *pBlock->GetBlockInstance();
        std::string strReason = pBar->GetReportingLine();
        while (!strReason.empty() && (strReason.back() == '\n' || strReason.back() == '\r'))
            strReason.pop_back();
        Report("The block \"" + instance.GetLabel() + "\" (" + instance.GetName() + ") failed" +
                   (strReason.empty() ? "." : ": " + strReason) + "\n",
               MESSAGE_LEVEL_ERROR);
        return;
    }
}
