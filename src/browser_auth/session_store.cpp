#include "src/browser_auth/session_store.hpp"

namespace quarlent {

// Placeholders: the commands answer this until the credential store is wired up.
framework::Result<std::optional<std::string>> desktop_read_session(framework::Application&) {
    return framework::fail("desktop_read_session is not available yet");
}

framework::Result<void> desktop_write_session(framework::Application&,
                                              const std::optional<std::string>&) {
    return framework::fail("desktop_write_session is not available yet");
}

}  // namespace quarlent
