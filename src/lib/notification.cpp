/*
 * Turns a title and body into a one-line script run by a child program, and a count into the main
 * window's badge. Both texts go through the sanitizer before they are joined, because the script
 * line puts them between quotes without escaping. Failures come back as results, not exceptions.
 */
#include "src/lib/notification.hpp"

#include "config/application_context.hpp"
#include "framework/application/application.hpp"
#include "framework/core/child_process.hpp"
#include "framework/core/unicode_text.hpp"


#include <cerrno>
#include <cstring>

namespace quarlent {

namespace {

// A double quote would end the script's string early and a backslash would start an escape, so
// neither may reach notification_script_line.
bool is_dropped(char32_t c) {
    return c == U'"' || c == U'\\' || c <= 0x1f || (c >= 0x7f && c <= 0x9f);
}

}  // namespace

std::string sanitize_notification_text(std::string_view text) {
    std::string clean;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size() && kept < max_notification_characters;) {
        const std::size_t length = framework::utf8_sequence_length(text, at);
        // Length 0 marks a byte that begins no well-formed sequence; stepping a single byte lets
        // decoding resume at the next one.
        if (length == 0) {
            ++at;
            continue;
        }
        // next_code_point advances the position it is given, so it gets a copy and `at` still
        // marks where the sequence starts.
        std::size_t next = at;
        const char32_t scalar = framework::next_code_point(text, next);
        if (!is_dropped(scalar)) {
            clean.append(text.substr(at, length));
            // Counts characters, not bytes: 180 two-byte characters give 360 bytes. Dropped ones
            // do not use up the limit.
            ++kept;
        }
        at += length;
    }
    return clean;
}

std::string notification_script_line(std::string_view clean_title, std::string_view clean_body) {
    std::string line = "display notification \"";
    line.append(clean_body).append("\" with title \"").append(clean_title).append("\"");
    return line;
}

framework::Result<void> desktop_notify(const std::string& title, const std::string& body) {
    std::string line = notification_script_line(sanitize_notification_text(title), sanitize_notification_text(body));
    auto exit_code = framework::run_child_process(notification_program, {"-e", line});
    if (!exit_code) return framework::fail(exit_code.error());
    if (*exit_code != 0) return framework::fail(std::string(notification_not_shown_text));
    return {};
}

framework::Result<void> set_main_window_badge(framework::Application& app, std::int64_t count,
                                             framework::BadgeSetter& badge) {
    if (!app.window(config::main_window_label)) return framework::fail(std::string(missing_window_text));
    return badge.set_badge(count > 0 ? std::optional<std::int64_t>(count) : std::nullopt);
}

framework::Result<void> desktop_set_badge(framework::Application& app, std::int64_t count) {
    // Built on the first call and reused by later ones.
    static const auto badge = framework::platform_badge_setter(std::string(config::application_identifier) + ".desktop");
    return set_main_window_badge(app, count, *badge);
}

}  // namespace quarlent
