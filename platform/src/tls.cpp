// Thread-local slots over pthread keys: the slot index is the key.
#include <limits.h>
#include <pthread.h>

#include "platform/sync.h"

namespace {

bool InRange(DWORD index) {
    return index < PTHREAD_KEYS_MAX;
}

}  // namespace

DWORD TlsAlloc() {
    pthread_key_t key{};
    if (pthread_key_create(&key, nullptr) != 0 || !InRange(key)) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return TLS_OUT_OF_INDEXES;
    }
    return static_cast<DWORD>(key);
}

BOOL TlsFree(DWORD index) {
    if (!InRange(index) || pthread_key_delete(static_cast<pthread_key_t>(index)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

LPVOID TlsGetValue(DWORD index) {
    if (!InRange(index)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // NULL is also a stored value: success clears the last error so callers can tell them apart.
    SetLastError(ERROR_SUCCESS);
    return pthread_getspecific(static_cast<pthread_key_t>(index));
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
    if (!InRange(index) || pthread_setspecific(static_cast<pthread_key_t>(index), value) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
