// The plug-in export set: the fifteen functions through which COM, the registration tool,
// installers and component tools register, describe and create a library's components. The engine
// itself calls only DllGetClassObject (through CoCreateInstance).
//
// They are defined once, in the SDK's static library, in one object file that nothing else in the
// SDK refers to. A plug-in takes that object in by asking the linker for DllGetClassObject
// (-Wl,--undefined=DllGetClassObject); the CMake function ztr_add_plugin (cmake/ZtrPlugin.cmake)
// does so, and everything else of the library stays hidden. A library that links the SDK without
// asking (the engine, a test program) gets no exports.
//
// Component indexes run over the component list (CFactoryData): 0 <= i < GetNumOfComponents().
// An index outside that range gives NULL, FALSE for the flag and the two registration calls, and
// touches nothing. Returned texts belong to the library and live while it is loaded.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

#define ZTR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The SDK version GetSDKVersion reports: major.minor.release.
inline constexpr const char ZTR_SDK_VERSION[] = "2.0.0";

ZTR_PLUGIN_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
ZTR_PLUGIN_EXPORT HRESULT DllCanUnloadNow();
ZTR_PLUGIN_EXPORT HRESULT DllRegisterServer();
ZTR_PLUGIN_EXPORT HRESULT DllUnregisterServer();
ZTR_PLUGIN_EXPORT int GetNumOfComponents();
ZTR_PLUGIN_EXPORT const CLSID* GetCLSID(int i);
ZTR_PLUGIN_EXPORT const char* GetRegistryName(int i);
ZTR_PLUGIN_EXPORT const char* GetProgID(int i);
ZTR_PLUGIN_EXPORT const char* GetVerIndProgID(int i);
ZTR_PLUGIN_EXPORT BOOL IsDatatype(int i);
ZTR_PLUGIN_EXPORT const char* GetVer(int i);
ZTR_PLUGIN_EXPORT const char* GetZtrLibrary(int i);
ZTR_PLUGIN_EXPORT BOOL RegisterComponent(int i);
ZTR_PLUGIN_EXPORT BOOL UnregisterComponent(int i);
ZTR_PLUGIN_EXPORT const char* GetSDKVersion();

// The same functions as a host finds them with GetProcAddress.
using ZTR_PFN_GetNumOfComponents = int (*)();
using ZTR_PFN_GetCLSID = const CLSID* (*)(int);
using ZTR_PFN_GetText = const char* (*)(int);
using ZTR_PFN_IsDatatype = BOOL (*)(int);
using ZTR_PFN_RegisterComponent = BOOL (*)(int);
using ZTR_PFN_UnregisterComponent = BOOL (*)(int);
using ZTR_PFN_GetSDKVersion = const char* (*)();
