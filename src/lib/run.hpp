#pragma once

#include "framework/application/application.hpp"
#include "framework/core/result.hpp"

namespace quarlent {

// Configures the shell, builds the application context on a thread of its own, builds the
// application and hands the main thread to the event loop. Never returns: the process exits with 0
// when the window closes and with 101 when start-up fails.
[[noreturn]] void run();

// The setup hook: adds the update facility when the configuration has an "updater" entry.
framework::Result<void> register_updater_if_configured(framework::Application& app);

}  // namespace quarlent
