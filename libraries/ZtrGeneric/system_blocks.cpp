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

class CExecute : public CZtrDeclaredBlock<CExecute> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CExecute>;
        return ZtrDeclare<CExecute>(
            GenericMeta({.clsid = &CLSID_GenericExecute,
                         .name = "Execute",
                         .company = "Vasterin",
                         .version = "1.0",
                         .libraries = "System",
                         .description = "Launch a separate process by a command line"}),
            ZtrInputs<1>{
                {{"Sync", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION}}},
            ZtrOutputs<0>{},
            ZtrParams<CExecute, 2>{
                {P(kCmdLine, "CmdLine", ZTRP_FILE_PARAM, &CExecute::m_cmdLine,
                   ZTRP_EXPORTED_FLAG | kGenericDesignRun),
                 P(kCmdShow, "CmdShow", ZTRP_COMBO_PARAM, &CExecute::m_cmdShow, kGenericDesignRun)
                     .Options(ZtrLabels<"Default", "Normal", "Maximized", "Minimized">)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // The program is started and left to run; its start's result is not the block's concern. A
    // desktop program chooses its own first window state, so "CmdShow" is kept for the patch only.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::string line;
        {
            // A parameter link may change the line while Execute launches it.
            CZtrSingleLock lock(&ParamLock());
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

class CQuit : public CZtrDeclaredBlock<CQuit> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CQuit>;
        return ZtrDeclare<CQuit>(
            GenericMeta({.clsid = &CLSID_GenericQuit,
                         .name = "Quit",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "System",
                         .icons = ZtrIcons<1011, 28023, 28024, 28025>,
                         .description = "This block quits Zontara when a Quit command is received. "
                                        "It can also quit windows.",
                         .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<0>{}, ZtrOutputs<0>{},
            ZtrParams<CQuit, 5>{
                {P(kSaveMode, "SaveMode", ZTRP_COMBO_PARAM, &CQuit::m_saveMode, kGenericDesignRun)
                     .Options(ZtrLabels<"AskSave", "AlwaysSave", "NeverSave">),
                 P(kQuitMode, "QuitMode", ZTRP_COMBO_PARAM, &CQuit::m_quitMode, kGenericDesignRun)
                     .Options(ZtrLabels<"QuitZontara", "LogOffWindows", "RebootWindows",
                                        "ShutDownWindows">),
                 P(kForceQuit, "ForceQuit", ZTRP_BOOLEAN_PARAM, &CQuit::m_forceQuit,
                   kGenericDesignRun | ZTRP_DISABLED_FLAG),
                 P(kQuitCmd, "QuitCMD", ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG),
                 P(kStopCmd, "StopCMD", ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        switch (ID) {
            case kQuitMode:
                if (m_quitMode >= 0 && m_quitMode < GetNumIcons())
                    SetIcon(m_quitMode);
                EnableParam(kForceQuit, m_quitMode != 0);
                break;
            case kQuitCmd:
                QuitZontara(QuitFlags());
                break;
            case kStopCmd:
                UnlockPatch();
                break;
            default:
                break;
        }
        return S_OK;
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

ZTR_DECLARED_COMPONENT(GenericExecute, CExecute);
ZTR_DECLARED_COMPONENT(GenericQuit, CQuit);
