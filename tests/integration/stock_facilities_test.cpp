// The App-script scheme, notifications, the badge, picked files, downloads and restart, in the real
// shell under Xvfb with stand-in desktop services on the test's session bus.

#include "tests/integration/shell_process.hpp"
#include "tests/support/fake_desktop_services.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ShellProcess;
using namespace std::chrono_literals;

using testing_support::fixture;
using testing_support::read_result;

std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that does not exist or cannot be opened gives an empty string, not an error. The wait
    // for the download relies on this.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A folder of its own for one test, removed with its contents at the end of the scope. Declare it
// before the ShellProcess: locals are destroyed in reverse order, so the shell goes first and its
// files stay until then.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string and not
        // a literal.
        std::string pattern = (fs::temp_directory_path() / "quarlent-it-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fs::path write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anyone gets the path. An existing file is replaced; a missing parent
        // folder is not created.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(AppScripts, ASandboxedFrameRunsARegisteredScriptButCannotReachTheBridge) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("app_script_frame.js")}});
    json result = read_result(shell);
    const std::string token = result.value("token", "");
    // regex_match has to cover the whole token, so 21 or 23 characters fail, and so does the empty
    // default of a missing token.
    EXPECT_TRUE(std::regex_match(token, std::regex("[A-Za-z0-9_-]{22}"))) << token;
    EXPECT_EQ(result["url"], "quarlent-app://localhost/" + token + ".js");

    // The App's code ran in the frame, whose origin is opaque: the shell counts it as remote.
    EXPECT_EQ(result["frame"]["origin"], "null") << result.dump();
    EXPECT_EQ(result["frame"]["bridge"], "undefined");
    EXPECT_EQ(result["frame"]["answer"], "pending") << result.dump();
    // A pending answer alone could also mean that the call was never sent; the refusal on standard
    // error shows that it arrived.
    EXPECT_NE(shell.standard_error().find("refused the call of `desktop_read_session`"), std::string::npos)
        << "the frame's call reached the shell and went no further";
    EXPECT_TRUE(result["released"].is_null());
    EXPECT_EQ(result["afterRelease"], "failed") << "a released script is no longer served";
}

TEST(DesktopServices, NotificationsAndTheBadgeReachTheDesktop) {
    // The service announces "body-markup", so the body is read as markup: the characters <, > and
    // & of the text have to arrive as entities, as checked below.
    testing_support::FakeNotificationService service({"body", "body-markup"});
    ASSERT_TRUE(service.owns_name()) << "another notification service holds the name on the test bus";
    // The dock has subscribed by the time its constructor returns. The bus does not repeat
    // signals, so it must exist before the shell sends any.
    testing_support::FakeDock dock("application://com.quarlent.desktop.desktop");
    TemporaryFolder no_programs;  // PATH without the notification program
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("desktop_services.js")},
                                          {"PATH", no_programs.path().string()}});
    json result = read_result(shell);
    EXPECT_EQ(result["granted"], json({{"ok", true}}));
    EXPECT_EQ(result["notify"], json({{"ok", nullptr}}));
    EXPECT_EQ(result["badge"], json({{"ok", nullptr}}));
    EXPECT_EQ(result["clear"], json({{"ok", nullptr}}));
    EXPECT_EQ(result["fallback"], json({{"error", "program not found"}}));

    // The wait also returns when its time is up, with whatever arrived, so the size is asserted
    // before an element is used.
    auto notified = service.wait_for_notifications(1);
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].app_name, "Quarlent");
    EXPECT_EQ(notified[0].summary, "Run finished");
    EXPECT_EQ(notified[0].body, "Forecast &lt;Q3&gt; &amp; notes");
    EXPECT_EQ(notified[0].desktop_entry, "com.quarlent.desktop");

    // Two signals in order: the badge set to 3 and shown, then hidden by the clear. The count of
    // the second is left open.
    auto updates = dock.wait_for_updates(2);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].count, 3);
    EXPECT_EQ(updates[0].count_visible, true);
    EXPECT_EQ(updates[1].count_visible, false);
}

TEST(PickedFiles, AFileIsReadAfterThePickAndTextsAndDownloadsAreSavedWhereTheUserSays) {
    TemporaryFolder folder;
    const fs::path picked = folder.write("picked notes.txt", "hello from disk");
    const fs::path saved = folder.path() / "notes.md";
    const fs::path download = folder.path() / "activity.csv";
    std::string script = read_file(fixture("picked_files.js"));
    // The marker is 8 characters long. Dumping the path as JSON adds the quotes and escapes, so
    // the script gets a complete string literal whatever the temporary path contains.
    script.replace(script.find("@PICKED@"), 8, json(picked.string()).dump());
    const fs::path page_script = folder.write("page.js", script);
    // One answer for each dialog, in the order the page opens them: a list for the open dialog,
    // then a single path each for the saved text and the download.
    const json answers = json::array({json::array({picked.string()}), saved.string(), download.string()});

    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", page_script.string()},
                                          {"QUARLENT_TEST_DIALOG_ANSWERS", answers.dump()}});
    json result = read_result(shell);
    // The same path is refused before the pick and readable after it, so it is the pick that
    // grants access.
    EXPECT_EQ(result["before"], json({{"error", "forbidden path: " + picked.string()}}));
    EXPECT_EQ(result["open"], json({{"ok", json::array({picked.string()})}}));
    EXPECT_EQ(result["after"], "hello from disk");
    EXPECT_EQ(result["size"], 15);
    EXPECT_EQ(result["save"], json({{"ok", saved.string()}}));
    EXPECT_EQ(result["write"], json({{"ok", nullptr}}));
    // The three escaped bytes are one check mark in UTF-8; comparing bytes shows that the text was
    // not re-encoded on its way to disk.
    EXPECT_EQ(read_file(saved), "# Notes\nsaved \xE2\x9C\x93\n");

    // The download is written by the web view after the page has reported.
    for (int attempt = 0; attempt < 100 && read_file(download).empty(); ++attempt) std::this_thread::sleep_for(100ms);
    // The loop above ends at the first content it sees or after 100 waits of 100 ms, about 10
    // seconds; a download that never came is compared here as an empty string.
    EXPECT_EQ(read_file(download), "month,total\nJan,3\n") << shell.standard_error();
}

