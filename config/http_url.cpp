/*
 * Checks an http or https URL piece by piece and refuses whatever falls outside a narrow form,
 * then lets the framework's URL parser produce the final parts. HttpUrl::parse cuts the text from
 * the left into scheme, authority and remainder, and the remainder from the right into fragment,
 * query and path. The helpers check one piece each and return either a value or a failure text,
 * and the first failure ends the parse. to_string goes the other way, handing the stored parts to
 * the framework's serializer.
 */
#include "config/http_url.hpp"

#include "framework/core/ascii.hpp"
#include "framework/core/url.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace config {

namespace {

constexpr std::string_view no_scheme = "not an absolute URL: it does not begin with \"http://\" or \"https://\"";

using framework::ascii_lowercase;
bool is_alpha(char c) { return framework::is_ascii_alpha(c); }
bool is_digit(char c) { return framework::is_ascii_digit(c); }
bool is_hex(char c) { return framework::is_ascii_hex_digit(c); }
std::string lower(std::string_view text) { return ascii_lowercase(text); }

// A character for a failure text: printable ASCII in quotes, anything else as its byte value.
std::string describe(char c) {
    // Without the cast, a byte such as 0xC3 could be a negative char and print as 0xFFFFFFC3.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) return std::string("'") + c + "'";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02X", byte);
    return text;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// RFC 3986 "pchar" without the percent sign: characters that the WHATWG standard leaves as they
// are in a path, a query and a fragment.
bool is_plain_url_char(char c) {
    if (is_alpha(c) || is_digit(c)) return true;
    return std::string_view("-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

// Characters of the path (extra: "/"), or of the query or fragment (extra: "/?"), with percent
// escapes of exactly two hex digits.
framework::Result<std::string> check_component(std::string_view text, std::string_view extra, const char* what) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Two more characters must exist before they are read: "%4" fails because 0 + 2
            // reaches its size of 2, while "%41" passes.
            if (i + 2 >= text.size() || !is_hex(text[i + 1]) || !is_hex(text[i + 2])) {
                return framework::fail(std::string("a '%' in the ") + what + " is not followed by two hex digits");
            }
            // Together with the loop's own increment this steps over the whole escape. Escapes are
            // only checked, not decoded.
            i += 2;
            continue;
        }
        if (!is_plain_url_char(c) && extra.find(c) == std::string_view::npos) {
            return framework::fail("unexpected character " + describe(c) + " in the " + what);
        }
    }
    return std::string(text);
}

// Empty parts are kept, so "a..b" gives "a", "" and "b", and an empty text gives one empty part.
// The result therefore has at least one element, which makes back() valid for callers. The parts
// are views into `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// The WHATWG standard parses a host whose last label is a number as IPv4, in decimal, octal or hex
// and with fewer than four parts. Only the plain dotted form of four decimal numbers is taken.
framework::Result<std::string> check_ipv4(std::string_view host) {
    auto parts = split(host, '.');
    const std::string refusal = "host " + in_quotes(host) + " is not a dotted IPv4 address of four decimal numbers";
    if (parts.size() != 4) return framework::fail(refusal);
    for (auto part : parts) {
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), is_digit)) {
            return framework::fail(refusal);
        }
        // A leading zero could be read as octal, making "010" mean 8, so it is refused; a lone "0"
        // is fine.
        if (part.size() > 1 && part.front() == '0') return framework::fail(refusal);
        // The checks above leave one to three digits, so std::stoi can neither throw nor overflow:
        // its largest input is 999.
        if (std::stoi(std::string(part)) > 255) return framework::fail(refusal);
    }
    return std::string(host);
}

// A DNS name of letters, digits and hyphens (lower-cased), or a dotted IPv4 address.
framework::Result<std::string> parse_host(std::string_view text) {
    if (text.empty()) return framework::fail("empty host");
    if (text.front() == '[') return framework::fail("IPv6 hosts are not supported");
    for (char c : text) {
        if (!is_alpha(c) && !is_digit(c) && c != '-' && c != '.') {
            return framework::fail("unexpected character " + describe(c) + " in the host");
        }
    }
    // Lower-casing comes before the number test below, so "0X7F" is recognised as well as "0x7f".
    std::string host = lower(text);
    if (host.size() > 253) return framework::fail("host is longer than 253 characters");
    auto labels = split(host, '.');
    // A trailing dot produces an empty last label and is refused here, as is a doubled dot inside
    // the name.
    for (auto label : labels) {
        if (label.empty()) return framework::fail("empty label in host " + in_quotes(host));
        if (label.size() > 63) return framework::fail("label longer than 63 characters in host " + in_quotes(host));
        if (label.front() == '-' || label.back() == '-') {
            return framework::fail("label beginning or ending with '-' in host " + in_quotes(host));
        }
    }
    auto last = labels.back();
    // Only the last label decides: "1.example" stays a name, while "example.1" must pass as IPv4
    // and fails. The "0x" prefix alone is enough, so a last label like "0xyz" is refused too. No
    // label is empty by now, so all_of cannot succeed on nothing.
    bool ends_in_number = std::all_of(last.begin(), last.end(), is_digit) || last.starts_with("0x");
    if (ends_in_number) return check_ipv4(host);
    return host;
}

