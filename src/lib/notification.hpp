#pragma once
// The bodies of desktop_notify and desktop_set_badge, and the pieces they are made of.
// Thread: main thread (the dispatcher runs both bodies before it returns; desktop_notify holds the
// thread until its child program has ended).

#include "framework/core/badge_setter.hpp"
#include "framework/core/child_process.hpp"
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

using framework::program_not_found_text;
inline constexpr std::string_view notification_not_shown_text = "notification was not shown";
inline constexpr std::string_view missing_window_text = "missing window";

// Drops double quotes, backslashes and control characters (U+0000 to U+001F, U+007F to U+009F)
// and keeps at most the first 180 of the remaining characters (Unicode scalar values). A byte that
// does not begin a well-formed UTF-8 sequence is dropped as well.
std::string sanitize_notification_text(std::string_view text);

// display notification "<body>" with title "<title>", from cleaned texts.
std::string notification_script_line(std::string_view clean_title, std::string_view clean_body);

framework::Result<void> desktop_notify(const std::string& title, const std::string& body);

// "missing window" without a window "main"; else a count above 0 is shown and anything else
// removes the badge.
framework::Result<void> set_main_window_badge(framework::Application& app, std::int64_t count,
                                             framework::BadgeSetter& badge);

// set_main_window_badge with this platform's badge.
framework::Result<void> desktop_set_badge(framework::Application& app, std::int64_t count);

}  // namespace quarlent

