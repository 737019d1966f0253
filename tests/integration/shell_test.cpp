// The real shell under Xvfb: start-up, the window, the bridge as a page sees it, and how the process
// ends. Each test starts its own process in a private home folder.

#include "tests/integration/shell_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::ShellProcess;
using namespace std::chrono_literals;

using testing_support::fixture;
using testing_support::read_result;

TEST(Shell, OpensTheMainWindowOnThePlaceholderPage) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("report_loaded.js")}});
    json result = read_result(shell);
    EXPECT_EQ(result["loaded"], "app://localhost/");
    EXPECT_EQ(result["title"], "Quarlent");
    auto window = testing_support::find_window(shell.pid());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title, "Quarlent");
    EXPECT_EQ(window->width, 1440);
    EXPECT_EQ(window->height, 900);
}

TEST(Shell, PageCallsReachTheGateAndTheDispatcher) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("bridge_calls.js")}});
    json result = read_result(shell);
    EXPECT_EQ(result["window"], json({{"width", 1440}, {"height", 900}, {"origin", "app://localhost"}}));

    const json& calls = result["calls"];
    EXPECT_EQ(calls["readSession"], json({{"ok", nullptr}})) << "the test keyring holds no session";
    EXPECT_EQ(calls["badgeFloat"],
              json({{"error",
                     "invalid args `count` for command `desktop_set_badge`: invalid type: floating point `2.5`, "
                     "expected i64"}}));
    EXPECT_EQ(calls["notifyWithoutArguments"],
              json({{"error", "invalid args `title` for command `desktop_notify`: command desktop_notify missing "
                              "required key title"}}));
    EXPECT_EQ(calls["wrongCase"], json({{"error", "Command Desktop_read_session not found"}}));
    EXPECT_EQ(calls["unknownOwn"], json({{"error", "Command desktop_unknown not found"}}));
    EXPECT_EQ(calls["readDir"], json({{"error", "Command plugin:fs|read_dir not allowed by ACL"}}));
    EXPECT_EQ(calls["readFile"], json({{"error", "forbidden path: /etc/hostname"}})) << "nothing was picked";
    // The facility reads the call's arguments before it asks the feed, so this call stays on the machine.
    EXPECT_EQ(calls["updaterCheck"],
              json({{"error", "invalid args `timeout` for command `check`: invalid type: string \"soon\", expected u64"}}));
    EXPECT_EQ(calls["withoutBar"], json({{"error", "Command plugin:fs not allowed by ACL"}}));

    EXPECT_EQ(result["event"], json({{"n", 1}}));
    EXPECT_EQ(result["options"], json({{"status", 200}, {"body", ""}}));
    EXPECT_EQ(result["get"], json({{"status", 405}, {"body", "only POST and OPTIONS are allowed"}}));
    EXPECT_EQ(result["noHeaders"], json({{"status", 500}, {"body", "missing Bridge-Resolve header"}}));
    EXPECT_EQ(result["wrongKey"], "pending");
    std::string errors = shell.standard_error();
    EXPECT_NE(errors.find("refused the call of `desktop_read_session`: its invoke key `not-the-key`"), std::string::npos)
        << errors;
}

TEST(Shell, AnswersThatAreNotUtf8ReachThePageWellFormedOverBothRoads) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("hostile_text.js")}});
    json result = read_result(shell);
    const std::string replaced = "forbidden path: /\xEF\xBF\xBD";
    EXPECT_EQ(result["readFile"], json({{"error", replaced}}));
    EXPECT_EQ(result["writeFile"], json({{"error", replaced}}));
    EXPECT_EQ(result["rawCommand"],
              json({{"status", 200}, {"marker", "error"}, {"body", "Command \xEF\xBF\xBD not found"}}));
    EXPECT_EQ(result["overMessages"], json({{"error", replaced}}));
    EXPECT_EQ(result["after"], json({{"ok", nullptr}})) << "the shell runs on";
}

