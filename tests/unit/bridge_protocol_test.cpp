// The wire form of a call: what the shell reads from a request on the ipc scheme, and how it answers.

#include "framework/bridge/protocol.hpp"
#include "framework/core/unicode_text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using framework::Bytes;
using framework::HttpAnswer;
using framework::HttpRequest;
using framework::Json;

// The body is copied byte for byte from the string's own length, so a test can pass raw bytes as
// easily as JSON. The default `{}` parses as an empty object, which leaves the path or a header as
// the only thing that can be wrong in tests that omit the body.
HttpRequest post(std::string path, std::map<std::string, std::string> headers, std::string body = "{}") {
    return HttpRequest{"POST", std::move(path), std::move(headers), Bytes(body.begin(), body.end())};
}

// A complete set of headers, from which the refusal cases remove or change one. The two ids sit at
// the ends of the unsigned 32-bit range, 4294967295 being 2^32 - 1, so a signed or narrower read
// would show up in the first test. The names are in lower case because the reader is handed them
// that way.
std::map<std::string, std::string> call_headers(std::string content_type = "application/json") {
    return {{"content-type", std::move(content_type)},
            {"bridge-resolve", "4294967295"},
            {"bridge-reject", "0"},
            {"bridge-invoke-key", "key"}};
}

// The comparison is exact, so the case of an answer's header names matters here. An absent header
// gives an empty string, which fails any comparison with a non-empty expected value.
std::string header(const HttpAnswer& answer, const std::string& name) {
    for (const auto& [key, value] : answer.headers) {
        if (key == name) return value;
    }
    return {};
}

std::string body_text(const HttpAnswer& answer) { return std::string(answer.body.begin(), answer.body.end()); }

TEST(BridgeProtocol, ReadsACallWithJsonOrRawArguments) {
    // The command travels percent-encoded in the path: `%3A` is a colon and `%7C` a vertical bar,
    // and the leading slash is not part of the name.
    auto read = framework::read_call_request(post("/plugin%3Afs%7Cread_file", call_headers(), R"({"path":"a"})"));
    ASSERT_TRUE(std::holds_alternative<framework::CallRequest>(read));
    const auto& call = std::get<framework::CallRequest>(read);
    EXPECT_EQ(call.command, "plugin:fs|read_file");
    EXPECT_EQ(std::get<Json>(call.body), Json({{"path", "a"}}));
    EXPECT_EQ(call.resolve_id, 4294967295u);
    EXPECT_EQ(call.reject_id, 0u);
    EXPECT_EQ(call.invoke_key, "key");

    // The content type decides which alternative the body takes: these two bytes are not JSON and
    // must arrive unparsed.
    auto raw = framework::read_call_request(post("/desktop_read_session", call_headers("application/octet-stream"), "\x01\x02"));
    ASSERT_TRUE(std::holds_alternative<framework::CallRequest>(raw));
    EXPECT_EQ(std::get<Bytes>(std::get<framework::CallRequest>(raw).body), (Bytes{1, 2}));

    // A parameter after the media type must not turn a JSON call into one of unknown content type.
    auto with_charset =
        framework::read_call_request(post("/desktop_read_session", call_headers("application/json; charset=utf-8")));
    EXPECT_TRUE(std::holds_alternative<framework::CallRequest>(with_charset));
}

