// Argument checks shared by every family: each refusal goes through the error model with the
// name of the refusing function, so the caller's handler sees which call failed.
#pragma once

#include <initializer_list>

#include "spl/errors.h"

namespace spl {

#define SPL_REFUSE(status, context) nspError((status), __func__, (context), __FILE__, __LINE__)

// False (after a report) when n is negative or an array is missing while n is positive.
inline bool AcceptBlock(const char* func, int n, std::initializer_list<const void*> arrays) {
    if (n < 0) {
        nspError(NSP_StsBadLen, func, "negative length", __FILE__, __LINE__);
        return false;
    }
    if (n == 0) {
        return true;
    }
    for (const void* array : arrays) {
        if (array == nullptr) {
            nspError(NSP_StsBadPtr, func, "missing array", __FILE__, __LINE__);
            return false;
        }
    }
    return true;
}

}  // namespace spl
