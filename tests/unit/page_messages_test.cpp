// What the shell sends to a page on its own: events and channel messages. Text that is not UTF-8
// (a file name in another encoding, bytes from the network) still reaches the page as well-formed
// JSON, and nothing throws.

#include "framework/application/application.hpp"
#include "framework/bridge/channel.hpp"
#include "framework/core/unicode_text.hpp"
#include "tests/support/fake_desktop_services.hpp"
#include "tests/support/recording_window.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using framework::Json;

// The JSON text between `prefix` and the script's closing parenthesis; null when the script does not
// begin with the prefix.
Json argument_after(const std::string& script, const std::string& prefix) {
    if (script.rfind(prefix, 0) != 0 || script.back() != ')') return nullptr;
    return Json::parse(script.substr(prefix.size(), script.size() - prefix.size() - 1));
}

struct PageMessages : ::testing::Test {
    PageMessages() : app(config::ApplicationContext{}, framework::ManagedState{}, "key", [](framework::Invoke&) { return false; }) {
        auto owned = std::make_unique<testing_support::RecordingWindow>("main");
        window = owned.get();
        app.add_window(std::move(owned));
    }

    bool wait_for_scripts(std::size_t count) {
        return testing_support::iterate_main_until([&] { return window->scripts.size() >= count; });
    }

    framework::Application app;
    testing_support::RecordingWindow* window = nullptr;
};

TEST_F(PageMessages, AnEventPayloadThatIsNotUtf8ArrivesWellFormed) {
    app.emit("file:picked", Json{{"name", "caf\xE9.txt"}, {"size", 4}});
    ASSERT_TRUE(wait_for_scripts(1));
    const std::string& script = window->scripts[0];
    EXPECT_TRUE(framework::is_valid_utf8(script)) << script;
    EXPECT_EQ(argument_after(script, "window.__QUARLENT_BRIDGE__&&window.__QUARLENT_BRIDGE__.__event(\"file:picked\","),
              Json::parse(R"({"name":"caf\ufffd.txt","size":4})"));
}

TEST_F(PageMessages, AChannelMessageThatIsNotUtf8ArrivesWellFormed) {
    framework::Channel channel(app, "main", 7);
    channel.send(Json{{"event", "Progress"}, {"data", {{"note", "\xC3\x28"}}}});
    ASSERT_TRUE(wait_for_scripts(1));
    const std::string& script = window->scripts[0];
    EXPECT_TRUE(framework::is_valid_utf8(script)) << script;
    EXPECT_EQ(argument_after(script, "window.__QUARLENT_BRIDGE__.__channelMessage(7,0,"),
              Json::parse(R"({"event":"Progress","data":{"note":"\ufffd("}})"));
}

}  // namespace
