#pragma once
// Starts the shell as a child process in a private home folder and reads what it writes.
// Thread: the test's thread; reader threads only append to the captured output.

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace testing_support {

using namespace std::chrono_literals;

// The title of the shell's main window.
inline constexpr const char* main_window_title = "Quarlent";

class ShellProcess {
public:
    // Starts the program with HOME and the XDG folders in a fresh temporary folder, and a default
    // browser that only records the addresses it is asked to open.
    ShellProcess(const std::string& program, std::map<std::string, std::string> environment = {});
    // A shell still running is ended as a user ends it (see close_and_wait_for_exit).
    ~ShellProcess();
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;

    // The `occurrence`-th line of standard output that contains `marker` (the first by default),
    // from the marker on. The default waits are long because a web view under the sanitizers on a
    // loaded machine can take tens of seconds to start; only a failing test waits them out.
    std::optional<std::string> wait_for_output(const std::string& marker, std::chrono::milliseconds timeout = 120s,
                                               std::size_t occurrence = 1);
    // The exit code, or nothing if the process is still running after the timeout.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = 120s);

    // Closes the main window as its close button would (twice, when the page holds the first
    // request), waits for the process to end, and kills it only when it has not ended in time. The
    // test fails unless it ended by itself with 0: under the sanitizers, a leak found at the exit
    // shows this way.
    void close_and_wait_for_exit();

    // Everything written to standard error so far; once the process has ended, everything it wrote
    // (the reader may still be draining the pipe when the exit is seen).
    std::string standard_error();
    std::vector<std::string> opened_in_browser();
    pid_t pid() const { return pid_; }
    const std::string& home() const { return home_; }

private:
    void read_into(int fd, std::string& buffer, bool& finished);

    pid_t pid_ = -1;
    std::string home_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string stdout_;
    std::string stderr_;
    bool stderr_finished_ = false;
    bool stdout_finished_ = false;
    std::optional<int> exit_code_;
    std::vector<std::thread> readers_;
};

// Asks the window manager's way for the top-level window of `pid` titled `title` to close, as the
// close button would (WM_DELETE_WINDOW). False when no such window exists.
bool request_window_close(pid_t pid, const std::string& title);

// The path of a file in tests/integration/fixtures.
std::string fixture(const std::string& name);

// The JSON of the page's first report whose line contains `marker`; a test failure (and null) when
// the page reports nothing in time.
nlohmann::json read_result(ShellProcess& shell, const std::string& marker = "RESULT ");

// Moves the pointer to the middle of the process's window and clicks the first button, through the
// X server's test extension, so the page sees a real user gesture.
bool click_window_centre(pid_t pid);

// Clicks the middle of the shell's window until the page's report that contains `marker` comes, and
// answers that report's line (nothing when it never comes). On a busy machine a click can reach the
// window before the web view takes input, and is then lost; so each click waits a few seconds for
// the report before the next. For a page that acts on its first click only: a click that was just
// slow does no harm when another follows it.
std::optional<std::string> click_until_reported(ShellProcess& shell, const std::string& marker);

struct WindowInfo {
    std::string title;
    int width = 0;
    int height = 0;
};
// The process's top-level window, or nothing.
std::optional<WindowInfo> find_window(pid_t pid);
// The titles of the process's viewable top-level windows (its dialogs among them).
std::vector<std::string> window_titles(pid_t pid);

}  // namespace testing_support
