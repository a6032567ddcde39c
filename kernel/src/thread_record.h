// The per-thread error record and the thread-local slot that holds it.
#pragma once

#include "platform/types.h"

namespace ztr::kernel {

struct ThreadRecord {
    HRESULT code;
    char* text;  // owned; NULL when none
};

// The calling thread's record as its slot holds it, read without asking the slot: every SDK call
// stores a code, several times per block and pass, and a look-up here costs a call less than one
// in the slot's own file. Only the thread itself sets and clears it.
//
// Initial-exec: the pointer sits at a fixed offset from the thread pointer, so a store is two
// loads and a store with no call. The eight bytes fit the room the loader keeps for libraries
// loaded after start-up; the sanitizers' own thread-local data leaves less, so their builds keep
// the general model.
#if defined(ZTR_KERNEL_INITIAL_EXEC_TLS)
#define ZTR_KERNEL_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#define ZTR_KERNEL_TLS_MODEL
#endif
extern constinit thread_local ThreadRecord* t_pOwnRecord ZTR_KERNEL_TLS_MODEL;

// The slow paths of the two below, for a thread whose record is not known here yet.
ThreadRecord* SlotRecord();
ThreadRecord* MakeRecord();

// The calling thread's record, or NULL when it has none yet (or the slot is unavailable).
inline ThreadRecord* CurrentRecord() {
    ThreadRecord* record = t_pOwnRecord;
    return record != nullptr ? record : SlotRecord();
}
// The calling thread's record, made {E_FAIL, NULL} on first use; NULL when it cannot be made.
inline ThreadRecord* EnsureRecord() {
    ThreadRecord* record = t_pOwnRecord;
    return record != nullptr ? record : MakeRecord();
}

}  // namespace ztr::kernel
