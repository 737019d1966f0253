// desktop_notify and desktop_set_badge: the cleaned texts, the child program and its arguments, and
// the badge as a dock on the session bus sees it.

#include "src/lib/notification.hpp"

#include "framework/application/application.hpp"
#include "framework/gtk/gtk_host.hpp"
#include "framework/linux/launcher_badge.hpp"
#include "tests/support/fake_desktop_services.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quarlent::sanitize_notification_text;

// The limit of 180 applies to what is left after dropping and counts characters, not bytes: 179
// letters and two emoji come out as 179 letters and one emoji, 183 bytes long. Control characters
// from U+0080 up go as whole two-byte sequences, while U+00A0 just above them stays.
TEST(NotificationText, DropsQuotesBackslashesAndControlsAndKeeps180Characters) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, outside the Basic Multilingual Plane
    struct Case {
        const char* name;
        std::string text;
        std::string clean;
    };
    const std::vector<Case> cases = {
        {"only quotes, backslashes and line breaks", "\"\\\n\r\"\\", ""},
        {"a line feed between letters", "a\nb", "ab"},
        {"a tab", "a\tb", "ab"},
        {"200 letters", std::string(200, 'a'), std::string(180, 'a')},
        {"190 characters, 20 of them quotes", std::string(20, '"') + std::string(170, 'b'), std::string(170, 'b')},
        {"dropped characters do not count", std::string(100, '\\') + std::string(181, 'c'), std::string(180, 'c')},
        {"an emoji counts once", std::string(179, 'd') + emoji + emoji, std::string(179, 'd') + emoji},
        {"U+00A0 stays", "a\xC2\xA0z", "a\xC2\xA0z"},
        {"U+2028 stays", "a\xE2\x80\xA8z", "a\xE2\x80\xA8z"},
        {"U+0085 goes", "a\xC2\x85z", "az"},
        {"U+007F and U+009F go", "a\x7F\xC2\x9Fz", "az"},
        {"NUL goes", std::string("a\0z", 3), "az"},
        {"a stray continuation byte goes", "a\x80z", "az"},
        {"empty", "", ""},
    };
    for (const Case& row : cases) EXPECT_EQ(sanitize_notification_text(row.text), row.clean) << row.name;
}

// The quotes around both texts belong to the script line itself, so texts that clean away to
// nothing still give a complete line with two empty strings.
TEST(NotificationText, TheScriptLineQuotesBodyThenTitle) {
    EXPECT_EQ(quarlent::notification_script_line("Run finished", "3 results"),
              "display notification \"3 results\" with title \"Run finished\"");
    EXPECT_EQ(quarlent::notification_script_line(sanitize_notification_text("\"\\"), sanitize_notification_text("\n")),
              "display notification \"\" with title \"\"");
}

