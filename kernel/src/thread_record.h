// The per-thread error record and the thread-local slot that holds it.
#pragma once

#include "platform/types.h"

namespace ztr::kernel {

struct ThreadRecord {
    HRESULT code;
    char* text;  // owned; NULL when none
};

// The calling thread's record, or NULL when it has none yet (or the slot is unavailable).
ThreadRecord* CurrentRecord();
// The calling thread's record, made {E_FAIL, NULL} on first use; NULL when it cannot be made.
ThreadRecord* EnsureRecord();

}  // namespace ztr::kernel
