#include "framework/runtime/command_task.hpp"

#include "framework/runtime/runtime.hpp"

#include <exception>
#include <utility>

namespace framework {

void spawn_command_task(std::function<InvokeResponse()> body, std::shared_ptr<InvokeResponder> responder) {
    // A body that waits (the sign-in listener does) must not hold one of the few short-task workers.
    Runtime::instance().spawn_blocking([body = std::move(body), responder = std::move(responder)] {
        try {
            responder->respond(body());
        } catch (const std::exception& error) {
            // Exceptions never cross the bridge: a body that throws is a lost task.
            responder->respond(InvokeResponse::failure(error.what()));
        }
    });
}

}  // namespace framework
