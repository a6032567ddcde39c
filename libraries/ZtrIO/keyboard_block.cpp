#include "keyboard_block.h"

#include <QWidget>
#include <cstring>

#include "io_block.h"
#include "keyboard_dialog.h"
#include "platform/qt/message_event.h"
#include "platform/sync.h"
#include "zontara/datatypes/math.h"

using ztr::io::CustomKey;
using ztr::io::KeySettings;

CKeyBoard::~CKeyBoard() {
    delete m_dialog.data();
    if (m_listening) {
        ztr::io::RemoveKeyListener(this);
    }
    if (m_wake != nullptr) {
        CloseHandle(m_wake);
    }
}

KeySettings CKeyBoard::Settings() {
    KeySettings settings;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        settings.mode = m_mode;
        settings.bypass = m_bypass;
    }
    std::lock_guard guard(m_lock);
    settings.custom = m_custom;
    return settings;
}

void CKeyBoard::OnKey(int vk, int message) {
    m_lastCode.store(vk);
    m_lastMessage.store(message);
    if (m_wake != nullptr) {
        SetEvent(m_wake);
    }
}

std::vector<CustomKey> CKeyBoard::CustomKeys() {
    std::lock_guard guard(m_lock);
    return m_custom;
}

void CKeyBoard::SetCustomKeys(std::vector<CustomKey> keys) {
    {
        std::lock_guard guard(m_lock);
        m_custom = std::move(keys);
    }
    ztr::io::KeySettingsChanged();
}

void CKeyBoard::NotifyCustomKeysChanged() {
    if (IsConnectedToManager()) {
        NotifyPrivateDataChange();
    }
}

HRESULT CKeyBoard::OnParamChanged(int /*ID*/) {
    ztr::io::KeySettingsChanged();
    return S_OK;
}

STDMETHODIMP CKeyBoard::Init() {
    ZTR_MATRIX_INIT_DATA format{0, 2, 1};
    SetOutputInitData(0, &format);
    if (m_wake == nullptr) {
        m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    }
    std::string why;
    if (!ztr::io::AddKeyListener(this, &why)) {
        PrintError("CKeyBoard::Init -- The keyboard cannot be watched: %s.\n", why.c_str());
        return E_FAIL;
    }
    m_listening = true;
    SetWakeEvent(m_wake);
    return S_OK;
}

STDMETHODIMP CKeyBoard::Start() {
    m_stopped.store(false);
    InvokeGUICallback(&CKeyBoard::RefreshDialogOnGui, reinterpret_cast<DWORD_PTR>(this), 0);
    return S_OK;
}

STDMETHODIMP CKeyBoard::Stop() {
    m_stopped.store(true);
    InvokeGUICallback(&CKeyBoard::RefreshDialogOnGui, reinterpret_cast<DWORD_PTR>(this), 0);
    return S_OK;
}

STDMETHODIMP CKeyBoard::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    auto* matrix = static_cast<IDTMatrix*>(LockOutput(0));
    if (matrix == nullptr) {
        return E_FAIL;
    }
    matrix->SetIntValue(0, 0, m_lastCode.load());
    matrix->SetIntValue(1, 0, m_lastMessage.load());
    UnlockOutput(0);
    return S_OK;
}

STDMETHODIMP CKeyBoard::Done() {
    SetWakeEvent(nullptr);
    if (m_listening) {
        ztr::io::RemoveKeyListener(this);
        m_listening = false;
    }
    if (m_wake != nullptr) {
        CloseHandle(m_wake);
        m_wake = nullptr;
    }
    m_stopped.store(true);
    return S_OK;
}

void CKeyBoard::RefreshDialogOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CKeyBoard*>(self);
    if (block->m_dialog != nullptr) {
        block->m_dialog->Refresh();
    }
}

STDMETHODIMP CKeyBoard::OpenCustomDlg(HWND* pWnd) {
    if (pWnd == nullptr) {
        return E_POINTER;
    }
    *pWnd = nullptr;
    if (m_dialog != nullptr) {
        return E_FAIL;
    }
    m_dialog = new CKeyBoardDlg(this);
    *pWnd = ztr::ToHwnd(m_dialog.data());
    return S_OK;
}

STDMETHODIMP CKeyBoard::CloseCustomDlg() {
    if (m_dialog == nullptr) {
        return E_FAIL;
    }
    delete m_dialog.data();
    return S_OK;
}

STDMETHODIMP CKeyBoard::GetPrivateDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr) {
        return E_POINTER;
    }
    std::lock_guard guard(m_lock);
    *pdwSize = static_cast<DWORD>(m_custom.size() * ztr::io::kCustomKeyBytes);
    return S_OK;
}

STDMETHODIMP CKeyBoard::SavePrivateData(void* pData) {
    std::lock_guard guard(m_lock);
    const std::vector<std::uint8_t> bytes = ztr::io::StoreCustomKeys(m_custom);
    if (!bytes.empty()) {
        if (pData == nullptr) {
            return E_POINTER;
        }
        std::memcpy(pData, bytes.data(), bytes.size());
    }
    return S_OK;
}

STDMETHODIMP CKeyBoard::LoadPrivateData(DWORD dwSize, void* pData) {
    SetCustomKeys(ztr::io::LoadCustomKeys(static_cast<const std::uint8_t*>(pData), dwSize));
    return S_OK;
}

ZTR_DECLARED_COMPONENT(IOKeyBoard, CKeyBoard);
