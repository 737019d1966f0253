/*
 * Checks quarlent::dispatch_command with recording doubles in place of the command bodies: which
 * names it accepts, which values reach a body, and what answer goes back to the page. A test pairs
 * a RecordingBodies with a Call; the dispatcher reads the arguments from the call's Invoke,
 * reaches a double through the CommandContext, and its answers land in the shared Answers.
 * Synchronous commands can be checked as soon as the dispatcher returns, while the browser sign-in
 * is answered from another thread and has to be waited for. The last test stands apart and checks
 * the JSON text of a registration record.
 */
#include "src/lib/dispatch_command.hpp"

#include "framework/application/application.hpp"
#include "src/executable_app_script/executable_app_scripts.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using framework::Bytes;
using framework::Invoke;
using framework::InvokeBody;
using framework::InvokeResponse;
using framework::Json;
using framework::Result;

// Returning InvokeBody converts the parsed value to the JSON kind of body; raw_bytes gives the
// other kind.
InvokeBody json(const char* text) { return Json::parse(text); }
// A body of the bytes kind. The notify, badge, write-session and register cases reject it for its
// kind alone, even write session, whose token may otherwise be absent. Read session and browser
// login read no argument and accept it.
InvokeBody raw_bytes() { return Bytes{0x7b, 0x7d}; }

// What reached the page for one call: every answer the responder sent, and from which thread.
struct Answers {
    // Guards both vectors, because the sign-in is answered from a worker while the test thread
    // looks at them.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<InvokeResponse> responses;
    // Filled under the same lock as responses, so the entry at an index names the thread that sent
    // the response at that index.
    std::vector<std::thread::id> threads;

    std::size_t count() {
        std::lock_guard lock(mutex);
        return responses.size();
    }

    // Waits for an answer from another thread; the limit only keeps a lost answer from hanging.
    bool wait_for_one() {
        // A unique_lock, because the condition variable has to release the mutex while it sleeps;
        // otherwise the responder could never store its answer.
        std::unique_lock lock(mutex);
        // The predicate is tested before sleeping, so an answer that arrived ahead of this call is
        // not missed. The result is false if there is still no answer when the limit runs out.
        return arrived.wait_for(lock, std::chrono::seconds(30), [&] { return !responses.empty(); });
    }
};

struct Call {
    Invoke invoke;
    // Shared with the responder's closure, so the place where answers are written stays alive as
    // long as either side holds it, even if an answer comes late from a task.
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
};

// Builds an Invoke whose responder stores into call.answers, so a test can inspect the answers
// after handing call.invoke to the dispatcher.
Call make_call(std::string command, InvokeBody body) {
    Call call;
    call.invoke.command = std::move(command);
    call.invoke.body = std::move(body);
    call.invoke.responder = std::make_shared<framework::InvokeResponder>(
        [answers = call.answers](InvokeResponse response) {
            std::lock_guard lock(answers->mutex);
            answers->responses.push_back(std::move(response));
            answers->threads.push_back(std::this_thread::get_id());
            // Notified with the lock still held; a waiter wakes, but goes on only when this
            // closure has returned and freed the mutex.
            answers->arrived.notify_all();
        });
    return call;
}

// The application handed to the bodies; the tests check that it is the calling web view's.
framework::Application& the_app() {
    // Static, so there is one object at one address for the whole test program. The doubles
    // recognise the application by that address.
    static framework::Application app(config::ApplicationContext{}, framework::ManagedState{}, "key",
                                      [](framework::Invoke&) { return false; });
    return app;
}

