// Component registration: the registry entries under HKEY_CLASSES_ROOT through which the engine's
// catalog finds a library's blocks and datatypes, and their removal.
//
// For one component the SDK writes
//   Interface\{IZontaraBlock id}            = "IZontaraBlock"
//   Interface\{IZontaraDatatype id}         = "IZontaraDataType"
//   CLSID\{clsid}                           = registry name
//     TypeLib                               = {libid}             (a library with a type library)
//     InprocServer32                        = library path, ThreadingModel = "Free"
//       (LocalServer32 = path instead, when the path contains ".exe")
//     ProgID, VersionIndependentProgID      = the two ProgIDs
//     Version, ZtrLibraries                 = the record's texts
//     Interface                             = "IUnknown", named values {iid} = interface name
//     linkColorRef                          = REG_DWORD link colour (datatypes)
//     CommonTasks\Task<n>                   (datatypes with common tasks)
//     Implemented Categories\{catid}        (through the component categories manager)
//   <VerIndProgID>, <ProgID>                = registry name; CLSID = {clsid}; CurVer = <ProgID>
// Unregistering deletes the class key and the two ProgID keys; the Interface keys, the component
// categories and the common tasks offered for every datatype stay.
//
// The current SDK's functions (ZtrRegisterComponentKeys ...) are built on ZtrWriteComponentKeys
// and ZtrRegisterComponentCategories, which the older SDK generation uses for its own table.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

// The key id of the common tasks offered for every datatype (tasks whose datatype id is null).
// {9445EC02-A4F8-41FD-AEAB-BF541C6C5CD2}
inline constexpr GUID ZTR_ANY_DATATYPE_TASKS_ID = {
    0x9445EC02, 0xA4F8, 0x41FD, {0xAE, 0xAB, 0xBF, 0x54, 0x1C, 0x6C, 0x5C, 0xD2}};

// Descriptions of the two component categories, registered under locale 0x409.
inline constexpr const char ZTR_BLOCKS_CATEGORY_DESCRIPTION[] = "Zontara Blocks";
inline constexpr const char ZTR_DATATYPES_CATEGORY_DESCRIPTION[] = "Zontara DataTypes";
inline constexpr LCID ZTR_CATEGORY_LOCALE = 0x409;

// The threading model the SDK registers.
inline constexpr const char ZTR_THREADING_MODEL[] = "Free";

// Characters of a library path that registration accepts, with the terminating zero.
inline constexpr DWORD ZTR_MODULE_PATH_SIZE = 512;

// The full path of the library hModule in buffer (at least ZTR_MODULE_PATH_SIZE bytes). A library
// loaded by a relative name is found from the current folder. Returns the path's length, or 0
// (empty buffer) when it cannot be read or does not fit: a cut path would name another file.
DWORD ZtrGetModulePath(HMODULE hModule, char* buffer);

// ---- Current generation ------------------------------------------------------------------------

// Writes every entry of one component: the shared keys, then for a datatype its link colour, its
// typed interfaces (the CRegistryData records of its class) and its common tasks, then the
// component categories. Stops with E_FAIL at the first key that cannot be written (what was
// written stays), and before writing anything when the library's path cannot be read. A missing
// component categories manager leaves the categories unwritten and is no failure. The TypeLib key
// is written when g_LibID is set.
HRESULT ZtrRegisterComponentKeys(HMODULE hModule, const CLSID* pCLSID, LPCSTR registryName,
                                 LPCSTR verIndProgID, LPCSTR progID, LPCSTR threadingModel,
                                 bool isDatatype, LPCSTR version, LPCSTR libraries,
                                 COLORREF linkColor);
// Writes the common tasks of one datatype (NULL or the null id: the tasks offered for every
// datatype, under ZTR_ANY_DATATYPE_TASKS_ID) as CLSID\{id}\CommonTasks\Task<n>, numbered from 0
// in the order of the common-task list, and Count = the number of task keys under CommonTasks.
// Nothing is written when no task matches. S_OK.
HRESULT ZtrRegisterCommonTasks(const CLSID* pDatatype);
// Deletes CLSID\{clsid}, then <VerIndProgID>, then <ProgID>, each with its subkeys. S_OK, also
// for a component that was never registered.
HRESULT ZtrUnregisterComponentKeys(const CLSID* pCLSID, LPCSTR verIndProgID, LPCSTR progID);

// ---- Shared by both generations ----------------------------------------------------------------

// A typed datatype interface written as a named value of the class's Interface key.
struct ZtrTypedInterface {
    const IID* pIID;
    LPCSTR name;
};

// What the class and ProgID keys of one component say.
struct ZtrComponentKeys {
    const CLSID* pCLSID;
    LPCSTR registryName;
    LPCSTR verIndProgID;
    LPCSTR progID;
    LPCSTR threadingModel;
    bool isDatatype;
    LPCSTR version;
    LPCSTR libraries;
    // The TypeLib key's id; NULL writes no TypeLib key.
    const GUID* pLibID = nullptr;
    // The linkColorRef subkey of a datatype; NULL writes none.
    const COLORREF* pLinkColor = nullptr;
    // Named values of a datatype's Interface key; entries with a NULL id or name are skipped, and
    // a failure to write one is not reported.
    const ZtrTypedInterface* pTypedInterfaces = nullptr;
    int nTypedInterfaces = 0;
};

// Writes, in this order: the two Interface\{...} keys; the class key's default value; TypeLib;
// InprocServer32 and its ThreadingModel (or LocalServer32 when modulePath contains ".exe");
// ProgID; VersionIndependentProgID; the version-independent ProgID key with CLSID and CurVer; the
// ProgID key with CLSID; Version; ZtrLibraries; Interface = "IUnknown"; then for a block the named
// IZontaraBlock value, for a datatype linkColorRef, the named IZontaraDatatype value and the typed
// interfaces. With stopAtFirstFailure, the first key or value that cannot be written ends the call
// with E_FAIL (the InprocServer32 key's own result is not tested: its ThreadingModel value fails
// when the key is missing); without it every write is tried and the result is S_OK.
HRESULT ZtrWriteComponentKeys(LPCSTR modulePath, const ZtrComponentKeys& keys,
                              bool stopAtFirstFailure);
// Registers both component categories (blocks first, locale 0x409 with their descriptions) and
// the class as implementing the datatype category or the block category. Returns the first
// failure of the component categories manager (nothing is written when it is not available).
HRESULT ZtrRegisterComponentCategories(const CLSID* pCLSID, bool isDatatype);

// The library's type library, for a library whose type-library id is set. This platform has no
// type libraries (dispatch interfaces are described by the code that implements them), so there is
// nothing to load or record: registering checks that the library's path can be read (E_FAIL when
// not) and unregistering succeeds.
HRESULT ZtrRegisterTypeLibrary(HMODULE hModule);
HRESULT ZtrUnregisterTypeLibrary(const GUID* pLibID);