// A folder put in front of PATH for one test, holding stand-in programs.
class ProgramFolder {
public:
    // mkdtemp writes the folder's final name over the six X characters, so it needs the string's
    // own writable buffer.
    ProgramFolder() {
        std::string pattern = (fs::temp_directory_path() / "quarlent-path-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        // The value is copied because a later setenv may invalidate the pointer that getenv
        // returns.
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "";
    }
    // Restores PATH for the tests that follow in the same process. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    ~ProgramFolder() {
        setenv("PATH", saved_path_.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // PATH holds only this folder.
    void use_alone() { setenv("PATH", folder_.c_str(), 1); }
    // The temporary stream closes at the end of its statement, so the script is complete on disk
    // before it is made executable and run. After use_alone() the script can name only shell
    // built-ins, since PATH leads nowhere else; /bin/sh is found by its full path.
    void add_program(const std::string& name, const std::string& script) {
        std::ofstream(folder_ / name) << "#!/bin/sh\n" << script;
        fs::permissions(folder_ / name, fs::perms::owner_all);
    }
    fs::path file(const std::string& name) const { return folder_ / name; }

private:
    fs::path folder_;
    std::string saved_path_;
};

// A file that cannot be opened reads as the empty text, so a program that never ran shows up as a
// mismatch.
std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(DesktopNotify, WithoutTheProgramAnswersProgramNotFound) {
    ProgramFolder programs;
    programs.use_alone();
    auto shown = quarlent::desktop_notify("Title", "Body");
    ASSERT_FALSE(shown.ok());
    EXPECT_EQ(shown.error(), "program not found");
}

TEST(DesktopNotify, TheProgramGetsExactlyTwoArgumentsAndItsExitStatusCounts) {
    ProgramFolder programs;
    programs.use_alone();
    // Writes each argument on a line of its own, then ends with the status the test asks for.
    const fs::path record = programs.file("arguments.txt");
    const fs::path status = programs.file("status.txt");
    // Arguments are appended, so the record has to be compared before the program runs a second
    // time. The status file has no line end: read then reports end of file but still sets code,
    // and the script goes on to exit with it.
    programs.add_program("osascript", "for argument in \"$@\"; do printf '%s\\n' \"$argument\" >> '" + record.string() +
                                          "'; done\nread code < '" + status.string() + "'\nexit $code\n");

    std::ofstream(status) << "0";
    auto shown = quarlent::desktop_notify("Agent \"done\"\n", "1 result \\ ready");
    EXPECT_TRUE(shown.ok()) << (shown.ok() ? "" : shown.error());
    // Only the backslash is dropped from the body, so the spaces on both sides of it remain as
    // two.
    EXPECT_EQ(read_file(record), "-e\ndisplay notification \"1 result  ready\" with title \"Agent done\"\n");

    // Opening the stream truncates the file, so the status becomes 1 and not 01.
    std::ofstream(status) << "1";
    auto refused = quarlent::desktop_notify("t", "b");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "notification was not shown");
}

TEST(DesktopNotify, AProgramThatCannotBeStartedAnswersTheSystemsText) {
    ProgramFolder programs;
    programs.use_alone();
    programs.add_program("osascript", "exit 0\n");
    // Without an execute bit the file is still there under its name but cannot be started, which
    // the system reports as EACCES, "Permission denied".
    fs::permissions(programs.file("osascript"), fs::perms::owner_read | fs::perms::owner_write);
    auto shown = quarlent::desktop_notify("t", "b");
    ASSERT_FALSE(shown.ok());
    EXPECT_EQ(shown.error(), "Permission denied");
}

class RecordingBadge final : public framework::BadgeSetter {
public:
    // The request is noted before the failure is answered, so refused calls are recorded too.
    framework::Result<void> set_badge(std::optional<std::int64_t> count) override {
        requests.push_back(count);
        if (failure) return framework::fail(*failure);
        return {};
    }
    std::vector<std::optional<std::int64_t>> requests;
    std::optional<std::string> failure;
};

TEST(DesktopSetBadge, PositiveCountsShowAndTheRestClearOnTheMainWindowOnly) {
    RecordingBadge badge;
    framework::Application app(config::ApplicationContext{}, framework::ManagedState{}, "key",
                               [](framework::Invoke&) { return false; });
    // Without a window the call fails before it reaches the badge, so nothing may be recorded yet.
    auto missing = quarlent::set_main_window_badge(app, 3, badge);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "missing window");
    EXPECT_TRUE(badge.requests.empty());

    app.add_window(std::make_unique<framework::GtkWindowHost>("main", nullptr, nullptr));
    // The casts give the list one element type. Only counts above zero pass through, INT64_MAX
    // unclamped; 0, -1 and INT64_MIN all become nullopt, which clears the badge.
    for (std::int64_t count : {3LL, 0LL, -1LL, static_cast<long long>(INT64_MAX), static_cast<long long>(INT64_MIN)}) {
        EXPECT_TRUE(quarlent::set_main_window_badge(app, count, badge).ok());
    }
    EXPECT_EQ(badge.requests, (std::vector<std::optional<std::int64_t>>{3, std::nullopt, std::nullopt, INT64_MAX,
                                                                       std::nullopt}));
    badge.failure = "the dock said no";
    auto failed = quarlent::set_main_window_badge(app, 1, badge);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "the dock said no");
}

TEST(DesktopSetBadge, TheLauncherEntrySignalCarriesTheCountAndTheClear) {
    if (!testing_support::session_bus_available()) GTEST_SKIP() << "no session bus";
    // Tests share one bus: this one's entry name is its own.
    const std::string entry = "unit-" + std::to_string(getpid()) + ".desktop";
    // The bus does not keep signals for late listeners, so the dock has to exist before the first
    // set_badge.
    testing_support::FakeDock dock("application://" + entry);
    framework::LauncherEntryBadge badge(entry);
    ASSERT_TRUE(badge.set_badge(7).ok());
    ASSERT_TRUE(badge.set_badge(std::nullopt).ok());
    auto updates = dock.wait_for_updates(2);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].count, 7);
    EXPECT_EQ(updates[0].count_visible, true);
    // A clear is sent as count 0 with the visible flag off, not as an update without a count.
    EXPECT_EQ(updates[1].count, 0);
    EXPECT_EQ(updates[1].count_visible, false);
}

}  // namespace
