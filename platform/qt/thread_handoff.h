// Tells ThreadSanitizer that a message event crosses threads through Qt's event queue. Qt itself is
// not instrumented, so without these marks everything the poster wrote before posting would look
// unsynchronised when the window's thread reads it. They cost nothing in other builds.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define ZTR_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZTR_THREAD_SANITIZER 1
#endif
#endif

#ifdef ZTR_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace ztr {

// On the posting thread, just before the event enters Qt's queue.
inline void MarkHandedOff(void* event) {
#ifdef ZTR_THREAD_SANITIZER
    __tsan_release(event);
#else
    (void)event;
#endif
}

// On the receiving thread, before the event or what it carries is read.
inline void MarkTakenOver(void* event) {
#ifdef ZTR_THREAD_SANITIZER
    __tsan_acquire(event);
#else
    (void)event;
#endif
}

}  // namespace ztr
