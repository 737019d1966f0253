/*
 * Runs the shell as a child process in a throwaway home folder and drives its windows through X11
 * for the integration tests. The constructor builds the folder and the environment, spawns the
 * program and starts one reader thread for each output pipe. The readers append to buffers guarded
 * by a mutex and signal a condition variable, on which the output waits sleep. The exit is
 * collected by polling and then remembered, and the destructor ends the child before it joins the
 * readers and deletes the folder. The window functions share no state with that: each opens its
 * own X connection and finds windows by process id.
 */
#include "tests/integration/shell_process.hpp"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

namespace {

std::string make_home() {
    std::string pattern = (fs::temp_directory_path() / "quarlent-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so the string returned below is
    // the real folder and not the pattern.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

ShellProcess::ShellProcess(const std::string& program, std::map<std::string, std::string> environment) {
    home_ = make_home();
    fs::path home(home_);
    // A default browser that records each address in a file instead of opening it.
    write_file(home / "fake-browser.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + (home / "opened.txt").string() + "\"\n");
    // A file written through a stream is not executable, and the desktop entry's Exec line has to
    // run this one.
    fs::permissions(home / "fake-browser.sh", fs::perms::owner_all);
    write_file(home / "data/applications/fake-browser.desktop",
               "[Desktop Entry]\nType=Application\nName=Fake browser\nExec=" + (home / "fake-browser.sh").string() +
                   " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    write_file(home / "config/mimeapps.list",
               "[Default Applications]\nx-scheme-handler/http=fake-browser.desktop\n"
               "x-scheme-handler/https=fake-browser.desktop\n");

    // Later assignments win: first the test program's own environment, then the private folders
    // and fixed settings, then the caller's values. The map also keeps each name from appearing
    // twice.
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        auto equals = text.find('=');
        if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
    }
    env["HOME"] = home_;
    env["XDG_DATA_HOME"] = (home / "data").string();
    env["XDG_CONFIG_HOME"] = (home / "config").string();
    env["XDG_CACHE_HOME"] = (home / "cache").string();
    env["XDG_STATE_HOME"] = (home / "state").string();
    env["XDG_RUNTIME_DIR"] = (home / "runtime").string();
    env["XDG_DATA_DIRS"] = (home / "data").string() + ":/usr/local/share:/usr/share";
    // The runtime folder has to exist and belong to its owner alone, as the XDG rules demand; the
    // variable by itself creates nothing.
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    // WebKit's sandbox needs user namespaces, which containers running as root often lack.
    env["WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"] = "1";
    env["WEBKIT_DISABLE_COMPOSITING_MODE"] = "1";
    env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    env["NO_AT_BRIDGE"] = "1";  // no accessibility bus: nothing here reads it
    // An empty value removes the variable instead of setting it to an empty text: {"DISPLAY", ""}
    // starts the shell with no DISPLAY at all.
    for (auto& [name, value] : environment) {
        if (value.empty()) env.erase(name);
        else env[name] = value;
    }
    std::vector<std::string> env_texts;
    for (auto& [name, value] : env) env_texts.push_back(name + "=" + value);
    // The pointers are taken only after env_texts is complete. A later push_back could move the
    // strings and leave earlier pointers dangling. The array ends with a null pointer, as
    // posix_spawn expects.
    std::vector<char*> envp;
    for (auto& text : env_texts) envp.push_back(text.data());
    envp.push_back(nullptr);

    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
    std::string program_copy = program;
    char* argv[] = {program_copy.data(), nullptr};
    // posix_spawn returns the error number directly, so the result is compared with 0 and not with
    // -1.
    int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its copies of the write ends. While it held them, the readers would
    // never see the end of the output and the destructor's join would hang.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // This throw has to come before the reader threads start: destroying a joinable std::thread
    // while the constructor unwinds would terminate the test program.
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
    // Each reader gets its descriptor by value, because the pipe arrays end with the constructor,
    // and closes it itself. The threads also hold `this`, so the object must stay where it is.
    readers_.emplace_back([this, fd = out_pipe[0]] { read_into(fd, stdout_, stdout_finished_); });
    readers_.emplace_back([this, fd = err_pipe[0]] { read_into(fd, stderr_, stderr_finished_); });
}

ShellProcess::~ShellProcess() {
    if (!wait_for_exit(0ms)) close_and_wait_for_exit();
    // A reader returns only when the last holder of the pipe's write end has closed it, so the
    // child must have ended first. The buffers and the mutex must outlive these threads.
    for (auto& reader : readers_) reader.join();
    std::error_code ignored;
    fs::remove_all(home_, ignored);
}

// Reads without the lock, so that a blocked read never holds up a waiting test, and locks only to
// append. End of file and a read error both end the loop. `finished` is set under the same mutex,
// so a waiter cannot miss the change.
void ShellProcess::read_into(int fd, std::string& buffer, bool& finished) {
    char chunk[4096];
    for (;;) {
        ssize_t count = read(fd, chunk, sizeof chunk);
        if (count <= 0) break;
        std::lock_guard lock(mutex_);
        buffer.append(chunk, static_cast<std::size_t>(count));
        changed_.notify_all();
    }
    close(fd);
    std::lock_guard lock(mutex_);
    finished = true;
    changed_.notify_all();
}

std::optional<std::string> ShellProcess::wait_for_output(const std::string& marker, std::chrono::milliseconds timeout,
                                                         std::size_t occurrence) {
    std::unique_lock lock(mutex_);
    std::optional<std::string> found;
    // The condition scans the whole buffer again at each wake-up, so output that came before the
    // call counts too. A line counts only once its newline has arrived, so no caller gets half a
    // report. With "x RESULT 1\nRESULT 2\n", marker "RESULT " and occurrence 2, the first match is
    // at 2 and ends at 10, the search goes on from 11, and "RESULT 2" is returned. When the output
    // has ended without a match, the wait stops early with nothing.
    changed_.wait_for(lock, timeout, [&] {
        std::size_t seen = 0;
        for (std::size_t from = 0;;) {
            auto at = stdout_.find(marker, from);
            if (at == std::string::npos) return stdout_finished_;  // nothing more will come
            auto end = stdout_.find('\n', at);
            if (end == std::string::npos) return stdout_finished_;
            if (++seen == occurrence) {
                found = stdout_.substr(at, end - at);
                return true;
            }
            from = end + 1;  // one per line
        }
    });
    return found;
}

std::optional<int> ShellProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    // waitpid hands out a child's status only once, so the result is kept for later calls.
    if (exit_code_) return exit_code_;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Death by a signal is reported the way a command shell does it: SIGKILL, number 9,
            // gives 128 + 9 = 137.
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_code_;
        }
        // The deadline is checked after waitpid, so a timeout of 0 ms still makes one real check.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

void ShellProcess::close_and_wait_for_exit() {
    // A close request waits for the page's answer for up to 3 s, and a second request closes at
    // once. The exit itself (under the sanitizers, with the leak check) can take a while on a busy
    // machine.
    constexpr auto first_answer = 10s;
#ifdef QUARLENT_SANITIZE
    constexpr auto exit_limit = 90s;
#else
    constexpr auto exit_limit = 30s;
#endif
    bool asked = request_window_close(pid_, main_window_title);
    // The second request goes out only if the first has not ended the process within 10 s. Its
    // answer is ignored, since the window may have closed in the meantime.
    if (asked && !wait_for_exit(first_answer)) request_window_close(pid_, main_window_title);
    if (asked) wait_for_exit(exit_limit);
    if (!exit_code_) {
        if (asked) ADD_FAILURE() << "the shell did not end within " << exit_limit.count() << " s of closing its window";
        kill(pid_, SIGKILL);
        // Collects the killed child so that it does not stay a zombie. The return then keeps the
        // kill's own code, 137, from being reported as the shell's exit code.
        wait_for_exit(10s);
        return;
    }
    if (*exit_code_ != 0) {
        std::string errors = standard_error();
        // A leak report lists every leak with its stack: its start says enough.
        constexpr std::size_t shown = 20000;
        auto report = errors.find("ERROR: LeakSanitizer");
        // Without a leak report the end of the output matters most: of 50000 characters, the last
        // 20000 are shown, from 30000 on. With one, the text starts at the report's heading.
        if (report == std::string::npos) report = errors.size() > shown ? errors.size() - shown : 0;
        ADD_FAILURE() << "the shell ended with " << *exit_code_ << " after its window was closed; standard error:\n"
                      << errors.substr(report, shown);
    }
}

std::string ShellProcess::standard_error() {
    // The web view's helper processes share the pipe and can keep it open for a moment after the
    // shell's exit, so the wait has a limit; a busy machine may take seconds to run the reader.
    bool ended = wait_for_exit(0ms).has_value();
    std::unique_lock lock(mutex_);
    // Only an ended process is waited for. While the shell runs, its error stream stays open, and
    // the wait would always last the full 30 s.
    if (ended) changed_.wait_for(lock, 30s, [&] { return stderr_finished_; });
    return stderr_;
}

std::vector<std::string> ShellProcess::opened_in_browser() {
    // The file first appears when the fake browser runs. Until then the stream fails to open and
    // the list is empty, so callers poll.
    std::ifstream file(fs::path(home_) / "opened.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

namespace {

// A window listed by XQueryTree can be gone before its properties are read (the shell closes or
// replaces windows while a test looks for them). Xlib's default handler ends the whole test program on
// that error; here the call just fails and the window is skipped. Other errors keep the default.
XErrorHandler default_error_handler = nullptr;

// Returning lets the failed Xlib call come back to its caller with a failure result, which
// windows_of and title_of check.
int skip_vanished_windows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    return default_error_handler ? default_error_handler(display, error) : 0;
}

// One X connection for the length of a call, with the tolerant error handler in place. The handler
// belongs to the whole process, not to the connection, so the earlier one is put back at the end.
// The connection uses the test program's DISPLAY, whatever environment the shell was given, and is
// null when it cannot be opened, so each user checks it first.
struct Display_ {
    Display* display = XOpenDisplay(nullptr);
    XErrorHandler previous = XSetErrorHandler(skip_vanished_windows);
    Display_() {
        if (!default_error_handler) default_error_handler = previous;
    }
    ~Display_() {
        // Closing comes before the handler is restored, because XCloseDisplay syncs and can still
        // deliver errors of earlier requests.
        if (display) XCloseDisplay(display);
        XSetErrorHandler(previous);
    }
};

std::string title_of(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// The process's viewable top-level windows, bottom first; with a title, only those that bear it.
std::vector<Window> windows_of(Display* display, pid_t pid, const std::optional<std::string>& title = std::nullopt) {
    std::vector<Window> found;
    // True asks only for an existing atom. None means that no client has ever used the property,
    // so no window can match.
    Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    if (pid_atom == None) return found;
    Window root_return = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Lists only the direct children of the root window, in stacking order from the bottom up.
    if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data) {
            // Xlib returns 32-bit properties as an array of long, even where long has 64 bits, so
            // the value is read as an unsigned long.
            if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                    (!title || title_of(display, children[i]) == *title)) {
                    found.push_back(children[i]);
                }
            }
            XFree(data);
        }
    }
    if (children) XFree(children);
    return found;
}

