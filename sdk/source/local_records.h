// The error records a library keeps itself when the kernel library cannot be used: one record per
// thread in the library's own thread-local slot, and a map from thread id to record so that
// shut-down can free the records of every thread, including those that have ended.
#pragma once

#include "platform/types.h"

namespace ztr::sdk {

// The fallbacks bound in place of the kernel's exports. They work on the calling thread's record
// and never write through a missing one: without a record a stored value is dropped and the reads
// give E_FAIL and NULL.
void LocalSetErrorCode(HRESULT hr);
HRESULT LocalGetErrorCode();
void LocalSetString(const char* text);
char* LocalGetString();

// True when the calling thread's slot holds its record.
bool LocalHasRecord();
// Makes the calling thread's record unless the slot already holds one. A record that the map
// still holds under the caller's thread id belongs to an ended thread whose id was reused: it is
// freed first.
void LocalEnsureRecord();
// Frees every record the library made and empties the map.
void LocalFreeAllRecords();

}  // namespace ztr::sdk
