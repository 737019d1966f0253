#pragma once
// The body of desktop_browser_login.
// Thread: a runtime worker; it blocks until the sign-in ends.

#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

namespace quarlent {

// The sign-in result as the JSON object the page receives.
framework::Result<framework::Json> desktop_browser_login();

}  // namespace quarlent
