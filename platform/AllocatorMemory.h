// The memory that the allocator keeps for a process after its threads have
// freed it. A server whose threads draw pictures, keep some in a cache and
// free others all day would otherwise hold far more than it uses: glibc's
// malloc gives each thread that allocates a pool (arena) of its own, a
// picture freed by another thread goes back to its drawer's pool, so each
// pool fills with holes that only its own thread may reuse, and pages freed
// in the middle of a pool stay resident.
#pragma once

namespace lorvane::platform {

// Lets every thread of the process allocate from one shared pool. Call it
// before the threads start. A no-op where the allocator has no such pools.
void ShareOneAllocatorPool() noexcept;

// Hands the whole pages that the allocator holds free back to the system,
// wherever they lie in its pools. Takes a moment (the pools are locked
// while it runs): call it now and then, not for every allocation. A no-op
// where the allocator returns such pages itself.
void ReturnFreeMemory() noexcept;

}  // namespace lorvane::platform
