#include "src/lib/notification.hpp"

#include "config/application_context.hpp"
#include "framework/core/application.hpp"
#include "framework/core/gobject_ptr.hpp"

#include <gio/gio.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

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

framework::Result<int> run_child_process(std::string_view program, const std::vector<std::string>& arguments) {
    std::vector<std::string> texts;
    texts.emplace_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    int started = posix_spawnp(&child, texts.front().c_str(), nullptr, nullptr, argv.data(), environ);
    if (started == ENOENT) return framework::fail(std::string(program_not_found_text));
    if (started != 0) return framework::fail(std::strerror(started));

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return framework::fail(std::strerror(errno));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

framework::Result<void> desktop_notify(const std::string& title, const std::string& body) {
    std::string line = notification_script_line(sanitize_notification_text(title), sanitize_notification_text(body));
    auto exit_code = run_child_process(notification_program, {"-e", line});
    if (!exit_code) return framework::fail(exit_code.error());
    if (*exit_code != 0) return framework::fail(std::string(notification_not_shown_text));
    return {};
}

struct LauncherEntryBadge::Connection {
    framework::GObjectPtr<GDBusConnection> bus;
};

LauncherEntryBadge::LauncherEntryBadge(std::string desktop_entry) : app_uri_("application://" + desktop_entry) {}

framework::Result<void> LauncherEntryBadge::set_badge(std::optional<std::int64_t> count) {
    GError* raw_error = nullptr;
    if (!connection_) {
        auto bus = framework::GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
        framework::GErrorPtr error(raw_error);
        if (!bus) return framework::fail(std::string("could not reach the session bus: ") + error->message);
        connection_ = std::make_shared<Connection>(Connection{std::move(bus)});
    }
    GDBusConnection* connection = connection_->bus.get();

    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(count.value_or(0)));
    g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(count.has_value()));
    GVariant* parameters = g_variant_new("(sa{sv})", app_uri_.c_str(), &properties);

    std::string interface(launcher_entry_interface);
    std::string signal(launcher_entry_signal);
    std::string path(launcher_entry_object_path);
    if (!g_dbus_connection_emit_signal(connection, nullptr, path.c_str(), interface.c_str(), signal.c_str(),
                                       parameters, &raw_error)) {
        framework::GErrorPtr emit_error(raw_error);
        return framework::fail(std::string("could not publish the badge: ") + emit_error->message);
    }
    return {};
}

BadgeSetter& platform_badge_setter() {
    static LauncherEntryBadge badge(std::string(config::application_identifier) + ".desktop");
    return badge;
}

framework::Result<void> set_main_window_badge(framework::Application& app, std::int64_t count, BadgeSetter& badge) {
    if (!app.window(config::main_window_label)) return framework::fail(std::string(missing_window_text));
    return badge.set_badge(count > 0 ? std::optional<std::int64_t>(count) : std::nullopt);
}

framework::Result<void> desktop_set_badge(framework::Application& app, std::int64_t count) {
    return set_main_window_badge(app, count, platform_badge_setter());
}

}  // namespace quarlent
