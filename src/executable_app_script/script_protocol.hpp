#pragma once
// The handler of the App-script scheme, which serves registered App scripts to the window "main".
// Thread: main thread; every request is answered before the handler returns.

#include "framework/core/schemes.hpp"
#include "src/executable_app_script/executable_app_scripts.hpp"

#include <memory>
#include <string_view>

namespace quarlent {

inline constexpr const char* app_script_scheme = "quarlent-app";
// The only web view whose requests the scheme serves.
inline constexpr std::string_view app_script_webview_label = "main";

// The answer to one request: 403 for another web view, 405 for another method than GET, 404 for a
// path that is not "/<key>.js" or a key that is not registered, else 200 with the script text.
// Every answer but the 200 has no header and no body. Host, query, headers and body are not read.
framework::SchemeResponse script_protocol_response(ExecutableAppScripts& scripts, std::string_view webview_label,
                                                   const framework::SchemeRequest& request);

void script_protocol_handler(const std::shared_ptr<ExecutableAppScripts>& scripts, framework::Application& app,
                             framework::SchemeRequest request, std::shared_ptr<framework::SchemeResponder> responder);

}  // namespace quarlent