// Doubles for the bodies: each call is written down with the values it received ("app" and
// "scripts" when the handles are the ones the shell supplied). They succeed unless `failure` is set.
struct RecordingBodies {
    // Guards calls, because browser_login records from a worker thread. The failure and
    // stored_token settings are not covered, so a test sets them before it dispatches.
    std::mutex mutex;
    // One JSON array per call: the body's short name, then the values it received. A badge of 7 is
    // kept as ["set_badge", "app", 7], so comparing the whole vector checks the number, the order
    // and the arguments of the calls.
    std::vector<Json> calls;
    // The error text that the doubles return when it is set. The release double ignores it, since
    // that body returns nothing and so has no way to fail.
    std::optional<std::string> failure;
    // An empty optional stands for a successful read that found no token, which is a different
    // outcome from failure.
    std::optional<std::string> stored_token = "stored-token";
    std::shared_ptr<quarlent::ExecutableAppScripts> scripts =
        std::make_shared<quarlent::ExecutableAppScripts>();
    // The lambdas stored here capture this, so the object must stay at its address while they can
    // run. The mutex member already prevents copying and moving it.
    quarlent::CommandBodies bodies;

    RecordingBodies() {
        bodies.notify = [this](const std::string& title, const std::string& body) {
            record({"notify", title, body});
            return outcome();
        };
        bodies.set_badge = [this](framework::Application& app, std::int64_t count) {
            record({"set_badge", app_name(app), count});
            return outcome();
        };
        // The return type is spelled out because the returns differ: one gives an error, the other
        // an optional string.
        bodies.read_session =
            [this](framework::Application& app) -> Result<std::optional<std::string>> {
            // Recorded before the failure check, so a body that fails still counts as called.
            record({"read_session", app_name(app)});
            if (failure) return framework::fail(*failure);
            return stored_token;
        };
        bodies.write_session = [this](framework::Application& app,
                                      const std::optional<std::string>& token) {
            // A missing token is recorded as JSON null and an empty one as "", which keeps the
            // delete case distinct from writing an empty text.
            record({"write_session", app_name(app), token ? Json(*token) : Json(nullptr)});
            return outcome();
        };
        // This double runs on a worker, unlike the others, which the tests expect to run inside
        // dispatch_command.
        bodies.browser_login = [this]() -> Result<Json> {
            record({"browser_login"});
            if (failure) return framework::fail(*failure);
            return Json{{"signedIn", true}};
        };
        // There is no result to pass on, so the null answer that the tests expect for a release
        // comes from the dispatcher itself.
        bodies.release_executable_app_script = [this](quarlent::ExecutableAppScripts& registry,
                                                      const std::string& token) {
            record({"release", scripts_name(registry), token});
        };
        bodies.register_executable_app_script =
            [this](quarlent::ExecutableAppScripts& registry,
                   const std::string& script) -> Result<quarlent::ScriptRegistration> {
            record({"register", scripts_name(registry), script});
            if (failure) return framework::fail(*failure);
            // Fixed values, repeated in the expected answers of the register cases; change both
            // together.
            return quarlent::ScriptRegistration{"tok", "quarlent-app://localhost/tok.js"};
        };
    }

    // Hands out the address of bodies rather than a copy, so a double that a test replaces after
    // construction is the one that gets called. This object must outlive the dispatch.
    quarlent::CommandContext context() { return {&the_app(), scripts, &bodies}; }

