// KeyBoard: every key pressed or released on the X11 server, whatever window has the focus, as
// the pair (virtual-key code, key message), filtered by the capture mode or the custom key list,
// with keys swallowed so that no other program gets them when "Bypass" (or a custom key) says so.
#pragma once

#include <QPointer>
#include <atomic>
#include <mutex>
#include <vector>

#include "io_block.h"
#include "key_watcher.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/declared_block.h"

class CKeyBoardDlg;

class CKeyBoard : public CZtrDeclaredBlock<CKeyBoard>, public ztr::io::KeyListener {
public:
    enum { kCapture, kBypass };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CKeyBoard>;
        constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        return ZtrDeclare<CKeyBoard>(
            {.clsid = &CLSID_IOKeyBoard,
             .name = "KeyBoard",
             .company = kIOCompany,
             .version = kIOVersion,
             .libraries = "Input.Keyboard",
             .icons = ZtrIcons<kKeyBoardIcon>,
             .description = "",
             .execution = ZtrExecution::ActiveEvent,
             .guiFlags = ZTRGF_ABOUT_DIALOG | ZTRGF_CUSTOM_DIALOG,
             .aboutDialog = kIOAboutDialog},
            ZtrInputs<0>{}, ZtrOutputs<1>{{MatrixOutput("X")}},
            ZtrParams<CKeyBoard, 2>{
                {P(kCapture, "Cattura", ZTRP_COMBO_PARAM, &CKeyBoard::m_mode, kDesignRun)
                     .Options(ZtrLabels<"Tutti", "KeyUp", "KeyDown", "Nessuno", "Custom">)
                     .OnlyOptions(),
                 P(kBypass, "Bypass", ZTRP_BOOLEAN_PARAM, &CKeyBoard::m_bypass, kDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CKeyBoard() override;

    HRESULT OnParamChanged(int ID);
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

    // The capture mode and Bypass, under the parameter lock; the custom list under m_lock.
    int m_mode = ztr::io::kCaptureAll;
    bool m_bypass = false;
    std::mutex m_lock;
    std::vector<ztr::io::CustomKey> m_custom;
    std::atomic<int> m_lastCode{0};
    std::atomic<int> m_lastMessage{0};
    HANDLE m_wake = nullptr;
    bool m_listening = false;
    std::atomic<bool> m_stopped{true};
    QPointer<CKeyBoardDlg> m_dialog;
};
