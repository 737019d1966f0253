#pragma once
// Opens a web address in the user's default browser. The platform's opener asks the system for the
// default handler of the address (GIO on Linux); tests put a recording opener in its place.
// Thread: any thread.

#include "framework/core/result.hpp"

#include <string_view>

namespace framework {

class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    // Succeeds once the browser has been started; does not wait for it to load the page.
    virtual Result<void> open(std::string_view url) = 0;
};

// The opener of the platform the program runs on.
BrowserOpener& default_browser_opener();

}  // namespace framework
