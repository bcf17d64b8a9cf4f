// Host memory: counted blocks, and a fault that makes one chosen request fail.
// The requests counted are every call of a plug-in that asks the host for
// memory: sysmem_newptr, object_alloc, outlet_new and qelem_new.
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "host_internal.h"

namespace {

std::atomic<long> live_blocks{0};
std::atomic<long> allocation_calls{0};
// Calls left until the failing one (1: the next call fails); 0 means none.
std::atomic<long> calls_until_failure{0};

// Counts this call against the armed fault; true when it is the one to fail.
bool consume_failure() {
    long remaining = calls_until_failure.load();
    while (remaining > 0 && !calls_until_failure.compare_exchange_weak(remaining, remaining - 1)) {
    }
    return remaining == 1;
}

} // namespace

namespace qhost {

bool memory_request_refused() {
    allocation_calls.fetch_add(1);
    return consume_failure();
}

} // namespace qhost

extern "C" {

HOST_API void* sysmem_newptr(t_ptr_size size) {
    // No object can be larger than half the address space.
    if (qhost::memory_request_refused() || size > static_cast<t_ptr_size>(PTRDIFF_MAX))
        return nullptr;
    // A zero-byte request still gets a block of its own, so that every
    // success is a distinct pointer that sysmem_freeptr accepts.
    void* block = std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
    if (block)
        live_blocks.fetch_add(1);
    return block;
}

HOST_API void sysmem_freeptr(void* p) {
    if (!p) {
        // The real host leaves a null pointer undefined here.
        if (qhost::strict())
            qhost::strict_note(nullptr, "sysmem_freeptr of a null pointer");
        return;
    }
    std::free(p);
    live_blocks.fetch_sub(1);
}

} // extern "C"

namespace qhost {

long sysmem_live() {
    return live_blocks.load();
}

long sysmem_allocations() {
    return allocation_calls.load();
}

void sysmem_fail_at(long n) {
    calls_until_failure.store(n > 0 ? n : 0);
}

} // namespace qhost
