// What every harness shares: the loaders' log lines silenced (a fuzzer feeds them millions of bad files), the
// input as text, and the one way a harness reports a broken promise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Log.hpp"

namespace fuzz {

inline void Quiet() {
    static const bool once = [] {
        for (const char* module : {"Data", "Resources", "Level", "Prefs", "Files", "Music", "Render", "Audio"})
            engine::Log(module).set_level(spdlog::level::off);
        return true;
    }();
    (void)once;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A loader accepted something its callers cannot trust: the fuzzer keeps the input as a crash.
[[noreturn]] inline void Broken(const char* promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

}  // namespace fuzz
