/*
 * Publishes the badge count as a broadcast signal on the session bus. The first call connects and
 * keeps the bus for later ones; a failed connection is not stored, so the next call tries again.
 * Each call sends the full state, count and visibility together.
 */
#include "framework/linux/launcher_badge.hpp"

#include "framework/linux/glib_handle.hpp"

#include <gio/gio.h>

namespace framework {

struct LauncherEntryBadge::Connection {
    GObjectPtr<GDBusConnection> bus;
};

LauncherEntryBadge::LauncherEntryBadge(std::string desktop_entry) : app_uri_("application://" + desktop_entry) {}

Result<void> LauncherEntryBadge::set_badge(std::optional<std::int64_t> count) {
    if (!connection_) {
        GErrorHolder error;
        auto bus = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
        if (!bus) return fail("could not reach the session bus: " + error.message());
        connection_ = std::make_shared<Connection>(Connection{std::move(bus)});
    }
    GDBusConnection* connection = connection_->bus.get();

    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    // A count of 3 sends 3 and visible, 0 sends 0 and still visible, and no count sends 0 and
    // hidden.
    g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(count.value_or(0)));
    g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(count.has_value()));
    GVariant* parameters = g_variant_new("(sa{sv})", app_uri_.c_str(), &properties);

    std::string interface(launcher_entry_interface);
    std::string signal(launcher_entry_signal);
    std::string path(launcher_entry_object_path);
    GErrorHolder error;
    // The null destination addresses every listener, and the call consumes the floating
    // parameters. Success does not show that a dock received the signal.
    if (!g_dbus_connection_emit_signal(connection, nullptr, path.c_str(), interface.c_str(), signal.c_str(),
                                       parameters, error.out())) {
        return fail("could not publish the badge: " + error.message());
    }
    return {};
}

std::unique_ptr<BadgeSetter> platform_badge_setter(std::string desktop_entry) {
    return std::make_unique<LauncherEntryBadge>(std::move(desktop_entry));
}

}  // namespace framework
