#pragma once
// A strict parser for the absolute http(s) URLs that the configuration holds (the development
// address). It accepts a subset of what the WHATWG URL standard accepts, and for that subset gives
// the same parts: anything that the standard would repair or reinterpret (spaces, backslashes,
// credentials, dot segments, a trailing dot, hosts that are neither a DNS name nor IPv4) is refused
// rather than guessed at, so that a value that parses is exactly the value that was meant.
// Thread: a value type without shared state; any thread.

#include "framework/core/result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace config {

struct HttpUrl {
    std::string scheme;                 // "http" or "https", lower case
    std::string host;                   // a DNS name or dotted IPv4 address, lower case
    std::optional<std::uint16_t> port;  // none when absent or the scheme's default (80, 443)
    std::string path = "/";             // begins with "/"
    std::optional<std::string> query;     // without the "?"
    std::optional<std::string> fragment;  // without the "#"

    // The failure text states what is wrong; it does not repeat the input, so a caller names it.
    static framework::Result<HttpUrl> parse(std::string_view text);

    // The serialisation that the WHATWG standard would give.
    std::string to_string() const;

    bool operator==(const HttpUrl&) const = default;
};

}  // namespace config
