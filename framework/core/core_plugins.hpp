#pragma once
// The framework's own facilities, present in every application: events, the bridge's channel
// fetch, and the core namespaces whose commands are not built yet.

#include "framework/core/plugin.hpp"

#include <memory>
#include <vector>

namespace framework {

std::vector<std::unique_ptr<Plugin>> make_core_plugins();

}  // namespace framework