TEST(Shell, ACallWithHalfASurrogatePairIsRefusedClearlyOverBothRoads) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("lone_surrogate.js")}});
    json result = read_result(shell);
    EXPECT_EQ(result["post"], json({{"status", 500}, {"body", "the call's body is not valid JSON"}}));
    EXPECT_EQ(result["message"], json({{"error", "the call's body is not valid JSON"}})) << "the call settles";
    EXPECT_EQ(result["after"], json({{"ok", nullptr}})) << "the shell runs on";
}

#ifdef QUARLENT_SANITIZE
constexpr bool running_under_address_sanitizer = true;
#else
constexpr bool running_under_address_sanitizer = false;
#endif

// The resident memory of a process, in KiB.
long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

TEST(Shell, CallsWithAWrongKeyDoNotPileUpInTheShell) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("wrong_key_flood.js")}});
    json warm = read_result(shell, "RESULT {\"warm\"");
    EXPECT_EQ(warm["warm"]["answered"], 0) << "a wrong key is never answered";
    const long before = resident_kib(shell.pid());
    // The page floods on its first click only.
    auto flooding = testing_support::click_until_reported(shell, "RESULT {\"flooding\"");
    ASSERT_TRUE(flooding) << "the page reported no click; standard error:\n" << shell.standard_error().substr(0, 2000);
    // 125 MB through the web view's processes: on a busy machine this takes a while, and under the
    // sanitizers, where every refusal's log line and copy is checked, minutes (over four on two
    // busy cores).
    auto line = shell.wait_for_output("RESULT {\"flood\"", running_under_address_sanitizer ? 720s : 300s);
    ASSERT_TRUE(line) << shell.standard_error().substr(0, 2000);
    json flood = json::parse(line->substr(7));
    const long after = resident_kib(shell.pid());
    EXPECT_EQ(flood["flood"]["answered"], 0);
    EXPECT_GE(flood["flood"]["failed"].get<int>(), 500 - 16) << flood.dump();
    // 125 MB were sent; kept, they would show here in full. (Under AddressSanitizer, which holds freed
    // memory in quarantine, resident memory says nothing about it.)
    if (!running_under_address_sanitizer) {
        EXPECT_LT(after - before, 32 * 1024) << "before " << before << " KiB, after " << after << " KiB";
    }
}

TEST(Shell, SandboxedFrameSeesNoBridgeAndGetsNoAnswer) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("sandboxed_frame.js")}});
    json result = read_result(shell);
    EXPECT_EQ(result["bridge"], "undefined");
    EXPECT_EQ(result["answer"], "pending");
}

TEST(Shell, ASandboxedFrameWithTheKeyIsRefusedOnBothRoadsAndThePageIsNot) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("frame_with_key.js")}});
    json result = read_result(shell);
    const json& frame = result["frame"];
    EXPECT_EQ(frame["origin"], "null") << result.dump();
    EXPECT_EQ(frame["messageHandler"], "undefined") << "the frame cannot post on the message channel";
    EXPECT_EQ(frame["topDocument"], "SecurityError") << "nor hand a call to the top frame's script";
    // The shell refuses the frame's call ("Command desktop_write_session not allowed by ACL"); the web
    // view does not even let the frame read that answer, which is meant for the app origin alone.
    EXPECT_EQ(frame["post"], "refused: TypeError") << result.dump();
    EXPECT_EQ(result["session"], json({{"ok", nullptr}})) << "the frame's call changed nothing";
    const char* refusal = "invalid args `count` for command `desktop_set_badge`: invalid type: string \"{}\", expected i64";
    auto refused = [&](const char* value) {
        std::string text = refusal;
        return json({{"error", text.replace(text.find("{}"), 2, value)}});
    };
    EXPECT_EQ(result["topByPost"], refused("x"));
    EXPECT_EQ(result["topByMessage"], refused("y"));
}