TEST(BridgeProtocol, AnswersWhatItCannotTakeAtOnce) {
    // Each use starts from a fresh full set, so one case cannot affect the next.
    auto without = [](const char* name) {
        auto headers = call_headers();
        headers.erase(name);
        return headers;
    };
    // Indexing the map overwrites the value already there, whereas `insert` would keep the old one
    // and leave the request valid.
    auto with = [](const char* name, const char* value) {
        auto headers = call_headers();
        headers[name] = value;
        return headers;
    };
    struct Case {
        const char* name;
        HttpRequest request;
        int status;
        const char* body;
    };
    // GET comes without headers and still gets 405, so the method is judged before the headers.
    // `%2` lacks its second hex digit, and such a path counts as naming no command. 4294967296 is
    // 2^32, one more than the largest id, and 1e400 exceeds the largest double, about 1.8e308, so
    // it is refused as invalid JSON instead of becoming infinity.
    const Case cases[] = {
        {"preflight", HttpRequest{"OPTIONS", "/desktop_read_session", {}, {}}, 200, ""},
        {"GET", HttpRequest{"GET", "/desktop_read_session", {}, {}}, 405, "only POST and OPTIONS are allowed"},
        {"PUT", HttpRequest{"PUT", "/desktop_read_session", call_headers(), {}}, 405, "only POST and OPTIONS are allowed"},
        {"no command", post("/", call_headers()), 500, "the call names no command"},
        {"malformed escape", post("/desktop%2", call_headers()), 500, "the call names no command"},
        {"no resolve id", post("/a", without("bridge-resolve")), 500, "missing Bridge-Resolve header"},
        {"no reject id", post("/a", without("bridge-reject")), 500, "missing Bridge-Reject header"},
        {"negative id", post("/a", with("bridge-resolve", "-1")), 500, "Bridge-Resolve is not an unsigned 32-bit number"},
        {"id beyond 32 bits", post("/a", with("bridge-reject", "4294967296")), 500,
         "Bridge-Reject is not an unsigned 32-bit number"},
        {"no invoke key", post("/a", without("bridge-invoke-key")), 500, "missing Bridge-Invoke-Key header"},
        {"no content type", post("/a", without("content-type")), 500, "missing Content-Type header"},
        {"another content type", post("/a", with("content-type", "text/plain")), 500, "unknown content type text/plain"},
        {"body that is not JSON", post("/a", call_headers(), "{"), 500, "the call's body is not valid JSON"},
        {"number beyond a double", post("/a", call_headers(), R"({"count": 1e400})"), 500,
         "the call's body is not valid JSON"},
        // How JSON.stringify writes a text cut inside an emoji: half of a surrogate pair.
        {"a lone first half of a surrogate pair", post("/desktop_notify", call_headers(), R"({"title":"Done \ud83d"})"),
         500, "the call's body is not valid JSON"},
        {"a lone second half", post("/desktop_notify", call_headers(), R"({"title":"\ude00 done"})"), 500,
         "the call's body is not valid JSON"},
    };
    for (const auto& c : cases) {
        auto read = framework::read_call_request(c.request);
        // An assertion, not an expectation, because `std::get` below would throw on the other
        // alternative.
        ASSERT_TRUE(std::holds_alternative<HttpAnswer>(read)) << c.name;
        const auto& answer = std::get<HttpAnswer>(read);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(body_text(answer), c.body) << c.name;
        // Refusals and the preflight need this header as well: without it the browser engine hides
        // the answer from the page, which would then see only a failed fetch and not the reason.
        EXPECT_EQ(header(answer, "Access-Control-Allow-Origin"), "app://localhost") << c.name;
    }
}

TEST(BridgeProtocol, AnswersCarryTheMarkerTheTypeAndTheAppOriginOnly) {
    // The two keys are already in alphabetical order, so the expected text is the same whether the
    // object sorts its keys or keeps insertion order.
    auto ok = framework::call_answer(framework::InvokeResponse::success(Json({{"token", "t"}, {"url", "u"}})));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(body_text(ok), R"({"token":"t","url":"u"})");
    EXPECT_EQ(header(ok, "Bridge-Status"), "ok");
    EXPECT_EQ(header(ok, "Content-Type"), "application/json");
    EXPECT_EQ(header(ok, "Access-Control-Allow-Origin"), "app://localhost");
    // A page's script can read a custom header of a cross-origin answer only if this list names
    // it. The search accepts a list that names others too.
    EXPECT_NE(header(ok, "Access-Control-Expose-Headers").find("Bridge-Status"), std::string::npos);

    // The failure text is sent as a JSON string, quotes included, and the marker header is what
    // tells it from a successful result that happens to be a string.
    auto failed = framework::call_answer(framework::InvokeResponse::failure("Sign-in failed"));
    EXPECT_EQ(header(failed, "Bridge-Status"), "error");
    EXPECT_EQ(body_text(failed), "\"Sign-in failed\"");

    // Zero and 255 would be damaged by handling the body as a C string or as UTF-8 text.
    auto bytes = framework::call_answer(framework::InvokeResponse::success_bytes(Bytes{0, 255}));
    EXPECT_EQ(header(bytes, "Content-Type"), "application/octet-stream");
    EXPECT_EQ(bytes.body, (Bytes{0, 255}));
}

