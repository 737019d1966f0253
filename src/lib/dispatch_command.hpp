#pragma once
// The handler of the program's own commands: the bridge hands it every call whose name does not
// name a stock plug-in.
// Thread: main thread, one call at a time. It keeps no state between calls.

#include "framework/core/invoke.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"
#include "src/executable_app_script/executable_app_scripts.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace framework {
class Application;
}

namespace quarlent {

inline constexpr std::string_view desktop_notify_command = "desktop_notify";
inline constexpr std::string_view desktop_set_badge_command = "desktop_set_badge";
inline constexpr std::string_view desktop_read_session_command = "desktop_read_session";
inline constexpr std::string_view desktop_write_session_command = "desktop_write_session";
inline constexpr std::string_view desktop_browser_login_command = "desktop_browser_login";
inline constexpr std::string_view desktop_release_executable_app_script_command =
    "desktop_release_executable_app_script";
inline constexpr std::string_view desktop_register_executable_app_script_command =
    "desktop_register_executable_app_script";

// The bodies the dispatcher calls with the parameters it has read. The program uses its own
// (program_command_bodies); tests put recording doubles in their place.
struct CommandBodies {
    std::function<framework::Result<void>(const std::string& title, const std::string& body)> notify;
    std::function<framework::Result<void>(framework::Application& app, std::int64_t count)>
        set_badge;
    std::function<framework::Result<std::optional<std::string>>(framework::Application& app)>
        read_session;
    std::function<framework::Result<void>(framework::Application& app,
                                          const std::optional<std::string>& token)>
        write_session;
    // Runs on a runtime worker, not on the main thread.
    std::function<framework::Result<framework::Json>()> browser_login;
    std::function<void(ExecutableAppScripts& scripts, const std::string& token)>
        release_executable_app_script;
    std::function<framework::Result<ScriptRegistration>(ExecutableAppScripts& scripts,
                                                        const std::string& script)>
        register_executable_app_script;
};

const CommandBodies& program_command_bodies();

// What the shell supplies to the commands besides the page's arguments. `app` and `scripts` are
// always set: `app` is the application of the calling web view, `scripts` the registry from
// managed state.
struct CommandContext {
    framework::Application* app = nullptr;
    std::shared_ptr<ExecutableAppScripts> scripts;
    const CommandBodies* bodies = &program_command_bodies();
};

// True when the name is exactly one of the seven commands: the call is then answered, before the
// return or (desktop_browser_login) by its task. False otherwise: the call is neither read nor
// answered, and the bridge reports the name as not found.
bool dispatch_command(framework::Invoke& invoke, const CommandContext& context);

}  // namespace quarlent
