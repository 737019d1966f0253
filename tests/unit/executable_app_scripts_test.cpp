// The App-script registry and its scheme: what registration answers, and what the scheme serves to
// which request.

#include "src/executable_app_script/executable_app_scripts.hpp"
#include "src/executable_app_script/script_protocol.hpp"
#include "src/lib/dispatch_command.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using framework::SchemeRequest;
using framework::SchemeResponse;
using quarlent::ExecutableAppScripts;

// Registers a text that the test needs as a starting point. A refusal is reported as a failure but
// does not stop the test, which goes on with an empty token.
std::string registered_token(ExecutableAppScripts& scripts, const std::string& text) {
    auto registration = quarlent::register_script(scripts, text);
    // error() is read only if the registration failed, since a successful result holds no error to
    // show.
    EXPECT_TRUE(registration.ok()) << (registration.ok() ? "" : registration.error());
    return registration.ok() ? registration->token : "";
}

// Sends one request to the scheme handler. The defaults are the web view label and the method that
// are served, so a test names only what it wants to be refused.
SchemeResponse get(ExecutableAppScripts& scripts, const std::string& uri, const std::string& label = "main",
                   const std::string& method = "GET") {
    SchemeRequest request;
    request.webview_label = label;
    request.method = method;
    request.uri = uri;
    // The label goes in twice, as an argument and inside the request, and the two always agree
    // here.
    return quarlent::script_protocol_response(scripts, label, request);
}

std::string body_text(const SchemeResponse& response) { return std::string(response.body.begin(), response.body.end()); }

// Expects a refusal that carries its status and nothing else, neither headers nor an explaining
// text.
void expect_bare(const SchemeResponse& response, int status, const std::string& why) {
    EXPECT_EQ(response.status, status) << why;
    EXPECT_TRUE(response.headers.empty()) << why;
    EXPECT_TRUE(response.body.empty()) << why;
}

TEST(AppScriptRegistry, SizeLimitsAreOneByteToFourMebibytes) {
    struct Case {
        const char* name;
        std::size_t size;
        bool registers;
    };
    // Both limits are inclusive: 4 MiB is 4 * 1024 * 1024 = 4194304 bytes and still registers,
    // while 4194305 does not.
    for (const Case& row : {Case{"empty", 0, false}, Case{"one byte", 1, true}, Case{"4 MiB", 4'194'304, true},
                            Case{"4 MiB and one byte", 4'194'305, false}}) {
        ExecutableAppScripts scripts;
        auto registration = quarlent::register_script(scripts, std::string(row.size, 'x'));
        EXPECT_EQ(registration.ok(), row.registers) << row.name;
        if (!registration.ok()) {
            EXPECT_EQ(registration.error(), "Invalid executable App script size") << row.name;
        } else {
            // Fetches the script back to show that a text of the largest size is kept whole and
            // not cut short.
            SchemeResponse served = get(scripts, "quarlent-app://localhost/" + registration->token + ".js");
            EXPECT_EQ(served.body.size(), row.size) << row.name;
        }
    }
}

TEST(AppScriptRegistry, RegistrationAnswersATwentyTwoCharacterTokenAndItsUrl) {
    ExecutableAppScripts scripts;
    std::set<std::string> tokens;
    // The permitted characters can stand in a URL path unescaped. That matters because the scheme
    // does not decode percent escapes when it looks a token up.
    const std::regex token_form("[A-Za-z0-9_-]{22}");
    for (int i = 0; i < 200; ++i) {
        auto registration = quarlent::register_script(scripts, "same text");
        ASSERT_TRUE(registration.ok());
        EXPECT_TRUE(std::regex_match(registration->token, token_form)) << registration->token;
        EXPECT_EQ(registration->url, "quarlent-app://localhost/" + registration->token + ".js");
        tokens.insert(registration->token);
        // The JSON form is the same for each registration, so one round is enough to check it.
        if (i == 0) {
            EXPECT_EQ(registration->to_json().dump(),
                      "{\"token\":\"" + registration->token + "\",\"url\":\"" + registration->url + "\"}");
        }
    }
    // The set drops duplicates, so 200 entries after 200 rounds mean that no token came twice.
    EXPECT_EQ(tokens.size(), 200u) << "one text registered many times gets a token each time";
}

