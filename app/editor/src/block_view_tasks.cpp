// The common tasks an output of the block offers: the tasks of the output's datatype, then those
// offered for any datatype, as the pin menu and the Compatible Common Tasks dialog list them.
#include <string>
#include <vector>

#include "zontara/app/dialogs/editor_small_dialogs.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/patch_data.h"

ZTR_SOURCE_VERSION()

namespace {

// The datatype the output gives: its own, or that of the input it publishes in place.
CLSID OutputDatatype(CBlockInstance& instance, int nOutput) {
    const ZTR_OUTPUT_INFO* pOutput = instance.GetOutputInfo(nOutput);
    if (pOutput == nullptr)
        return CLSID_NULL;
    if (pOutput->iInPlaceNdx >= 0) {
        const ZTR_INPUT_INFO* pInput = instance.GetInputInfo(pOutput->iInPlaceNdx);
        return pInput != nullptr ? pInput->clsidDataType : CLSID_NULL;
    }
    return pOutput->clsidDataType;
}

}  // namespace

size_t CBlockView::FillCommonTasks(int nOutput, size_t nLimit) {
    m_commonTasks.clear();
    m_nTaskOutput = nOutput;
    CEnginePatchView* pPatch = GetPatchView();
    CPatchData* pData = pPatch != nullptr ? pPatch->GetPatchData() : nullptr;
    CManager* pManager = pData != nullptr ? pData->GetManager() : nullptr;
    CLibraryTree* pTree = pManager != nullptr ? pManager->GetLibraryTree() : nullptr;
    if (m_pInstance == nullptr || pTree == nullptr)
        return 0;
    const CLSID datatype = OutputDatatype(*m_pInstance, nOutput);
    const auto add = [&](CDatatypeType* pType) {
        if (pType == nullptr)
            return;
        for (const CCommonTask* pTask : pType->GetCommonTasks()) {
            if (nLimit != 0 && m_commonTasks.size() >= nLimit)
                return;
            m_commonTasks.push_back(*pTask);
        }
    };
    if (!IsEqualGUID(datatype, CLSID_NULL))
        add(pTree->FindDatatype(datatype));
    const size_t nOwn = m_commonTasks.size();
    add(pTree->FindDatatype(CLSID_NULL));
    return nOwn;
}

const CCommonTask* CBlockView::GetTaskAt(int n) const {
    if (n < 0 || n >= static_cast<int>(m_commonTasks.size()))
        return nullptr;
    return &m_commonTasks[static_cast<size_t>(n)];
}

void CBlockView::ShowCommonTaskList() {
    auto* pPatch = dynamic_cast<CPatchView*>(GetPatchView());
    if (pPatch == nullptr)
        return;
    FillCommonTasks(m_nTaskOutput, 0);
    std::vector<std::string> names;
    for (const CCommonTask& task : m_commonTasks)
        names.push_back(task.GetShortName());
    CCommonTaskListDlg dialog(names, GetPatchWindow());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const CCommonTask* pTask = GetTaskAt(dialog.GetChosenIndex())) {
        pPatch->SetContextObject(this);
        pPatch->RunCommonTask(*pTask);
    }
}
