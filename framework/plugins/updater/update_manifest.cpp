/*
 * Turns the body of an update feed into a checked manifest and decides whether a release should be
 * offered to the running version. parse_feed_document comes first: besides the JSON value it
 * records repeated member names, which the finished value can no longer show. read_update_manifest
 * takes that document, refuses repeats of the members it depends on, then reads the version,
 * notes, date and package locations, stopping at the first error. Failures travel as Result texts,
 * and JSON exceptions from parsing are turned into such texts. The version comparison works on
 * versions already parsed and keeps no state.
 */
#include "framework/plugins/updater/update_manifest.hpp"

#include "config/http_url.hpp"
#include "framework/bridge/arguments.hpp"

#include <algorithm>
#include <cstdio>
#include <set>

namespace framework::updater {

namespace {

// ---- time stamps -----------------------------------------------------------------------------------

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, since it indexes the table; callers check it first. February 2024 gives
// 29, February 1900 gives 28.
int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// Reads exactly `count` digits at `at`.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    // Too short a text yields nothing instead of a partial number, so callers can ask for any
    // fixed position without checking the length first.
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool separator_at(std::string_view text, std::size_t at, char expected) {
    return at < text.size() && text[at] == expected;
}

// ---- the feed document ----------------------------------------------------------------------------

std::string wrong_type(std::string_view key, const Json& value, std::string_view expected) {
    return "invalid type for `" + std::string(key) + "`: " + describe_json_value(value) + ", expected " +
           std::string(expected);
}

// A member of an object; none when it is missing or null.
const Json* optional_member(const Json& object, std::string_view key) {
    // The pointer refers into `object` and is valid only while that object lives unchanged.
    auto found = object.find(std::string(key));
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

// Three outcomes: a failure for a value of another type, an empty optional for a missing or null
// member, and otherwise the text, which may itself be empty.
Result<std::optional<std::string>> optional_text(const Json& object, std::string_view key) {
    const Json* value = optional_member(object, key);
    if (!value) return std::optional<std::string>();
    if (!value->is_string()) return fail(wrong_type(key, *value, "a text"));
    return std::optional<std::string>(value->get<std::string>());
}

// Returns the parsed URL written out again, so the manifest holds the parser's form and not
// necessarily the feed's spelling. `where` is put into the error text and is empty for the flat
// form.
Result<std::string> package_url(const std::string& text, std::string_view where) {
    auto url = config::HttpUrl::parse(text);
    if (!url) return fail("invalid value for `url`" + std::string(where) + ": " + url.error());
    return url->to_string();
}

// `target` serves the error texts only; whether it names a known platform is not checked here.
Result<UpdatePlatformEntry> read_platform_entry(const std::string& target, const Json& value) {
    const std::string where = " of the platform `" + target + "`";
    if (!value.is_object()) return fail(wrong_type(target, value, "an object with `url` and `signature`"));
    UpdatePlatformEntry entry;
    // Both members are checked before either is read, because operator[] on a const JSON object
    // requires the key to exist.
    for (std::string_view key : {"url", "signature"}) {
        auto found = value.find(std::string(key));
        if (found == value.end() || found->is_null()) return fail("missing field `" + std::string(key) + "`" + where);
        if (!found->is_string()) return fail(wrong_type(key, *found, "a text") + where);
    }
    auto url = package_url(value["url"].get<std::string>(), where);
    if (!url) return fail(url.error());
    entry.url = std::move(*url);
    entry.signature = value["signature"].get<std::string>();
    return entry;
}

// The listed members that appear more than once where the reader looks: the manifest's own members
// ("name" counts as "version") and the two members of each platform entry.
std::optional<std::string> refused_repeat(const FeedDocument& document) {
    static const std::set<std::string, std::less<>> listed = {"version", "notes", "pub_date", "platforms",
                                                              "url",     "signature"};
    // The path holds the keys leading to the object with the repeat, without the repeated name. A
    // second "url" under "linux" has the path {"platforms", "linux"}, hence the size of 2; a
    // repeat at the top has an empty path. Repeats anywhere else are let through.
    for (const auto& repeat : document.repeated_members) {
        bool at_top = repeat.path.empty();
        bool in_entry = repeat.path.size() == 2 && repeat.path[0] == "platforms";
        std::string name = repeat.name == "name" && at_top ? "version" : repeat.name;
        if (at_top && listed.contains(name)) return name;
        if (in_entry && (name == "url" || name == "signature")) return name;
    }
    // "version" and "name" are one member under two names.
    if (document.json.is_object() && document.json.contains("version") && document.json.contains("name")) {
        // contains() also counts null members, so {"version": null, "name": "1.0.0"} is refused as
        // well.
        return std::string("version");
    }
    return std::nullopt;
}

}  // namespace

// ---- time stamps -----------------------------------------------------------------------------------

Result<Rfc3339DateTime> Rfc3339DateTime::parse(std::string_view text) {
    // The date and time sit at fixed positions, so they are read by index: the date fills 0 to 9,
    // the separator 10, the time 11 to 18. The fields keep the local time as written, with the
    // offset stored beside them and not applied.
    Rfc3339DateTime value;
    auto year = digits(text, 0, 4);
    auto month = digits(text, 5, 2);
    auto day = digits(text, 8, 2);
    if (!year || !separator_at(text, 4, '-') || !month || !separator_at(text, 7, '-') || !day) {
        return fail("expected a date of the form YYYY-MM-DD at the start");
    }
    if (*month < 1 || *month > 12) return fail("month " + std::to_string(*month) + " is out of range");
    // The month has to be known to be in range before this call. For 2023-02-29 the limit is 28
    // and the day is refused.
    if (*day < 1 || *day > days_in_month(*year, *month)) {
        return fail("day " + std::to_string(*day) + " is out of range for the month");
    }
    value.year = *year;
    value.month = *month;
    value.day = *day;

    if (text.size() <= 10 || (text[10] != 'T' && text[10] != 't' && text[10] != ' ')) {
        return fail("expected 'T' between the date and the time");
    }
    auto hour = digits(text, 11, 2);
    auto minute = digits(text, 14, 2);
    auto second = digits(text, 17, 2);
    if (!hour || !separator_at(text, 13, ':') || !minute || !separator_at(text, 16, ':') || !second) {
        return fail("expected a time of the form hh:mm:ss after the date");
    }
    if (*hour > 23) return fail("hour " + std::to_string(*hour) + " is out of range");
    if (*minute > 59) return fail("minute " + std::to_string(*minute) + " is out of range");
    // 60 is accepted because RFC 3339 allows for leap seconds; no check is made that the moment
    // really had one.
    if (*second > 60) return fail("second " + std::to_string(*second) + " is out of range");
    value.hour = *hour;
    value.minute = *minute;
    value.second = *second;

    // From here the length varies, so `at` tracks the position: first an optional fraction, then
    // the required offset.
    std::size_t at = 19;
    if (separator_at(text, at, '.')) {
        ++at;
        std::size_t start = at;
        std::uint32_t nanosecond = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits beyond the ninth are below a nanosecond and are dropped.
            if (at - start < 9) nanosecond = nanosecond * 10 + static_cast<std::uint32_t>(text[at] - '0');
            ++at;
        }
        if (at == start) return fail("expected digits after the decimal point");
        // Scales a short fraction up to nanoseconds: ".25" gives 25 after two digits, and seven
        // more factors of ten make 250000000. With nine or more digits the loop does not run.
        for (std::size_t count = at - start; count < 9; ++count) nanosecond *= 10;
        value.nanosecond = nanosecond;
    }

