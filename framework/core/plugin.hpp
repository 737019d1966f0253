#pragma once
// A facility that answers the commands of one namespace ("plugin:<namespace>|<command>").
// Thread: main thread. A plug-in that does slow work answers later from the runtime.

#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"

#include <string_view>

namespace framework {

class Application;

class Plugin {
public:
    virtual ~Plugin() = default;
    virtual std::string_view name() const = 0;

    // Starts the plug-in with its entry of the configuration's plug-in map (nullptr when it has none).
    virtual Result<void> initialize(Application& /*app*/, const Json* /*config*/) { return {}; }

    // Handles a granted call and answers it through invoke.responder. Returns false, without
    // answering, for a command the plug-in does not know.
    virtual bool handle(Invoke& invoke, std::string_view command) = 0;
};

}  // namespace framework
