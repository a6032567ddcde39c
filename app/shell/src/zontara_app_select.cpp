// A warning or worse that names a block selects it: the message bar hands the block's cookie
// here, and its patch window comes forward with the block alone selected.
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"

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
