#pragma once
// What the fuzz targets share. Each target is a libFuzzer entry point over one parser that takes
// outside input; a crash, a sanitizer report or a broken property (checked with `expect`) fails it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzing {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A property every input must keep; a broken one ends the run like a crash.
inline void expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}  // namespace fuzzing