    if (at >= text.size()) return fail("missing time zone offset");
    char sign = text[at];
    if (sign == 'Z' || sign == 'z') {
        ++at;
    } else if (sign == '+' || sign == '-') {
        auto offset_hour = digits(text, at + 1, 2);
        auto offset_minute = digits(text, at + 4, 2);
        if (!offset_hour || !separator_at(text, at + 3, ':') || !offset_minute) {
            return fail("expected a time zone offset of the form +hh:mm or -hh:mm");
        }
        if (*offset_hour > 23 || *offset_minute > 59) return fail("time zone offset is out of range");
        // The sign covers hours and minutes together: "-05:30" becomes -(5 * 60 + 30) = -330.
        value.offset_minutes = (sign == '-' ? -1 : 1) * (*offset_hour * 60 + *offset_minute);
        at += 6;
    } else {
        return fail("expected 'Z' or a time zone offset after the time");
    }
    // Trailing characters, even a space, make the whole text invalid.
    if (at != text.size()) return fail("unexpected text after the time zone offset");
    return value;
}

// Writes the shortest fraction and uses "Z" for a zero offset, so the result can differ from the
// text that was parsed: "2024-01-01 00:00:00.500+00:00" comes back as "2024-01-01T00:00:00.5Z".
Result<std::string> Rfc3339DateTime::format() const {
    // Keeps the year to four digits and the offset below a full day, so the fixed-width fields
    // hold. The largest offset parse() accepts, 23:59 or 1439 minutes, passes.
    if (year < 0 || year > 9999 || offset_minutes <= -24 * 60 || offset_minutes >= 24 * 60 ||
        nanosecond >= 1'000'000'000) {
        return fail("the date has no RFC 3339 form");
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    std::string text = buffer;
    if (nanosecond != 0) {
        std::snprintf(buffer, sizeof buffer, ".%09u", static_cast<unsigned>(nanosecond));
        // The loop stops before the point because a non-zero nanosecond count has at least one
        // non-zero digit.
        std::string fraction = buffer;
        while (fraction.back() == '0') fraction.pop_back();
        text += fraction;
    }
    if (offset_minutes == 0) {
        text += 'Z';
    } else {
        // Splitting the absolute value keeps the minus sign out of both parts. It also preserves
        // the sign below one hour: -30 is written as "-00:30".
        int magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset_minutes < 0 ? '-' : '+', magnitude / 60,
                      magnitude % 60);
        text += buffer;
    }
    return text;
}

// ---- the feed document ----------------------------------------------------------------------------

Result<FeedDocument> parse_feed_document(std::string_view body) {
    // One frame for each container still open, innermost last. `names` collects the keys seen in
    // that object, and `current` is the latest key, under which a nested container would sit.
    struct Frame {
        bool object = false;
        std::set<std::string, std::less<>> names;
        std::string current;
    };
    FeedDocument document;
    std::vector<Frame> frames;
    // The feed is held to the bridge's depth limit: its value is copied and written out level by
    // level on the way to the page, so a feed nested without limit would exhaust the stack. Past the
    // limit nothing more is built or watched, and the whole answer is refused.
    bool too_deep = false;
    // Called by the JSON parser while it reads; returning false makes it discard the value at
    // hand.
    auto watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (too_deep) return false;
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // The outermost container has depth 0, so exactly max_json_depth nested containers
                // are accepted.
                if (static_cast<std::size_t>(depth) >= max_json_depth) {
                    too_deep = true;
                    return false;
                }
                frames.push_back(Frame{event == Json::parse_event_t::object_start, {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames.empty()) frames.pop_back();
                break;
            case Json::parse_event_t::key: {
                if (frames.empty()) break;
                Frame& frame = frames.back();
                // The key arrives before its value, so `current` is already set when a container
                // below it opens and needs it for a path.
                frame.current = parsed.get<std::string>();
                if (!frame.names.insert(frame.current).second) {
                    FeedDocument::RepeatedMember repeat;
                    // The last frame is left out since it is the object holding the repeat. In
                    // {"a": [{"b": 1, "b": 2}]} the path is {"a", "[]"} and the name "b". A key
                    // that occurs three times is recorded twice.
                    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
                        repeat.path.push_back(frames[i].object ? frames[i].current : "[]");
                    }
                    repeat.name = frame.current;
                    document.repeated_members.push_back(std::move(repeat));
                }
                break;
            }
            case Json::parse_event_t::value:
                break;
        }
        return true;
    };
    try {
        document.json = Json::parse(body.begin(), body.end(), watch);
    } catch (const Json::exception& error) {
        std::string reason = error.what();
        // Drop the library's "[json.exception.<kind>.<id>] " tag; the rest says what is wrong.
        if (reason.starts_with("[json.exception.")) {
            if (auto end = reason.find("] "); end != std::string::npos) reason.erase(0, end + 2);
        }
        return fail("error decoding response body: " + reason);
    }
    // Discarding does not stop the parser, so a syntax error later in the body is reported in
    // place of the depth.
    if (too_deep) return fail("error decoding response body: the answer is " + too_deep_text());
    return document;
}

