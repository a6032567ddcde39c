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

// One sample through the state's core by `step` (core, sample) -> output; 0 when refused.
template <class T, class State, class Step>
T FilterSample(const char* func, State* state, T sample, Step step) {
    auto* core = CoreFor<T>(func, state);
    return core != nullptr ? step(*core, sample) : T(0);
}

// A block of n samples through the state's core by `step`; `out` may be `in`.
template <class T, class State, class Step>
void FilterBlock(const char* func, State* state, const T* in, T* out, int n, Step step) {
    auto* core = CoreFor<T>(func, state);
    if (core == nullptr || !AcceptBlock(func, n, {in, out})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[i] = step(*core, in[i]);
    }
}

}  // namespace spl
