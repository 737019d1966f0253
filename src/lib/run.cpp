/*
 * Assembles the shell in one pass: plug-ins, the command handler and the App-script scheme are
 * registered on a builder, the context is generated on a separate thread, and the two are joined
 * into an application for the event loop. The script registry is shared between the scheme handler
 * and managed state, where the command handler looks it up. Any start-up failure is written to
 * standard error and ends the process.
 */
#include "src/lib/run.hpp"

#include "config/application_context.hpp"
#include "framework/application/builder.hpp"
#include "framework/core/named_thread.hpp"
#include "framework/application/test_hooks.hpp"
#include "framework/plugins/stock_plugins.hpp"
#include "src/executable_app_script/executable_app_scripts.hpp"
#include "src/executable_app_script/script_protocol.hpp"
#include "src/lib/dispatch_command.hpp"
#include "src/lib/web_assets.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>

namespace quarlent {

namespace {

// 8 * 1024 * 1024 = 8388608 bytes. The thread's failure message repeats the size as text, so
// change both together.
constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;

[[noreturn]] void fail_start(const std::string& message) {
    std::cerr << message << std::endl;
    std::exit(101);
}

}  // namespace

framework::Result<void> register_updater_if_configured(framework::Application& app) {
    // A missing entry counts as success, so start-up goes on without the plug-in.
    if (app.context().config.plugins.count("updater") == 0) return {};
    return app.add_plugin(framework::make_updater_plugin());
}

void run() {
    // One registry for both users: a script that a command registers must be found by the scheme
    // handler when the page requests it.
    auto scripts = std::make_shared<ExecutableAppScripts>();

    framework::Builder builder;
    builder.register_managed_state(scripts);
    builder.register_uri_scheme(app_script_scheme,
                                [scripts](framework::Application& app, framework::SchemeRequest request,
                                          std::shared_ptr<framework::SchemeResponder> responder) {
                                    script_protocol_handler(scripts, app, std::move(request), std::move(responder));
                                });
    builder.set_command_handler([](framework::Invoke& invoke) {
        return dispatch_command(invoke, CommandContext{invoke.app, invoke.app->state<ExecutableAppScripts>()});
    });
    builder.add_plugin(framework::make_dialog_plugin());
    builder.add_plugin(framework::make_notification_plugin());
    builder.add_plugin(framework::make_fs_plugin());
    // Unlike the other plug-ins, this one depends on the configuration, which is not available
    // until the context has been generated, so the decision is left to the hook.
    builder.set_setup_hook(register_updater_if_configured);
    builder.add_plugin(framework::make_process_plugin());

    auto assets = make_web_asset_table();
    // Stays empty unless the thread stores a result. The thread writes it by reference, so nothing
    // may read it before the join.
    std::optional<framework::Result<config::ApplicationContext>> context;
    auto thread = framework::spawn_named_thread("gen_app_context", context_thread_stack_size, [&] {
        context.emplace(config::generate_context(assets, framework::test_hooks().context_overrides));
    });
    if (!thread) fail_start("unable to create thread with 8MiB stack: " + thread.error());
    bool returned = thread->join();
    if (!returned || !context || !context->ok()) {
        // Only a stored but failed result has an error text of its own; it is printed ahead of the
        // general message.
        if (context && !context->ok()) std::cerr << context->error() << '\n';
        fail_start("the generated application context failed during creation");
    }

    auto app = builder.build(std::move(context->value()));
    if (!app) fail_start("failed to build Quarlent desktop: " + app.error());
    framework::run_event_loop(std::move(*app));
}

}  // namespace quarlent
