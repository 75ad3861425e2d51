// Tells AddressSanitizer which bytes of our own heaps and pools are off limits. Without it these do nothing.
#pragma once

#include <cstddef>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace kesh::sanitizer {

#ifdef __SANITIZE_ADDRESS__

inline void poison(const void* memory, std::size_t size) {
    __asan_poison_memory_region(memory, size);
}

inline void unpoison(const void* memory, std::size_t size) {
    __asan_unpoison_memory_region(memory, size);
}

/// Host memory that is pointed to from here has not leaked.
inline void addLeakRoot(const void* memory, std::size_t size) {
    __lsan_register_root_region(memory, size);
}

#else

inline void poison(const void*, std::size_t) {}
inline void unpoison(const void*, std::size_t) {}
inline void addLeakRoot(const void*, std::size_t) {}

#endif

}  // namespace kesh::sanitizer