framework::Result<std::optional<std::uint16_t>> parse_port(std::string_view text, std::string_view scheme) {
    if (text.empty()) return framework::fail("empty port after ':'");
    // The length limit keeps std::stoi in range, at 99999 at most; the test against 65535 follows
    // the conversion.
    if (text.size() > 5 || !std::all_of(text.begin(), text.end(), is_digit)) {
        return framework::fail("port " + in_quotes(text) + " is not a number from 0 to 65535");
    }
    if (text.size() > 1 && text.front() == '0') return framework::fail("port " + in_quotes(text) + " has a leading zero");
    int port = std::stoi(std::string(text));
    if (port > 65535) return framework::fail("port " + in_quotes(text) + " is not a number from 0 to 65535");
    // A default port succeeds with an empty optional, so an explicit 80 under http equals no port
    // at all. The comparison depends on the scheme: 80 under https is kept.
    if ((scheme == "http" && port == 80) || (scheme == "https" && port == 443)) return std::optional<std::uint16_t>();
    return std::optional<std::uint16_t>(static_cast<std::uint16_t>(port));
}

}  // namespace

framework::Result<HttpUrl> HttpUrl::parse(std::string_view text) {
    HttpUrl url;

    auto colon = text.find(':');
    // Finding a colon proves the text is not empty, so front() is valid. "localhost:3000" gets
    // past this line and is refused below as the unsupported scheme "localhost".
    if (colon == std::string_view::npos || colon == 0 || !is_alpha(text.front())) return framework::fail(std::string(no_scheme));
    std::string_view scheme_text = text.substr(0, colon);
    bool scheme_chars = std::all_of(scheme_text.begin(), scheme_text.end(), [](char c) {
        return is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.';
    });
    if (!scheme_chars) return framework::fail(std::string(no_scheme));
    url.scheme = lower(scheme_text);
    if (url.scheme != "http" && url.scheme != "https") {
        return framework::fail("unsupported scheme " + in_quotes(url.scheme) + ", expected http or https");
    }
    std::string_view rest = text.substr(colon + 1);
    if (!rest.starts_with("//")) return framework::fail("expected \"//\" after \"" + url.scheme + ":\"");
    rest.remove_prefix(2);

    // The authority may end at "?" or "#" as well as "/", so a URL can have a query and no path.
    auto authority_end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authority_end);
    // substr throws when its start is beyond the end, as npos would be, so the case of nothing
    // after the authority is handled apart.
    rest = authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);
    // The search covers the authority only; an "@" in the path, query or fragment is an ordinary
    // character.
    if (authority.find('@') != std::string_view::npos) return framework::fail("credentials in the URL are not allowed");

    std::string_view host_text = authority;
    std::optional<std::string_view> port_text;
    // Colons inside a bracketed host do not mark a port. Leaving the text whole lets parse_host
    // report the IPv6 host instead of a misleading port error.
    if (!authority.starts_with('[')) {
        if (auto port_colon = authority.find(':'); port_colon != std::string_view::npos) {
            host_text = authority.substr(0, port_colon);
            port_text = authority.substr(port_colon + 1);
        }
    }
    auto host = parse_host(host_text);
    if (!host) return framework::fail(host.error());
    url.host = std::move(*host);
    // The optional tells a missing port from an empty one: "host" skips this step, while "host:"
    // reaches parse_port with an empty text and is refused.
    if (port_text) {
        auto port = parse_port(*port_text, url.scheme);
        if (!port) return framework::fail(port.error());
        url.port = *port;
    }

    // The fragment has to be cut off before the query, because a "?" after "#" belongs to the
    // fragment: "/a#b?c" has the fragment "b?c" and no query. A second "?" likewise stays inside
    // the query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        auto fragment = check_component(rest.substr(hash + 1), "/?", "fragment");
        if (!fragment) return framework::fail(fragment.error());
        url.fragment = std::move(*fragment);
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        auto query = check_component(rest.substr(question + 1), "/?", "query");
        if (!query) return framework::fail(query.error());
        url.query = std::move(*query);
        rest = rest.substr(0, question);
    }
    if (!rest.empty()) {
        auto path = check_component(rest, "/", "path");
        if (!path) return framework::fail(path.error());
        // With fragment and query removed, a non-empty rest begins with "/", so dropping one
        // character is valid. The URL standard treats "%2e" as a dot when it resolves segments,
        // hence the escaped spellings in either case; "..." is an ordinary segment.
        for (auto segment : split(rest.substr(1), '/')) {
            if (segment == "." || segment == ".." || lower(segment) == "%2e" || lower(segment) == ".%2e" ||
                lower(segment) == "%2e." || lower(segment) == "%2e%2e") {
                return framework::fail("dot segment " + in_quotes(segment) + " in the path");
            }
        }
    }
    // What is left is exactly what the URL standard reads without repairing anything; the parts are
    // its.
    auto parsed = framework::parse_url(text);
    if (!parsed) return framework::fail(parsed.error());
    url.scheme = parsed->scheme;
    url.host = parsed->host.value_or("");
    url.port = parsed->port;
    url.path = parsed->path_text();
    url.query = parsed->query;
    url.fragment = parsed->fragment;
    return url;
}

std::string HttpUrl::to_string() const {
    framework::WebUrl url;
    url.scheme = scheme;
    url.host = host;
    url.port = port;
    // The path must not be empty, because substr(1) would throw; parse and the default "/" provide
    // the leading slash. "/a/" gives "a" and "", and the empty last segment stands for the
    // trailing slash.
    for (auto segment : split(std::string_view(path).substr(1), '/')) url.path.emplace_back(segment);
    url.query = query;
    url.fragment = fragment;
    return url.serialize();
}

}  // namespace config