// Dictation records from the microphone: the app's page gets it without a prompt; the camera and
// the screen are refused, also together with the microphone.
TEST(Shell, TheAppPageGetsTheMicrophoneAndNeitherTheCameraNorTheScreen) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("capture_requests.js")},
                                          {"QUARLENT_TEST_MOCK_CAPTURE", "1"}});
    json result = read_result(shell);
    EXPECT_EQ(result["microphone"], "granted") << result.dump();
    EXPECT_EQ(result["camera"], "NotAllowedError") << result.dump();
    EXPECT_EQ(result["both"], "NotAllowedError") << result.dump();
    EXPECT_NE(result["screen"], "granted") << result.dump();
}

TEST(Shell, WebAddressesOpenInTheDefaultBrowserAndThePageStays) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("navigate_away.js")}});
    ASSERT_EQ(read_result(shell), json({{"ready", true}}));
    ASSERT_TRUE(testing_support::click_window_centre(shell.pid()));
    EXPECT_EQ(read_result(shell, "RESULT {\"stayed\""), json({{"stayed", "app://localhost/"}}));
    EXPECT_FALSE(shell.wait_for_output("RESULT {\"reloaded\"", 0ms)) << "the page was loaded anew";
    // The browser is started as a child process: give it a moment to record the address.
    std::vector<std::string> opened;
    for (int attempt = 0; attempt < 50 && opened.size() < 2; ++attempt) {
        std::this_thread::sleep_for(100ms);
        opened = shell.opened_in_browser();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/new-window", "https://example.invalid/away"}));
}

// A frame's navigation away from the page's frame sources is refused before the shell's own
// decision, which cannot tell a frame's navigation from the page's: it never reaches the default
// browser, where it would carry the address (and any text in it) out of the program.
TEST(Shell, AFrameNavigatingToAWebAddressIsRefusedAndNotOpenedInTheBrowser) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("frame_navigation.js")}});
    EXPECT_EQ(read_result(shell, "RESULT {\"stayed\""), json({{"stayed", "app://localhost/"}}));
    std::vector<std::string> opened;
    for (int attempt = 0; attempt < 50 && opened.empty(); ++attempt) {
        std::this_thread::sleep_for(100ms);
        opened = shell.opened_in_browser();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/page-away"}));
}

TEST(Shell, ClosingTheWindowExitsWithZero) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("report_loaded.js")}});
    read_result(shell);
    ASSERT_TRUE(testing_support::request_window_close(shell.pid(), "Quarlent"));
    EXPECT_EQ(shell.wait_for_exit(), 0);
}

// Waits until the process shows a window with the title; false when none appears within 30 s (a
// loaded machine can take several).
bool wait_for_window(pid_t pid, const std::string& title) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        auto titles = testing_support::window_titles(pid);
        if (std::find(titles.begin(), titles.end(), title) != titles.end()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST(Shell, ClosingAsksAPageThatHoldsALeavePromptAndASecondRequestCloses) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("leave_prompt.js")}});
    ASSERT_EQ(read_result(shell), json({{"ready", true}}));
    // The page holds its prompt from its first click on.
    auto holding = testing_support::click_until_reported(shell, "RESULT {\"holding\"");
    ASSERT_TRUE(holding) << "the page reported no click; standard error:\n" << shell.standard_error();
    ASSERT_EQ(json::parse(holding->substr(holding->find("RESULT ") + 7)), json({{"holding", true}}));

    ASSERT_TRUE(testing_support::request_window_close(shell.pid(), "Quarlent"));
    EXPECT_EQ(read_result(shell, "RESULT {\"asked\""), json({{"asked", true}}));
    EXPECT_TRUE(wait_for_window(shell.pid(), "Leave this page?")) << "the page's leave prompt is shown";
    EXPECT_FALSE(shell.wait_for_exit(0ms)) << "the window stays while the user decides";

    ASSERT_TRUE(testing_support::request_window_close(shell.pid(), "Quarlent"));
    EXPECT_EQ(shell.wait_for_exit(), 0);
}

