// The bridge's gate as the page meets it: a call from some origin and window goes through
// route_call, and the test reads what the page would receive and which handler ran.

#include "config/application_context.hpp"
#include "config/web_asset_table.hpp"
#include "framework/bridge/gate.hpp"
#include "framework/bridge/router.hpp"
#include "framework/application/application.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using framework::Invoke;
using framework::InvokeResponse;
using framework::Json;
using framework::OriginKind;

// A plug-in that records the commands it was handed and knows only `known`.
class RecordingPlugin final : public framework::Plugin {
public:
    // The list is borrowed, not owned, and must outlive each call to handle(). Plug-ins of one
    // fixture share a single list, which keeps the order of calls across them.
    RecordingPlugin(std::string name, std::vector<std::string>* calls) : name_(std::move(name)), calls_(calls) {}
    std::string_view name() const override { return name_; }
    bool handle(Invoke& invoke, std::string_view command) override {
        // Recorded before the command is judged, so a command that reaches the plug-in and is then
        // turned down still shows up. The command arrives without its namespace:
        // "plugin:fs|read_file" is recorded as "fs|read_file".
        calls_->push_back(name_ + "|" + std::string(command));
        // Returning false without answering leaves the reply to the router, which then reports the
        // command as not found.
        if (command != "known" && command != "read_file" && command != "notify") return false;
        invoke.responder->respond(InvokeResponse::success("handled"));
        return true;
    }

private:
    std::string name_;
    std::vector<std::string>* calls_;
};

// What one call produced. An empty response means that nobody had answered by the time route_call
// returned, which is different from a rejection.
struct Outcome {
    std::optional<InvokeResponse> response;
    std::vector<std::string> handled;  // plug-in calls and dispatcher calls, in order
};

// Runs a real Application with the generated grants but with recording plug-ins and a recording
// dispatcher, so the gate and router under test are the production ones and only the handlers are
// replaced.
class Gate : public ::testing::Test {
protected:
    Gate() {
        auto context = config::generate_context(std::make_shared<config::WebAssetTable>());
        // A constructor cannot use the ASSERT macros, so a failed build is only reported here and
        // does not stop the lines below.
        EXPECT_TRUE(context.ok());
        app_ = std::make_unique<framework::Application>(std::move(*context), framework::ManagedState{}, "key",
                                                        [this](Invoke& invoke) {
                                                            // The prefix tells the program's own commands apart
                                                            // from plug-in calls, which are recorded as
                                                            // "name|command".
                                                            handled_.push_back("dispatcher:" + invoke.command);
                                                            // Only this one command is known. For others, false
                                                            // makes the router answer with the not-found text.
                                                            if (invoke.command != "desktop_read_session") return false;
                                                            invoke.responder->respond(InvokeResponse::success(nullptr));
                                                            return true;
                                                        });
        // No updater plug-in is added, although its commands are granted. One case below depends
        // on that to reach "plugin updater not found".
        for (const char* name : {"fs", "notification", "window"}) {
            EXPECT_TRUE(app_->add_plugin(std::make_unique<RecordingPlugin>(name, &handled_)).ok());
        }
        app_->add_private_scheme("quarlent-app");
    }

    Outcome call(const std::string& command, const std::string& origin = "app://localhost",
                 const std::string& window = "main") {
        // Clearing first limits the outcome to this call, so a test can make many calls on one
        // fixture.
        handled_.clear();
        // The slot is shared with the callback, so it stays valid even if something keeps the
        // responder after this function has returned.
        auto response = std::make_shared<std::optional<InvokeResponse>>();
        Invoke invoke;
        invoke.command = command;
        invoke.body = Json::object();
        invoke.window_label = window;
        // Both labels get the same name, so a case that changes the window changes the webview
        // with it.
        invoke.webview_label = window;
        invoke.origin = framework::classify_origin(origin, app_->private_schemes());
        invoke.app = app_.get();
        invoke.responder = std::make_shared<framework::InvokeResponder>(
            [response](InvokeResponse answer) { *response = std::move(answer); });
        framework::route_call(*app_, invoke);
        // The response is read as soon as route_call returns. That works because the handlers in
        // this fixture answer before they return.
        return Outcome{*response, handled_};
    }

    // Gives a null value both for a success and for no answer at all. A test that must tell these
    // apart has to look at the response itself.
    static Json rejection(const Outcome& outcome) {
        if (!outcome.response || outcome.response->ok) return Json();
        return std::get<Json>(outcome.response->payload);
    }

    std::unique_ptr<framework::Application> app_;
    std::vector<std::string> handled_;
};

TEST(ClassifyOrigin, OnlyTheShellsOwnSchemesAreLocal) {
    const std::vector<std::string> schemes{"quarlent-app"};
    struct Case {
        const char* origin;
        OriginKind kind;
    };
    // Scheme and host must both match: "app" with another host is remote, and so is "https" with
    // the host localhost.
    const Case cases[] = {
        {"app://localhost", OriginKind::local},
        {"quarlent-app://localhost", OriginKind::local},
        {"app://localhost:8080", OriginKind::local},  // the port is not compared
        {"app://example.com", OriginKind::remote},
        {"https://localhost", OriginKind::remote},
        // The other platform's form is an ordinary loopback web origin here, which any local web
        // server can serve: it must not count as the App-script scheme.
        {"http://quarlent-app.localhost", OriginKind::remote},
        {"http://app.localhost", OriginKind::remote},
        {"unknown-scheme://localhost", OriginKind::remote},
        {"https://example.com", OriginKind::remote},
        {"null", OriginKind::remote},
        {"", OriginKind::remote},
    };
    for (const auto& [origin, kind] : cases) {
        auto classified = framework::classify_origin(origin, schemes);
        EXPECT_EQ(classified.kind, kind) << origin;
        // The origin text is kept unchanged, also for remote, opaque and empty origins.
        EXPECT_EQ(classified.url, origin);
    }
}

