#pragma once
// Desktop notifications through the freedesktop notification service on the session bus.
// Thread: main thread; every callback runs later on the main loop.

#include "framework/core/notifier.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace framework {

inline constexpr std::string_view freedesktop_notification_service = "org.freedesktop.Notifications";

// app_name names the program in the notification; desktop_entry is its desktop file's name without
// ".desktop", which the service may use for the icon. service_name is the bus name to call (tests give
// one of their own).
std::shared_ptr<Notifier> make_freedesktop_notifier(
    std::string app_name, std::string desktop_entry,
    std::string service_name = std::string(freedesktop_notification_service));

}  // namespace framework
