// The block view's side of its dialog: the dialog object lives as long as the block view, its
// state travels in the block's record, and the parameter grid writes through here.
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CEngineBlockDialog* CBlockView::GetBlockDialog() const {
    return m_pDialog.get();
}

CBlockDlg* CBlockView::GetDialog() {
    if (m_pDialog == nullptr) {
        m_pDialog = std::make_unique<CBlockDlg>(this);
        m_pDialog->SetStatus(m_dialogState, FALSE);
    }
    return m_pDialog.get();
}

void CBlockView::ShowParamsDialog() {
    if (m_pInstance != nullptr && !IsBroken())
        GetDialog()->ShowParams();
}

void CBlockView::SetParamAndNotify(int nParam, const CParamValue& value) {
    SetParam(nParam, value);
    ztr::NotifyParam(this, nParam, &value, TRUE);
}

void CBlockView::TakeDialogState() {
    if (m_pDialog != nullptr)
        m_dialogState = m_pDialog->GetStatus();
}

void CBlockView::RestoreDialogState() {
    if (IsBroken() || m_pInstance == nullptr)
        return;
    // A dialog that was open when the patch was saved opens again.
    if (m_pDialog != nullptr || m_dialogState.m_bOpen != 0)
        GetDialog()->SetStatus(m_dialogState, TRUE);
}

void CBlockView::CloseDialogWindow() {
    if (m_pDialog != nullptr)
        m_pDialog->DestroyWindow();
}
