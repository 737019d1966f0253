#pragma once
// Desktop notifications behind one small interface; on Linux the freedesktop notification service
// on the session bus (framework/linux/freedesktop_notifier.hpp).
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

}  // namespace framework