TEST(AppScriptRegistry, ServesTheExactTextWithItsHeadersUntilReleased) {
    ExecutableAppScripts scripts;
    // The ö takes more than one byte in UTF-8, so comparing the served bytes also shows that the
    // text is not re-encoded.
    const std::string text = "parent.postMessage({ hello: 'wörld' }, '*');\n";
    std::string token = registered_token(scripts, text);
    // The same text under a second token, to show below that a release removes a registration and
    // not a text.
    std::string other = registered_token(scripts, text);
    const std::string uri = "quarlent-app://localhost/" + token + ".js";

    // Asked for twice, because serving a script must not use up its registration.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SchemeResponse served = get(scripts, uri);
        EXPECT_EQ(served.status, 200);
        EXPECT_EQ(body_text(served), text);
        EXPECT_EQ(served.headers, (std::vector<std::pair<std::string, std::string>>{
                                      {"Content-Type", "text/javascript; charset=utf-8"},
                                      {"Cache-Control", "no-store"},
                                      {"X-Content-Type-Options", "nosniff"}}));
    }
    // "%zz" is not a valid escape, so this would fail if the query were decoded or taken as part
    // of the key.
    EXPECT_EQ(get(scripts, uri + "?cache=1&x=%zz").status, 200) << "the query is not read";

    quarlent::release_script(scripts, token);
    expect_bare(get(scripts, uri), 404, "released");
    EXPECT_EQ(get(scripts, "quarlent-app://localhost/" + other + ".js").status, 200)
        << "the other registration of the same text stays";

    // Releasing a token again, or one that was never given out, has no effect on the remaining
    // entries.
    quarlent::release_script(scripts, token);
    quarlent::release_script(scripts, "never-registered");
    EXPECT_EQ(get(scripts, "quarlent-app://localhost/" + other + ".js").status, 200);
}

TEST(AppScriptRegistry, TheChecksRunInOrderLabelThenMethodThenPath) {
    ExecutableAppScripts scripts;
    std::string token = registered_token(scripts, "x");
    const std::string good = "quarlent-app://localhost/" + token + ".js";
    // A percent-escape in place of a token character: "%41" for "A", whatever the first character.
    char first = token[0];
    // Room for the percent sign, two hex digits and the terminating NUL.
    char escaped[4];
    // In the format, %% prints the percent sign and %02X two hex digits. The cast keeps a negative
    // char from being widened to more digits, which would not fit the buffer.
    std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(first));
    std::string percent_token = escaped + token.substr(1);

    struct Case {
        const char* name;
        std::string label;
        std::string method;
        std::string uri;
        int status;
    };
    // The rows with several faults show the order. "other" with POST and a bad path gets 403, so
    // the label is checked before the method; OPTIONS with a bad path gets 405, so the method is
    // checked before the path. A row with a single fault could not tell.
    const std::vector<Case> cases = {
        {"another web view", "preview", "GET", good, 403},
        {"the label in other case", "Main", "GET", good, 403},
        {"another web view, a bad path", "other", "POST", "quarlent-app://localhost/", 403},
        {"POST", "main", "POST", good, 405},
        {"HEAD", "main", "HEAD", good, 405},
        {"OPTIONS, bad path", "main", "OPTIONS", "quarlent-app://localhost/", 405},
        {"root", "main", "GET", "quarlent-app://localhost/", 404},
        {"no path at all", "main", "GET", "quarlent-app://localhost", 404},
        {"an empty key", "main", "GET", "quarlent-app://localhost/.js", 404},
        {"no .js", "main", "GET", "quarlent-app://localhost/" + token, 404},
        {".JS", "main", "GET", "quarlent-app://localhost/" + token + ".JS", 404},
        {"a second slash", "main", "GET", "quarlent-app://localhost//" + token + ".js", 404},
        {"a folder in front", "main", "GET", "quarlent-app://localhost/a/" + token + ".js", 404},
        {"percent-encoded token", "main", "GET", "quarlent-app://localhost/" + percent_token + ".js", 404},
        {"the host is not read", "main", "GET", "quarlent-app://elsewhere/" + token + ".js", 200},
    };
    for (const Case& row : cases) {
        SchemeResponse response = get(scripts, row.uri, row.label, row.method);
        if (row.status == 200) {
            EXPECT_EQ(response.status, 200) << row.name;
        } else {
            expect_bare(response, row.status, row.name);
        }
    }
}

