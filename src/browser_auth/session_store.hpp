#pragma once
// The bodies of desktop_read_session and desktop_write_session.
// Thread: main thread (the dispatcher runs them before it returns).

#include "framework/core/result.hpp"

#include <optional>
#include <string>

namespace framework {
class Application;
}

namespace quarlent {

// The stored session token, or none.
framework::Result<std::optional<std::string>> desktop_read_session(framework::Application& app);

// Stores the token; none deletes the stored session.
framework::Result<void> desktop_write_session(framework::Application& app,
                                              const std::optional<std::string>& token);

}  // namespace quarlent
