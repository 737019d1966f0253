#include "src/lib/notification.hpp"

#include "config/application_context.hpp"
#include "framework/application/application.hpp"
#include "framework/core/child_process.hpp"


#include <cerrno>
#include <cstring>

namespace quarlent {

namespace {

// The length of the well-formed UTF-8 sequence at text[at] and its scalar value; 0 when the byte
// does not begin one.
std::size_t decode_utf8(std::string_view text, std::size_t at, char32_t& scalar) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    scalar = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        scalar = (scalar << 6) | (byte(at + i) & 0x3f);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (scalar < smallest[length] || scalar > 0x10ffff || (scalar >= 0xd800 && scalar <= 0xdfff)) return 0;
    return length;
}

bool is_dropped(char32_t c) {
    return c == U'"' || c == U'\\' || c <= 0x1f || (c >= 0x7f && c <= 0x9f);
}

}  // namespace

std::string sanitize_notification_text(std::string_view text) {
    std::string clean;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size() && kept < max_notification_characters;) {
        char32_t scalar = 0;
        std::size_t length = decode_utf8(text, at, scalar);
        if (length == 0) {
            ++at;
            continue;
        }
        if (!is_dropped(scalar)) {
            clean.append(text.substr(at, length));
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
    static const auto badge = framework::platform_badge_setter(std::string(config::application_identifier) + ".desktop");
    return set_main_window_badge(app, count, *badge);
}

}  // namespace quarlent
