#pragma once
// The bodies of desktop_notify and desktop_set_badge.
// Thread: main thread (the dispatcher runs them before it returns).

#include "framework/core/result.hpp"

#include <cstdint>
#include <string>

namespace framework {
class Application;
}

namespace quarlent {

framework::Result<void> desktop_notify(const std::string& title, const std::string& body);

framework::Result<void> desktop_set_badge(framework::Application& app, std::int64_t count);

}  // namespace quarlent
