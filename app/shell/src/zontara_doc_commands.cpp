// The document's commands and when each is offered.
#include "zontara/app/editor/object_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_host.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/patch_data.h"

ZTR_SOURCE_VERSION()

bool CZontaraDoc::OnCommand(UINT nCommand) {
    switch (nCommand) {
        case kCmdUnlock:
            ToggleLock();
            return true;
        case kCmdLockAndStart:
            OnLockAndStart();
            return true;
        case kCmdStart:
            StartPatch();
            return true;
        case kCmdStop:
            StopPatch();
            return true;
        case kCmdFileSave:
            DoFileSave();
            return true;
        case kCmdFileSaveAs:
            DoSave("", TRUE);
            return true;
        case kCmdEditSelectAll:
            if (m_pPatchView != nullptr) {
                for (CObjectView* pObject : m_pPatchView->GetObjects())
                    m_pPatchView->SelectObject(pObject, TRUE, TRUE);
            }
            return true;
        case kCmdShowProfilingInfo:
            m_host.ShowProfilingSummary(*this);
            return true;
        case kCmdExportProfilingInfo:
            m_host.ShowProfilingTable(*this);
            return true;
        default:
            return false;
    }
}

bool CZontaraDoc::GetCommandState(UINT nCommand, CCommandState& state) const {
    const bool bLocked = IsPatchLockedFlag() != FALSE;
    const CZontaraDoc* pLocked = m_host.GetLockedDocument();
    const bool bThisLocked = pLocked == this;
    state = CCommandState{};
    switch (nCommand) {
        case kCmdUnlock:
            state.bEnabled = pLocked == nullptr || bThisLocked;
            state.bChecked = bLocked;
            return true;
        case kCmdLockAndStart:
            state.bEnabled = pLocked == nullptr;
            return true;
        case kCmdStart:
            state.bEnabled = bThisLocked && SomeSchedulerStartable();
            return true;
        case kCmdStop:
            state.bEnabled = bThisLocked && SomeSchedulerRunning();
            return true;
        case kCmdFileSave:
        case kCmdFileSaveAs:
        case kCmdEditSelectAll:
            state.bEnabled = !bLocked;
            return true;
        case kCmdShowProfilingInfo:
        case kCmdExportProfilingInfo:
            state.bEnabled = !bLocked && m_host.HasProfilingReport() && m_pPatchView != nullptr &&
                             m_pPatchView->GetPatchData()->HasProfilingInfo();
            return true;
        default:
            return false;
    }
}
