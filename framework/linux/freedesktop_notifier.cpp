// Notifications over the freedesktop notification service with GDBus. Every call is asynchronous,
// so a slow or missing service never holds the main thread.
// Thread: main thread; GDBus runs the callbacks on the main loop.

#include "framework/linux/glib_handle.hpp"
#include "framework/linux/freedesktop_notifier.hpp"

#include <gio/gio.h>

#include <optional>
#include <set>
#include <vector>

namespace framework {

namespace {

constexpr const char* service_path = "/org/freedesktop/Notifications";
constexpr const char* service_interface = "org.freedesktop.Notifications";
// How long a call may wait for the service before it counts as failed.
constexpr int call_timeout_ms = 5000;

using ReplyHandler = std::function<void(GVariant* reply, const GError* error)>;

// A notification passes through show, capabilities and notify, and each request to the service
// leaves through call. Pending capability requests hold a shared pointer to the object, so it must
// be owned by a shared_ptr and may outlive its last outside owner until the reply arrives.
class FreedesktopNotifier final : public Notifier, public std::enable_shared_from_this<FreedesktopNotifier> {
public:
    FreedesktopNotifier(std::string app_name, std::string desktop_entry, std::string service_name)
        : app_name_(std::move(app_name)), desktop_entry_(std::move(desktop_entry)), service_name_(std::move(service_name)) {}

    ~FreedesktopNotifier() override {
        // The subscription carries a plain this pointer, so it must end before the object does.
        if (connection_ && subscription_) g_dbus_connection_signal_unsubscribe(connection_.get(), subscription_);
    }

    void available(std::function<void(bool)> done) override {
        // Any valid answer to the capabilities question counts as available, whatever the set
        // contains. Once an answer is remembered, this reports true without asking again.
        capabilities([done = std::move(done)](const Result<std::set<std::string>>& found) { done(found.ok()); });
    }

    void show(const NotificationContent& content, std::function<void(Result<std::uint32_t>)> done) override {
        // The content is captured by copy because the reply may come after show has returned. The
        // lambda is mutable so that done can be moved on to notify.
        capabilities([self = shared_from_this(), content, done = std::move(done)](
                         const Result<std::set<std::string>>& found) mutable {
            if (!found) return done(fail("could not show the notification: " + found.error()));
            self->notify(content, found->count("body-markup") > 0, std::move(done));
        });
    }

    void close(std::uint32_t id) override {
        // A null reply type accepts any reply, and the empty handler drops failures: closing is
        // best effort.
        call("CloseNotification", g_variant_new("(u)", id), nullptr, [](GVariant*, const GError*) {});
    }

    // The signal is watched from the first notification on, which keeps start-up off the bus.
    void on_closed(std::function<void(std::uint32_t)> listener) override { listeners_.push_back(std::move(listener)); }

private:
    // The session bus; nullptr with the reason when it cannot be reached.
    GDBusConnection* connection(std::string& reason) {
        if (!connection_) {
            GErrorHolder error;
            // Connects on first use and keeps the connection. A failure leaves the member empty,
            // so the next request tries again.
            connection_ = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
            if (!connection_) {
                reason = "could not reach the session bus: " + error.message();
                return nullptr;
            }
        }
        return connection_.get();
    }