TEST(AppScriptRegistry, ABrokenLockRefusesRegistrationServesNothingAndReleaseIsQuiet) {
    ExecutableAppScripts scripts;
    std::string token = registered_token(scripts, "kept before");
    // A holder fails while it holds the lock.
    auto failed = scripts.locked([](ExecutableAppScripts::Map&) -> bool { throw std::bad_alloc(); });
    EXPECT_FALSE(failed);

    auto registration = quarlent::register_script(scripts, "after");
    ASSERT_FALSE(registration.ok());
    EXPECT_EQ(registration.error(), "Executable App script registry unavailable");
    auto too_big = quarlent::register_script(scripts, "");
    EXPECT_EQ(too_big.error(), "Invalid executable App script size") << "the size is checked first";
    // This token was registered before the lock broke, yet it gets the same 404 as an unknown one.
    expect_bare(get(scripts, "quarlent-app://localhost/" + token + ".js"), 404, "broken lock");
    // Has no result to check; an exception escaping from here would fail the test.
    quarlent::release_script(scripts, token);
    EXPECT_FALSE(quarlent::find_script(scripts, token));
}

TEST(AppScriptRegistry, TheCommandsGoThroughTheDispatcher) {
    auto scripts = std::make_shared<ExecutableAppScripts>();
    auto call = [&](const char* command, framework::Json arguments) {
        framework::Invoke invoke;
        invoke.command = command;
        invoke.body = std::move(arguments);
        // Captured by reference in the responder below, which works because register and release
        // answer before dispatch_command returns. A command answered from a task would write to it
        // too late.
        std::optional<framework::InvokeResponse> answer;
        invoke.responder = std::make_shared<framework::InvokeResponder>(
            [&](framework::InvokeResponse response) { answer = std::move(response); });
        // Neither command uses the application, so null is enough. No doubles are passed either,
        // so the calls act on the real registry, as find_script confirms below.
        quarlent::CommandContext context{nullptr, scripts};
        EXPECT_TRUE(quarlent::dispatch_command(invoke, context));
        return answer;
    };
    auto registered = call("desktop_register_executable_app_script", {{"script", "let a = 1;"}});
    ASSERT_TRUE(registered && registered->ok);
    framework::Json registration = std::get<framework::Json>(registered->payload);
    std::string token = registration["token"];
    // Looks in the registry itself, so the token in the answer is proved to be the key of the
    // stored text.
    EXPECT_EQ(quarlent::find_script(*scripts, token), "let a = 1;");

    auto released = call("desktop_release_executable_app_script", {{"token", token}});
    ASSERT_TRUE(released && released->ok);
    EXPECT_EQ(std::get<framework::Json>(released->payload), nullptr);
    EXPECT_FALSE(quarlent::find_script(*scripts, token));
    // A second release of the same token is again a success with null, so a page need not know
    // whether the script is still there.
    auto again = call("desktop_release_executable_app_script", {{"token", token}});
    EXPECT_TRUE(again && again->ok && std::get<framework::Json>(again->payload).is_null());

    // The dispatcher accepts an empty string as an argument; the refusal comes from the
    // registration and reaches the page with its text unchanged.
    auto empty = call("desktop_register_executable_app_script", {{"script", ""}});
    ASSERT_TRUE(empty && !empty->ok);
    EXPECT_EQ(std::get<framework::Json>(empty->payload), "Invalid executable App script size");
}

}  // namespace
