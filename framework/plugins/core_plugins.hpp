#pragma once
// The framework's own facilities, present in every application: events, the bridge's channel
// fetch, and the core namespaces (framework/plugins/core_namespaces.hpp).

#include "framework/core/plugin.hpp"

#include <memory>
#include <vector>

namespace framework {

std::vector<std::unique_ptr<Plugin>> make_core_plugins();

}  // namespace framework