// Shows only that the gate lets each command through. Many have no plug-in in this fixture and are
// still rejected, but with a not-found text, so the test checks that the rejection is not the ACL
// one.
TEST_F(Gate, EveryGrantedStockCommandPassesFromTheAppOriginInWindowMain) {
    const auto& allowed = app_->context().authority.grants.allowed;
    ASSERT_EQ(allowed.size(), 119u);
    for (const auto& [name, grants] : allowed) {
        Outcome outcome = call(name);
        ASSERT_TRUE(outcome.response) << name;
        Json rejected = rejection(outcome);
        EXPECT_NE(rejected, Json("Command " + name + " not allowed by ACL")) << name;
    }
}

TEST_F(Gate, RefusedCallsGetTheAclTextAndReachNoHandler) {
    struct Case {
        const char* name;
        const char* command;
        const char* origin;
        const char* window;
    };
    // Several cases name plug-ins that the fixture does have, such as fs and window. Their empty
    // call list shows that the gate stopped the call, not that a handler was absent. "Main" for
    // "main" shows that window labels are compared with case.
    const Case cases[] = {
        {"namespace in capitals", "plugin:FS|read_file", "app://localhost", "main"},
        {"command in capitals", "plugin:fs|Read_file", "app://localhost", "main"},
        {"ungranted read_dir", "plugin:fs|read_dir", "app://localhost", "main"},
        {"ungranted exit", "plugin:process|exit", "app://localhost", "main"},
        {"ungranted window change", "plugin:window|set_title", "app://localhost", "main"},
        {"namespace that does not exist", "plugin:nothing|here", "app://localhost", "main"},
        {"name without a bar", "plugin:fs", "app://localhost", "main"},
        {"granted command from a web origin", "plugin:fs|read_file", "https://example.com", "main"},
        {"granted command from an opaque origin", "plugin:notification|notify", "null", "main"},
        {"granted command from another window", "plugin:fs|read_file", "app://localhost", "Main"},
        {"own command from a web origin", "desktop_read_session", "https://example.com", "main"},
        {"own command from the other platform's form", "desktop_read_session", "http://quarlent-app.localhost", "main"},
        {"own command without an origin", "desktop_read_session", "", "main"},
    };
    for (const auto& c : cases) {
        Outcome outcome = call(c.command, c.origin, c.window);
        // A missing answer also fails here, because rejection() then gives null. The text holds
        // the full command name, so every refusal reads the same whatever its cause.
        EXPECT_EQ(rejection(outcome), Json(std::string("Command ") + c.command + " not allowed by ACL")) << c.name;
        EXPECT_TRUE(outcome.handled.empty()) << c.name;
    }
}

TEST_F(Gate, PassedCallsReachTheirHandlerOrAreNotFound) {
    struct Case {
        const char* name;
        const char* command;
        const char* origin;
        std::vector<std::string> handled;
        Json answer;  // a success value, or the rejection text
        bool ok;
    };
    // The not-found text depends on where the search ended. A plug-in that does not know the
    // command gives the command part alone, a namespace without a plug-in gives the plug-in's
    // name, and an own command gives its whole name.
    const Case cases[] = {
        {"granted stock command", "plugin:fs|read_file", "app://localhost", {"fs|read_file"}, "handled", true},
        {"granted stock command from the App-script scheme", "plugin:notification|notify", "quarlent-app://localhost",
         {"notification|notify"}, "handled", true},
        {"granted but unknown to its facility: the command part alone", "plugin:window|title", "app://localhost",
         {"window|title"}, "Command title not found", false},
        {"granted namespace without a facility", "plugin:updater|check", "app://localhost", {}, "plugin updater not found",
         false},
        {"own command from the app origin", "desktop_read_session", "app://localhost",
         {"dispatcher:desktop_read_session"}, nullptr, true},
        {"own command from the App-script scheme", "desktop_read_session", "quarlent-app://localhost",
         {"dispatcher:desktop_read_session"}, nullptr, true},
        {"unknown own-looking name: the whole name", "desktop_unknown", "app://localhost", {"dispatcher:desktop_unknown"},
         "Command desktop_unknown not found", false},
    };
    for (const auto& c : cases) {
        Outcome outcome = call(c.command, c.origin);
        // Must stop the test when there is no answer, since the next lines dereference the
        // response.
        ASSERT_TRUE(outcome.response) << c.name;
        EXPECT_EQ(outcome.response->ok, c.ok) << c.name;
        EXPECT_EQ(std::get<Json>(outcome.response->payload), c.answer) << c.name;
        EXPECT_EQ(outcome.handled, c.handled) << c.name;
    }
}

// Asks decide_call directly and reads the decision, so no handler is needed. The remote origin and
// the unknown window label would each get an ordinary command refused, as the cases above show, so
// passing here means this command is exempt from both checks.
TEST_F(Gate, TheChannelFetchCommandPassesFromAnyOriginAndWindow) {
    auto decision = framework::decide_call(app_->context().authority.grants, "plugin:bridge|fetch_channel_data",
                                           "other", "other", framework::Origin{OriginKind::remote, "https://a.example"});
    EXPECT_EQ(decision.route, framework::GateRoute::plugin);
    EXPECT_EQ(decision.plugin, "bridge");
    EXPECT_EQ(decision.command, "fetch_channel_data");
}

}  // namespace
