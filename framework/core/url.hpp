#pragma once
// The shell's one URL module: URLs by the WHATWG URL Standard's basic parser (no base URL, no state
// override) and its serialiser, with the application/x-www-form-urlencoded reader and writer for
// queries, origins and file URLs. Sign-in builds the login address and judges the browser's callback
// with it; the session store and the configuration check their web addresses with it; the gate and
// the navigation lock take origins from it.
// Thread: value types and pure functions; any thread.

#include "framework/core/result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework {

struct WebUrl {
    std::string scheme;  // lower case, without ":"
    std::string username;
    std::string password;
    std::optional<std::string> host;  // serialised: a domain, "[IPv6]", dotted IPv4 or an opaque host
    std::optional<std::uint16_t> port;  // none when absent or the scheme's default
    std::vector<std::string> path;      // the segments of a hierarchical path
    std::optional<std::string> opaque_path;  // set instead of `path` for URLs like "mailto:x"
    std::optional<std::string> query;        // without "?"
    std::optional<std::string> fragment;     // without "#"

    bool is_special() const;
    // The path as the serialiser writes it ("/" for an http URL without a path).
    std::string path_text() const;
    std::string serialize() const;
};

// Parses an absolute URL. The failure text does not repeat the input.
Result<WebUrl> parse_url(std::string_view input);

// Replaces the path of a URL that has a hierarchical path with the path in `path` (which begins
// with "/"), as the URL's pathname setter would for the plain paths the shell uses.
void set_url_path(WebUrl& url, std::string_view path);

// Appends key=value to the query in application/x-www-form-urlencoded form, pairs joined by "&".
void append_query_pair(WebUrl& url, std::string_view key, std::string_view value);

// The application/x-www-form-urlencoded pairs of a query, in order, keys and values decoded ("+"
// as a space, percent escapes as bytes, invalid UTF-8 as U+FFFD). Empty pieces between "&" are
// skipped.
std::vector<std::pair<std::string, std::string>> parse_query_pairs(std::string_view query);

// "%" and two hex digits become that byte; any other "%" stays as it is (the URL standard's decoding).
std::string percent_decode_lenient(std::string_view text);
// Percent-decodes text into its bytes; nothing when an escape is not "%" and two hex digits.
std::optional<std::string> percent_decode(std::string_view text);

// The origin of a URL as an Origin header writes it: "<scheme>://<host>[:<port>]" (the port only
// when it is not the scheme's default), or "null" for a URL without a host.
std::string origin_of(const WebUrl& url);
// The origin of the URL in `text`; "null" when it does not parse.
std::string url_origin(std::string_view text);

// The local path that a "file:" URL names, its escapes decoded to bytes ("file:///%FF" is "/\xFF").
// Fails for another scheme, a host other than none or "localhost", and an escaped "/" or NUL.
Result<std::string> file_url_path(std::string_view text);

}  // namespace framework
