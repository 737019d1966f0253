#pragma once
// Switches that only the test entry point sets (tests/integration/shell_under_test_main.cpp). The program
// itself never sets them, and it reads no environment variable or argument of its own.

#include "config/application_context.hpp"
#include "framework/core/json.hpp"

#include <memory>
#include <optional>
#include <string>

namespace framework {

struct TestHooks {
    // Keep no web data on disk (a fresh, private web context).
    bool ephemeral_web_context = false;
    // Write the page's console messages on standard output (the web process writes them).
    bool console_to_stdout = false;
    // A script added to the top frame after the bridge script, in the page's own world. It may
    // report with window.webkit.messageHandlers.testReport.postMessage(text), which the shell writes
    // on standard output as "RESULT <text>".
    std::string page_script;
    // Values that replace compiled-in configuration, to show how start-up fails on a bad one.
    config::ContextOverrides context_overrides;
    // Answers for the file dialogs (open, save, a download's save), in order, in place of the
    // native dialogs: null cancels, a text is one path, a list is several.
    std::optional<Json> file_dialog_answers;
    // A CA certificate file that the update facility trusts in place of the system's store, so that
    // it reaches a test feed served over TLS with a certificate made for the test.
    std::string update_feed_ca_file;
    // An HTTP proxy (for example "http://127.0.0.1:8080") through which the web view sends every
    // http and https request, so that a test server can stand in for the web application's host.
    std::string web_proxy;
    // A certificate (PEM file) that the web view accepts for `trusted_certificate_host`: the test
    // server's own, made for the web application's host name.
    std::string trusted_certificate_file;
    std::string trusted_certificate_host;
    // Let WebKitWebDriver drive the program: the web context accepts an automation session and the
    // main window's web view is handed to it. Has effect only in a build with QUARLENT_AUTOMATION.
    bool automation = false;
    // Capture devices that the engine makes up (a microphone and a camera), so that a test can ask
    // for them on a machine without any.
    bool mock_capture_devices = false;
    // The web content served in place of the compiled-in table (a test's own pages).
    std::shared_ptr<const config::WebAssetTable> web_assets;
};

void set_test_hooks(TestHooks hooks);
const TestHooks& test_hooks();

}  // namespace framework
