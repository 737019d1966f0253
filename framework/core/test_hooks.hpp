#pragma once
// Switches that only the test entry point sets (tests/integration/shell_under_test_main.cpp). The program
// itself never sets them, and it reads no environment variable or argument of its own.

#include "config/application_context.hpp"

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
};

void set_test_hooks(TestHooks hooks);
const TestHooks& test_hooks();

}  // namespace framework