    // Returns a copy taken under the lock, so the caller can compare it without holding the mutex.
    std::vector<Json> recorded() {
        std::lock_guard lock(mutex);
        return calls;
    }

private:
    void record(Json call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    // Reads failure at the time of the call, which lets a test set it after the constructor has
    // stored the lambdas.
    Result<void> outcome() const {
        if (failure) return framework::fail(*failure);
        return {};
    }
    // Compares addresses, not contents, so an equal but separate application would be recorded as
    // another one.
    static std::string app_name(framework::Application& app) {
        return &app == &the_app() ? "app" : "another application";
    }
    // Not static like app_name, because each RecordingBodies has its own registry while the
    // application is shared by all tests.
    std::string scripts_name(quarlent::ExecutableAppScripts& registry) const {
        return &registry == scripts.get() ? "scripts" : "another registry";
    }
};

struct Expected {
    bool ok;
    // For a success the command's result, for a rejection the error text as a JSON string. Both
    // travel in the same payload, so ok is what tells them apart.
    Json payload;
};

Expected success(Json payload) { return {true, std::move(payload)}; }
Expected failure(const char* text) { return {false, text}; }

void expect_answer(const InvokeResponse& response, const Expected& expected) {
    EXPECT_EQ(response.ok, expected.ok);
    // Fatal, because std::get below would throw on a bytes payload. It ends this helper only; the
    // calling test carries on.
    ASSERT_TRUE(std::holds_alternative<Json>(response.payload));
    EXPECT_EQ(std::get<Json>(response.payload), expected.payload);
}

// The synchronous commands read their parameters in order, call the body with exactly the values
// read, and answer once before the dispatcher returns. The first parameter that fails is the
// answer, and then the body is not called.
TEST(DispatchCommand, SynchronousCommandsPassTheValuesReadOrRejectWithoutCallingTheBody) {
    struct Case {
        const char* name;
        const char* command;
        InvokeBody body;
        // Left empty in the rows that are rejected while the arguments are read, which proves the
        // body was not reached.
        std::vector<Json> calls;
        // A rejection's text names the parameter and the command first, then the cause. With
        // {"title": 5, "body": "b"} the prefix names `title` and the cause is the integer 5.
        Expected expected;
    };
    // The large badge numbers show two different rejections. 9223372036854775808 is one above the
    // largest i64 but still fits an unsigned 64-bit integer, so it is refused as an integer of
    // invalid value. 18446744073709551616 fits no 64-bit integer, so it arrives as a floating
    // point number and is refused for its type, with the rounded value in the message. The number
    // one below the smallest i64 goes the same way. A whole number written as 7.0 or 1e3 is also
    // refused, since its type is floating point.
    const std::vector<Case> cases = {
        {"notify", "desktop_notify", json(R"({"body": "b", "title": "a"})"),
         {{"notify", "a", "b"}}, success(nullptr)},
        {"notify ignores extra members", "desktop_notify",
         json(R"({"title": "a", "body": "b", "extra": 1})"), {{"notify", "a", "b"}},
         success(nullptr)},
        {"notify with empty texts", "desktop_notify", json(R"({"title": "", "body": ""})"),
         {{"notify", "", ""}}, success(nullptr)},
        {"notify without either key is rejected for title alone", "desktop_notify", json("{}"),
         {},
         failure("invalid args `title` for command `desktop_notify`: "
                 "command desktop_notify missing required key title")},
        {"notify stops at a bad title though body is fine", "desktop_notify",
         json(R"({"title": 5, "body": "b"})"), {},
         failure("invalid args `title` for command `desktop_notify`: "
                 "invalid type: integer `5`, expected a string")},
        {"notify without body", "desktop_notify", json(R"({"title": "a"})"), {},
         failure("invalid args `body` for command `desktop_notify`: "
                 "command desktop_notify missing required key body")},
        {"notify with arguments that are not an object", "desktop_notify", json(R"(["a", "b"])"),
         {},
         failure("invalid args `title` for command `desktop_notify`: "
                 "command desktop_notify missing required key title")},
        {"notify with raw bytes", "desktop_notify", raw_bytes(), {},
         failure("invalid args `title` for command `desktop_notify`: "
                 "command desktop_notify expected a value for key title but the IPC call used a "
                 "bytes payload")},

        {"badge 7", "desktop_set_badge", json(R"({"count": 7})"), {{"set_badge", "app", 7}},
         success(nullptr)},
        {"badge -1", "desktop_set_badge", json(R"({"count": -1})"), {{"set_badge", "app", -1}},
         success(nullptr)},
        {"badge at the largest i64", "desktop_set_badge", json(R"({"count": 9223372036854775807})"),
         {{"set_badge", "app", std::int64_t{9223372036854775807}}}, success(nullptr)},
        {"badge at the smallest i64", "desktop_set_badge",
         json(R"({"count": -9223372036854775808})"),
         {{"set_badge", "app", std::numeric_limits<std::int64_t>::min()}}, success(nullptr)},
        {"badge 7.0", "desktop_set_badge", json(R"({"count": 7.0})"), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "invalid type: floating point `7.0`, expected i64")},
        {"badge 1e3", "desktop_set_badge", json(R"({"count": 1e3})"), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "invalid type: floating point `1000.0`, expected i64")},
        {"badge 2.5", "desktop_set_badge", json(R"({"count": 2.5})"), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "invalid type: floating point `2.5`, expected i64")},
        {"badge \"7\"", "desktop_set_badge", json(R"({"count": "7"})"), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "invalid type: string \"7\", expected i64")},
        {"badge null", "desktop_set_badge", json(R"({"count": null})"), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "invalid type: null, expected i64")},
        {"badge without count", "desktop_set_badge", json("{}"), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "command desktop_set_badge missing required key count")},
        {"badge one above the largest i64", "desktop_set_badge",
         json(R"({"count": 9223372036854775808})"), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "invalid value: integer `9223372036854775808`, expected i64")},
        {"badge beyond the unsigned range", "desktop_set_badge",
         json(R"({"count": 18446744073709551616})"), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "invalid type: floating point `18446744073709552000.0`, expected i64")},
        {"badge below the smallest i64", "desktop_set_badge",
         json(R"({"count": -9223372036854775809})"), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "invalid type: floating point `-9223372036854776000.0`, expected i64")},
        {"badge with raw bytes", "desktop_set_badge", raw_bytes(), {},
         failure("invalid args `count` for command `desktop_set_badge`: "
                 "command desktop_set_badge expected a value for key count but the IPC call used "
                 "a bytes payload")},

        {"read session answers the token as a string", "desktop_read_session", json("{}"),
         {{"read_session", "app"}}, success("stored-token")},
        {"read session ignores members", "desktop_read_session", json(R"({"token": 5})"),
         {{"read_session", "app"}}, success("stored-token")},
        {"read session with null", "desktop_read_session", json("null"),
         {{"read_session", "app"}}, success("stored-token")},
        {"read session with raw bytes", "desktop_read_session", raw_bytes(),
         {{"read_session", "app"}}, success("stored-token")},

        {"write session without token deletes", "desktop_write_session", json("{}"),
         {{"write_session", "app", nullptr}}, success(nullptr)},
        {"write session with a null token deletes", "desktop_write_session",
         json(R"({"token": null})"), {{"write_session", "app", nullptr}}, success(nullptr)},
        {"write session with a token", "desktop_write_session", json(R"({"token": "t"})"),
         {{"write_session", "app", "t"}}, success(nullptr)},
        {"write session with an empty token", "desktop_write_session", json(R"({"token": ""})"),
         {{"write_session", "app", ""}}, success(nullptr)},
        {"write session with arguments that are not an object", "desktop_write_session",
         json(R"("t")"), {{"write_session", "app", nullptr}}, success(nullptr)},
        {"write session with an integer token", "desktop_write_session", json(R"({"token": 5})"),
         {},
         failure("invalid args `token` for command `desktop_write_session`: "
                 "invalid type: integer `5`, expected a string")},
        {"write session with raw bytes", "desktop_write_session", raw_bytes(), {},
         failure("invalid args `token` for command `desktop_write_session`: "
                 "command desktop_write_session expected a value for key token but the IPC call "
                 "used a bytes payload")},

        {"register answers the registration record", "desktop_register_executable_app_script",
         json(R"({"script": "export default 1"})"), {{"register", "scripts", "export default 1"}},
         success(Json::parse(R"({"token": "tok", "url": "quarlent-app://localhost/tok.js"})"))},
        {"register passes the empty script on", "desktop_register_executable_app_script",
         json(R"({"script": ""})"), {{"register", "scripts", ""}},
         success(Json::parse(R"({"token": "tok", "url": "quarlent-app://localhost/tok.js"})"))},
        {"register without script", "desktop_register_executable_app_script",
         json(R"({"token": "x"})"), {},
         failure("invalid args `script` for command `desktop_register_executable_app_script`: "
                 "command desktop_register_executable_app_script missing required key script")},
        {"register with raw bytes", "desktop_register_executable_app_script", raw_bytes(), {},
         failure("invalid args `script` for command `desktop_register_executable_app_script`: "
                 "command desktop_register_executable_app_script expected a value for key "
                 "script but the IPC call used a bytes payload")},

        {"release answers null", "desktop_release_executable_app_script",
         json(R"({"token": "t"})"), {{"release", "scripts", "t"}}, success(nullptr)},
        {"release with an array token", "desktop_release_executable_app_script",
         json(R"({"token": ["a"]})"), {},
         failure("invalid args `token` for command `desktop_release_executable_app_script`: "
                 "invalid type: sequence, expected a string")},
        {"release without token", "desktop_release_executable_app_script", json("{}"), {},
         failure("invalid args `token` for command `desktop_release_executable_app_script`: "
                 "command desktop_release_executable_app_script missing required key token")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New doubles for every row, so calls recorded for one row cannot show up in the next.
        RecordingBodies bodies;
        Call call = make_call(c.command, c.body);
        // True even for the rejected rows: the result says that the name belongs to a command, not
        // that the command succeeded.
        EXPECT_TRUE(quarlent::dispatch_command(call.invoke, bodies.context()));
        EXPECT_EQ(bodies.recorded(), c.calls);
        // Fatal, since front() on an empty vector is undefined. The answer was sent on this thread
        // before the dispatcher returned, so it can be read below without the lock.
        ASSERT_EQ(call.answers->count(), 1u);
        expect_answer(call.answers->responses.front(), c.expected);
    }
}

TEST(DispatchCommand, ABodysFailureIsTheRejectionUnchanged) {
    struct Case {
        const char* command;
        const char* body;
    };
    // Release is absent because its body cannot report a failure, and the browser sign-in has its
    // own test because its answer has to be waited for.
    const std::vector<Case> cases = {
        {"desktop_notify", R"({"title": "a", "body": "b"})"},
        {"desktop_set_badge", R"({"count": 1})"},
        {"desktop_read_session", "{}"},
        {"desktop_write_session", R"({"token": "t"})"},
        {"desktop_register_executable_app_script", R"({"script": "s"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        RecordingBodies bodies;
        bodies.failure = "Could not read native credential storage";
        Call call = make_call(c.command, json(c.body));
        EXPECT_TRUE(quarlent::dispatch_command(call.invoke, bodies.context()));
        ASSERT_EQ(call.answers->count(), 1u);
        // The text carries no "invalid args" prefix; that form belongs to arguments that could not
        // be read.
        expect_answer(call.answers->responses.front(),
                      failure("Could not read native credential storage"));
    }
}

TEST(DispatchCommand, ReadSessionWithoutAStoredTokenAnswersNull) {
    RecordingBodies bodies;
    // No token stored is still a success, answered with null and not with an empty string or an
    // error.
    bodies.stored_token.reset();
    Call call = make_call("desktop_read_session", json("{}"));
    EXPECT_TRUE(quarlent::dispatch_command(call.invoke, bodies.context()));
    ASSERT_EQ(call.answers->count(), 1u);
    expect_answer(call.answers->responses.front(), success(nullptr));
}

TEST(DispatchCommand, DeclinesEveryNameThatIsNotExactlyOneOfTheSeven) {
    // Near misses of the real names: other case, a space at either end, a last character dropped,
    // changed or added. The entry with an explicit length keeps a trailing NUL: "desktop_notify"
    // has 14 characters and 15 are taken. Without the length the string would end at the NUL and
    // be a valid name.
    const std::vector<std::string> names = {
        "Desktop_notify",
        "desktop_notify ",
        " desktop_notify",
        "desktop_notif",
        "DESKTOP_SET_BADGE",
        "desktop_read_sessio",
        "desktop_write_sessioN",
        "desktop_browser_logix",
        "desktop_browser_login ",
        "desktop_release_executable_app_scrip",
        "desktop_register_executable_app_scrip",
        "desktop_register_executable_app_scripts",
        std::string("desktop_notify\0", 15),
        "plugin:event|listen",
        "",
    };
    for (const auto& name : names) {
        // The quotes make leading and trailing spaces visible in a failure message.
        SCOPED_TRACE("\"" + name + "\"");
        RecordingBodies bodies;
        // Arguments that every command would accept, so only the name can decline the call.
        Call call = make_call(name, json(R"({"title": "a", "body": "b", "count": 1, "token": "t",
                                            "script": "s"})"));
        EXPECT_FALSE(quarlent::dispatch_command(call.invoke, bodies.context()));
        EXPECT_EQ(bodies.recorded(), std::vector<Json>{});
        // Declining leaves the responder unused; a rejection sent here would be a second outcome
        // beside the false result.
        EXPECT_EQ(call.answers->count(), 0u);
    }
}

// The sign-in runs as a task of the runtime: the dispatcher returns while the body still waits,
// and the answer comes from a worker, once, whatever the arguments were.
TEST(DispatchCommand, BrowserLoginReturnsAtOnceAndIsAnsweredByItsTask) {
    // None of these shapes may matter, since the sign-in takes no parameters: an empty object, an
    // unknown member, a bare number and raw bytes.
    const std::vector<InvokeBody> arguments = {json("{}"), json(R"({"unexpected": [1]})"),
                                               json("5"), raw_bytes()};
    for (const auto& body : arguments) {
        RecordingBodies bodies;
        std::promise<void> sign_in_ends;
        // Replaces the recording double with one that blocks until the test sets the promise. The
        // future is shared because a callable stored in a std::function must be copyable, which a
        // plain future is not.
        bodies.bodies.browser_login = [ends = sign_in_ends.get_future().share()]() -> Result<Json> {
            ends.wait();
            return Json{{"signedIn", true}};
        };
        Call call = make_call("desktop_browser_login", body);

        // If the dispatcher ran the body itself, this call would never return, because the promise
        // is set further down on this same thread.
        EXPECT_TRUE(quarlent::dispatch_command(call.invoke, bodies.context()));
        // Certain rather than a matter of timing: the body is still blocked, so no answer can
        // exist yet.
        EXPECT_EQ(call.answers->count(), 0u);

        sign_in_ends.set_value();
        ASSERT_TRUE(call.answers->wait_for_one());
        // Needed because the answer comes from another thread. wait_for_one has released the mutex
        // by now, so taking it again cannot deadlock.
        std::lock_guard lock(call.answers->mutex);
        // Reads size() directly, because count() would lock the mutex that this thread already
        // holds.
        ASSERT_EQ(call.answers->responses.size(), 1u);
        expect_answer(call.answers->responses.front(), success(Json{{"signedIn", true}}));
        // Shows that the answer was sent by another thread and not by the one that dispatched.
        EXPECT_NE(call.answers->threads.front(), std::this_thread::get_id());
    }
}

TEST(DispatchCommand, BrowserLoginFailureIsTheRejectionUnchanged) {
    RecordingBodies bodies;
    // Set before dispatching, because the double reads it on the worker without a lock.
    bodies.failure = "Browser sign-in timed out";
    Call call = make_call("desktop_browser_login", json("{}"));
    EXPECT_TRUE(quarlent::dispatch_command(call.invoke, bodies.context()));
    ASSERT_TRUE(call.answers->wait_for_one());
    // Held to the end of the test, so the size and the answer are read from the same state.
    std::lock_guard lock(call.answers->mutex);
    ASSERT_EQ(call.answers->responses.size(), 1u);
    expect_answer(call.answers->responses.front(), failure("Browser sign-in timed out"));
}

TEST(ScriptRegistration, IsAnObjectWithTokenThenUrl) {
    const quarlent::ScriptRegistration registration{"abc", "quarlent-app://localhost/abc.js"};
    // Compares the dumped text and not the values, which also fixes the order of the keys.
    EXPECT_EQ(registration.to_json().dump(),
              R"({"token":"abc","url":"quarlent-app://localhost/abc.js"})");
}

}  // namespace
