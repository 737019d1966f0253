#pragma once
// The App-script registry and the bodies of the two commands that use it.
// Thread: the bodies run on the main thread (the dispatcher runs them before it returns).

#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

#include <string>

namespace quarlent {

// The registered App scripts; start-up places one in managed state.
class ExecutableAppScripts {};

// The answer to a registration: the script's token and the URL that serves it.
struct ScriptRegistration {
    std::string token;
    std::string url;

    // {"token": ..., "url": ...}, in that order.
    framework::Json to_json() const;
};

framework::Result<ScriptRegistration> desktop_register_executable_app_script(
    ExecutableAppScripts& scripts, const std::string& script);

// Forgets the script with this token; an unknown token is not an error.
void desktop_release_executable_app_script(ExecutableAppScripts& scripts, const std::string& token);

}  // namespace quarlent
