#include "zontara/sdk/manager_client.h"

#include <cstdio>

#include "zontara/sdk/assertion.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr char kNotConnected[] =
    "Block has not yet been connected to manager!\n"
    "CManagerClient methods cannot be called when the manager has not yet been connected,\n"
    "unless differently stated in the reference manual!\n"
    "Did you call one of the CManagerClients methods in the constructor of the block?";
constexpr char kBadIcon[] = "CZtrManagerClient::SetIcon - iIconIndex is not valid. Out of range!";

// The engine's buffers for a message and a label: 1023 characters and the terminating zero.
constexpr int kTextBufferSize = 1024;

// What GetLabel hands out when the thread's text is empty (kept as NULL without the kernel).
constexpr char kEmptyLabel[] = "";

}  // namespace

CZtrManagerClient::CZtrManagerClient() = default;

CZtrManagerClient::~CZtrManagerClient() {
    m_pManagerInfo = nullptr;
}

bool CZtrManagerClient::CheckConnected() {
    if (ZTR_BLOCK_CHECK(m_pManager != nullptr, kNotConnected)) {
        return true;
    }
    ZtrSetErrorCode(E_FAIL);
    return false;
}

void CZtrManagerClient::NotifyParamChange(int ID) {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->NotifyParamChange(m_dwManagerCookie, ID));
    }
}

void CZtrManagerClient::NotifyBlockInfoChange() {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->NotifyBlockInfoChange(m_dwManagerCookie));
    }
}

void CZtrManagerClient::NotifyPrivateDataChange() {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->NotifyPrivateDataChange(m_dwManagerCookie));
    }
}

void CZtrManagerClient::NotifyCustomDlgChange() {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->NotifyCustomDlgChange(m_dwManagerCookie));
    }
}

void CZtrManagerClient::Print(ZTR_ERROR_LEVEL eLevel, LPCSTR format, va_list args) {
    ZtrSdkEntryCheck();
    if (!CheckConnected()) {
        return;
    }
    char text[kTextBufferSize];
    // Always terminated: a longer text is cut to 1023 characters.
    std::vsnprintf(text, sizeof(text), format, args);
    ZtrSetErrorCode(m_pManager->Message(m_dwManagerCookie, text, eLevel));
}

void CZtrManagerClient::Printf(ZTR_ERROR_LEVEL eLevel, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    Print(eLevel, format, args);
    va_end(args);
}

void CZtrManagerClient::PrintMessage(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    Print(ZTRM_MESSAGE_LEVEL, format, args);
    va_end(args);
}

void CZtrManagerClient::PrintWarning(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    Print(ZTRM_WARNING_LEVEL, format, args);
    va_end(args);
}

void CZtrManagerClient::PrintError(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    Print(ZTRM_ERROR_LEVEL, format, args);
    va_end(args);
}

void CZtrManagerClient::PrintSevereError(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    Print(ZTRM_SEVERE_ERROR_LEVEL, format, args);
    va_end(args);
}

void CZtrManagerClient::SetIcon(int iIconIndex) {
    ZtrSdkEntryCheck();
    if (!ZTR_BLOCK_CHECK(0 <= iIconIndex && iIconIndex < m_iNumIcons, kBadIcon)) {
        ZtrSetErrorCode(E_FAIL);
        return;
    }
    m_iIconIndex = iIconIndex;
    // Before the connection the index is only remembered; ConnectToManager sends it.
    ZtrSetErrorCode(m_pManager != nullptr ? m_pManager->SetIcon(m_dwManagerCookie, iIconIndex)
                                          : S_OK);
}

LPCSTR CZtrManagerClient::GetLabel() {
    ZtrSdkEntryCheck();
    char label[kTextBufferSize] = {};
    HRESULT hr = E_FAIL;
    if (CheckConnected()) {
        hr = m_pManager->GetLabel(m_dwManagerCookie, label, kTextBufferSize - 1);
    }
    // Whatever the engine wrote, the text ends inside the buffer.
    label[kTextBufferSize - 1] = '\0';
    ZtrSetErrorString(label);
    ZtrSetErrorCode(hr);
    const char* stored = ZtrGetErrorString();
    return stored != nullptr ? stored : kEmptyLabel;
}

HWND CZtrManagerClient::GetParentHWND() {
    ZtrSdkEntryCheck();
    HWND hWnd = nullptr;
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->GetParentHWND(m_dwManagerCookie, &hWnd));
    }
    return hWnd;
}

void CZtrManagerClient::UpdatePaint() {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->UpdatePaint(m_dwManagerCookie));
    }
}

void CZtrManagerClient::EnableParam(int ID, BOOL bEnable) {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->EnableParam(m_dwManagerCookie, ID, bEnable));
    }
}

void CZtrManagerClient::StopPatch() {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->StopPatch(m_dwManagerCookie));
    }
}

void CZtrManagerClient::UnlockPatch() {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->UnlockPatch(m_dwManagerCookie));
    }
}

void CZtrManagerClient::QuitZontara(DWORD dwFlags) {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManager->QuitZontara(m_dwManagerCookie, dwFlags));
    }
}

bool CZtrManagerClient::IsBlockActivationSupported() {
    ZtrSdkEntryCheck();
    ZtrSetErrorCode(S_OK);
    return m_pManagerEx != nullptr;
}

bool CZtrManagerClient::IsParamEnabledSupported() {
    ZtrSdkEntryCheck();
    ZtrSetErrorCode(S_OK);
    return m_pManagerEx != nullptr;
}

void CZtrManagerClient::SetBlockActivation(BOOL bActive) {
    ZtrSdkEntryCheck();
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManagerEx != nullptr
                            ? m_pManagerEx->SetBlockActivation(m_dwManagerCookie, bActive)
                            : E_FAIL);
    }
}

bool CZtrManagerClient::GetBlockActivation() {
    ZtrSdkEntryCheck();
    BOOL b = FALSE;
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManagerEx != nullptr
                            ? m_pManagerEx->GetBlockActivation(m_dwManagerCookie, &b)
                            : S_OK);
    }
    return b != 0;
}

bool CZtrManagerClient::IsParamEnabled(int ID) {
    ZtrSdkEntryCheck();
    BOOL b = FALSE;
    if (CheckConnected()) {
        ZtrSetErrorCode(m_pManagerEx != nullptr
                            ? m_pManagerEx->IsParamEnabled(m_dwManagerCookie, ID, &b)
                            : S_OK);
    }
    return b != 0;
}

void CZtrManagerClient::RestoreIcon() {
    ZtrSdkEntryCheck();
    if (!ZTR_BLOCK_CHECK(m_pManager != nullptr, kNotConnected)) {
        return;
    }
    if (m_iNumIcons > 0) {
        m_pManager->SetIcon(m_dwManagerCookie, m_iIconIndex);
    }
}
