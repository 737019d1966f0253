/*
 * Reads, stores and deletes one session token in the platform's credential store. The two commands
 * build a location from the application, session_entry checks its API URL and opens the matching
 * entry, and read_session or write_session then makes a single get, set or delete on that entry.
 * Errors from the layers below are replaced by the fixed texts of the header.
 */
#include "src/browser_auth/session_store.hpp"

#include "config/web_application.hpp"
#include "framework/application/application.hpp"
#include "framework/core/unicode_text.hpp"

namespace quarlent {

using framework::fail;
using framework::Result;
using framework::WebUrl;
using framework::parse_url;

Result<WebUrl> parse_desktop_url(std::string_view text) {
    auto url = parse_url(text);
    if (!url) return fail(std::string(desktop_url_not_configured));
    // The optional parts are tested for presence, not content, so a query that is present but
    // empty is refused as well. Every refusal here gives the HTTPS text, even when the scheme is
    // right and only a fragment is at fault.
    const bool acceptable = url->scheme == "https" && url->host.has_value() && url->username.empty() &&
                            url->password.empty() && !url->query.has_value() && !url->fragment.has_value();
    if (!acceptable) return fail(std::string(desktop_url_not_https));
    return url;
}

bool is_session_token(std::string_view text) {
    // Comparing the size first bounds the two scans below: 4096 bytes pass, 4097 are refused
    // unread.
    if (text.size() > session_token_limit) return false;
    // Tokens arrive as JSON strings, which are valid UTF-8; anything else is no token either.
    if (!framework::is_valid_utf8(text)) return false;
    // next_code_point moves the index on to the start of the next code point.
    std::size_t at = 0;
    while (at < text.size()) {
        if (framework::is_control_character(framework::next_code_point(text, at))) return false;
    }
    return true;
}

SessionLocation session_location(framework::Application& app) {
    return {&framework::platform_credential_store(), app.context().config.identifier,
            std::string(config::desktop_api_url)};
}

Result<framework::CredentialEntry> session_entry(const SessionLocation& location) {
    auto url = parse_desktop_url(location.api_url);
    if (!url) return fail(url.error());
    // The serialised URL is the account, so two spellings that serialise alike reach the same
    // entry.
    auto entry = framework::credential_entry_open(location.service, url->serialize());
    // The store's own reason is not shown: the page has one text for this case.
    if (!entry) return fail(std::string(session_store_unavailable));
    return entry;
}

Result<std::optional<std::string>> read_session(const SessionLocation& location) {
    auto entry = session_entry(location);
    if (!entry) return fail(entry.error());
    auto token = framework::credential_entry_get(*location.store, *entry);
    // Only a failed read ends here; a successful read without a token returns an empty optional.
    if (!token) return fail(std::string(session_read_failed));
    return token;
}

Result<void> write_session(const SessionLocation& location, const std::optional<std::string>& token) {
    auto entry = session_entry(location);
    if (!entry) return fail(entry.error());
    if (!token) {
        auto removed = framework::credential_entry_delete(*location.store, *entry);
        if (!removed) return fail(std::string(session_remove_failed));
        return {};
    }
    // Checked after the delete branch, so a deletion needs no valid token.
    if (!is_session_token(*token)) return fail(std::string(session_invalid));
    if (!framework::credential_entry_set(*location.store, *entry, *token)) {
        return fail(std::string(session_save_failed));
    }
    return {};
}

Result<std::optional<std::string>> desktop_read_session(framework::Application& app) {
    return read_session(session_location(app));
}

Result<void> desktop_write_session(framework::Application& app, const std::optional<std::string>& token) {
    return write_session(session_location(app), token);
}

}  // namespace quarlent
