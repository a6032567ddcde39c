// The block's side of the engine's manager interfaces: messages, icons, label, notifications and
// patch control.
//
// Every wrapper supplies the block's cookie and keeps the engine's HRESULT as the calling thread's
// error code (ZtrGetErrorCode) instead of returning it; a wrapper returns only the useful value.
// A wrapper called while the manager is not connected, or with an ID outside the block's tables,
// is reported as a block assertion (debug builds), does not reach the engine, returns the empty
// value and leaves E_FAIL as the error code.
#pragma once

#include <cstdarg>

#include "platform/types.h"
#include "zontara/block_info.h"
#include "zontara/manager.h"
#include "zontara/sdk/sdk_object.h"

class CZtrBlock;

class CZtrManagerClient : public virtual CZtrSdkObject {
public:
    CZtrManagerClient();
    ~CZtrManagerClient() override;

    void NotifyParamChange(int ID);
    void NotifyBlockInfoChange();
    void NotifyPrivateDataChange();
    void NotifyCustomDlgChange();

    // printf-style; the text is cut to 1023 characters.
    void Printf(ZTR_ERROR_LEVEL eLevel, LPCSTR format, ...) __attribute__((format(printf, 3, 4)));
    void PrintMessage(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void PrintWarning(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void PrintError(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void PrintSevereError(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));

    // Shows icon iIconIndex of the block's icon table (0 <= iIconIndex < number of icons). The one
    // wrapper that may be called before the connection: the index is remembered and sent again at
    // every connection.
    void SetIcon(int iIconIndex);
    // The instance label (at most 1023 characters), kept as the calling thread's error text: the
    // pointer stays valid until the next text is stored on this thread (the next GetLabel, for
    // instance). Never NULL: an empty label reads as "".
    LPCSTR GetLabel();
    HWND GetParentHWND();
    void UpdatePaint();
    // ID -1: every parameter.
    void EnableParam(int ID, BOOL bEnable);
    void StopPatch();
    void UnlockPatch();
    void QuitZontara(DWORD dwFlags);

    // Whether the engine answers the extended manager interface (no connection check).
    bool IsBlockActivationSupported();
    bool IsParamEnabledSupported();
    // Without the extension: E_FAIL.
    void SetBlockActivation(BOOL bActive);
    // Without the extension: false, with S_OK.
    bool GetBlockActivation();
    bool IsParamEnabled(int ID);

    // Whether ConnectToManager stored a manager (no report when not).
    bool IsConnectedToManager() const { return m_pManager != nullptr; }

    // Sends the remembered icon again (when the block has icons); leaves the error code as it was.
    void RestoreIcon();

private:
    friend class CZtrBlock;

    // True when the manager is connected; otherwise reports the block and stores E_FAIL.
    bool CheckConnected();
    void Print(ZTR_ERROR_LEVEL eLevel, LPCSTR format, va_list args);

    int m_iIconIndex = 0;
    int m_iNumIcons = 0;  // mirror of the block's iNumIcons
    IZontaraManager* m_pManager = nullptr;
    IZontaraManagerEx* m_pManagerEx = nullptr;  // NULL when the engine refuses the extension
    DWORD_PTR m_dwManagerCookie = 0;
    ZTR_BLOCK_INFO* m_pManagerInfo = nullptr;  // the owning block's record, for range guards
};
