#pragma once
// A version number under Semantic Versioning 2.0.0 (https://semver.org/spec/v2.0.0.html): the
// package version of the program and the versions that the update check compares.
// Thread: a value type without shared state; any thread.

#include "framework/core/result.hpp"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace config {

// One dot-separated identifier of a pre-release: all digits (compared numerically) or containing
// a letter or hyphen (compared as ASCII text).
struct PrereleaseIdentifier {
    std::variant<std::uint64_t, std::string> value;

    bool is_numeric() const { return value.index() == 0; }
    std::string to_string() const;

    // Numeric identifiers order before alphanumeric ones.
    friend std::strong_ordering operator<=>(const PrereleaseIdentifier& a, const PrereleaseIdentifier& b);
    friend bool operator==(const PrereleaseIdentifier& a, const PrereleaseIdentifier& b) = default;
};

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<PrereleaseIdentifier> pre_release;  // empty: a normal (release) version
    std::vector<std::string> build;                 // build metadata identifiers, as written

    // The exact grammar of Semantic Versioning 2.0.0: three numbers without leading zeros, an optional
    // "-" and dot-separated pre-release identifiers (no leading zeros in numeric ones), an optional
    // "+" and dot-separated build identifiers; identifiers are non-empty and made of [0-9A-Za-z-].
    // Nothing before or after it (no "v", no spaces). A number above 2^64 - 1 is refused. The
    // failure text states what is wrong; it does not repeat the input, so a caller names it.
    static framework::Result<SemanticVersion> parse(std::string_view text);

    std::string to_string() const;

    bool is_prerelease() const { return !pre_release.empty(); }

    // Precedence (Semantic Versioning 2.0.0, item 11): build metadata takes no part, so 1.0.0+a and 1.0.0+b
    // compare equal. To tell such versions apart, compare `build` too.
    friend std::weak_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
    friend bool operator==(const SemanticVersion& a, const SemanticVersion& b) { return (a <=> b) == 0; }
};

}  // namespace config
