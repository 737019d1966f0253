/*
 * Decides whether a call may proceed and which kind of handler takes it. classify_origin marks the
 * caller as local or remote, and decide_call uses that mark together with the grants, splitting
 * plugin commands into namespace and name on the way. Both work from their arguments alone.
 */
#include "framework/bridge/gate.hpp"

#include "framework/bridge/protocol.hpp"
#include "framework/core/platform.hpp"
#include "framework/core/url.hpp"

#include <algorithm>

namespace framework {

namespace {

constexpr std::string_view plugin_prefix = "plugin:";

}  // namespace

Origin classify_origin(std::string_view origin_header, std::span<const std::string> private_schemes) {
    // Starting as remote means that each early return below yields the stricter kind; the header's
    // text is kept either way.
    Origin origin{OriginKind::remote, std::string(origin_header)};
    auto url = parse_url(origin_header);
    if (!url || url->host != "localhost") return origin;
    bool private_scheme = url->scheme == app_scheme ||
                          std::find(private_schemes.begin(), private_schemes.end(), url->scheme) != private_schemes.end();
    if (private_scheme) origin.kind = OriginKind::local;
    return origin;
}

GateDecision decide_call(const config::ResolvedGrants& grants, std::string_view command,
                         std::string_view window_label, std::string_view webview_label, const Origin& origin) {
    GateDecision decision;
    bool is_plugin = command.substr(0, plugin_prefix.size()) == plugin_prefix;
    if (is_plugin) {
        // "plugin:bridge|fetch_channel_data" gives plugin "bridge" and command
        // "fetch_channel_data". Without a bar the command stays empty, and a second bar ends the
        // name.
        std::string_view rest = command.substr(plugin_prefix.size());
        auto bar = rest.find('|');
        decision.plugin = std::string(rest.substr(0, bar));
        if (bar != std::string_view::npos) {
            std::string_view name = rest.substr(bar + 1);
            decision.command = std::string(name.substr(0, name.find('|')));
        }
    }

    // The program's own commands need no grant from a local origin, unless the configuration has
    // permissions for them; then they are checked like the others.
    if (!is_plugin && origin.kind == OriginKind::local && !grants.has_own_command_permissions) {
        decision.route = GateRoute::dispatcher;
        return decision;
    }
    if (command != channel_fetch_command) {
        // The check takes the full command text, prefix included, not the split parts. The channel
        // fetch command skips it and carries no grants.
        decision.grants = config::check_command_grant(grants, command, window_label, webview_label, origin);
        if (decision.grants.empty()) {
            decision.route = GateRoute::rejected;
            return decision;
        }
    }
    decision.route = is_plugin ? GateRoute::plugin : GateRoute::dispatcher;
    return decision;
}

std::string not_allowed_text(std::string_view command) {
    return "Command " + std::string(command) + " not allowed by ACL";
}

std::string command_not_found_text(std::string_view command) {
    return "Command " + std::string(command) + " not found";
}

std::string plugin_not_found_text(std::string_view plugin) {
    return "plugin " + std::string(plugin) + " not found";
}

}  // namespace framework
