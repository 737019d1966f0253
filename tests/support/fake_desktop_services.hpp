#pragma once
// Stand-ins for the desktop's services on the test's private session bus: a notification service
// that records what it is asked to show, and a dock that records the launcher-entry badge signals.
// Each runs its own connection and main loop on a thread of its own, so the code under test may
// block its own thread or run its own loop.
// Thread: the test's thread calls the public members; records are guarded by a mutex.

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Whether the process has a session bus to talk to (tests run inside dbus-run-session).
inline bool session_bus_available() {
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (error) g_error_free(error);
    bool found = address != nullptr;
    g_free(address);
    return found;
}

// Runs the main loop of the default context until `done` holds or the time is up.
inline bool iterate_main_until(const std::function<bool()>& done,
                               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A private connection to the session bus with its own loop on its own thread.
class BusPeer {
public:
    BusPeer() {
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            GError* error = nullptr;
            gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
            if (address) {
                connection_ = g_dbus_connection_new_for_address_sync(
                    address,
                    GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                    nullptr, nullptr, &error);
            }
            g_free(address);
            if (error) g_error_free(error);
            signal_ready();
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
        std::unique_lock lock(mutex_);
        ready_changed_.wait(lock, [&] { return ready_; });
    }

    virtual ~BusPeer() {
        stop();
        if (connection_) g_object_unref(connection_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    BusPeer(const BusPeer&) = delete;
    BusPeer& operator=(const BusPeer&) = delete;

    bool connected() const { return connection_ != nullptr; }

protected:
    // Ends the loop and its thread; derived classes call it first, so that no call reaches them
    // while they are taken apart.
    void stop() {
        if (!thread_.joinable()) return;
        g_main_context_invoke(
            context_, [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_);
        thread_.join();
    }

    // Runs the task on the peer's thread and waits for it.
    void on_peer_thread(std::function<void()> task) {
        struct Job {
            std::function<void()> task;
            std::mutex mutex;
            std::condition_variable finished;
            bool done = false;
        } job;
        job.task = std::move(task);
        g_main_context_invoke(
            context_,
            [](gpointer data) -> gboolean {
                auto* job = static_cast<Job*>(data);
                job->task();
                std::lock_guard lock(job->mutex);
                job->done = true;
                job->finished.notify_all();
                return G_SOURCE_REMOVE;
            },
            &job);
        std::unique_lock lock(job.mutex);
        job.finished.wait(lock, [&] { return job.done; });
    }

    // Waits until the bus has handled everything this connection sent so far (a match rule
    // included), by a call that is answered only after those.
    void round_trip() {
        GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (reply) g_variant_unref(reply);
    }

    template <class Predicate>
    bool wait_for(Predicate predicate, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return predicate(); });
    }

    void notify_changed() { changed_.notify_all(); }

    GMainContext* context_ = g_main_context_new();
    GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
    GDBusConnection* connection_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;

private:
    void signal_ready() {
        std::lock_guard lock(mutex_);
        ready_ = true;
        ready_changed_.notify_all();
    }

    std::thread thread_;
    bool ready_ = false;
    std::condition_variable ready_changed_;
};

// Owns org.freedesktop.Notifications and records every Notify and CloseNotification call.
class FakeNotificationService : public BusPeer {
public:
    struct Notified {
        std::string app_name;
        std::string summary;
        std::string body;
        std::string desktop_entry;  // the "desktop-entry" hint
        std::uint32_t id = 0;
    };

    // Tests that run side by side share one bus, so each may own a name of its own in place of the
    // standard one.
    explicit FakeNotificationService(std::vector<std::string> capabilities = {"body"},
                                     std::string name = "org.freedesktop.Notifications")
        : capabilities_(std::move(capabilities)), name_(std::move(name)) {
        if (!connected()) return;
        on_peer_thread([this] {
            static const char* xml =
                "<node><interface name='org.freedesktop.Notifications'>"
                "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
                "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
                "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
                "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
                "<arg type='u' direction='out'/></method>"
                "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
                "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
                "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
                "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
                "</interface></node>";
            GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
            static const GDBusInterfaceVTable vtable = {&FakeNotificationService::on_call, nullptr, nullptr, {}};
            g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications", info->interfaces[0],
                                              &vtable, this, nullptr, nullptr);
            g_dbus_node_info_unref(info);
        });
        // Owned before the constructor returns, so that the code under test finds the service.
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", name_.c_str(), 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (reply) {
            std::uint32_t result = 0;
            g_variant_get(reply, "(u)", &result);
            owned_ = result == 1;
            g_variant_unref(reply);
        }
    }

    ~FakeNotificationService() override { stop(); }

    bool owns_name() const { return owned_; }

    // Waits until `count` notifications have arrived; gives what arrived by then.
    std::vector<Notified> wait_for_notifications(std::size_t count,
                                                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        wait_for([&] { return notified_.size() >= count; }, limit);
        std::lock_guard lock(mutex_);
        return notified_;
    }

    std::vector<std::uint32_t> closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }

    // Tells listeners that the notification went away, as the service does when it expires.
    void expire(std::uint32_t id) {
        on_peer_thread([this, id] {
            g_dbus_connection_emit_signal(connection_, nullptr, "/org/freedesktop/Notifications",
                                          "org.freedesktop.Notifications", "NotificationClosed",
                                          g_variant_new("(uu)", id, 1u), nullptr);
            g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
        });
    }

