// KeyBoard: every key pressed or released on the X11 server, whatever window has the focus, as
// the pair (virtual-key code, key message), filtered by the capture mode or the custom key list,
// with keys swallowed so that no other program gets them when "Bypass" (or a custom key) says so.
#pragma once

#include <QPointer>
#include <atomic>
#include <mutex>
#include <vector>

#include "key_watcher.h"
#include "zontara/sdk/block.h"

class CKeyBoardDlg;

class CKeyBoard : public CZtrBlock, public ztr::io::KeyListener {
public:
    explicit CKeyBoard(const CLSID* pCLSID);
    ~CKeyBoard() override;

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override;
    STDMETHOD(CloseCustomDlg)() override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

    // ztr::io::KeyListener
    ztr::io::KeySettings Settings() override;
    void OnKey(int vk, int message) override;

    // The custom list, for the dialog (GUI thread).
    std::vector<ztr::io::CustomKey> CustomKeys();
    void SetCustomKeys(std::vector<ztr::io::CustomKey> keys);
    // 1 while the patch is not running, 0 between Start and Stop.
    bool IsStopped() const { return m_stopped.load(); }
    void NotifyCustomKeysChanged();

private:
    static void RefreshDialogOnGui(DWORD_PTR self);

    std::mutex m_lock;
    ztr::io::KeySettings m_settings;
    std::atomic<int> m_lastCode{0};
    std::atomic<int> m_lastMessage{0};
    HANDLE m_wake = nullptr;
    bool m_listening = false;
    std::atomic<bool> m_stopped{true};
    QPointer<CKeyBoardDlg> m_dialog;
};
