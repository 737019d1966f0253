/*
 * Carries out the gate's decision for one call: it hands the call to the program's command handler
 * or to a plugin, or answers it with a failure text.
 */
#include "framework/bridge/router.hpp"

#include "framework/bridge/gate.hpp"
#include "framework/application/application.hpp"

namespace framework {

void route_call(Application& app, Invoke& invoke) {
    GateDecision decision = decide_call(app.context().authority.grants, invoke.command, invoke.window_label,
                                        invoke.webview_label, invoke.origin);
    switch (decision.route) {
        case GateRoute::rejected:
            invoke.responder->respond(InvokeResponse::failure(not_allowed_text(invoke.command)));
            return;
        case GateRoute::dispatcher:
            // False means that the handler did not take the command. It must not have responded in
            // that case, because the router responds itself.
            if (!app.command_handler()(invoke)) {
                invoke.responder->respond(InvokeResponse::failure(command_not_found_text(invoke.command)));
            }
            return;
        case GateRoute::plugin: {
            Plugin* plugin = app.plugin(decision.plugin);
            if (!plugin) {
                invoke.responder->respond(InvokeResponse::failure(plugin_not_found_text(decision.plugin)));
            } else if (!plugin->handle(invoke, decision.command)) {
                // The text names only the command within the plugin, whereas a rejection by the
                // gate names the full command.
                invoke.responder->respond(InvokeResponse::failure(command_not_found_text(decision.command)));
            }
            return;
        }
    }
}

}  // namespace framework
