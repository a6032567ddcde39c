// Dynamic libraries with Win32's names: an HMODULE is the handle dlopen gives, so every way of
// reaching a loaded library (LoadLibrary, GetModuleHandle, ModuleOfAddress) yields the same value.
#pragma once

#include <string>

#include "platform/types.h"

// An export as GetProcAddress returns it; cast it to the export's real type before calling. Of the
// generic function type, so that the cast draws no warning.
using FARPROC = void (*)();

// Loads a library and everything it needs, binding every symbol now (a library that cannot be
// bound completely does not load). A name without '/' is looked for first in the program's library
// folder (the folder holding ZtrPlatform.so), then by the system's rules; a relative path is taken
// from the current folder. Each successful call must be balanced by a FreeLibrary. On failure:
// NULL, last error ERROR_MOD_NOT_FOUND, and the loader's text in ztr::LastModuleErrorText().
HMODULE LoadLibrary(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);

// NULL module: the program. An export name only (no ordinals): a procName below 0x10000 is
// refused. On failure: NULL, last error ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// The full path of a loaded library, or of the program for NULL. Returns the length copied without
// the terminating zero; when the buffer is too small the path is cut to size - 1 characters and
// terminated, the result is size and the last error ERROR_INSUFFICIENT_BUFFER. 0 on failure.
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);

// The handle of an already loaded library, without loading it or counting a reference: by file
// name (compared with the file name part of each loaded library) or by path. NULL: the program.
HMODULE GetModuleHandle(LPCSTR moduleName);

namespace ztr {

// The module (library or program) whose mapped image holds address; NULL when none does. Does not
// count a reference.
HMODULE ModuleOfAddress(const void* address);

// Keeps the library whose image holds address mapped until the process ends, whatever releases it
// later: for a library whose initialisers allocate what its finalisers never give back, so that
// loading and unloading a plug-in that brings it in leaks nothing. False when no library holds
// the address.
bool KeepLoaded(const void* address);

// The loader's text for the calling thread's last failed LoadLibrary or GetProcAddress.
std::string LastModuleErrorText();

// The folder of the program's own libraries (the one holding ZtrPlatform.so, lib/zontara of the
// build tree or of the installed prefix); its plugins/ and registry/ folders belong to the same
// installation. Empty when it cannot be found.
std::string ProgramLibraryFolder();

namespace detail {
// One per module that includes this header: its address lies in that module's image.
[[maybe_unused]] static const char kThisModuleAnchor = 0;
}  // namespace detail

}  // namespace ztr

// The module handle of the library (or program) whose code expands this macro.
#define ZTR_THIS_MODULE() (::ztr::ModuleOfAddress(&::ztr::detail::kThisModuleAnchor))
