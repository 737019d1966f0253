#pragma once
// Desktop sign-in through the system browser: a loopback listener on 127.0.0.1, the web
// application's "/desktop-login" page opened with the listener's port, an anti-forgery state and a
// proof-key challenge (S256), and the browser's callback on "/desktop-callback" answered with a
// small page. The command answers the callback's code with the verifier, which the page exchanges
// with the server for the session token.
// Thread: desktop_browser_login and browser_login run on a runtime worker and block it until the
// sign-in ends; the main thread takes no part. At most one sign-in runs per process.

#include "framework/core/browser_opener.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"
#include "src/browser_auth/sign_in_pages.hpp"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quarlent {

inline constexpr std::string_view sign_in_already_running = "Sign-in is already in progress";
inline constexpr std::string_view sign_in_listener_failed = "Could not open sign-in callback";
inline constexpr std::string_view sign_in_configure_failed = "Could not configure callback";
inline constexpr std::string_view sign_in_address_failed = "Could not read callback address";
inline constexpr std::string_view sign_in_browser_failed = "Could not open your browser";
inline constexpr std::string_view sign_in_timed_out = "Sign-in timed out. Try again.";
inline constexpr std::string_view sign_in_accept_failed = "Sign-in callback failed";
inline constexpr std::string_view sign_in_failed = "Sign-in failed";

inline constexpr std::string_view sign_in_login_path = "/desktop-login";
inline constexpr std::string_view sign_in_callback_path = "/desktop-callback";

// True while one sign-in runs: set when its task claims it, cleared once its outcome is known.
extern std::atomic<bool> sign_in_in_progress;

struct BrowserLoginResult {
    std::string code;
    std::string verifier;

    // {"code": ..., "verifier": ...}, in this order.
    framework::Json to_json() const;
};

// What a sign-in depends on; the program uses the defaults, tests shorten the waits and record the
// browser.
struct SignInSettings {
    std::string base_url;  // desktop_base_url
    framework::BrowserOpener* browser = nullptr;
    std::chrono::milliseconds deadline{180'000};
    // How long one read or one write of a connection may wait.
    std::chrono::milliseconds connection_timeout{2'000};

    static SignInSettings program();
};

// The command body: the program's settings.
framework::Result<framework::Json> desktop_browser_login();

// Claims sign_in_in_progress, runs the sign-in and releases the flag once its outcome is known.
framework::Result<framework::Json> browser_login(const SignInSettings& settings);

// One sign-in from the listener to the callback. Throws only when the system's random source fails.
framework::Result<BrowserLoginResult> run_browser_login(const SignInSettings& settings);

// The callback's code, when the request target names "/desktop-callback" with exactly one "state"
// equal to `expected_state` and exactly one "code" of 43 URL-safe base64 characters.
std::optional<std::string> validate_callback(std::string_view target, std::string_view expected_host,
                                             std::string_view expected_state);

// What a request that the listener read gets: the code when it is a valid callback, judged by its
// request line, its Host line and validate_callback.
std::optional<std::string> judge_callback_request(std::string_view request_bytes, std::string_view expected_host,
                                                  std::string_view expected_state);

// The whole HTTP/1.1 answer to the browser: status line, the fixed headers and the page.
std::string sign_in_answer(SignInOutcome outcome);

}  // namespace quarlent
