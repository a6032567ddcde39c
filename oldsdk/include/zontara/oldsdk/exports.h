// The plug-in export set of a library on the older SDK generation: the current SDK's set with the
// same names (zontara/sdk/plugin_exports.h) over the library's component table, without
// GetSDKVersion.
//
// They are defined in one object file of the older SDK that nothing else refers to; a library
// takes it in by asking the linker for DllGetClassObject, which the CMake function
// ztr_add_old_plugin (oldsdk/CMakeLists.txt) does. A component index outside
// 0 <= i < GetNumOfComponents() touches nothing and gives NULL (FALSE for the flag and for
// RegisterComponent, 0 for UnregisterComponent).
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

#define ZTR_OLD_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The class factory's CreateInstance calls the entry's creator with the out pointer alone.
ZTR_OLD_PLUGIN_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
ZTR_OLD_PLUGIN_EXPORT HRESULT DllCanUnloadNow();
// Registers the type library first: when that fails its HRESULT comes back at once and no
// component is registered. Otherwise every entry, in table order, whatever the results; S_OK.
ZTR_OLD_PLUGIN_EXPORT HRESULT DllRegisterServer();
// Unregisters the type library first: when that fails its HRESULT comes back at once and nothing
// is removed. Otherwise every entry, in table order; S_OK.
ZTR_OLD_PLUGIN_EXPORT HRESULT DllUnregisterServer();
ZTR_OLD_PLUGIN_EXPORT int GetNumOfComponents();
ZTR_OLD_PLUGIN_EXPORT const CLSID* GetCLSID(int i);
ZTR_OLD_PLUGIN_EXPORT const char* GetRegistryName(int i);
ZTR_OLD_PLUGIN_EXPORT const char* GetProgID(int i);
ZTR_OLD_PLUGIN_EXPORT const char* GetVerIndProgID(int i);
ZTR_OLD_PLUGIN_EXPORT BOOL IsDatatype(int i);
ZTR_OLD_PLUGIN_EXPORT const char* GetVer(int i);
ZTR_OLD_PLUGIN_EXPORT const char* GetZtrLibrary(int i);
// TRUE once the entry is registered; FALSE when the library's path cannot be read.
ZTR_OLD_PLUGIN_EXPORT BOOL RegisterComponent(int i);
// Always 0: tools written for this generation expect no other answer.
ZTR_OLD_PLUGIN_EXPORT BOOL UnregisterComponent(int i);
