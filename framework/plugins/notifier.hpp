#pragma once
// Desktop notifications behind one small interface; on Linux the freedesktop notification service
// on the session bus.
// Thread: main thread. Every callback runs later on the main thread, exactly once.

#include "framework/core/result.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace framework {

struct NotificationContent {
    std::string title;
    std::string body;  // plain text
};

class Notifier {
public:
    virtual ~Notifier() = default;
    // Whether a notification service answers.
    virtual void available(std::function<void(bool)> done) = 0;
    // Shows a notification; gives the service's id for it.
    virtual void show(const NotificationContent& content, std::function<void(Result<std::uint32_t>)> done) = 0;
    // Takes a shown notification away; nothing happens when it is already gone.
    virtual void close(std::uint32_t id) = 0;
    // Told the id of every notification that went away (expired, dismissed or closed).
    virtual void on_closed(std::function<void(std::uint32_t)> listener) = 0;
};

inline constexpr std::string_view freedesktop_notification_service = "org.freedesktop.Notifications";

// The freedesktop notification service on the session bus. app_name names the program in the
// notification; desktop_entry is its desktop file's name without ".desktop", which the service may
// use for the icon. service_name is the bus name to call (tests give one of their own).
std::shared_ptr<Notifier> make_freedesktop_notifier(
    std::string app_name, std::string desktop_entry,
    std::string service_name = std::string(freedesktop_notification_service));

}  // namespace framework
