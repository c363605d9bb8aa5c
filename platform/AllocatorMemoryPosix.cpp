// The allocator's pools on POSIX systems: glibc's malloc has arenas and
// mallopt and malloc_trim to rule them; other C libraries (musl, the BSDs')
// have neither, and their allocators are left as they are.
#include "platform/AllocatorMemory.h"

// Any header of the C library defines __GLIBC__ when it is glibc's.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lorvane::platform {

void ShareOneAllocatorPool() noexcept {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

void ReturnFreeMemory() noexcept {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace lorvane::platform
