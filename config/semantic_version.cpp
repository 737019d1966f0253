/*
 * Reads version text into its parts, writes the parts back as text, and orders versions and
 * pre-release identifiers. Parsing cuts the text into views and passes each piece to a helper that
 * returns either a value or a failure text; the first failure ends the parse, so a partly filled
 * version never gets out. An all-digit pre-release identifier is stored as an integer and any
 * other as a string, and the comparison and the text output both branch on which one is held.
 */
#include "config/semantic_version.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace config {

namespace {

// Compares with the ASCII range directly, so the locale has no influence and a negative char is
// simply not a digit.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// A character for a failure text: printable ASCII in quotes, anything else as its byte value.
std::string describe(char c) {
    // A plain char may be signed: without the cast, byte 0xC3 would be widened to a negative int
    // and printed as 0xFFFFFFC3.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) return std::string("'") + c + "'";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02X", byte);
    return text;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Digits without a leading zero, at most 2^64 - 1. `what` names the part for the failure text.
framework::Result<std::uint64_t> parse_number(std::string_view digits, const std::string& what) {
    if (digits.empty()) return framework::fail("empty " + what);
    for (char c : digits) {
        if (!is_digit(c)) return framework::fail("unexpected character " + describe(c) + " in " + what);
    }
    // The size test lets a lone "0" through: 0 is accepted, 01 and 00 are not.
    if (digits.size() > 1 && digits.front() == '0') return framework::fail(what + " has a leading zero");
    constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (char c : digits) {
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since unsigned arithmetic would wrap silently. With value
        // 1844674407370955161, digit 5 gives the bound 1844674407370955161 and passes, reaching
        // exactly 2^64 - 1; digit 6 lowers the bound to 1844674407370955160 and is refused.
        if (value > (limit - digit) / 10) {
            return framework::fail(what + " is larger than " + std::to_string(limit));
        }
        value = value * 10 + digit;
    }
    return value;
}

// Gives one part more than there are separators, so empty parts are kept: "a..b" gives "a", "" and
// "b", and empty text gives one empty part. The callers rely on this to refuse doubled or trailing
// dots. The parts are views into the caller's text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// An identifier of the pre-release or the build metadata: non-empty, [0-9A-Za-z-] only.
framework::Result<std::string_view> check_identifier(std::string_view identifier, const std::string& what) {
    if (identifier.empty()) return framework::fail("empty " + what);
    for (char c : identifier) {
        if (!is_identifier_char(c)) {
            return framework::fail("unexpected character " + describe(c) + " in " + what + " " + in_quotes(identifier));
        }
    }
    return identifier;
}

framework::Result<PrereleaseIdentifier> parse_prerelease_identifier(std::string_view text) {
    const std::string what = "pre-release identifier";
    auto checked = check_identifier(text, what);
    if (!checked) return framework::fail(checked.error());
    // One letter or hyphen makes the whole identifier text, so "01a" keeps its zero while "01"
    // goes on to parse_number and is refused. Empty text, for which all_of is true, was already
    // turned away above.
    if (!std::all_of(text.begin(), text.end(), is_digit)) return PrereleaseIdentifier{std::string(text)};
    auto number = parse_number(text, what + " " + in_quotes(text));
    if (!number) return framework::fail(number.error());
    return PrereleaseIdentifier{*number};
}

}  // namespace

std::string PrereleaseIdentifier::to_string() const {
    if (const auto* number = std::get_if<std::uint64_t>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

std::strong_ordering operator<=>(const PrereleaseIdentifier& a, const PrereleaseIdentifier& b) {
    // Settles mixed kinds first, because std::get below throws when the variant holds the other
    // type. So 1.0.0-99 orders before 1.0.0-a.
    if (a.is_numeric() != b.is_numeric()) return a.is_numeric() ? std::strong_ordering::less : std::strong_ordering::greater;
    if (a.is_numeric()) return std::get<std::uint64_t>(a.value) <=> std::get<std::uint64_t>(b.value);
    // Lexical order in ASCII: std::string compares bytes as unsigned values, and identifiers are ASCII.
    return std::get<std::string>(a.value) <=> std::get<std::string>(b.value);
}

framework::Result<SemanticVersion> SemanticVersion::parse(std::string_view text) {
    if (text.empty()) return framework::fail("empty text where a version such as 1.2.3 was expected");

    // "+" cannot occur before the build metadata, and "-" cannot occur in the three numbers, so the
    // first of each marks where those parts begin ("-" may recur inside the pre-release).
    std::string_view rest = text;
    std::optional<std::string_view> build_text;
    // The build metadata has to come off before the search for "-", because it may contain hyphens
    // itself: in 1.0.0+a-b that search must see only 1.0.0.
    if (auto plus = rest.find('+'); plus != std::string_view::npos) {
        build_text = rest.substr(plus + 1);
        rest = rest.substr(0, plus);
    }
    // Being optional separates a missing part from an empty one: "1.0.0-" leaves an empty text
    // here, which splits into one empty identifier and fails, while "1.0.0" skips the step.
    std::optional<std::string_view> prerelease_text;
    if (auto hyphen = rest.find('-'); hyphen != std::string_view::npos) {
        prerelease_text = rest.substr(hyphen + 1);
        rest = rest.substr(0, hyphen);
    }

    auto numbers = split(rest, '.');
    if (numbers.size() != 3) {
        return framework::fail("expected three dot-separated numbers (major.minor.patch), found " +
                               std::to_string(numbers.size()));
    }
    SemanticVersion version;
    const char* names[3] = {"major", "minor", "patch"};
    // Runs parallel to `names`: the same index must mean the same part in both arrays and in the
    // split text.
    std::uint64_t* fields[3] = {&version.major, &version.minor, &version.patch};
    for (int i = 0; i < 3; ++i) {
        auto number = parse_number(numbers[i], std::string(names[i]) + " version number");
        if (!number) return framework::fail(number.error());
        *fields[i] = *number;
    }

    if (prerelease_text) {
        for (auto identifier : split(*prerelease_text, '.')) {
            auto parsed = parse_prerelease_identifier(identifier);
            if (!parsed) return framework::fail(parsed.error());
            version.pre_release.push_back(std::move(*parsed));
        }
    }
    if (build_text) {
        for (auto identifier : split(*build_text, '.')) {
            auto checked = check_identifier(identifier, "build metadata identifier");
            if (!checked) return framework::fail(checked.error());
            // Copies the characters into a string of its own, since the view points into the
            // caller's text, which may go away before the version does. Digits stay text here, so
            // a build identifier such as 001 is valid and keeps its zeros.
            version.build.emplace_back(*checked);
        }
    }
    return version;
}

std::string SemanticVersion::to_string() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // The first identifier brings the part's opening sign and later ones a dot, as in
    // 1.2.3-rc.1+b7; an empty list writes nothing. As parsing refuses leading zeros in numbers, a
    // parsed version gives back exactly the text it came from.
    for (std::size_t i = 0; i < pre_release.size(); ++i) text += (i == 0 ? "-" : ".") + pre_release[i].to_string();
    for (std::size_t i = 0; i < build.size(); ++i) text += (i == 0 ? "+" : ".") + build[i];
    return text;
}

std::weak_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
    if (auto order = a.major <=> b.major; order != 0) return order;
    if (auto order = a.minor <=> b.minor; order != 0) return order;
    if (auto order = a.patch <=> b.patch; order != 0) return order;
    // A pre-release version has lower precedence than the normal version of the same numbers.
    if (a.pre_release.empty() || b.pre_release.empty()) {
        // Compares two bools, where false orders before true: 1.0.0-rc against 1.0.0 is false
        // against true, hence less. Two release versions give equal.
        return a.pre_release.empty() <=> b.pre_release.empty();
    }
    // Identifier by identifier; when all shared ones are equal, the longer list is greater.
    return std::lexicographical_compare_three_way(a.pre_release.begin(), a.pre_release.end(),
                                                  b.pre_release.begin(), b.pre_release.end());
}

}  // namespace config
