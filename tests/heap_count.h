#pragma once

// Where the live heap can be counted: the sanitizer run-time counts exactly;
// elsewhere glibc's own statistics serve. KORVA_ASAN says which applies.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KORVA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVA_ASAN 1
#endif
#endif
#if defined(KORVA_ASAN)
// The sanitizer run-time's own count of live heap bytes.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

// Bytes the program holds on the heap, or -1 where that cannot be seen. The
// sanitizer's count is exact; the C library's also counts blocks kept in its
// per-thread caches, so it moves by some tens of bytes between calls.
inline long long liveHeapBytes() {
#if defined(KORVA_ASAN)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    return static_cast<long long>(mallinfo2().uordblks);
#else
    return -1;
#endif
}
