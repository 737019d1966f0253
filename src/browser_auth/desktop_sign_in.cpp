#include "src/browser_auth/desktop_sign_in.hpp"

namespace quarlent {

// Placeholder: the command answers this until sign-in through the system browser is wired up.
framework::Result<framework::Json> desktop_browser_login() {
    return framework::fail("desktop_browser_login is not available yet");
}

}  // namespace quarlent
