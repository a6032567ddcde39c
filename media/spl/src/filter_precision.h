// A filter state serves one precision: the core for the calling function's precision, or NULL
// after a report when the state is missing or was made for the other one.
#pragma once

#include <type_traits>

#include "checks.h"

namespace spl {

template <class T>
constexpr int kPrecisionTag = std::is_same_v<T, float> ? 's' : 'd';

template <class T, class State>
auto& CoreOf(State& state) {
    if constexpr (std::is_same_v<T, float>) {
        return state.single;
    } else {
        return state.wide;
    }
}

template <class T, class State>
auto* CoreFor(const char* func, State* state) {
    decltype(&CoreOf<T>(*state)) core = nullptr;
    if (state == nullptr) {
        nspError(NSP_StsBadPtr, func, "missing state", __FILE__, __LINE__);
    } else if (state->precision != kPrecisionTag<T>) {
        nspError(NSP_StsBadArg, func, "state not initialised for this precision", __FILE__,
                 __LINE__);
    } else {
        core = &CoreOf<T>(*state);
    }
    return core;
}

}  // namespace spl
