// Start-up of a library built on the older SDK generation. The library's application object (one
// static object in its main source) records the library's module handle and its type-library id
// when the library loads; there is nothing else to start: no kernel library and no per-thread
// error record.
//
//     namespace {
//     struct CMathApp {
//         CMathApp() { ZtrOldInitInstance(ZTR_THIS_MODULE(), LIBID_ZtrMath, kTyped, 2); }
//     } theApp;
//     }
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/sdk/registration.h"

// The dialog resource of the about box of a block whose own resource is 0.
inline constexpr UINT ZTR_OLD_DEFAULT_ABOUT_DIALOG = 22000;

// Records the library's module handle (used for registration and as hModule of every block's
// record), its type-library id (every library of this generation has one) and the typed datatype
// interfaces the library lists (written into the Interface key of each datatype it registers).
// The list is not copied: it must live as long as the library (a static table).
void ZtrOldInitInstance(HINSTANCE hInstance, const GUID& libID,
                        const ZtrTypedInterface* pTypedInterfaces = nullptr,
                        int nTypedInterfaces = 0);

// What ZtrOldInitInstance recorded: NULL, the null id and no interfaces before it ran.
HINSTANCE ZtrOldGetInstanceHandle();
const GUID& ZtrOldGetLibID();
const ZtrTypedInterface* ZtrOldGetTypedInterfaces(int* pCount);
