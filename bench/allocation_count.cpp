#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "host_control.h"

namespace {
std::atomic<long> heap_calls{0};
} // namespace

#if defined(__GLIBC__)
// On glibc the program's own malloc, calloc and realloc take the place of the
// C library's for every module of the process, the host layer, the plug-in
// code and the device library included; each counts and hands over to the C
// library's allocator. operator new below allocates through malloc, so that
// each of its calls is counted once.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    heap_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    heap_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    heap_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
}
constexpr bool malloc_counted = true;
#else
constexpr bool malloc_counted = false;
#endif

long allocation_count() {
    // Where malloc cannot be counted, host memory requests stand in for the
    // blocks the host hands out.
    const long host = malloc_counted ? 0 : qhost::sysmem_allocations();
    return heap_calls.load(std::memory_order_relaxed) + host;
}

bool allocation_count_sees_malloc() {
    return malloc_counted;
}

void* operator new(std::size_t size) {
    if (!malloc_counted)
        heap_calls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
