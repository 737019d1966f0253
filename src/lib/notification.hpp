#pragma once
// The bodies of desktop_notify and desktop_set_badge, and the pieces they are made of.
// Thread: main thread (the dispatcher runs both bodies before it returns; desktop_notify holds the
// thread until its child program has ended).

#include "framework/core/result.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {
class Application;
}

namespace quarlent {

// Characters kept of a title or body.
inline constexpr std::size_t max_notification_characters = 180;
// The program that shows the notification, started by its bare name.
inline constexpr std::string_view notification_program = "osascript";

inline constexpr std::string_view program_not_found_text = "program not found";
inline constexpr std::string_view notification_not_shown_text = "notification was not shown";
inline constexpr std::string_view missing_window_text = "missing window";

// Drops double quotes, backslashes and control characters (U+0000 to U+001F, U+007F to U+009F)
// and keeps at most the first 180 of the remaining characters (Unicode scalar values). A byte that
// does not begin a well-formed UTF-8 sequence is dropped as well.
std::string sanitize_notification_text(std::string_view text);

// display notification "<body>" with title "<title>", from cleaned texts.
std::string notification_script_line(std::string_view clean_title, std::string_view clean_body);

// Starts a program by its bare name (looked up on PATH) with these arguments and the standard
// streams inherited, and waits for it with no time limit. Gives its exit code (128 + the signal
// number when a signal ended it), "program not found" when no such program is on PATH, or the
// system's text of another failure to start or wait.
framework::Result<int> run_child_process(std::string_view program, const std::vector<std::string>& arguments);

framework::Result<void> desktop_notify(const std::string& title, const std::string& body);

// Shows a number on the program's launcher icon, or removes it. One per platform.
class BadgeSetter {
public:
    virtual ~BadgeSetter() = default;
    // count present: show it; absent: remove the badge.
    virtual framework::Result<void> set_badge(std::optional<std::int64_t> count) = 0;
};

// This platform's badge: on Linux the launcher-entry signal on the session bus, which docks read.
BadgeSetter& platform_badge_setter();

// "missing window" without a window "main"; else a count above 0 is shown and anything else
// removes the badge.
framework::Result<void> set_main_window_badge(framework::Application& app, std::int64_t count, BadgeSetter& badge);

// set_main_window_badge with this platform's badge.
framework::Result<void> desktop_set_badge(framework::Application& app, std::int64_t count);

}  // namespace quarlent

namespace quarlent {

// The Linux badge: the launcher-entry "Update" signal on the session bus, naming the program's
// desktop entry, with the count and whether it is visible. Docks that show badges listen for it.
class LauncherEntryBadge final : public BadgeSetter {
public:
    // desktop_entry: the desktop file's name, such as "com.quarlent.desktop.desktop".
    explicit LauncherEntryBadge(std::string desktop_entry);
    framework::Result<void> set_badge(std::optional<std::int64_t> count) override;

private:
    std::string app_uri_;
    // The session bus, held from the first use on: a connection let go at once could be closed
    // before it has sent the signal.
    struct Connection;
    std::shared_ptr<Connection> connection_;
};

inline constexpr std::string_view launcher_entry_interface = "com.canonical.Unity.LauncherEntry";
inline constexpr std::string_view launcher_entry_signal = "Update";
inline constexpr std::string_view launcher_entry_object_path = "/com/quarlent/desktop/LauncherEntry";

}  // namespace quarlent
