/*
 * Chooses what follows the end of a page's process from its arguments alone, so the caller
 * supplies the time and remembers the last reload.
 */
#include "framework/application/web_process_recovery.hpp"

namespace framework {

WebProcessRecovery decide_web_process_recovery(WebProcessEnd end,
                                               std::optional<std::chrono::steady_clock::time_point> last_reload,
                                               std::chrono::steady_clock::time_point now) {
    if (end == WebProcessEnd::ended_by_the_shell) return WebProcessRecovery::none;
    // An end exactly 60 seconds after the reload is already outside the window.
    if (last_reload && now - *last_reload < web_process_retry_window) return WebProcessRecovery::give_up;
    return WebProcessRecovery::reload;
}

}  // namespace framework
