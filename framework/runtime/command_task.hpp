#pragma once
// Runs an asynchronous command body as a task of the runtime and answers the call when it ends.
// The caller does not wait and keeps no handle of the task.

#include "framework/core/invoke.hpp"

#include <functional>
#include <memory>

namespace framework {

void spawn_command_task(std::function<InvokeResponse()> body, std::shared_ptr<InvokeResponder> responder);

}  // namespace framework
