// Routines written once portably and again for wider vector instructions: which versions this
// processor runs, and the widest of them, chosen at run time so that one build serves every x86-64
// processor. A table of versions lists the portable one first and wider ones after it, each with
// the check of what its instructions need.
#pragma once

#include <cstddef>
#include <span>

namespace ztr::vectors {

inline bool AlwaysRuns() {
    return true;
}

#if defined(__x86_64__) || defined(__i386__)
inline bool RunsAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

inline bool RunsAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

inline bool RunsAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}
#endif

// The last version of the table whose check passes (Version has `bool (*runs)()`); the first, the
// portable one, when none of the others does.
template <typename Version>
const Version& Widest(std::span<const Version> versions) {
    for (std::size_t i = versions.size(); i-- > 1;) {
        if (versions[i].runs()) {
            return versions[i];
        }
    }
    return versions[0];
}

}  // namespace ztr::vectors
