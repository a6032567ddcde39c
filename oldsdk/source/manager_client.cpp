#include "zontara/oldsdk/manager_client.h"

#include <cstdarg>
#include <cstdio>

CZtrOldManagerClient::~CZtrOldManagerClient() {
    m_pManager = nullptr;
}

HRESULT CZtrOldManagerClient::Message(LPCSTR text, ZTR_ERROR_LEVEL eLevel) {
    if (m_pManager == nullptr)
        return E_FAIL;
    // The interface takes a non-const text; the engine only reads it.
    return m_pManager->Message(m_dwManagerCookie, const_cast<LPSTR>(text), eLevel);
}

HRESULT CZtrOldManagerClient::Printf(ZTR_ERROR_LEVEL eLevel, LPCSTR format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    text[sizeof text - 1] = '\0';
    return Message(text, eLevel);
}

HRESULT CZtrOldManagerClient::SetIcon(int iIconIndex) {
    return m_pManager != nullptr ? m_pManager->SetIcon(m_dwManagerCookie, iIconIndex) : E_FAIL;
}

HRESULT CZtrOldManagerClient::GetLabel(char* pchLabel, int nMaxCount) {
    return m_pManager != nullptr ? m_pManager->GetLabel(m_dwManagerCookie, pchLabel, nMaxCount)
                                 : E_FAIL;
}

HRESULT CZtrOldManagerClient::GetParentHWND(HWND* phWnd) {
    return m_pManager != nullptr ? m_pManager->GetParentHWND(m_dwManagerCookie, phWnd) : E_FAIL;
}

HRESULT CZtrOldManagerClient::UpdatePaint() {
    return m_pManager != nullptr ? m_pManager->UpdatePaint(m_dwManagerCookie) : E_FAIL;
}

HRESULT CZtrOldManagerClient::NotifyParamChange(int ID) {
    return m_pManager != nullptr ? m_pManager->NotifyParamChange(m_dwManagerCookie, ID) : E_FAIL;
}

HRESULT CZtrOldManagerClient::NotifyPrivateDataChange() {
    return m_pManager != nullptr ? m_pManager->NotifyPrivateDataChange(m_dwManagerCookie) : E_FAIL;
}

HRESULT CZtrOldManagerClient::NotifyBlockInfoChange() {
    return m_pManager != nullptr ? m_pManager->NotifyBlockInfoChange(m_dwManagerCookie) : E_FAIL;
}

HRESULT CZtrOldManagerClient::NotifyCustomDlgChange() {
    return m_pManager != nullptr ? m_pManager->NotifyCustomDlgChange(m_dwManagerCookie) : E_FAIL;
}

HRESULT CZtrOldManagerClient::EnableParam(int ID, BOOL bEnable) {
    return m_pManager != nullptr ? m_pManager->EnableParam(m_dwManagerCookie, ID, bEnable) : E_FAIL;
}

HRESULT CZtrOldManagerClient::StopPatch() {
    return m_pManager != nullptr ? m_pManager->StopPatch(m_dwManagerCookie) : E_FAIL;
}

HRESULT CZtrOldManagerClient::UnlockPatch() {
    return m_pManager != nullptr ? m_pManager->UnlockPatch(m_dwManagerCookie) : E_FAIL;
}

HRESULT CZtrOldManagerClient::QuitZontara(DWORD dwFlags) {
    return m_pManager != nullptr ? m_pManager->QuitZontara(m_dwManagerCookie, dwFlags) : E_FAIL;
}
