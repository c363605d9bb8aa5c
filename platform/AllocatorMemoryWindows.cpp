// Windows' C runtime allocates for every thread from one heap, which
// decommits the pages freed in it by itself: nothing to rule here.
#include "platform/AllocatorMemory.h"

namespace lorvane::platform {

void ShareOneAllocatorPool() noexcept {}

void ReturnFreeMemory() noexcept {}

}  // namespace lorvane::platform
