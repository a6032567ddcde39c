// The manager: the one host object every block of every open patch is connected to. It starts and
// ends the engine (COM, the catalog, the remote-control class object), owns the message output
// and answers the host side of the blocks' manager interfaces through a tear-off (CManagerItf).
//
// There is one, a member of the application object, living as long as the program; it is never
// deleted through Release. Its reference counting starts ignored ("not connected") and becomes
// real once a block first asks for a manager interface: references a block takes before that are
// not counted, and when the count falls back to 0 the tear-off goes and the next request makes a
// new one.
#pragma once

#include <mutex>
#include <string>
#include <thread>

#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/message_output.h"
#include "zontara/core/personalisation.h"

class CManagerItf;
class IManagerHost;
class IMessageSink;
class IRemoteControlHooks;

class CManager : public IUnknown, public ICatalogHost {
public:
    // Made on the GUI thread, which it remembers as such.
    CManager();
    // Frees the class factory and the call-back object; logging stops (the log file is rewritten).
    virtual ~CManager();
    CManager(const CManager&) = delete;
    CManager& operator=(const CManager&) = delete;

    // IUnknown: IUnknown gives the manager, IZontaraManager and IZontaraManagerEx the tear-off.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
    // 0, changing nothing, while no block has asked for a manager interface.
    STDMETHOD_(ULONG, AddRef)() override;
    // At 0 the tear-off is destroyed; the manager itself never is.
    STDMETHOD_(ULONG, Release)() override;

    // Starts the engine: COM in the multithreaded apartment, the catalog (with the user's
    // personalisation), the remote-control class object. Every step is reported through Message.
    // FALSE only when COM cannot start (nothing else is done then).
    BOOL Initialize(IMessageSink* pMessageBar);
    // Saves the personalisation, deletes the catalog and ends COM. TRUE.
    BOOL Uninitialize();

    // The engine's one way to report: filtered by level, tagged, to the message bar and the log.
    // dwCookie is the reporting block's view, 0 for the host. Any thread.
    HRESULT Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) override;
    // Filter level, log file, log times, maximum size and logging itself.
    CMessageOutput& GetMessageOutput() { return m_output; }

    // The catalog; NULL before Initialize and after Uninitialize (and when COM failed).
    CLibraryTree* GetLibraryTree() const { return m_pLibraryTree; }

    // The folders the catalog reads macros from; set from the application's settings.
    std::string GetGlobalMacroFolder() const override { return m_strGlobalMacroFolder; }
    std::string GetUserMacroFolder() const override { return m_strUserMacroFolder; }
    void SetGlobalMacroFolder(std::string strFolder) {
        m_strGlobalMacroFolder = std::move(strFolder);
    }
    void SetUserMacroFolder(std::string strFolder) { m_strUserMacroFolder = std::move(strFolder); }

    // The application's side; set before blocks connect. NULL: no parent window, requests ignored.
    void SetHost(IManagerHost* pHost) { m_pHost = pHost; }
    IManagerHost* GetHost() const { return m_pHost; }

    // The remote-control server's hooks, set before Initialize; NULL: no remote control.
    void SetRemoteControlHooks(IRemoteControlHooks* pHooks) { m_pRemoteHooks = pHooks; }
    // The call-back object made at the engine's start; NULL when none was made.
    IUnknown* GetRemoteCallback() const { return m_pRemoteCallback; }
    // The class-object registration (0 when the class object is not registered).
    DWORD GetClassObjectCookie() const { return m_dwClassObjectCookie; }

    // The thread that made the manager (the GUI thread).
    bool IsGuiThread() const { return std::this_thread::get_id() == m_guiThread; }

private:
    friend class CManagerItf;

    // Clears the not-connected flag, makes the tear-off when there is none and counts the
    // reference the caller receives.
    CManagerItf* ConnectItf();
    void WriteSystem(const char* pszText);
    void ContinueSystem(const char* pszText);
    void StartRemoteControl();

    std::mutex m_refLock;  // guards the count, the not-connected flag and the tear-off
    LONG m_nRefCount = 0;
    CManagerItf* m_pItf = nullptr;
    CLibraryTree* m_pLibraryTree = nullptr;
    BOOL m_bNotConnected = TRUE;

    CMessageOutput m_output;
    std::string m_strGlobalMacroFolder;
    std::string m_strUserMacroFolder;

    IManagerHost* m_pHost = nullptr;
    CCatalogPersonalization m_personalization;
    BOOL m_bComStarted = FALSE;

    IRemoteControlHooks* m_pRemoteHooks = nullptr;
    IClassFactory* m_pClassFactory = nullptr;
    DWORD m_dwClassObjectCookie = 0;
    IUnknown* m_pRemoteCallback = nullptr;

    std::thread::id m_guiThread;
};
