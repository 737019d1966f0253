/*
 * Checks how one named argument of a call becomes a typed value or a rejection text. The first
 * tests fix the wording that describes a JSON value, and the same wording returns after "invalid
 * type:" in the rejections of the later table. That table sends each case through one of three
 * readers, for text, optional text and signed 64-bit integers, and brings their different result
 * types to a single `Outcome` for comparison. Rejection texts are compared whole, so a change of
 * punctuation in the library fails here.
 */
#include "framework/bridge/arguments.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using framework::Bytes;
using framework::Invoke;
using framework::InvokeBody;
using framework::Json;

// The parsed value converts to the JSON alternative of the body. `Json::parse` throws on malformed
// text, so a typing mistake in a table entry ends the test while the table is being built, before
// any case has run.
InvokeBody json(const char* text) { return Json::parse(text); }
// These are the ASCII codes of `{}`. As JSON they would be an empty object, so the raw cases show
// that a reader goes by the kind of body it holds and does not try to parse the bytes.
InvokeBody raw_bytes() { return Bytes{0x7b, 0x7d}; }

// Sets just the two members the readers' results are checked against here: the command is quoted
// in the rejection texts and the body holds the arguments. The rest of `Invoke` keeps its
// defaults.
Invoke call(std::string command, InvokeBody body) {
    Invoke invoke;
    invoke.command = std::move(command);
    invoke.body = std::move(body);
    return invoke;
}

// Scalars are described with their value, but arrays and objects only by kind, so a rejection does
// not repeat the contents of a large argument.
TEST(DescribeJsonValue, NamesWhatArrivedAsTheRejectionReasonsDo) {
    struct Case {
        // Source text instead of a built value, because the spelling matters: `3.0` and `1e3` must
        // be read as floating point although both are whole numbers.
        const char* json_text;
        // A `std::string`, since some expected texts are assembled from hundreds of zeros.
        std::string description;
    };
    // Floating-point values are written in full, with a fraction and without an exponent: 1e3
    // gives `1000.0`. The largest double has 17 significant digits and an exponent of 308, hence
    // 309 digits before the point, 17 plus 292 zeros. 5e-324 needs 323 zeros after the point
    // before its 5. 18446744073709551616 is 2^64, too large for an unsigned 64-bit integer, so it
    // is parsed as a double and shown by its shortest round-trip digits, padded with zeros:
    // 18446744073709552000.
    const std::vector<Case> cases = {
        {"null", "null"},
        {"true", "boolean `true`"},
        {"false", "boolean `false`"},
        {"5", "integer `5`"},
        {"0", "integer `0`"},
        {"-1", "integer `-1`"},
        {"-9223372036854775808", "integer `-9223372036854775808`"},
        {"18446744073709551615", "integer `18446744073709551615`"},
        {"2.5", "floating point `2.5`"},
        {"3.0", "floating point `3.0`"},
        {"1e3", "floating point `1000.0`"},
        {"1E2", "floating point `100.0`"},
        {"-1.0", "floating point `-1.0`"},
        {"-0.0", "floating point `-0.0`"},
        {"0.0", "floating point `0.0`"},
        {"0.1", "floating point `0.1`"},
        {"123.456", "floating point `123.456`"},
        {"1e15", "floating point `1000000000000000.0`"},
        {"1e16", "floating point `10000000000000000.0`"},
        {"1.5e16", "floating point `15000000000000000.0`"},
        {"7.0", "floating point `7.0`"},
        {"1e22", "floating point `10000000000000000000000.0`"},
        {"1.7976931348623157e308", "floating point `17976931348623157" + std::string(292, '0') + ".0`"},
        {"0.00001", "floating point `0.00001`"},
        {"0.000001", "floating point `0.000001`"},
        {"1.25e-7", "floating point `0.000000125`"},
        {"5e-324", "floating point `0." + std::string(323, '0') + "5`"},
        {"18446744073709551616", "floating point `18446744073709552000.0`"},
        {"-9223372036854775809", "floating point `-9223372036854776000.0`"},
        {R"("")", R"(string "")"},
        {R"("7")", R"(string "7")"},
        {R"("a \"quoted\" \\ line\n")", R"(string "a \"quoted\" \\ line\n")"},
        {R"("\u0001\t")", R"(string "\u0001\t")"},
        {R"("caf\u00e9")", "string \"caf\xc3\xa9\""},
        {"[]", "sequence"},
        {"[1, 2]", "sequence"},
        {"{}", "map"},
        {R"({"a": 1})", "map"},
    };
    for (const auto& c : cases) {
        // Adds the JSON text to a failure's message, as the loop would otherwise not tell which
        // entry failed.
        SCOPED_TRACE(c.json_text);
        EXPECT_EQ(framework::describe_json_value(Json::parse(c.json_text)), c.description);
    }
}