    // Runs the handler once, with either a reply or an error; both are freed when the handler
    // returns, so it must copy what it keeps. Floating parameters are consumed on both paths, and
    // callers never release them.
    void call(const char* method, GVariant* parameters, const GVariantType* reply_type, ReplyHandler handler) {
        std::string reason;
        GDBusConnection* bus = connection(reason);
        if (!bus) {
            // No bus call will take the parameters here, so sinking the floating reference and
            // dropping it frees them.
            if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
            // The missing bus is reported as a GError, so handlers need only one failure path.
            // This handler runs before call returns.
            GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_CONNECTED, reason.c_str()));
            handler(nullptr, error.get());
            return;
        }
        g_dbus_connection_call(
            bus, service_name_.c_str(), service_path, service_interface, method, parameters, reply_type,
            G_DBUS_CALL_FLAGS_NONE, call_timeout_ms, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                // Takes back ownership of the handler allocated for this call, so it is freed
                // after running once.
                std::unique_ptr<ReplyHandler> handler(static_cast<ReplyHandler*>(data));
                GErrorHolder error;
                GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
                (*handler)(reply.get(), error.get());
            },
            new ReplyHandler(std::move(handler)));
    }

    // The service's capabilities, asked once and then remembered. A failed question is asked again
    // next time: the service may have started meanwhile.
    void capabilities(std::function<void(const Result<std::set<std::string>>&)> done) {
        // With a remembered set, done runs at once, before this function returns.
        if (capabilities_) return done(*capabilities_);
        call("GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"),
             [self = shared_from_this(), done = std::move(done)](GVariant* reply, const GError* error) {
                 if (!reply) {
                     // Nothing is stored on failure, which is what makes the next request ask
                     // again.
                     return done(Result<std::set<std::string>>(fail(error ? error->message : "no answer")));
                 }
                 std::set<std::string> found;
                 GVariantIter* iter = nullptr;
                 const char* capability = nullptr;
                 // The iterator is allocated by g_variant_get and must be freed below. The "&s"
                 // format lends strings that belong to the reply; insert copies them into the set.
                 g_variant_get(reply, "(as)", &iter);
                 while (g_variant_iter_next(iter, "&s", &capability)) found.insert(capability);
                 g_variant_iter_free(iter);
                 self->capabilities_ = found;
                 done(*self->capabilities_);
             });
    }

    void notify(const NotificationContent& content, bool body_is_markup,
                std::function<void(Result<std::uint32_t>)> done) {
        // Where the service reads the body as markup, a page's "<" or "&" must stay plain text.
        GCharPtr escaped(body_is_markup ? g_markup_escape_text(content.body.c_str(), -1) : g_strdup(content.body.c_str()));
        GVariantBuilder hints;
        // The builder lives on the stack, and g_variant_new consumes its contents when it builds
        // the parameters.
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(desktop_entry_.c_str()));
        // Subscribing before the request is sent means that even a notification closed right away
        // is reported.
        subscribe();
        // The id 0 asks for a new notification instead of replacing one, the null builder gives an
        // empty action list, and -1 leaves the display time to the service.
        GVariant* parameters = g_variant_new("(susssasa{sv}i)", app_name_.c_str(), 0u, "", content.title.c_str(),
                                             escaped.get(), nullptr, &hints, -1);
        call("Notify", parameters, G_VARIANT_TYPE("(u)"), [done = std::move(done)](GVariant* reply, const GError* error) {
            if (!reply) {
                return done(fail(std::string("could not show the notification: ") + (error ? error->message : "no answer")));
            }
            std::uint32_t id = 0;
            // This id is the one that close takes and that the closing signal carries.
            g_variant_get(reply, "(u)", &id);
            done(id);
        });
    }

    void subscribe() {
        std::string reason;
        GDBusConnection* bus = connection(reason);
        // At most one subscription exists. Without a bus the id stays 0, so the next notification
        // tries again.
        if (!bus || subscription_) return;
        subscription_ = g_dbus_connection_signal_subscribe(
            bus, service_name_.c_str(), service_interface, "NotificationClosed", service_path, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer data) {
                // The type is checked first because g_variant_get requires a value that matches
                // its format.
                if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) return;
                std::uint32_t id = 0;
                std::uint32_t reason_code = 0;
                g_variant_get(parameters, "(uu)", &id, &reason_code);
                // Only the id is passed on; the reason code is dropped. A listener must not call
                // on_closed from here, as growing the vector would invalidate this loop.
                for (auto& listener : static_cast<FreedesktopNotifier*>(data)->listeners_) listener(id);
            },
            this, nullptr);
    }

    std::string app_name_;
    std::string desktop_entry_;
    std::string service_name_;
    GObjectPtr<GDBusConnection> connection_;
    // Empty until the service has answered once; an empty set inside it is still an answer.
    std::optional<std::set<std::string>> capabilities_;
    // 0 means not subscribed.
    guint subscription_ = 0;
    std::vector<std::function<void(std::uint32_t)>> listeners_;
};

}  // namespace

std::shared_ptr<Notifier> make_freedesktop_notifier(std::string app_name, std::string desktop_entry,
                                                   std::string service_name) {
    // make_shared is needed here: shared_from_this works only on an object that a shared_ptr owns.
    return std::make_shared<FreedesktopNotifier>(std::move(app_name), std::move(desktop_entry), std::move(service_name));
}

}  // namespace framework
