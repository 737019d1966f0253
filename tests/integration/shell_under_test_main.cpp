// The shell as the integration tests start it: the real start-up, with the switches that only this
// entry point sets, read from the environment the test gives it.

#include "framework/core/test_hooks.hpp"
#include "src/lib/run.hpp"

#include <cstdlib>

int main() {
    framework::TestHooks hooks;
    hooks.ephemeral_web_context = true;
    hooks.console_to_stdout = true;
    if (const char* script = std::getenv("QUARLENT_TEST_PAGE_SCRIPT")) hooks.page_script = script;
    if (const char* url = std::getenv("QUARLENT_TEST_DEVELOPMENT_URL")) hooks.context_overrides.development_url = url;
    if (std::getenv("QUARLENT_TEST_WITHOUT_UPDATER")) hooks.context_overrides.without_updater = true;
    framework::set_test_hooks(std::move(hooks));
    quarlent::run();
}
