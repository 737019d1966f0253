// The semantic-version parser: what parses writes back as the same version, which compares equal to
// itself.
#include "config/semantic_version.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto version = config::SemanticVersion::parse(fuzzing::text_of(data, size));
    if (!version) return 0;
    fuzzing::expect(version->to_string() == fuzzing::text_of(data, size), "a version writes back as read");
    auto again = config::SemanticVersion::parse(version->to_string());
    fuzzing::expect(again.ok() && *again == *version, "a written version reads back equal");
    return 0;
}