// The JSON library stores signed and unsigned integers as different kinds. Parsing `5` produces
// just one of them, so the other is reachable only by building the value in code, as here.
TEST(DescribeJsonValue, IntegersHeldSignedOrUnsignedReadTheSame) {
    EXPECT_EQ(framework::describe_json_value(Json(std::int64_t{5})), "integer `5`");
    EXPECT_EQ(framework::describe_json_value(Json(std::uint64_t{5})), "integer `5`");
}

// Names the library function a table entry goes through, which lets one table and one loop serve
// three functions with different return types.
enum class Reader { text, optional_text, i64 };

// A reader's outcome in one shape: the value read as JSON (none as null), or the rejection text.
struct Outcome {
    // Needed beside `value` because a text that was read and a rejection are both JSON strings:
    // without the flag, an argument whose content equalled a rejection text would look the same as
    // a refusal.
    bool ok;
    Json value;
};

// A new reader needs an enumerator, a case here and a conversion of its result to `Json` that
// keeps "none" distinct from every real value.
Outcome read(Reader reader, const Invoke& invoke, std::string_view key) {
    switch (reader) {
        case Reader::text: {
            auto result = framework::extract_text_argument(invoke, key);
            return result ? Outcome{true, *result} : Outcome{false, result.error()};
        }
        case Reader::optional_text: {
            auto result = framework::extract_optional_text_argument(invoke, key);
            if (!result) return {false, result.error()};
            // Two layers are unwrapped: the outer one says whether reading succeeded, the inner
            // one whether there was a text. An empty string is a present text and stays `""`,
            // while only an absent one becomes null. Merging the two would hide the difference
            // between an empty token and no token.
            return {true, *result ? Json(**result) : Json(nullptr)};
        }
        case Reader::i64: {
            auto result = framework::extract_i64_argument(invoke, key);
            return result ? Outcome{true, *result} : Outcome{false, result.error()};
        }
    }
    // Reached only with a value outside the enumerators. It reports a failure whose text matches
    // no expected outcome.
    return {false, "unknown reader"};
}

// The parameter is a `Json`, so entries can pass strings, integers or `nullptr`, the last giving
// the JSON null that stands for an absent optional text.
Outcome value(Json json) { return {true, std::move(json)}; }
// The text is stored as a JSON string, the same form `read` gives to an error, so both compare
// directly.
Outcome rejected(const char* text) { return {false, text}; }