TEST(Shell, APageThatHangsDoesNotKeepTheWindow) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("hanging_page.js")}});
    ASSERT_EQ(read_result(shell), json({{"ready", true}}));
    // The page hangs on its first click only.
    auto hanging = testing_support::click_until_reported(shell, "RESULT {\"hanging\"");
    ASSERT_TRUE(hanging) << "the page reported no click; standard error:\n" << shell.standard_error();
    ASSERT_TRUE(testing_support::request_window_close(shell.pid(), "Quarlent"));
    EXPECT_EQ(shell.wait_for_exit(), 0);
}

// The shell's page processes: its children that run WebKit's web process.
std::vector<pid_t> web_processes_of(pid_t shell) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (command) state ppid ...": the command may hold spaces, so read after its last ')'.
        auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent != shell) continue;
        std::ifstream command(entry.path() / "cmdline");
        std::string program;
        std::getline(command, program, '\0');
        if (program.find("WebKitWebProcess") != std::string::npos) found.push_back(std::stoi(name));
    }
    return found;
}

TEST(Shell, APageWhoseProcessDiesIsLoadedAgainAndASecondDeathSoonAfterEndsTheProgram) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("report_loaded.js")}});
    ASSERT_EQ(read_result(shell)["loaded"], "app://localhost/");
    auto kill_pages = [&] {
        auto pages = web_processes_of(shell.pid());
        for (pid_t page : pages) kill(page, SIGKILL);
        return !pages.empty();
    };
    ASSERT_TRUE(kill_pages()) << "the shell runs no web process";
    auto again = shell.wait_for_output("RESULT ", 60s, 2);
    ASSERT_TRUE(again) << "the page was not loaded again; standard error:\n" << shell.standard_error();
    EXPECT_EQ(json::parse(again->substr(7))["loaded"], "app://localhost/");
    EXPECT_FALSE(shell.wait_for_exit(0ms));

    ASSERT_TRUE(kill_pages());
    EXPECT_TRUE(wait_for_window(shell.pid(), "The page stopped working")) << shell.standard_error();
    EXPECT_FALSE(shell.wait_for_output("RESULT ", 0ms, 3)) << "the page is not loaded a third time";
    EXPECT_FALSE(shell.wait_for_exit(0ms)) << "the program waits until the user has read why";
    ASSERT_TRUE(testing_support::request_window_close(shell.pid(), "The page stopped working"));
    EXPECT_EQ(shell.wait_for_exit(), 1);
}

TEST(Shell, AConfigurationValueThatDoesNotParseEndsStartUpWith101) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_DEVELOPMENT_URL", "not a url"}});
    EXPECT_EQ(shell.wait_for_exit(), 101);
    std::string errors = shell.standard_error();
    EXPECT_NE(errors.find("not a url"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the generated application context failed during creation"), std::string::npos) << errors;
    EXPECT_FALSE(testing_support::find_window(shell.pid()));
}

TEST(Shell, WithoutADisplayTheBuildFailsWith101) {
    ShellProcess shell(RELEASE_SHELL, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(shell.wait_for_exit(), 101);
    EXPECT_EQ(shell.standard_error().rfind("failed to build Quarlent desktop: ", 0), 0u) << shell.standard_error();
}

}  // namespace

namespace {

TEST(Shell, AfterAFailedPostCallsGoOverTheMessageChannel) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("message_channel.js")}});
    json result = read_result(shell);
    EXPECT_EQ(result["first"],
              json({{"error", "invalid args `count` for command `desktop_set_badge`: invalid type: string \"7\", "
                              "expected i64"}}));
    EXPECT_EQ(result["second"], json({{"error", "Command Desktop_notify not found"}}));
    EXPECT_EQ(result["bytes"], json({{"ok", nullptr}})) << "the read takes no arguments";
    EXPECT_EQ(result["posts"], 1) << "only the first call tries the bridge scheme";
}

}  // namespace
