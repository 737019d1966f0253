#pragma once
// Collects the settings of the application before it is built. The order in which the program
// applies them is the order in which they take effect: plug-ins start in the order added.
// Thread: main thread.

#include "config/application_context.hpp"
#include "framework/application/application.hpp"
#include "framework/core/managed_state.hpp"
#include "framework/core/plugin.hpp"
#include "framework/core/result.hpp"
#include "framework/core/schemes.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework {

using SetupHook = std::function<Result<void>(Application&)>;

class Builder {
public:
    // Makes the per-run invoke key.
    Builder();

    template <class T>
    bool register_managed_state(std::shared_ptr<T> object) {
        return state_.insert(std::move(object));
    }
    void register_uri_scheme(std::string name, SchemeHandler handler);
    void set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }
    void add_plugin(std::unique_ptr<Plugin> plugin) { plugins_.push_back(std::move(plugin)); }
    void set_setup_hook(SetupHook hook) { setup_hook_ = std::move(hook); }

    // Builds the application: initialises the window system and starts the added plug-ins in order.
    // Consumes the builder's settings.
    Result<std::unique_ptr<Application>> build(config::ApplicationContext context);

    struct Scheme {
        std::string name;
        SchemeHandler handler;
    };

private:
    std::string invoke_key_;
    ManagedState state_;
    std::vector<Scheme> schemes_;
    CommandHandler command_handler_ = [](Invoke&) { return false; };
    std::vector<std::unique_ptr<Plugin>> plugins_;
    SetupHook setup_hook_;
};

// Takes over the main thread: creates the configured windows and runs the setup hook on the loop's
// first ready event, then runs the loop. The process ends inside: 0 when the last window has closed
// (or after a restart), 101 when the first ready event fails.
[[noreturn]] void run_event_loop(std::unique_ptr<Application> app);

}  // namespace framework
