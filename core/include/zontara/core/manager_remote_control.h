// Where the remote-control automation server meets the engine's start: the manager registers the
// server's class object when the engine starts and keeps the call-back object that binds remote
// clients to the open patches. The remote-control code provides both through these hooks; until
// it is installed the engine starts without remote control.
#pragma once

#include "platform/guid.h"
#include "platform/unknown.h"

// The class of the automation server "Zontara.RemoteSystem".
// {CD3950FA-4613-4CC0-8130-705785BED377}
inline constexpr CLSID CLSID_ZontaraRemoteSystem = {
    0xCD3950FA, 0x4613, 0x4CC0, {0x81, 0x30, 0x70, 0x57, 0x85, 0xBE, 0xD3, 0x77}};

class IRemoteControlHooks {
public:
    // The server's class object, with one reference for the manager (released when the manager
    // ends); NULL when it cannot be made.
    virtual IClassFactory* CreateClassFactory() = 0;
    // The call-back object, with one reference for the manager (released when the manager ends);
    // NULL when it cannot be made.
    virtual IUnknown* CreateCallback() = 0;

protected:
    ~IRemoteControlHooks() = default;
};
