#include "man_params_show.h"

#include <cstdlib>
#include <cstring>

#include "man_params_vector.h"
#include "pin_locks.h"

using namespace ztr::analysis;

namespace {

// InvokeGUICallback: wait until the GUI thread has run the call-back.
constexpr DWORD kWaitForGui = 1;
constexpr const char* kDisable = "Disable Output";
constexpr const char* kEnable = "Enable Output";

}  // namespace

CManParamsShow::CManParamsShow() {
    m_dwPrivateDataSize = sizeof(Record);
}

void CManParamsShow::SetLabel(const char* label) {
    ztr::sdk::CParamLockGuard guard(ParamLock());
    ZTR_PARAM_INFO& param = m_BlockInfo.pParam[0];
    std::free(param.pchName);
    param.pchName = ztr::oldsdk::CopyText(label);
}

HRESULT CManParamsShow::OnParamChanged(int /*ID*/) {
    const bool enabled = !m_enabled.load();
    m_enabled.store(enabled);
    SetLabel(enabled ? kDisable : kEnable);
    SetIcon(enabled ? 0 : 1);
    m_window.SetShown(enabled);
    return S_OK;
}

STDMETHODIMP CManParamsShow::Init() {
    ZTR_MATRIX_INIT_DATA shape{};
    if (!ReadMatrixShape(*this, 0, &shape) || !IsManParamsShape(shape)) {
        Message(kIncorrectVector, ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    char label[257] = {};
    GetLabel(label, 256);
    label[256] = '\0';
    m_caption = label;
    m_made = false;
    // Widgets are made on the GUI thread only.
    InvokeGUICallback(&CManParamsShow::CreateOnGui, reinterpret_cast<DWORD_PTR>(this), kWaitForGui);
    return m_made ? S_OK : E_FAIL;
}

void CManParamsShow::CreateOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CManParamsShow*>(self);
    block->m_made = block->m_window.Create(block->m_caption, block->m_x.load(), block->m_y.load(),
                                           block->m_enabled.load());
}

void CManParamsShow::DestroyOnGui(DWORD_PTR self) {
    reinterpret_cast<CManParamsShow*>(self)->m_window.Destroy();
}

HRESULT CManParamsShow::OnExecute() {
    CPinLocks pins(*this);
    IDTMatrix* vector = pins.InputMatrix(0);
    if (vector == nullptr)
        return E_FAIL;
    int* values = nullptr;
    if (FAILED(vector->GetIntMatrix(&values)) || values == nullptr)
        return S_OK;
    // Filled whether or not the popup is shown, so that it is current when it comes back.
    m_window.Update(ParamShowTexts(values));
    return S_OK;
}

void CManParamsShow::KeepPosition() {
    int x = 0;
    int y = 0;
    if (m_window.Position(&x, &y)) {
        m_x.store(x);
        m_y.store(y);
    }
}

STDMETHODIMP CManParamsShow::Done() {
    KeepPosition();
    InvokeGUICallback(&CManParamsShow::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this),
                      kWaitForGui);
    return S_OK;
}

STDMETHODIMP CManParamsShow::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    KeepPosition();
    const Record r{m_enabled.load() ? 1 : 0, m_x.load(), m_y.load()};
    std::memcpy(pData, &r, sizeof r);
    return S_OK;
}

HRESULT CManParamsShow::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    Record r{};
    std::memcpy(&r, pData, sizeof r);
    m_enabled.store(r.enabled != 0);
    m_x.store(r.x);
    m_y.store(r.y);
    if (r.enabled == 0)
        SetLabel(kEnable);
    return S_OK;
}
