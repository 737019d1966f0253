#include "src/executable_app_script/script_protocol.hpp"

namespace quarlent {

void script_protocol_handler(const std::shared_ptr<ExecutableAppScripts>&, framework::Application&,
                             framework::SchemeRequest, std::shared_ptr<framework::SchemeResponder> responder) {
    // No script can be registered yet, so every look-up misses.
    framework::SchemeResponse response;
    response.status = 404;
    response.headers = {{"Content-Type", "text/plain"}};
    responder->respond(std::move(response));
}

}  // namespace quarlent
