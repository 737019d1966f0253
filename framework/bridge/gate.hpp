#pragma once
// The gate between a call whose invoke key matched and its handler: where the call comes from, and
// whether the compiled-in grants let it through.
// Thread: main thread (pure functions, usable anywhere).

#include "config/grants.hpp"
#include "framework/core/invoke.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Local: the app origin, or the origin of another private scheme of the shell (on this platform
// "<scheme>://localhost"). Everything else, "null" and a missing origin included, is remote.
Origin classify_origin(std::string_view origin_header, std::span<const std::string> private_schemes);

enum class GateRoute { plugin, dispatcher, rejected };

struct GateDecision {
    GateRoute route = GateRoute::rejected;
    std::string plugin;   // for GateRoute::plugin: the namespace
    std::string command;  // for GateRoute::plugin: the command within it
    std::vector<const config::CommandGrant*> grants;
};

GateDecision decide_call(const config::ResolvedGrants& grants, std::string_view command,
                         std::string_view window_label, std::string_view webview_label, const Origin& origin);

// The page-facing texts of refused calls.
std::string not_allowed_text(std::string_view command);
std::string command_not_found_text(std::string_view command);
std::string plugin_not_found_text(std::string_view plugin);

}  // namespace framework
