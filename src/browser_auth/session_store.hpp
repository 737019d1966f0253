#pragma once
// The bodies of desktop_read_session and desktop_write_session: the signed-in user's session token
// kept in the operating system's credential store under the service "com.quarlent.desktop" and the
// account desktop_api_url. Nothing is kept in memory between calls; each call opens the entry anew.
// Also the check that the built-in web addresses pass before use (parse_desktop_url).
// Thread: main thread (the dispatcher runs the commands before it returns); the functions below
// the commands hold no state and may run on any thread.

#include "framework/core/credential_store.hpp"
#include "framework/core/result.hpp"
#include "framework/core/url.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace framework {
class Application;
}

namespace quarlent {

inline constexpr std::string_view desktop_url_not_configured = "Desktop URL is not configured";
inline constexpr std::string_view desktop_url_not_https = "Desktop URL must use HTTPS";
inline constexpr std::string_view session_store_unavailable = "Could not access native credential storage";
inline constexpr std::string_view session_read_failed = "Could not read native credential storage";
inline constexpr std::string_view session_remove_failed = "Could not remove session from native credential storage";
inline constexpr std::string_view session_invalid = "Invalid session";
inline constexpr std::string_view session_save_failed = "Could not save session to native credential storage";

// The largest session token, in UTF-8 bytes.
inline constexpr std::size_t session_token_limit = 4096;

// The stored session token, or none.
framework::Result<std::optional<std::string>> desktop_read_session(framework::Application& app);

// Stores the token; none deletes the stored session.
framework::Result<void> desktop_write_session(framework::Application& app,
                                              const std::optional<std::string>& token);

// An absolute https URL without credentials, query or fragment; a port and a path are allowed.
framework::Result<framework::WebUrl> parse_desktop_url(std::string_view text);

// True for a text of at most 4,096 bytes of UTF-8 without a control character (category Cc).
bool is_session_token(std::string_view text);

// Where the session credential lives: the store, the service name and the API URL (before
// parse_desktop_url) whose serialised form is the account.
struct SessionLocation {
    framework::CredentialStore* store = nullptr;
    std::string service;
    std::string api_url;
};

// The program's own: the platform's store, the configured identifier and desktop_api_url.
SessionLocation session_location(framework::Application& app);

// The opened entry of the session credential (nothing read or written yet), or a message text.
framework::Result<framework::CredentialEntry> session_entry(const SessionLocation& location);

// The two commands against a given location.
framework::Result<std::optional<std::string>> read_session(const SessionLocation& location);
framework::Result<void> write_session(const SessionLocation& location, const std::optional<std::string>& token);

}  // namespace quarlent
