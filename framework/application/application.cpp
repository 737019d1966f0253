#include "framework/application/application.hpp"

#include "framework/core/main_thread.hpp"

#include <algorithm>

namespace framework {

Application::Application(config::ApplicationContext context, ManagedState state, std::string invoke_key,
                         CommandHandler command_handler, WebViewHost* host)
    : context_(std::move(context)),
      state_(std::move(state)),
      invoke_key_(std::move(invoke_key)),
      command_handler_(std::move(command_handler)),
      host_(host) {}

Application::~Application() = default;

Result<void> Application::add_plugin(std::unique_ptr<Plugin> plugin) {
    std::string name(plugin->name());
    auto entry = context_.config.plugins.find(name);
    const Json* config = entry == context_.config.plugins.end() ? nullptr : &entry->second;
    if (auto started = plugin->initialize(*this, config); !started) {
        return fail("failed to initialize plugin `" + name + "`: " + started.error());
    }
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
    std::erase_if(windows_, [&](const auto& window) { return window->label() == label; });
    if (windows_.empty() && host_) host_->quit_loop();
}

ResourceTable& Application::resources(std::string_view webview_label) {
    std::lock_guard lock(resources_mutex_);
    auto found = resources_.find(webview_label);
    if (found == resources_.end()) {
        found = resources_.emplace(std::string(webview_label), std::make_unique<ResourceTable>()).first;
    }
    return *found->second;
}

void Application::emit(std::string_view event, const Json& payload) {
    std::string script = "window.__QUARLENT_BRIDGE__&&window.__QUARLENT_BRIDGE__.__event(" +
                         to_json_text(Json(event)) + "," + to_json_text(payload) + ")";
    post_to_main([this, script = std::move(script)] {
        for (const auto& window : windows_) window->run_script(script);
    });
}

void Application::request_exit(bool restart) {
    restart_requested_ = restart_requested_ || restart;
    if (host_) host_->quit_loop();
}

}  // namespace framework
