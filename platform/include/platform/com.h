// The in-process COM runtime: apartments, class objects, in-process servers, ProgIDs, class-id
// text and task memory.
//
// One free-threaded apartment serves the whole process: COINIT_MULTITHREADED and
// COINIT_APARTMENTTHREADED are both accepted and both join it, so objects may be called from any
// thread. In-process servers are shared libraries found through the registry key
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 (default value: the library's path), loaded once
// with dlopen and entered through their exported DllGetClassObject.
//
// Initialisation follows Windows' multithreaded apartment: while any thread of the process has
// COM initialised, threads that never called CoInitializeEx may use it too (the implicit
// apartment); when no thread has, the activation calls return CO_E_NOTINITIALIZED. The text and
// memory helpers need no initialisation.
//
// Text is `char` throughout (ProgIDs, class-id strings), as everywhere else in the system's
// registry; strings returned to the caller are allocated with CoTaskMemAlloc.
#pragma once

#include "platform/unknown.h"

// ---- Apartments --------------------------------------------------------------------------------

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
inline constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

// S_OK the first time on a thread, S_FALSE for every further call (each must be balanced by a
// CoUninitialize); E_INVALIDARG for unknown flags.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
HRESULT CoInitialize(LPVOID reserved);
// Counted per thread. When the last initialised thread of the process leaves, the class objects
// registered with CoRegisterClassObject are revoked (and released). Loaded servers stay loaded:
// objects may outlive the apartment, and only CoFreeUnusedLibraries unloads a server, after it
// has said it can go.
void CoUninitialize();

// ---- Class contexts and class-object registration ----------------------------------------------

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_SERVER =
    CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

inline constexpr DWORD REGCLS_SINGLEUSE = 0x0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 0x1;
inline constexpr DWORD REGCLS_MULTI_SEPARATE = 0x2;
inline constexpr DWORD REGCLS_SUSPENDED = 0x4;
inline constexpr DWORD REGCLS_SURROGATE = 0x8;

inline constexpr HRESULT CO_E_OBJNOTREG = static_cast<HRESULT>(0x800401FB);

// Makes `object` the class object of rclsid in this process for the given contexts; it is found
// before any registry entry. A class object registered with REGCLS_MULTIPLEUSE for
// CLSCTX_LOCAL_SERVER also serves CLSCTX_INPROC_SERVER requests, as on Windows; REGCLS_SUSPENDED
// keeps it hidden until CoResumeClassObjects. The runtime holds a reference until the object is
// revoked. *cookie receives a non-zero registration number.
HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* object, DWORD clsContext, DWORD flags,
                              LPDWORD cookie);
// CO_E_OBJNOTREG for a cookie that is not (or no longer) registered.
HRESULT CoRevokeClassObject(DWORD cookie);
HRESULT CoResumeClassObjects();

// ---- Activation --------------------------------------------------------------------------------

// Looks in this order: class objects registered in this process, the runtime's built-in classes
// (the component categories manager), then the in-process server registered for the class.
// Results as on Windows:
//   REGDB_E_CLASSNOTREG        no registered class object and no InprocServer32 entry
//   CO_E_DLLNOTFOUND           the library named by InprocServer32 is missing or not loadable
//   CO_E_ERRORINDLL            the library does not export DllGetClassObject
//   (DllGetClassObject's own)  e.g. CLASS_E_CLASSNOTAVAILABLE when the library lacks the class
//   CO_E_SERVER_EXEC_FAILURE   only a LocalServer32 entry exists and CLSCTX_LOCAL_SERVER was
//                              asked for: out-of-process activation is not available yet
//   CO_E_NOTINITIALIZED        no thread of the process has initialised COM
// The registry is read once per class: while the server that served a class stays loaded, the
// class is served by it again without a registry read (which costs microseconds, too much for the
// scheduler threads that create datatypes). Re-registering or removing a class in the registry
// therefore takes effect in a running process once CoFreeUnusedLibraries has unloaded its server.
// A caller that keeps the class object holds IClassFactory::LockServer(TRUE) meanwhile, so that
// its server is not unloaded under it.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD clsContext, LPVOID serverInfo, REFIID riid,
                         LPVOID* ppv);
// CoGetClassObject for IClassFactory, then IClassFactory::CreateInstance. The server cannot be
// unloaded while the creation runs, so CoFreeUnusedLibraries may be called at any time meanwhile.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD clsContext, REFIID riid,
                         LPVOID* ppv);

// Asks every loaded in-process server DllCanUnloadNow and unloads those answering S_OK (a server
// without that export stays loaded). Safe against concurrent creations. A server's objects finish
// their last Release inside the library after its count has dropped, so call this when no other
// thread is releasing objects of a server that may be idle.
void CoFreeUnusedLibraries();

// ---- ProgIDs and class-id text -----------------------------------------------------------------

// HKEY_CLASSES_ROOT\<progId>\CLSID. CO_E_CLASSSTRING when the ProgID is not registered or its
// CLSID text is malformed.
HRESULT CLSIDFromProgID(LPCSTR progId, LPCLSID clsid);
// HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID, returned in CoTaskMemAlloc'd memory.
// REGDB_E_CLASSNOTREG when the class or its ProgID entry is absent.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPSTR* progId);
// Accepts the braced text form (either case); any other text is looked up as a ProgID. A NULL
// text gives CLSID_NULL. CO_E_CLASSSTRING when neither applies.
HRESULT CLSIDFromString(LPCSTR text, LPCLSID clsid);
// Braced form only; a NULL text gives IID_NULL. E_INVALIDARG for anything else.
HRESULT IIDFromString(LPCSTR text, LPGUID iid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, in CoTaskMemAlloc'd memory.
HRESULT StringFromCLSID(REFCLSID clsid, LPSTR* text);
HRESULT StringFromIID(REFIID iid, LPSTR* text);

// ---- Task memory and GUIDs ---------------------------------------------------------------------

LPVOID CoTaskMemAlloc(SIZE_T size);
// NULL `block` allocates; size 0 frees `block` and returns NULL.
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);
HRESULT CoCreateGuid(GUID* guid);
