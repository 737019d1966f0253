#pragma once
// The handler of the App-script scheme, which serves registered App scripts to the window "main".

#include "framework/core/schemes.hpp"
#include "src/executable_app_script/executable_app_scripts.hpp"

#include <memory>

namespace quarlent {

inline constexpr const char* app_script_scheme = "quarlent-app";

void script_protocol_handler(const std::shared_ptr<ExecutableAppScripts>& scripts, framework::Application& app,
                             framework::SchemeRequest request, std::shared_ptr<framework::SchemeResponder> responder);

}  // namespace quarlent
