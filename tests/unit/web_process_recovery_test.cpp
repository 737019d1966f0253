// What the shell does when a web view's page process ends: reload once, give up on a second end
// within a minute of the reload, and leave alone an end that the shell asked for.

#include "framework/application/web_process_recovery.hpp"

#include "framework/application/application.hpp"
#include "tests/support/recording_window.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <optional>

namespace {

using framework::WebProcessEnd;
using framework::WebProcessRecovery;
using namespace std::chrono_literals;

TEST(WebProcessRecovery, ReloadsOnceAndGivesUpOnASecondEndWithinAMinute) {
    const auto now = std::chrono::steady_clock::now();
    struct Case {
        const char* name;
        WebProcessEnd end;
        std::optional<std::chrono::steady_clock::duration> since_reload;  // none: never reloaded
        WebProcessRecovery expected;
    };
    const Case cases[] = {
        {"a first crash reloads", WebProcessEnd::crashed, std::nullopt, WebProcessRecovery::reload},
        {"a first end for memory reloads", WebProcessEnd::exceeded_memory_limit, std::nullopt, WebProcessRecovery::reload},
        {"a crash right after the reload gives up", WebProcessEnd::crashed, 0s, WebProcessRecovery::give_up},
        {"a crash 59 s after it gives up", WebProcessEnd::crashed, 59s, WebProcessRecovery::give_up},
        {"an end for memory 30 s after it gives up", WebProcessEnd::exceeded_memory_limit, 30s, WebProcessRecovery::give_up},
        {"a crash a minute after it reloads again", WebProcessEnd::crashed, 60s, WebProcessRecovery::reload},
        {"a crash an hour after it reloads again", WebProcessEnd::crashed, 1h, WebProcessRecovery::reload},
        {"an end the shell asked for is left alone", WebProcessEnd::ended_by_the_shell, std::nullopt, WebProcessRecovery::none},
        {"even right after a reload", WebProcessEnd::ended_by_the_shell, 1s, WebProcessRecovery::none},
    };
    for (const auto& c : cases) {
        std::optional<std::chrono::steady_clock::time_point> last_reload;
        if (c.since_reload) last_reload = now - *c.since_reload;
        EXPECT_EQ(framework::decide_web_process_recovery(c.end, last_reload, now), c.expected) << c.name;
    }
}

// The application applies the decision to the window whose page ended (here without a platform,
// so giving up shows nothing and only sets the exit code).
TEST(WebProcessRecovery, TheApplicationReloadsThatWindowOnceThenFails) {
    framework::Application app(config::ApplicationContext{}, framework::ManagedState{}, "key",
                               [](framework::Invoke&) { return false; });
    auto owned = std::make_unique<testing_support::RecordingWindow>("main");
    auto* window = owned.get();
    app.add_window(std::move(owned));

    app.web_process_ended("main", WebProcessEnd::ended_by_the_shell);
    app.web_process_ended("another", WebProcessEnd::crashed);
    EXPECT_EQ(window->reloads, 0);
    app.web_process_ended("main", WebProcessEnd::crashed);
    EXPECT_EQ(window->reloads, 1);
    EXPECT_EQ(app.exit_code(), 0);
    app.web_process_ended("main", WebProcessEnd::exceeded_memory_limit);
    EXPECT_EQ(window->reloads, 1) << "not loaded a third time";
    EXPECT_EQ(app.exit_code(), 1);
}

}  // namespace