TEST(BridgeProtocol, AnswerTextThatIsNotUtf8IsSentAsWellFormedJson) {
    // A path the page named as "file:///%FF" comes back in the refusal as the byte 0xFF.
    auto refused = framework::call_answer(framework::InvokeResponse::failure("forbidden path: /\xFF"));
    // EF BF BD is U+FFFD in UTF-8: the single bad byte becomes one replacement character and the
    // text before it is unchanged.
    EXPECT_EQ(body_text(refused), "\"forbidden path: /\xEF\xBF\xBD\"");
    // Both E9 and C3 open a multi-byte sequence that the next byte does not continue. Only the
    // opening byte may be replaced: the dot after `caf` and the parenthesis, 0x28, must survive.
    auto picked = framework::call_answer(
        framework::InvokeResponse::success(Json::array({"/home/u/caf\xE9.txt", Json{{"name", "\xC3\x28"}}})));
    Json read = Json::parse(body_text(picked));
    EXPECT_EQ(read, Json::parse(R"(["/home/u/caf\ufffd.txt", {"name": "\ufffd("}])"));
}

TEST(BridgeProtocol, ArgumentsNestedTooDeeplyAreRefusedWhileReading) {
    // The brackets sit inside two objects, so the total nesting is `depth` + 2.
    auto nested = [](std::size_t depth) {
        return R"({"options":{"a":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
    };
    // 64 levels in all: the object, "options" and 62 arrays.
    auto deepest = framework::read_call_request(post("/plugin%3Adialog%7Copen", call_headers(), nested(62)));
    ASSERT_TRUE(std::holds_alternative<framework::CallRequest>(deepest));
    EXPECT_FALSE(std::get<framework::CallRequest>(deepest).refusal);

    // About 200 KB of brackets: copying or writing such a value would recurse 100,000 times.
    for (std::size_t depth : {std::size_t{63}, std::size_t{100'000}}) {
        // 63 arrays make 65 levels, the first depth over the limit.
        auto read = framework::read_call_request(post("/plugin%3Adialog%7Copen", call_headers(), nested(depth)));
        // Unlike malformed JSON, excessive depth still yields a `CallRequest`, with the reason in
        // `refusal`, and not a ready `HttpAnswer`.
        ASSERT_TRUE(std::holds_alternative<framework::CallRequest>(read)) << depth;
        const auto& call = std::get<framework::CallRequest>(read);
        EXPECT_EQ(call.refusal, "invalid args for command `plugin:dialog|open`: the arguments are nested deeper than "
                                "64 levels")
            << depth;
    }
}

// The message road reads a call that holds half of a surrogate pair with that half replaced, only
// to learn which call to refuse: the replacement touches those escapes and nothing else.
TEST(BridgeProtocol, LoneSurrogateEscapesAreReplacedAndNothingElse) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"a first half at the end", R"({"t":"Done \ud83d"})", R"({"t":"Done \ufffd"})"},
        {"a second half alone", R"({"t":"\uDE00!"})", R"({"t":"\ufffd!"})"},
        {"two first halves", R"(["\ud83d\ud83d\ude00"])", R"(["\ufffd\ud83d\ude00"])"},
        {"a whole pair stays", R"(["\ud83d\ude00"])", R"(["\ud83d\ude00"])"},
        {"other escapes stay", R"(["\u00e9\n\"\\"])", R"(["\u00e9\n\"\\"])"},
        {"an escaped backslash before u is no escape", R"(["\\ud83d"])", R"(["\\ud83d"])"},
        {"a cut escape stays", R"(["\ud8)", R"(["\ud8)"},
        {"plain text", "{\"t\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\"}", "{\"t\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\"}"},
    };
    for (const auto& c : cases) {
        const std::string replaced = framework::replace_lone_surrogate_escapes(c.text);
        EXPECT_EQ(replaced, c.expected) << c.name;
    }
    // After the replacement the text parses, and the escape decodes to the three UTF-8 bytes of
    // U+FFFD.
    EXPECT_EQ(Json::parse(framework::replace_lone_surrogate_escapes(R"({"t":"Done \ud83d"})"))["t"], "Done \xEF\xBF\xBD");
}

TEST(InvokeKey, IsZ85OfSixteenRandomBytes) {
    // The example of the Z85 definition.
    const Bytes hello{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
    // Z85 writes every four bytes as five characters, so these eight give ten, and the sixteen
    // bytes of a key give the twenty checked below.
    EXPECT_EQ(framework::z85_encode(hello), "HelloWorld");

    // The 85 characters include neither a quote nor a backslash, so a key can stand inside a
    // quoted string without escaping.
    const std::string alphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    std::set<std::string> keys;
    for (int i = 0; i < 8; ++i) {
        std::string key = framework::make_invoke_key();
        EXPECT_EQ(key.size(), 20u);
        EXPECT_EQ(key.find_first_not_of(alphabet), std::string::npos) << key;
        keys.insert(key);
    }
    // The set drops duplicates, so a size of eight means that no two keys were equal. With 128
    // random bits a chance repeat is negligible.
    EXPECT_EQ(keys.size(), 8u);
}

}  // namespace
