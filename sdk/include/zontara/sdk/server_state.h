// Library-wide state of the in-process COM server that every plug-in library is: the counts that
// decide whether the library may be unloaded, its short name and its type-library id.
//
// One copy per library (the SDK is linked statically and hidden). The counts are changed with the
// interlocked operations of platform/sync.h only.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

// Live components of the library: every block and datatype constructor increments it, every
// destructor decrements it.
extern LONG g_cComponents;
// The class factories' LockServer count.
extern LONG g_cServerLocks;

// The library's short name, part of every ProgID ("IntegratorsAndFx" in
// "QARN_Kelvora.IntegratorsAndFx.AlphaBlend.1"). Defined by the library itself,
// constant-initialised so that it is set before the component records are built during static
// initialisation:
//     const char* g_szLibName = "IntegratorsAndFx";
extern const char* g_szLibName;

// The library's type-library id; all zero (the SDK's definition) for a library without one. A
// library with a type library assigns it when it loads, before it registers.
extern GUID g_LibID;

// What a library registers beside its components (the entries of a device list, say):
// DllRegisterServer calls it with true after the components, DllUnregisterServer with false.
// NULL (the SDK's definition) for a library without; a library sets it when it loads.
extern HRESULT (*g_pfnRegisterExtras)(bool bRegister);

// The rule of DllCanUnloadNow: S_OK when no component lives and no factory lock is held, else
// S_FALSE.
HRESULT ZtrCanUnloadNow();
