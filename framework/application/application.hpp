#pragma once
// The running application: its configuration, managed state, plug-ins, windows and the command
// handler. Made by Builder::build, then driven by run_event_loop.
// Thread: main thread only, except context(), state(), invoke_key() and emit(), which any thread may
// use (the first three are read-only after the build; emit posts to the main thread).

#include "config/application_context.hpp"
#include "framework/core/managed_state.hpp"
#include "framework/core/plugin.hpp"
#include "framework/core/resource_table.hpp"
#include "framework/core/schemes.hpp"
#include "framework/core/web_view_host.hpp"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Handles every command whose name does not begin with "plugin:". Returns false for a name it does
// not know, without answering.
using CommandHandler = std::function<bool(Invoke&)>;

class Application {
public:
    // `host`: the platform the application runs on; none in tests that need no window system.
    Application(config::ApplicationContext context, ManagedState state, std::string invoke_key,
                CommandHandler command_handler, WebViewHost* host = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const config::ApplicationContext& context() const { return context_; }
    const std::string& invoke_key() const { return invoke_key_; }
    const CommandHandler& command_handler() const { return command_handler_; }
    // The platform; nullptr when the application runs without one (some tests).
    WebViewHost* host() const { return host_; }

    template <class T>
    std::shared_ptr<T> state() const {
        return state_.get<T>();
    }

    // Starts the plug-in with its entry of the plug-in map and registers it. On failure the plug-in
    // is not registered and the error reads "failed to initialize plugin `<name>`: <reason>".
    Result<void> add_plugin(std::unique_ptr<Plugin> plugin);
    Plugin* plugin(std::string_view name) const;

    // Private schemes registered with the shell, the app scheme and the bridge's excluded.
    const std::vector<std::string>& private_schemes() const { return private_schemes_; }
    void add_private_scheme(std::string name) { private_schemes_.push_back(std::move(name)); }

    WindowHost* window(std::string_view label) const;
    void add_window(std::unique_ptr<WindowHost> window);
    // Called when a window has been closed; the loop ends when none is left.
    void remove_window(std::string_view label);

    // The resource table of a web view, made on first use. Any thread.
    ResourceTable& resources(std::string_view webview_label);

    // Delivers an event to the listeners of every web view. Any thread.
    void emit(std::string_view event, const Json& payload);

    // Ends the event loop; with restart, the program is started anew as the process exits.
    void request_exit(bool restart);
    bool restart_requested() const { return restart_requested_; }
    // The code the process exits with once the loop has ended: 0 unless the program gave up.
    int exit_code() const { return exit_code_; }

    // The platform reports that the process behind a window's page ended. The page is loaded again
    // once; a second end soon after shows the failure and ends the program (web_process_recovery.hpp).
    void web_process_ended(std::string_view label, WebProcessEnd end);

    // What the builder hands to the event loop. Read by the window host only.
    struct Wiring {
        std::function<Result<void>(Application&)> setup_hook;
    };
    Wiring& wiring() { return wiring_; }

private:
    config::ApplicationContext context_;
    ManagedState state_;
    std::string invoke_key_;
    CommandHandler command_handler_;
    WebViewHost* host_;
    std::map<std::string, std::unique_ptr<Plugin>, std::less<>> plugins_;
    std::vector<std::string> private_schemes_;
    std::vector<std::unique_ptr<WindowHost>> windows_;
    bool restart_requested_ = false;
    int exit_code_ = 0;
    // When each window's page was last loaded again after its process ended.
    std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> web_process_reloads_;
    std::mutex resources_mutex_;
    std::map<std::string, std::unique_ptr<ResourceTable>, std::less<>> resources_;  // guarded by resources_mutex_
    Wiring wiring_;
};

}  // namespace framework
