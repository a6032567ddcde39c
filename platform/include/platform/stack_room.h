// Work that recurses as deep as its data (nested records of a file) without ever running out of
// the thread's stack: each call is made where enough stack is free, on the calling stack while it
// has the room, else on a stack of its own taken from memory for the time of the call. Exceptions
// pass through to the caller. The thread stays the same, so thread-local state and thread-bound
// objects (windows) behave as on the calling stack.
#pragma once

#include <cstddef>
#include <type_traits>

namespace ztr {

// Bytes of stack every call through CallWithStackRoom may take before it calls again.
inline constexpr size_t kStackRoomPerCall = 512 * 1024;

void CallWithStackRoom(void (*pfnCall)(void*), void* pContext);

template <typename F>
void WithStackRoom(F&& call) {
    CallWithStackRoom([](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); },
                      static_cast<void*>(&call));
}

}  // namespace ztr