// Works on the document from parse_feed_document; given a bare JSON value without the recorded
// repeats, it could not detect duplicate fields.
Result<UpdateManifest> read_update_manifest(const FeedDocument& document) {
    const Json& json = document.json;
    if (!json.is_object()) {
        return fail("invalid type: " + describe_json_value(json) + ", expected an update manifest object");
    }
    if (auto repeated = refused_repeat(document)) return fail("duplicate field `" + *repeated + "`");

    UpdateManifest manifest;
    const Json* version = optional_member(json, "version");
    // "name" can stand in only when the "version" key is absent altogether, since having both was
    // refused above.
    if (!version) version = optional_member(json, "name");
    if (!version) return fail("missing field `version`");
    if (!version->is_string()) return fail(wrong_type("version", *version, "a text"));
    // A view into the document's own string, so removing leading "v" characters copies nothing:
    // "vv1.2.0" is parsed as "1.2.0". A capital "V" stays and goes to the parser.
    std::string_view version_text = version->get_ref<const std::string&>();
    while (version_text.starts_with('v')) version_text.remove_prefix(1);
    auto parsed = config::SemanticVersion::parse(version_text);
    if (!parsed) return fail("invalid value for `version`: " + parsed.error());
    manifest.version = std::move(*parsed);

    auto notes = optional_text(json, "notes");
    if (!notes) return fail(notes.error());
    manifest.notes = std::move(*notes);

    auto pub_date = optional_text(json, "pub_date");
    if (!pub_date) return fail(pub_date.error());
    if (*pub_date) {
        auto date = Rfc3339DateTime::parse(**pub_date);
        if (!date) return fail("invalid value for `pub_date`: " + date.error());
        manifest.pub_date = *date;
    }

    // A null "platforms" counts as missing and leads to the flat form, whereas an empty object is
    // accepted and gives an empty map. When the map is present, "url" and "signature" at the top
    // are not read.
    if (const Json* platforms = optional_member(json, "platforms")) {
        if (!platforms->is_object()) return fail(wrong_type("platforms", *platforms, "an object"));
        std::map<std::string, UpdatePlatformEntry> entries;
        for (const auto& [target, value] : platforms->items()) {
            // One faulty entry fails the whole manifest, even when it belongs to a platform other
            // than the running one.
            auto entry = read_platform_entry(target, value);
            if (!entry) return fail(entry.error());
            entries.insert_or_assign(target, std::move(*entry));
        }
        manifest.platforms = std::move(entries);
        return manifest;
    }

    // The flat form: one package for every target.
    auto url = optional_text(json, "url");
    if (!url) return fail(url.error());
    if (!*url) return fail("the `url` field was not set on the updater response");
    auto signature = optional_text(json, "signature");
    if (!signature) return fail(signature.error());
    // Missing and null are refused, but an empty signature text passes this check.
    if (!*signature) return fail("the `signature` field was not set on the updater response");
    auto checked = package_url(**url, "");
    if (!checked) return fail(checked.error());
    manifest.url = std::move(*checked);
    manifest.signature = std::move(*signature);
    return manifest;
}

