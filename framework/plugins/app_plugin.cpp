// The app namespace: what the page may ask about the program itself.
// Thread: main thread.

#include "framework/application/application.hpp"
#include "framework/plugins/core_namespaces.hpp"

namespace framework {

namespace {

// Answers from the application's context alone and holds no state. Each known command responds
// exactly once and returns true; an unknown one returns false without responding.
class AppPlugin final : public Plugin {
public:
    std::string_view name() const override { return "app"; }

    bool handle(Invoke& invoke, std::string_view command) override {
        const config::ApplicationContext& context = invoke.app->context();
        // Captures by reference, which holds because it is called only before handle returns.
        auto answer = [&](Json value) { invoke.responder->respond(InvokeResponse::success(std::move(value))); };
        if (command == "name") {
            // The configured product name wins, and the package's name stands in when none is
            // configured; the version below follows the same rule.
            answer(context.config.product_name.value_or(context.package.name));
        } else if (command == "version") {
            answer(context.config.version.value_or(context.package.version.to_string()));
        } else if (command == "identifier") {
            answer(context.config.identifier);
        } else if (command == "framework_version") {
            answer(std::string(framework_version));
        } else if (command == "bundle_type") {
            // The program does not know which package, if any, installed it.
            answer(nullptr);
        } else if (command == "supports_multiple_windows") {
            answer(true);
        } else if (command == "register_listener" || command == "remove_listener") {
            // These names are known, so they are answered with a failure and still count as
            // handled.
            invoke.responder->respond(InvokeResponse::failure("app events are only available on mobile platforms"));
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Plugin> make_app_plugin() { return std::make_unique<AppPlugin>(); }

}  // namespace framework