// The plain text reader separates two failures. A member that exists with the wrong kind, null
// included, is an invalid type; a key that is absent, differs in case, or is sought in arguments
// that are not an object is a missing key. The optional reader turns null, an absent key and
// non-object arguments into none, but still rejects a member of another kind. Raw bytes are
// rejected by all three, even when empty.
TEST(CommandArguments, ReadsByExactKeyOrRejectsWithTheInvalidArgsText) {
    struct Case {
        const char* name;
        Reader reader;
        // Quoted in the expected text, where it appears twice for a missing key or a bytes payload
        // and once for a wrong type.
        const char* command;
        // Holds either parsed JSON or raw bytes, so one table covers both forms a call's arguments
        // can take.
        InvokeBody body;
        const char* key;
        Outcome expected;
    };
    // For integers the wording depends on how the number was parsed. 9223372036854775808 is 2^63,
    // one above the largest signed value: it still fits an unsigned integer, so it is an "invalid
    // value". 18446744073709551616 no longer fits and becomes a double, so it is an "invalid
    // type", as is anything below the smallest signed value. `7.0` and `1e3` are refused too,
    // although whole, and the string `"7"` is not converted. The extremes themselves must pass,
    // which shows that the range check is not off by one.
    const std::vector<Case> cases = {
        // text
        {"a string", Reader::text, "desktop_notify", json(R"({"title": "a", "body": "b"})"),
         "title", value("a")},
        {"the empty string", Reader::text, "desktop_register_executable_app_script",
         json(R"({"script": ""})"), "script", value("")},
        {"escapes decoded", Reader::text, "desktop_notify", json(R"({"title": "a\nb\u00e9"})"),
         "title", value("a\nb\xc3\xa9")},
        {"extra members ignored", Reader::text, "desktop_notify",
         json(R"({"title": "a", "body": "b", "extra": 1})"), "body", value("b")},
        {"no members", Reader::text, "desktop_notify", json("{}"), "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "command desktop_notify missing required key title")},
        {"key of another case", Reader::text, "desktop_notify", json(R"({"Title": "a"})"), "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "command desktop_notify missing required key title")},
        {"arguments are an array", Reader::text, "desktop_notify", json(R"(["a", "b"])"), "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "command desktop_notify missing required key title")},
        {"arguments are a string", Reader::text, "desktop_notify", json(R"("title")"), "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "command desktop_notify missing required key title")},
        {"arguments are null", Reader::text, "desktop_notify", json("null"), "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "command desktop_notify missing required key title")},
        {"null member", Reader::text, "desktop_notify", json(R"({"title": null})"), "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "invalid type: null, expected a string")},
        {"integer member", Reader::text, "desktop_notify", json(R"({"title": 5})"), "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "invalid type: integer `5`, expected a string")},
        {"boolean member", Reader::text, "desktop_notify", json(R"({"body": true})"), "body",
         rejected("invalid args `body` for command `desktop_notify`: "
                  "invalid type: boolean `true`, expected a string")},
        {"floating-point member", Reader::text, "desktop_notify", json(R"({"title": 2.5})"),
         "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "invalid type: floating point `2.5`, expected a string")},
        {"array member", Reader::text, "desktop_notify", json(R"({"title": ["a"]})"), "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "invalid type: sequence, expected a string")},
        {"object member", Reader::text, "desktop_notify", json(R"({"title": {"a": "b"}})"),
         "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "invalid type: map, expected a string")},
        {"raw bytes", Reader::text, "desktop_register_executable_app_script", raw_bytes(), "script",
         rejected("invalid args `script` for command `desktop_register_executable_app_script`: "
                  "command desktop_register_executable_app_script expected a value for key "
                  "script but the IPC call used a bytes payload")},
        {"empty raw bytes", Reader::text, "desktop_notify", Bytes{}, "title",
         rejected("invalid args `title` for command `desktop_notify`: "
                  "command desktop_notify expected a value for key title but the IPC call used a "
                  "bytes payload")},

        // optional text
        {"optional: a string", Reader::optional_text, "desktop_write_session",
         json(R"({"token": "t"})"), "token", value("t")},
        {"optional: the empty string", Reader::optional_text, "desktop_write_session",
         json(R"({"token": ""})"), "token", value("")},
        {"optional: no member is none", Reader::optional_text, "desktop_write_session", json("{}"),
         "token", value(nullptr)},
        {"optional: null is none", Reader::optional_text, "desktop_write_session",
         json(R"({"token": null})"), "token", value(nullptr)},
        {"optional: arguments not an object are none", Reader::optional_text,
         "desktop_write_session", json(R"(["t"])"), "token", value(nullptr)},
        {"optional: integer member", Reader::optional_text, "desktop_write_session",
         json(R"({"token": 5})"), "token",
         rejected("invalid args `token` for command `desktop_write_session`: "
                  "invalid type: integer `5`, expected a string")},
        {"optional: boolean member", Reader::optional_text, "desktop_write_session",
         json(R"({"token": false})"), "token",
         rejected("invalid args `token` for command `desktop_write_session`: "
                  "invalid type: boolean `false`, expected a string")},
        {"optional: object member", Reader::optional_text, "desktop_write_session",
         json(R"({"token": {}})"), "token",
         rejected("invalid args `token` for command `desktop_write_session`: "
                  "invalid type: map, expected a string")},
        {"optional: raw bytes", Reader::optional_text, "desktop_write_session", raw_bytes(), "token",
         rejected("invalid args `token` for command `desktop_write_session`: "
                  "command desktop_write_session expected a value for key token but the IPC call "
                  "used a bytes payload")},

        // signed 64-bit integer
        {"i64: 7", Reader::i64, "desktop_set_badge", json(R"({"count": 7})"), "count", value(7)},
        {"i64: -1", Reader::i64, "desktop_set_badge", json(R"({"count": -1})"), "count",
         value(-1)},
        {"i64: 0", Reader::i64, "desktop_set_badge", json(R"({"count": 0})"), "count", value(0)},
        {"i64: largest", Reader::i64, "desktop_set_badge",
         json(R"({"count": 9223372036854775807})"), "count",
         value(std::int64_t{9223372036854775807})},
        {"i64: smallest", Reader::i64, "desktop_set_badge",
         json(R"({"count": -9223372036854775808})"), "count",
         value(std::numeric_limits<std::int64_t>::min())},
        {"i64: one above the largest", Reader::i64, "desktop_set_badge",
         json(R"({"count": 9223372036854775808})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid value: integer `9223372036854775808`, expected i64")},
        {"i64: largest unsigned", Reader::i64, "desktop_set_badge",
         json(R"({"count": 18446744073709551615})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid value: integer `18446744073709551615`, expected i64")},
        {"i64: beyond unsigned reads as floating point", Reader::i64, "desktop_set_badge",
         json(R"({"count": 18446744073709551616})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid type: floating point `18446744073709552000.0`, expected i64")},
        {"i64: below the smallest reads as floating point", Reader::i64, "desktop_set_badge",
         json(R"({"count": -9223372036854775809})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid type: floating point `-9223372036854776000.0`, expected i64")},
        {"i64: whole number with a fraction", Reader::i64, "desktop_set_badge",
         json(R"({"count": 7.0})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid type: floating point `7.0`, expected i64")},
        {"i64: whole number with an exponent", Reader::i64, "desktop_set_badge",
         json(R"({"count": 1e3})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid type: floating point `1000.0`, expected i64")},
        {"i64: fraction", Reader::i64, "desktop_set_badge", json(R"({"count": 2.5})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid type: floating point `2.5`, expected i64")},
        {"i64: digits in a string", Reader::i64, "desktop_set_badge", json(R"({"count": "7"})"),
         "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid type: string \"7\", expected i64")},
        {"i64: null", Reader::i64, "desktop_set_badge", json(R"({"count": null})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid type: null, expected i64")},
        {"i64: boolean", Reader::i64, "desktop_set_badge", json(R"({"count": true})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid type: boolean `true`, expected i64")},
        {"i64: array", Reader::i64, "desktop_set_badge", json(R"({"count": [7]})"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "invalid type: sequence, expected i64")},
        {"i64: no member", Reader::i64, "desktop_set_badge", json("{}"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "command desktop_set_badge missing required key count")},
        {"i64: arguments are a bare number", Reader::i64, "desktop_set_badge", json("7"), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "command desktop_set_badge missing required key count")},
        {"i64: raw bytes", Reader::i64, "desktop_set_badge", raw_bytes(), "count",
         rejected("invalid args `count` for command `desktop_set_badge`: "
                  "command desktop_set_badge expected a value for key count but the IPC call used "
                  "a bytes payload")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call is built anew from copies of the entry's command and body, so the table stays
        // unchanged and the cases are independent of their order.
        const Outcome outcome = read(c.reader, call(c.command, c.body), c.key);
        EXPECT_EQ(outcome.ok, c.expected.ok);
        // Checked for failures too, where it holds the full rejection text. Comparing only `ok`
        // would let a case pass when it was refused for the wrong reason, such as a missing key
        // instead of a wrong type.
        EXPECT_EQ(outcome.value, c.expected.value);
    }
}

}  // namespace
