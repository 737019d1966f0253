#include "src/executable_app_script/executable_app_scripts.hpp"

namespace quarlent {

framework::Json ScriptRegistration::to_json() const {
    framework::Json object = framework::Json::object();
    object["token"] = token;
    object["url"] = url;
    return object;
}

// Placeholder: registration answers this until the registry is filled in.
framework::Result<ScriptRegistration> desktop_register_executable_app_script(ExecutableAppScripts&,
                                                                            const std::string&) {
    return framework::fail("desktop_register_executable_app_script is not available yet");
}

// Placeholder: nothing is registered yet, so there is nothing to forget.
void desktop_release_executable_app_script(ExecutableAppScripts&, const std::string&) {}

}  // namespace quarlent