// ---- versions -------------------------------------------------------------------------------------

namespace {

// An empty text does not count as a number.
bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbers order below texts. Digits are compared as text and never converted, so their length
// cannot overflow an integer.
std::strong_ordering compare_build_identifier(std::string_view a, std::string_view b) {
    bool a_numeric = all_digits(a);
    bool b_numeric = all_digits(b);
    if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    if (!a_numeric) return a <=> b;
    // By value: without leading zeros, a shorter number is smaller, and equal lengths compare as
    // text; equal values then order the shorter text (fewer leading zeros) first.
    auto a_value = a.substr(std::min(a.find_first_not_of('0'), a.size()));
    // For a text of zeros the search finds nothing, and min() turns that into an empty value. "0"
    // and "00" therefore tie by value, and the length puts "0" first.
    auto b_value = b.substr(std::min(b.find_first_not_of('0'), b.size()));
    if (auto order = a_value.size() <=> b_value.size(); order != 0) return order;
    if (auto order = a_value <=> b_value; order != 0) return order;
    return a.size() <=> b.size();
}

}  // namespace

// Build identifiers decide only when <=> puts the two versions level.
std::strong_ordering compare_release_versions(const config::SemanticVersion& a, const config::SemanticVersion& b) {
    auto precedence = a <=> b;
    if (precedence < 0) return std::strong_ordering::less;
    if (precedence > 0) return std::strong_ordering::greater;
    // A version without build identifiers orders before the same version with some.
    if (a.build.empty() != b.build.empty()) {
        return a.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    for (std::size_t i = 0; i < a.build.size() && i < b.build.size(); ++i) {
        if (auto order = compare_build_identifier(a.build[i], b.build[i]); order != 0) return order;
    }
    // With a common beginning, the longer list is the later one: {"5", "2"} orders before {"5",
    // "2", "1"}.
    return a.build.size() <=> b.build.size();
}

// An equal release is never offered. With downgrades allowed, any difference is enough, including
// an older version or one that differs in its build identifiers alone.
bool release_is_offered(const config::SemanticVersion& release, const config::SemanticVersion& running,
                        bool allow_downgrades) {
    auto order = compare_release_versions(release, running);
    return allow_downgrades ? order != 0 : order > 0;
}

}  // namespace framework::updater
