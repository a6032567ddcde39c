// Stacks of the program's own making, entered with swapcontext on the same thread. The sanitizers
// are told of every switch, so that they follow the stack in use.
#include "platform/stack_room.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cstdint>
#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZTR_STACK_ROOM_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define ZTR_STACK_ROOM_TSAN 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZTR_STACK_ROOM_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define ZTR_STACK_ROOM_TSAN 1
#endif
#endif
#ifdef ZTR_STACK_ROOM_ASAN
#include <sanitizer/common_interface_defs.h>
#endif
#ifdef ZTR_STACK_ROOM_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace {

// Each stack of our own: its address space is reserved at once, its pages come as they are used.
// The lowest pages stay inaccessible, so that an overrun faults instead of writing elsewhere.
constexpr size_t kOwnStackSize = 16 * 1024 * 1024;
constexpr size_t kGuardSize = 64 * 1024;

struct StackBounds {
    uintptr_t low = 0;
    uintptr_t high = 0;
};

StackBounds ThreadStack() {
    StackBounds bounds;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* pLow = nullptr;
        size_t nSize = 0;
        if (pthread_attr_getstack(&attr, &pLow, &nSize) == 0) {
            bounds.low = reinterpret_cast<uintptr_t>(pLow);
            bounds.high = bounds.low + nSize;
        }
        pthread_attr_destroy(&attr);
    }
    return bounds;
}

// The stack the thread runs on: its own, or the innermost one made here.
thread_local StackBounds t_stack = ThreadStack();

struct Switch {
    void (*pfnCall)(void*);
    void* pContext;
    ucontext_t caller;
    ucontext_t callee;
    std::exception_ptr error;
    const void* pCallerBottom = nullptr;
    size_t nCallerSize = 0;
    void* pCallerFiber = nullptr;
};

// The switch being entered: makecontext passes no pointer portably.
thread_local Switch* t_entering = nullptr;

void SwitchBack(Switch& s) {
#ifdef ZTR_STACK_ROOM_ASAN
    // This stack ends here: nothing of it is kept.
    __sanitizer_start_switch_fiber(nullptr, s.pCallerBottom, s.nCallerSize);
#endif
#ifdef ZTR_STACK_ROOM_TSAN
    __tsan_switch_to_fiber(s.pCallerFiber, 0);
#endif
    swapcontext(&s.callee, &s.caller);
}

void Enter() {
    Switch& s = *t_entering;
#ifdef ZTR_STACK_ROOM_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &s.pCallerBottom, &s.nCallerSize);
#endif
    try {
        s.pfnCall(s.pContext);
    } catch (...) {
        s.error = std::current_exception();
    }
    SwitchBack(s);
}

class OwnStack {
public:
    OwnStack()
        : m_pBase(mmap(nullptr, kOwnStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0)) {
        if (m_pBase == MAP_FAILED || mprotect(m_pBase, kGuardSize, PROT_NONE) != 0) {
            if (m_pBase != MAP_FAILED)
                munmap(m_pBase, kOwnStackSize);
            throw std::bad_alloc();
        }
    }
    ~OwnStack() { munmap(m_pBase, kOwnStackSize); }
    OwnStack(const OwnStack&) = delete;
    OwnStack& operator=(const OwnStack&) = delete;

    void* Base() const { return m_pBase; }
    StackBounds Usable() const {
        const auto base = reinterpret_cast<uintptr_t>(m_pBase);
        return StackBounds{base + kGuardSize, base + kOwnStackSize};
    }

private:
    void* m_pBase;
};

void CallOnOwnStack(void (*pfnCall)(void*), void* pContext) {
    OwnStack stack;
    Switch s{pfnCall, pContext, {}, {}, {}};
    if (getcontext(&s.callee) != 0)
        throw std::bad_alloc();
    s.callee.uc_stack.ss_sp = stack.Base();
    s.callee.uc_stack.ss_size = kOwnStackSize;
    s.callee.uc_link = nullptr;
    makecontext(&s.callee, Enter, 0);

    const StackBounds previous = t_stack;
    t_stack = stack.Usable();
    t_entering = &s;
#ifdef ZTR_STACK_ROOM_TSAN
    s.pCallerFiber = __tsan_get_current_fiber();
    void* pFiber = __tsan_create_fiber(0);
    __tsan_switch_to_fiber(pFiber, 0);
#endif
#ifdef ZTR_STACK_ROOM_ASAN
    void* pFakeStack = nullptr;
    __sanitizer_start_switch_fiber(&pFakeStack, stack.Base(), kOwnStackSize);
#endif
    swapcontext(&s.caller, &s.callee);
#ifdef ZTR_STACK_ROOM_ASAN
    __sanitizer_finish_switch_fiber(pFakeStack, nullptr, nullptr);
#endif
#ifdef ZTR_STACK_ROOM_TSAN
    __tsan_destroy_fiber(pFiber);
#endif
    t_stack = previous;
    if (s.error)
        std::rethrow_exception(s.error);
}

}  // namespace

void ztr::CallWithStackRoom(void (*pfnCall)(void*), void* pContext) {
    const auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    const StackBounds& stack = t_stack;
    // A frame outside the stack known here (a stack some other code made) is not judged.
    const bool bKnown = frame > stack.low && frame <= stack.high;
    if (!bKnown || frame - stack.low >= kStackRoomPerCall) {
        pfnCall(pContext);
        return;
    }
    CallOnOwnStack(pfnCall, pContext);
}
