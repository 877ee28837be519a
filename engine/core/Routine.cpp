#include "engine/core/Routine.hpp"

#include <array>
#include <cstdlib>
#include <new>

#include "engine/platform/Log.hpp"

namespace engine {

namespace RoutineFramePool {
namespace {
// Size classes of 64 bytes up to 4 KiB; larger frames (rare) go to the heap.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;
struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses> g_free{};
std::size_t g_live = 0;

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kGranule - 1) / kGranule - 1;
}
}  // namespace

void* Allocate(std::size_t bytes) {
    ++g_live;
    std::size_t c = ClassOf(bytes);
    if (c >= kClasses) return ::operator new(bytes);
    if (FreeNode* n = g_free[c]) {
        g_free[c] = n->next;
        return n;
    }
    return ::operator new((c + 1) * kGranule);
}

void Free(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    --g_live;
    std::size_t c = ClassOf(bytes);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = g_free[c];
    g_free[c] = n;
}

std::size_t LiveFrames() {
    return g_live;
}
}  // namespace RoutineFramePool

void Routine::promise_type::unhandled_exception() noexcept {
    // Game code does not throw; if a routine does, it ends here rather than taking the
    // frame loop down with it.
    Log("Routines").error("a routine ended with an exception");
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

}  // namespace engine
