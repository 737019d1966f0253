/*
 * Keeps the running application's plug-ins, windows and per-web-view resource tables, and steers
 * how the event loop ends. Events go out as scripts run in each window in the list. Removing the
 * last window, an exit request and a page that is given up all lead to the host's quit_loop, while
 * the restart flag and the exit code are kept here to be read afterwards. The host may be null, so
 * each path checks it before use.
 */
#include "framework/application/application.hpp"

#include "framework/application/web_process_recovery.hpp"
#include "framework/core/main_thread.hpp"

#include <algorithm>
#include <iostream>

namespace framework {

Application::Application(config::ApplicationContext context, ManagedState state, std::string invoke_key,
                         CommandHandler command_handler, WebViewHost* host)
    : context_(std::move(context)),
      state_(std::move(state)),
      invoke_key_(std::move(invoke_key)),
      command_handler_(std::move(command_handler)),
      host_(host) {}

// Members are destroyed in reverse order of declaration: resource tables and windows go before the
// plug-ins, and the plug-ins before the managed state and the configuration.
Application::~Application() = default;

Result<void> Application::add_plugin(std::unique_ptr<Plugin> plugin) {
    std::string name(plugin->name());
    auto entry = context_.config.plugins.find(name);
    const Json* config = entry == context_.config.plugins.end() ? nullptr : &entry->second;
    // Runs before registration, so plugin() does not find this plug-in while it initializes. It
    // gets null when the configuration has no entry under its name. On failure the plug-in is
    // destroyed on return.
    if (auto started = plugin->initialize(*this, config); !started) {
        return fail("failed to initialize plugin `" + name + "`: " + started.error());
    }
    // A second plug-in of the same name replaces and destroys the first.
    plugins_.insert_or_assign(std::move(name), std::move(plugin));
    return {};
}

Plugin* Application::plugin(std::string_view name) const {
    auto found = plugins_.find(name);
    return found == plugins_.end() ? nullptr : found->second.get();
}

WindowHost* Application::window(std::string_view label) const {
    for (const auto& window : windows_) {
        if (window->label() == label) return window.get();
    }
    return nullptr;
}

void Application::add_window(std::unique_ptr<WindowHost> window) { windows_.push_back(std::move(window)); }

void Application::remove_window(std::string_view label) {
    // Destroys the window, so a pointer obtained earlier from window() must not be used after
    // this.
    std::erase_if(windows_, [&](const auto& window) { return window->label() == label; });
    if (windows_.empty() && host_) host_->quit_loop();
}

ResourceTable& Application::resources(std::string_view webview_label) {
    // Covers finding and making the table, so two threads cannot both create one for the same
    // label. It does not cover later use of the returned table, whose address stays the same as
    // the map grows.
    std::lock_guard lock(resources_mutex_);
    auto found = resources_.find(webview_label);
    if (found == resources_.end()) {
        found = resources_.emplace(std::string(webview_label), std::make_unique<ResourceTable>()).first;
    }
    return *found->second;
}

void Application::emit(std::string_view event, const Json& payload) {
    // The `&&` makes a page without the bridge object skip the call. The event name is written as
    // JSON so that quotes in it cannot break the script.
    std::string script = "window.__QUARLENT_BRIDGE__&&window.__QUARLENT_BRIDGE__.__event(" +
                         to_json_text(Json(event)) + "," + to_json_text(payload) + ")";
    // The window list belongs to the main thread, so only the text is built on the calling thread.
    // The task holds `this`, so the application must still exist when it runs.
    post_to_main([this, script = std::move(script)] {
        for (const auto& window : windows_) window->run_script(script);
    });
}

void Application::request_exit(bool restart) {
    // Once asked for, a restart stays: a later request without it does not cancel it.
    restart_requested_ = restart_requested_ || restart;
    if (host_) host_->quit_loop();
}

void Application::web_process_ended(std::string_view label, WebProcessEnd end) {
    WindowHost* ended = window(label);
    if (!ended) return;
    // A steady clock keeps the time between two ends right even if the system time is changed.
    const auto now = std::chrono::steady_clock::now();
    auto reloaded = web_process_reloads_.find(label);
    std::optional<std::chrono::steady_clock::time_point> last_reload;
    if (reloaded != web_process_reloads_.end()) last_reload = reloaded->second;
    const char* cause = end == WebProcessEnd::crashed ? "it crashed" : "of its memory use";
    switch (decide_web_process_recovery(end, last_reload, now)) {
        case WebProcessRecovery::none:
            return;
        case WebProcessRecovery::reload:
            std::cerr << "the page of the window `" << label << "` ended because " << cause << "; loading it again"
                      << std::endl;
            // Noted so that the next end of this page is measured from this reload.
            web_process_reloads_.insert_or_assign(std::string(label), now);
            ended->reload();
            return;
        case WebProcessRecovery::give_up:
            std::cerr << "the page of the window `" << label << "` ended again because " << cause
                      << " soon after it was loaded again; giving up" << std::endl;
            // Set first, so that the process fails however the loop ends (the dialog, or the window
            // closed while the dialog is shown).
            exit_code_ = web_process_failure_exit_code;
            if (!host_) return;
            host_->show_error_dialog(ended, std::string(web_process_failure_title),
                                     std::string(web_process_failure_text), [this] { host_->quit_loop(); });
            return;
    }
}

}  // namespace framework
