#pragma once
// The feed document (`UpdateManifest`) as the update server answers it, the release-version rules
// of the check, and the RFC 3339 time stamps of the feed.
// Thread: value types and pure functions; any thread.

#include "config/semantic_version.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework::updater {

// ---- time stamps -----------------------------------------------------------------------------------

// An RFC 3339 date-time as written, in its own offset.
struct Rfc3339DateTime {
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;  // 60 only for a leap second
    std::uint32_t nanosecond = 0;
    int offset_minutes = 0;  // east of UTC

    // "YYYY-MM-DDThh:mm:ss[.fraction](Z|+hh:mm|-hh:mm)"; "t", "z" and a space between date and time
    // as RFC 3339 permits. The failure text states what is wrong.
    static Result<Rfc3339DateTime> parse(std::string_view text);

    // The canonical form: "T", the fraction without trailing zeros (none when zero), "Z" for a zero
    // offset. Fails for a value that has no RFC 3339 form (a year outside 0 to 9999, an offset of a
    // day or more).
    Result<std::string> format() const;
};

// ---- the feed document ----------------------------------------------------------------------------

// A parsed feed answer. The JSON value keeps the last of repeated members, as JSON readers do; the
// repeats are listed so that the manifest reader can refuse the ones it cares about.
struct FeedDocument {
    Json json;
    struct RepeatedMember {
        std::vector<std::string> path;  // member names leading to the object ("[]" for an array element)
        std::string name;
    };
    std::vector<RepeatedMember> repeated_members;
};

// Parses a feed answer's body; fails with "error decoding response body: <reason>", also for an
// answer nested deeper than the bridge's limit (max_json_depth).
Result<FeedDocument> parse_feed_document(std::string_view body);

struct UpdatePlatformEntry {
    std::string url;  // an http(s) URL
    std::string signature;
};

struct UpdateManifest {
    config::SemanticVersion version;  // leading "v"s removed
    std::optional<std::string> notes;
    std::optional<Rfc3339DateTime> pub_date;
    std::optional<std::map<std::string, UpdatePlatformEntry>> platforms;
    // Only in the flat form (no "platforms"); then both are present.
    std::optional<std::string> url;
    std::optional<std::string> signature;
};

// Reads the document as an update manifest. Null counts as absent for the optional members; a
// listed member given twice (or "version" together with "name") is refused; unknown members are
// ignored.
Result<UpdateManifest> read_update_manifest(const FeedDocument& document);

// ---- versions -------------------------------------------------------------------------------------

// Full order of two versions: precedence (numbers, then pre-release), then build metadata (absent
// first; identifier by identifier, numeric before alphanumeric, numbers by value, then the shorter
// text; a longer list after its prefix).
std::strong_ordering compare_release_versions(const config::SemanticVersion& a, const config::SemanticVersion& b);

// Whether the check offers `release` to a program running `running`: a strictly later release, or
// with downgrades allowed any release that differs.
bool release_is_offered(const config::SemanticVersion& release, const config::SemanticVersion& running,
                        bool allow_downgrades);

}  // namespace framework::updater
