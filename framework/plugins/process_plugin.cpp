// The process facility: restart. The event loop ends, the program's executable is started again
// with the arguments this process got, and this process exits with 0. The call is never answered:
// the page that made it goes away with the process.
// Thread: main thread.

#include "framework/application/application.hpp"
#include "framework/plugins/stock_plugins.hpp"

namespace framework {

namespace {

class ProcessPlugin final : public Plugin {
public:
    std::string_view name() const override { return "process"; }

    bool handle(Invoke& invoke, std::string_view command) override {
        if (command != "restart") return false;
        invoke.app->request_exit(true);
        return true;
    }
};

}  // namespace

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace framework