// A folder input gets the program's dialog in folder mode and the page gets the folder's files with
// their relative paths; a file input gets a file dialog, which the folder answer does not answer.
TEST(PickedFiles, AFolderInputTakesAFolderWithItsRelativePathsAndAFileInputDoesNot) {
    TemporaryFolder folder;
    // write() does not create parent folders, so both levels are made first.
    fs::create_directories(folder.path() / "Statements" / "x");
    folder.write("Statements/jan.csv", "date,amount\n");
    folder.write("Statements/x/may.csv", "date,amount\n");
    const json folder_answer = {{"folder", (folder.path() / "Statements").string()}};
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("file_inputs.js")},
                                          {"QUARLENT_TEST_DIALOG_ANSWERS", json::array({folder_answer, folder_answer}).dump()}});
    ASSERT_EQ(read_result(shell), json({{"ready", true}}));

    ASSERT_TRUE(testing_support::click_window_centre(shell.pid()));
    // The longer prefix asks for this report and not the earlier "ready" one. The paths begin with
    // the chosen folder's own name, not with its full path.
    EXPECT_EQ(read_result(shell, "RESULT {\"folder\""), json({{"folder", {"Statements/jan.csv", "Statements/x/may.csv"}}}));
    ASSERT_TRUE(testing_support::click_window_centre(shell.pid()));
    EXPECT_EQ(read_result(shell, "RESULT {\"files\""), json({{"files", "cancelled"}}));
}

// The processes of `program` that run with this HOME, other than `except`: a program that a test's
// shell started again.
std::vector<pid_t> other_shells(const std::string& program, const std::string& home, pid_t except) {
    std::vector<pid_t> found;
    // HOME tells this test's shell from others that run the same program with another home.
    const std::string wanted = "HOME=" + home;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        pid_t pid = std::stoi(name);
        std::error_code error;
        // The "exe" link holds the resolved path, so `program` must be canonical. If the link
        // cannot be read, as when a process has just ended, the result is an empty path and the
        // entry is skipped.
        if (pid == except || fs::read_symlink(entry.path() / "exe", error) != fs::path(program)) continue;
        std::string environment = read_file(entry.path() / "environ");
        // Entries in "environ" are separated by NUL. For "A=1\0HOME=/t\0" the passes cover 0 to 3
        // and 4 to 11, then start is 12 and the loop ends. Whole entries are compared, so HOME=/t
        // does not match HOME=/tmp.
        for (std::size_t start = 0; start < environment.size();) {
            std::size_t end = environment.find('\0', start);
            if (end == std::string::npos) end = environment.size();
            if (environment.compare(start, end - start, wanted) == 0) found.push_back(pid);
            start = end + 1;
        }
    }
    return found;
}

TEST(Process, RestartStartsTheProgramAgainAndEndsWithZero) {
    TemporaryFolder folder;
    // The fixture is copied because the test overwrites the script later; both runs are given this
    // same path.
    const fs::path page_script = folder.write("page.js", read_file(fixture("restart.js")));
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", page_script.string()}});
    ASSERT_EQ(read_result(shell), json({{"ready", "first run"}}));
    // The program started anew reads the page script again: this one only says that it runs.
    folder.write("page.js",
                 "window.webkit.messageHandlers.testReport.postMessage(JSON.stringify({ again: String(Date.now()) }));");
    // The click comes only after the script has been replaced, or the new process could load the
    // first script again.
    ASSERT_TRUE(testing_support::click_window_centre(shell.pid()));
    EXPECT_EQ(shell.wait_for_exit(), 0);
    // The new process writes on the same output, which the test still reads.
    auto again = shell.wait_for_output("RESULT {\"again\"");
    // These checks do not end the test when they fail, so the restarted process is still looked
    // for and killed below.
    EXPECT_TRUE(again) << shell.standard_error();
    auto restarted = other_shells(fs::canonical(SHELL_UNDER_TEST), shell.home(), shell.pid());
    EXPECT_EQ(restarted.size(), 1u) << "the program runs again, once";
    for (pid_t pid : restarted) kill(pid, SIGKILL);
}

}  // namespace
