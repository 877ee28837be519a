#include "AllocationCounter.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// GCC sees the malloc-backed operators inlined into code that pairs new with delete and warns; the pairing is
// right, both sides are ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<int> g_traced{0};  // stacks still to print
thread_local bool t_tracing = false;

void Trace(std::size_t n) {
    t_tracing = true;  // backtrace may allocate on its first call
    g_traced.fetch_sub(1, std::memory_order_relaxed);
    void* frames[16];
    const int depth = backtrace(frames, 16);
    dprintf(STDERR_FILENO, "allocation of %zu bytes:\n", n);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    t_tracing = false;
}
}  // namespace

long long bench_support::Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

void bench_support::TraceFromNow() {
    if (const char* n = std::getenv("LASTLINE_ALLOC_TRACE")) g_traced = std::atoi(n);
}

void bench_support::StopTracing() {
    g_traced = 0;
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_traced.load(std::memory_order_relaxed) > 0 && !t_tracing) Trace(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