private:
    static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakeNotificationService*>(data);
        std::string name = method;
        if (name == "GetCapabilities") {
            GVariantBuilder list;
            g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
            for (const auto& capability : self->capabilities_) g_variant_builder_add(&list, "s", capability.c_str());
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &list));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "tests", "1", "1.2"));
        } else if (name == "Notify") {
            const char* app_name = nullptr;
            std::uint32_t replaces = 0;
            const char* icon = nullptr;
            const char* summary = nullptr;
            const char* body = nullptr;
            GVariantIter* actions = nullptr;
            GVariant* hints = nullptr;
            int timeout = 0;
            g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app_name, &replaces, &icon, &summary, &body, &actions,
                          &hints, &timeout);
            Notified notified{app_name, summary, body, "", 0};
            const char* entry = nullptr;
            if (g_variant_lookup(hints, "desktop-entry", "&s", &entry)) notified.desktop_entry = entry;
            g_variant_iter_free(actions);
            g_variant_unref(hints);
            {
                std::lock_guard lock(self->mutex_);
                notified.id = ++self->last_id_;
                self->notified_.push_back(notified);
            }
            self->notify_changed();
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", notified.id));
        } else if (name == "CloseNotification") {
            std::uint32_t id = 0;
            g_variant_get(parameters, "(u)", &id);
            {
                std::lock_guard lock(self->mutex_);
                self->closed_.push_back(id);
            }
            self->notify_changed();
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    std::vector<std::string> capabilities_;
    std::string name_;
    bool owned_ = false;
    std::uint32_t last_id_ = 0;
    std::vector<Notified> notified_;
    std::vector<std::uint32_t> closed_;
};

// Listens to the launcher-entry "Update" signal for one desktop entry, as a dock that shows badges
// does.
class FakeDock : public BusPeer {
public:
    struct Update {
        std::string app_uri;
        std::optional<std::int64_t> count;
        std::optional<bool> count_visible;
    };

    explicit FakeDock(std::string app_uri) : app_uri_(std::move(app_uri)) {
        if (!connected()) return;
        on_peer_thread([this] {
            g_dbus_connection_signal_subscribe(connection_, nullptr, "com.canonical.Unity.LauncherEntry", "Update",
                                               nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &FakeDock::on_signal, this,
                                               nullptr);
        });
        round_trip();
    }

    ~FakeDock() override { stop(); }

    std::vector<Update> wait_for_updates(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        wait_for([&] { return updates_.size() >= count; }, limit);
        std::lock_guard lock(mutex_);
        return updates_;
    }

private:
    static void on_signal(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                          gpointer data) {
        auto* self = static_cast<FakeDock*>(data);
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv})"))) return;
        const char* uri = nullptr;
        GVariant* properties = nullptr;
        g_variant_get(parameters, "(&s@a{sv})", &uri, &properties);
        if (uri != self->app_uri_) {
            g_variant_unref(properties);
            return;
        }
        Update update{uri, std::nullopt, std::nullopt};
        gint64 count = 0;
        gboolean visible = FALSE;
        if (g_variant_lookup(properties, "count", "x", &count)) update.count = count;
        if (g_variant_lookup(properties, "count-visible", "b", &visible)) update.count_visible = visible;
        g_variant_unref(properties);
        {
            std::lock_guard lock(self->mutex_);
            self->updates_.push_back(update);
        }
        self->notify_changed();
    }

    std::string app_uri_;
    std::vector<Update> updates_;
};

}  // namespace testing_support
