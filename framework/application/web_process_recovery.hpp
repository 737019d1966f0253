#pragma once
// What the shell does when the process behind a web view's page ends on its own (it crashed, or the
// system ended it for its memory): the page is loaded again, once. When the page's process ends again
// within a minute of that reload, the page cannot run here: the program shows why in a native dialog
// and then ends with a failure code, rather than reloading a page that keeps dying.
// Thread: pure functions and constants; any thread.

#include "framework/core/web_view_host.hpp"

#include <chrono>
#include <optional>
#include <string_view>

namespace framework {

// A second end of the page's process this soon after a reload gives up.
inline constexpr std::chrono::seconds web_process_retry_window{60};
// The process's exit code after giving up.
inline constexpr int web_process_failure_exit_code = 1;
inline constexpr std::string_view web_process_failure_title = "The page stopped working";
inline constexpr std::string_view web_process_failure_text =
    "The page ended unexpectedly again soon after it was reloaded. The program will close now; start it again "
    "to continue.";

enum class WebProcessRecovery {
    reload,   // load the page again
    give_up,  // show the failure and end the program with web_process_failure_exit_code
    none,     // the shell ended the process itself: nothing to mend
};

// `last_reload`: when this web view's page was last loaded again after its process ended, if ever.
WebProcessRecovery decide_web_process_recovery(WebProcessEnd end,
                                               std::optional<std::chrono::steady_clock::time_point> last_reload,
                                               std::chrono::steady_clock::time_point now);

}  // namespace framework
