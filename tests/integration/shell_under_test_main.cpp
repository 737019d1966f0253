// The shell as the integration tests start it: the real start-up, with the switches that only this
// entry point sets, read from the environment the test gives it.

#include "fixture_web_content.hpp"
#include "framework/application/test_hooks.hpp"
#include "placeholder_web_content.hpp"
#include "src/lib/run.hpp"
#include "tests/support/content_table_view.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    framework::TestHooks hooks;
    // WebKitWebDriver starts the program with "--automation" (honoured in a QUARLENT_AUTOMATION build).
    hooks.automation = std::find(argv + 1, argv + argc, std::string_view("--automation")) != argv + argc;
    hooks.ephemeral_web_context = true;
    hooks.console_to_stdout = true;
    if (const char* script = std::getenv("QUARLENT_TEST_PAGE_SCRIPT")) hooks.page_script = script;
    if (const char* url = std::getenv("QUARLENT_TEST_DEVELOPMENT_URL")) hooks.context_overrides.development_url = url;
    if (std::getenv("QUARLENT_TEST_WITHOUT_UPDATER")) hooks.context_overrides.without_updater = true;
    if (std::getenv("QUARLENT_TEST_MOCK_CAPTURE")) hooks.mock_capture_devices = true;
    // A socket address the page may connect to besides the configured ones (a test server's).
    if (const char* source = std::getenv("QUARLENT_TEST_CONNECT_SOURCE")) {
        hooks.context_overrides.extra_connect_source = source;
    }
    // The "updater" entry as a JSON object, and the CA that the test's feed server is signed with.
    if (const char* updater = std::getenv("QUARLENT_TEST_UPDATER_SETTINGS")) {
        hooks.context_overrides.updater_settings = framework::Json::parse(updater);
    }
    if (const char* ca = std::getenv("QUARLENT_TEST_UPDATE_CA_FILE")) hooks.update_feed_ca_file = ca;
    // A test server standing in for the web application's host: the proxy that leads to it, and
    // its certificate as "<host>=<PEM file>".
    if (const char* proxy = std::getenv("QUARLENT_TEST_WEB_PROXY")) hooks.web_proxy = proxy;
    if (const char* trusted = std::getenv("QUARLENT_TEST_TRUSTED_CERTIFICATE")) {
        const std::string value = trusted;
        const auto split = value.find('=');
        hooks.trusted_certificate_host = value.substr(0, split);
        if (split != std::string::npos) hooks.trusted_certificate_file = value.substr(split + 1);
    }
    // The file dialogs' answers, as a JSON list (see TestHooks::file_dialog_answers).
    if (const char* answers = std::getenv("QUARLENT_TEST_DIALOG_ANSWERS")) {
        hooks.file_dialog_answers = framework::Json::parse(answers);
    }
    // The pages served: the placeholder page, so that the shell's tests do not depend on the web
    // client's build; the content server's fixture site; the program's own compiled-in table; or,
    // for an absolute path, the files of that folder (a test's own build of a development page).
    const std::string content = std::getenv("QUARLENT_TEST_WEB_CONTENT") ? std::getenv("QUARLENT_TEST_WEB_CONTENT") : "";
    if (content.starts_with('/')) {
        std::shared_ptr<testing_support::ContentTableView> view = testing_support::make_content_table_of_folder(content);
        if (!view) {
            std::cerr << "could not make web content of " << content << std::endl;
            return 1;
        }
        // The table points into the view, which lives as long as the table is held.
        hooks.web_assets = std::shared_ptr<const config::WebAssetTable>(view, &view->table());
    } else if (content == "fixture") {
        hooks.web_assets = std::make_shared<const config::WebAssetTable>(testing_support::fixture_web_content);
    } else if (content != "embedded") {
        hooks.web_assets = std::make_shared<const config::WebAssetTable>(testing_support::placeholder_web_content);
    }
    framework::set_test_hooks(std::move(hooks));
    quarlent::run();
}
