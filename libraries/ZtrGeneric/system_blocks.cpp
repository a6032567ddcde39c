// The blocks that act on the system around the patch: "Execute" starts a program each time its
// input receives data; "Quit" asks the main program to quit (or to end the desktop session) or to
// unlock the running patch when one of its commands fires.
#include <string>

#include "command_line.h"
#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/sync.h"
#include "zontara/contract_ids.h"

namespace {

// ---- "Execute" ---------------------------------------------------------------------------------

enum { kCmdLine = 0, kCmdShow = 1 };

class CExecute : public CZtrBlock {
public:
    explicit CExecute(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription("Launch a separate process by a command line");
        DeclareGenericGui(this);
        SetParamInfo(kCmdLine, "CmdLine", nullptr, ZTRP_FILE_PARAM,
                     ZTRP_EXPORTED_FLAG | kGenericDesignRun);
        SetParamInfo(kCmdShow, "CmdShow", nullptr, ZTRP_COMBO_PARAM, kGenericDesignRun);
        SetComboItemLabel(kCmdShow, 0, "Default");
        SetComboItemLabel(kCmdShow, 1, "Normal");
        SetComboItemLabel(kCmdShow, 2, "Maximized");
        SetComboItemLabel(kCmdShow, 3, "Minimized");
        SetInputInfo(0, "Sync", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype,
                     ZTRIF_REQUIRED_EXECUTION);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        // A parameter link may change the line while Execute launches it.
        CZtrSingleLock lock(&m_csLock1);
        if (ID == kCmdLine)
            m_cmdLine = pValue->value.pch != nullptr ? pValue->value.pch : "";
        else if (ID == kCmdShow)
            m_cmdShow = pValue->value.i;
        else
            return E_FAIL;
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        CZtrSingleLock lock(&m_csLock1);
        if (ID == kCmdLine) {
            pValue->castType = ZTRP_STRING_CAST;
            pValue->value.pch = const_cast<char*>(m_cmdLine.c_str());
        } else if (ID == kCmdShow) {
            pValue->castType = ZTRP_INTEGER_CAST;
            pValue->value.i = m_cmdShow;
        } else {
            return E_FAIL;
        }
        return S_OK;
    }

    // The program is started and left to run; its start's result is not the block's concern. A
    // desktop program chooses its own first window state, so "CmdShow" is kept for the patch only.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::string line;
        {
            CZtrSingleLock lock(&m_csLock1);
            line = m_cmdLine;
        }
        LaunchCommandLine(line);
        return S_OK;
    }

private:
    std::string m_cmdLine = "program.exe";
    int m_cmdShow = 0;
};

// ---- "Quit" ------------------------------------------------------------------------------------

enum { kSaveMode = 0, kQuitMode = 1, kForceQuit = 2, kQuitCmd = 3, kStopCmd = 4 };

// The quit request flags of the manager's QuitZontara.
inline constexpr DWORD kQuitLogOff = 4;
inline constexpr DWORD kQuitReboot = 8;
inline constexpr DWORD kQuitShutDown = 16;
inline constexpr DWORD kQuitForce = 32;

class CQuit : public CZtrBlock {
public:
    explicit CQuit(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetActiveEvent();
        SetBlockDescription(
            "This block quits Zontara when a Quit command is received. It can also quit windows.");
        DeclareGenericGui(this);
        SetParamInfo(kSaveMode, "SaveMode", nullptr, ZTRP_COMBO_PARAM, kGenericDesignRun);
        SetComboItemLabel(kSaveMode, 0, "AskSave");
        SetComboItemLabel(kSaveMode, 1, "AlwaysSave");
        SetComboItemLabel(kSaveMode, 2, "NeverSave");
        SetParamInfo(kQuitMode, "QuitMode", nullptr, ZTRP_COMBO_PARAM, kGenericDesignRun);
        SetComboItemLabel(kQuitMode, 0, "QuitZontara");
        SetComboItemLabel(kQuitMode, 1, "LogOffWindows");
        SetComboItemLabel(kQuitMode, 2, "RebootWindows");
        SetComboItemLabel(kQuitMode, 3, "ShutDownWindows");
        SetParamInfo(kForceQuit, "ForceQuit", nullptr, ZTRP_BOOLEAN_PARAM,
                     kGenericDesignRun | ZTRP_DISABLED_FLAG);
        SetParamInfo(kQuitCmd, "QuitCMD", nullptr, ZTRP_COMMAND_PARAM,
                     ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG);
        SetParamInfo(kStopCmd, "StopCMD", nullptr, ZTRP_COMMAND_PARAM,
                     ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG);
        SetIconResourceID(0, 1011);
        SetIconResourceID(1, 28023);
        SetIconResourceID(2, 28024);
        SetIconResourceID(3, 28025);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        switch (ID) {
            case kSaveMode:
                m_saveMode = pValue->value.i;
                return S_OK;
            case kQuitMode:
                m_quitMode = pValue->value.i;
                if (m_quitMode >= 0 && m_quitMode < GetNumIcons())
                    SetIcon(m_quitMode);
                EnableParam(kForceQuit, m_quitMode != 0);
                return S_OK;
            case kForceQuit:
                m_forceQuit = pValue->value.i != 0;
                return S_OK;
            case kQuitCmd:
                QuitZontara(QuitFlags());
                return S_OK;
            case kStopCmd:
                UnlockPatch();
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        pValue->castType = ZTRP_INTEGER_CAST;
        switch (ID) {
            case kSaveMode:
                pValue->value.i = m_saveMode;
                return S_OK;
            case kQuitMode:
                pValue->value.i = m_quitMode;
                return S_OK;
            case kForceQuit:
                pValue->value.i = m_forceQuit ? 1 : 0;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    // Nothing sets the event: the block never runs, it only acts in its commands.
    STDMETHOD(Init)() override {
        m_event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        SetWakeEvent(m_event);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }

    STDMETHOD(Done)() override {
        CloseEvent();
        return S_OK;
    }

    // No private data, no face of its own and no custom dialog, all answered with success.
    STDMETHOD(SavePrivateData)(void*) override { return S_OK; }
    STDMETHOD(LoadPrivateData)(DWORD, void*) override { return S_OK; }
    STDMETHOD(OnPaint)(HDC, RECT) override { return S_OK; }
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override {
        if (pWnd != nullptr)
            *pWnd = nullptr;
        return S_OK;
    }
    STDMETHOD(CloseCustomDlg)() override { return S_OK; }

    ~CQuit() override { CloseEvent(); }

private:
    DWORD QuitFlags() const {
        DWORD flags = static_cast<DWORD>(m_saveMode) & 3;
        switch (m_quitMode) {
            case 1:
                flags |= kQuitLogOff;
                break;
            case 2:
                flags |= kQuitReboot;
                break;
            case 3:
                flags |= kQuitShutDown;
                break;
            default:
                return flags;  // quitting the program alone is never forced
        }
        return m_forceQuit ? flags | kQuitForce : flags;
    }

    void CloseEvent() {
        if (m_event != nullptr)
            CloseHandle(m_event);
        m_event = nullptr;
    }

    int m_saveMode = 0;
    int m_quitMode = 0;
    bool m_forceQuit = false;
    HANDLE m_event = nullptr;
};

}  // namespace

ZTR_COMPONENT(GenericExecute, CExecute,
              {&CLSID_GenericExecute, "Execute", "Vasterin", "1.0", "System", true});

ZTR_COMPONENT(GenericQuit, CQuit, {&CLSID_GenericQuit, "Quit", "Kelvora", "1.0", "System", true});