std::optional<Window> window_of(Display* display, pid_t pid) {
    auto windows = windows_of(display, pid);
    if (windows.empty()) return std::nullopt;
    // The front is the lowest window in the stack, so a dialog stacked above another window of the
    // process is not chosen.
    return windows.front();
}

}  // namespace

std::vector<std::string> window_titles(pid_t pid) {
    Display_ x;
    std::vector<std::string> titles;
    if (!x.display) return titles;
    for (Window window : windows_of(x.display, pid)) titles.push_back(title_of(x.display, window));
    return titles;
}

std::optional<WindowInfo> find_window(pid_t pid) {
    Display_ x;
    if (!x.display) return std::nullopt;
    auto window = window_of(x.display, pid);
    if (!window) return std::nullopt;
    WindowInfo info;
    char* name = nullptr;
    if (XFetchName(x.display, *window, &name) && name) {
        info.title = name;
        XFree(name);
    }
    // Zeroed first, so a window that vanishes before the next call yields a size of 0 by 0 and not
    // random values.
    XWindowAttributes attributes{};
    XGetWindowAttributes(x.display, *window, &attributes);
    info.width = attributes.width;
    info.height = attributes.height;
    return info;
}

bool click_window_centre(pid_t pid) {
    Display_ x;
    if (!x.display) return false;
    auto window = window_of(x.display, pid);
    if (!window) return false;
    XWindowAttributes attributes;
    XGetWindowAttributes(x.display, *window, &attributes);
    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    // The test extension moves the pointer in root coordinates, so the centre is translated: a
    // 1440 by 900 window at the root's origin gives 720, 450.
    XTranslateCoordinates(x.display, *window, DefaultRootWindow(x.display), attributes.width / 2,
                          attributes.height / 2, &root_x, &root_y, &child);
    XTestFakeMotionEvent(x.display, -1, root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(x.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(x.display, 1, False, CurrentTime);
    XFlush(x.display);
    // True means that the click was sent, not that the page took it; click_until_reported waits
    // for the page's own report.
    return true;
}

std::optional<std::string> click_until_reported(ShellProcess& shell, const std::string& marker) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Gives up at once when the window is gone. Otherwise ten attempts of 3 s each take up to
        // 30 s before the last, longer wait.
        if (!click_window_centre(shell.pid())) return std::nullopt;
        if (auto line = shell.wait_for_output(marker, 3s)) return line;
    }
    // The page may be slow to answer a click it took rather than have lost them all.
    return shell.wait_for_output(marker);
}

bool request_window_close(pid_t pid, const std::string& title) {
    Display_ x;
    if (!x.display) return false;
    auto windows = windows_of(x.display, pid, title);
    if (windows.empty()) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windows.front();
    event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the message to the client that created the
    // window. True below says only that the request was sent; the caller has to wait for the exit.
    XSendEvent(x.display, windows.front(), False, NoEventMask, &event);
    XFlush(x.display);
    return true;
}

std::string fixture(const std::string& name) { return std::string(INTEGRATION_FIXTURES) + "/" + name; }

nlohmann::json read_result(ShellProcess& shell, const std::string& marker) {
    auto line = shell.wait_for_output(marker);
    if (!line) {
        ADD_FAILURE() << "the page reported nothing; standard error:\n" << shell.standard_error();
        return nlohmann::json();
    }
    // "RESULT " has 7 characters, so the JSON starts 7 after its position: `RESULT {"ready":true}`
    // leaves `{"ready":true}`. The line begins at the marker, so a marker must not start after
    // that word. Malformed JSON throws.
    return nlohmann::json::parse(line->substr(line->find("RESULT ") + 7));
}

}  // namespace testing_support
