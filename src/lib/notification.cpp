#include "src/lib/notification.hpp"

namespace quarlent {

// Placeholders: the command answers this until the notification service is wired up.
framework::Result<void> desktop_notify(const std::string&, const std::string&) {
    return framework::fail("desktop_notify is not available yet");
}

framework::Result<void> desktop_set_badge(framework::Application&, std::int64_t) {
    return framework::fail("desktop_set_badge is not available yet");
}

}  // namespace quarlent
