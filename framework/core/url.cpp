/*
 * Turns text into a WebUrl and back along the lines of the URL Standard, with no base URL, and
 * derives origins, query pairs and file paths from the result. One pass over the cleaned input
 * moves through named states; each fills its part of the URL, already percent-encoded, and the
 * host states pass their text to the host parser. Hosts of special schemes become lower-case ASCII
 * names, dotted IPv4 or bracketed IPv6, so serializing only has to join the stored parts. The
 * functions that change a URL encode what they add, and the query reader decodes. The ICU object
 * for international names is the one thing shared between calls.
 */
#include "framework/core/url.hpp"

#include "framework/core/ascii.hpp"
#include "framework/core/unicode_text.hpp"

#include <unicode/uidna.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace framework {

namespace {

// ---- characters -------------------------------------------------------------------------------

bool is_ascii_hex(char c) { return is_ascii_hex_digit(c); }
// The caller must have checked that `c` is a hex digit; there is no error value. "F" becomes "f",
// then 15.
int hex_value(char c) {
    if (is_ascii_digit(c)) return c - '0';
    return ascii_lower(c) - 'a' + 10;
}

// The sets of bytes that must be percent-encoded in each part of a URL. They build on each other:
// special_query and path extend query, and userinfo extends path. Form stands apart and is defined
// by what it leaves alone.
enum class EncodeSet { c0_control, fragment, query, special_query, path, userinfo, form };

// Apart from form, no set holds "%", so escapes already in the input pass through: "%20" stays
// "%20" in a path, while form encoding makes it "%2520". The form test has to come first, because
// form also encodes printable bytes that the shared range test below lets through to the switch.
bool in_set(unsigned char b, EncodeSet set) {
    if (set == EncodeSet::form) {
        return !(is_ascii_alpha(static_cast<char>(b)) || is_ascii_digit(static_cast<char>(b)) || b == '*' ||
                 b == '-' || b == '.' || b == '_');
    }
    if (b < 0x20 || b > 0x7E) return true;
    switch (set) {
        case EncodeSet::c0_control:
            return false;
        case EncodeSet::fragment:
            return b == ' ' || b == '"' || b == '<' || b == '>' || b == '`';
        case EncodeSet::query:
            return b == ' ' || b == '"' || b == '#' || b == '<' || b == '>';
        case EncodeSet::special_query:
            return in_set(b, EncodeSet::query) || b == '\'';
        case EncodeSet::path:
            return in_set(b, EncodeSet::query) || b == '?' || b == '`' || b == '{' || b == '}';
        case EncodeSet::userinfo:
            return in_set(b, EncodeSet::path) || b == '/' || b == ':' || b == ';' || b == '=' || b == '@' ||
                   (b >= '[' && b <= '^') || b == '|';
        case EncodeSet::form:
            break;
    }
    return false;
}

void percent_encode_byte(std::string& out, unsigned char b) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[b >> 4];
    out += digits[b & 0x0F];
}

// Works on bytes, so a character outside ASCII becomes one escape per UTF-8 byte: U+00E9 gives
// "%C3%A9". That also lets the parser feed it a single byte at a time.
void append_encoded(std::string& out, std::string_view text, EncodeSet set) {
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (in_set(b, set)) {
            percent_encode_byte(out, b);
        } else {
            out += c;
        }
    }
}

bool is_forbidden_host_byte(unsigned char b) {
    switch (b) {
        case 0x00: case 0x09: case 0x0A: case 0x0D: case ' ': case '#': case '/': case ':': case '<':
        case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
            return true;
        default:
            return false;
    }
}

// Refusing "%" means that a host is decoded once and no more: "%2541" decodes to "%41" and then
// fails here.
bool is_forbidden_domain_byte(unsigned char b) {
    return is_forbidden_host_byte(b) || b <= 0x1F || b == '%' || b == 0x7F;
}

std::optional<std::uint16_t> special_default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return std::nullopt;
}

// "file" is special but has no default port, so it has to be named apart from the port table.
bool is_special_scheme(std::string_view scheme) {
    return scheme == "file" || special_default_port(scheme).has_value();
}

// The "|" spelling is accepted on input only; the path state rewrites it to ":" before the segment
// is stored, so later code needs to test just the normalized form.
bool is_windows_drive_letter(std::string_view text) {
    return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view text) {
    return text.size() == 2 && is_ascii_alpha(text[0]) && text[1] == ':';
}

bool is_single_dot(std::string_view segment) { return segment == "." || ascii_lowercase(segment) == "%2e"; }

// Escaped dots count as dots, in either case of the hex digit, so "/a/%2E%2e/b" resolves to "/b"
// just as "/a/../b" does.
bool is_double_dot(std::string_view segment) {
    const std::string lower = ascii_lowercase(segment);
    return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

// ---- hosts ------------------------------------------------------------------------------------

// One IPv4 part: decimal, octal with a leading "0", or hex after "0x". Nothing when not a number.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int radix = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        radix = 16;
        text.remove_prefix(2);
    } else if (text.size() >= 2 && text[0] == '0') {
        radix = 8;
        text.remove_prefix(1);
    }
    // Reached with nothing left only for a bare "0x", which counts as zero. A single "0" keeps
    // radix 10 and goes through the loop.
    if (text.empty()) return 0;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit = 0;
        if (radix == 16 && is_ascii_hex(c)) {
            digit = hex_value(c);
        } else if (radix == 10 && is_ascii_digit(c)) {
            digit = c - '0';
        } else if (radix == 8 && c >= '0' && c <= '7') {
            digit = c - '0';
        } else {
            return std::nullopt;
        }
        // Anything past 2^32 fails later; stop growing before the value could overflow.
        value = std::min<std::uint64_t>(value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit),
                                        std::uint64_t{1} << 40);
    }
    return value;
}

// Keeps empty parts and returns at least one part even for empty text, so callers may use back()
// without a test. "a..b" gives "a", "" and "b". The parts are views into `text`.
std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        auto dot = text.find('.');
        parts.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos) return parts;
        text.remove_prefix(dot + 1);
    }
}

bool ends_in_a_number(std::string_view domain) {
    auto parts = split_dots(domain);
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    std::string_view last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit)) return true;
    return parse_ipv4_number(last).has_value();
}

Result<std::string> parse_ipv4(std::string_view text) {
    auto parts = split_dots(text);
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return fail("IPv4 address with more than four parts");
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto number = parse_ipv4_number(part);
        if (!number) return fail("IPv4 address part is not a number");
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) return fail("IPv4 address part out of range");
    }
    // The last part fills all the bytes that the parts before it leave free. "127.1" has two
    // parts, so the last may go up to 2^24 - 1, and the address is 127 * 2^24 + 1, written as
    // 127.0.0.1. A value capped at 2^40 is above every limit and fails here.
    const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit) return fail("IPv4 address out of range");
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    char text_form[16];
    std::snprintf(text_form, sizeof text_form, "%u.%u.%u.%u", static_cast<unsigned>((address >> 24) & 0xFF),
                  static_cast<unsigned>((address >> 16) & 0xFF), static_cast<unsigned>((address >> 8) & 0xFF),
                  static_cast<unsigned>(address & 0xFF));
    return std::string(text_form);
}

// Takes the text between the brackets and returns the canonical form with the brackets put back.
// The first half fills eight 16-bit pieces, the second half writes them out.
Result<std::string> parse_ipv6(std::string_view input) {
    std::array<std::uint16_t, 8> address{};
    std::size_t piece = 0;
    std::optional<std::size_t> compress;
    std::size_t p = 0;
    // Gives -1 past the end, so the look-ahead below needs no bounds tests of its own.
    auto at = [&](std::size_t i) -> int { return i < input.size() ? static_cast<unsigned char>(input[i]) : -1; };
    const Result<std::string> invalid = fail("invalid IPv6 address");

    if (at(p) == ':') {
        if (at(p + 1) != ':') return invalid;
        p += 2;
        // The "::" takes up one zero piece itself, and `compress` holds the index of the piece
        // after it. A second "::" is refused because its length would be ambiguous.
        compress = ++piece;
    }
    while (at(p) != -1) {
        if (piece == 8) return invalid;
        if (at(p) == ':') {
            if (compress) return invalid;
            ++p;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        while (length < 4 && at(p) != -1 && is_ascii_hex(static_cast<char>(at(p)))) {
            value = value * 16 + static_cast<unsigned>(hex_value(static_cast<char>(at(p))));
            ++p;
            ++length;
        }
        if (at(p) == '.') {
            if (length == 0) return invalid;
            // The digits just read as hex belong to a dotted IPv4 tail, so the position goes back
            // to read them as decimal. The tail fills two pieces, hence at most six may come
            // before it.
            p -= length;
            if (piece > 6) return invalid;
            std::size_t numbers_seen = 0;
            while (at(p) != -1) {
                std::optional<unsigned> ipv4_piece;
                if (numbers_seen > 0) {
                    if (at(p) == '.' && numbers_seen < 4) {
                        ++p;
                    } else {
                        return invalid;
                    }
                }
                if (at(p) == -1 || !is_ascii_digit(static_cast<char>(at(p)))) return invalid;
                while (at(p) != -1 && is_ascii_digit(static_cast<char>(at(p)))) {
                    unsigned number = static_cast<unsigned>(at(p) - '0');
                    if (!ipv4_piece) {
                        ipv4_piece = number;
                    } else if (*ipv4_piece == 0) {
                        // A number that began with 0 may not go on: "0" is accepted, "01" isn't.
                        return invalid;
                    } else {
                        ipv4_piece = *ipv4_piece * 10 + number;
                    }
                    if (*ipv4_piece > 255) return invalid;
                    ++p;
                }
                // Two decimal numbers make one piece: 192 and 168 give 192 * 256 + 168, which is
                // 0xC0A8. The piece index moves on after the second and the fourth number.
                address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4) ++piece;
            }
            if (numbers_seen != 4) return invalid;
            break;
        }
        if (at(p) == ':') {
            ++p;
            // A single colon at the end has no piece after it, so "1:" fails, while "1::" goes on
            // to the compress branch at the top of the loop.
            if (at(p) == -1) return invalid;
        } else if (at(p) != -1) {
            return invalid;
        }
        address[piece] = static_cast<std::uint16_t>(value);
        ++piece;
    }
    if (compress) {
        // Moves the pieces read after "::" to the end of the address, last one first, and leaves
        // zeros in between. For "1::2", `compress` is 2 and `piece` is 3, so one swap takes the 2
        // from index 2 to index 7.
        std::size_t swaps = piece - *compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(address[piece], address[*compress + swaps - 1]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        return invalid;
    }

    // Serialise: the first longest run of two or more zero pieces becomes "::".
    std::optional<std::size_t> run_start;
    std::size_t run_length = 0;
    for (std::size_t i = 0; i < 8;) {
        if (address[i] != 0) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < 8 && address[j] == 0) ++j;
        // The strict comparison keeps the first of two runs of equal length.
        if (j - i > run_length && j - i > 1) {
            run_start = i;
            run_length = j - i;
        }
        i = j;
    }
    std::string text = "[";
    bool ignore_zero = false;
    for (std::size_t i = 0; i < 8; ++i) {
        if (ignore_zero && address[i] == 0) continue;
        ignore_zero = false;
        if (run_start && *run_start == i) {
            // After another piece one colon is already written, so one more completes the "::"; at
            // the start both are needed. 1:0:0:0:0:0:0:2 comes out as "1:", ":" and "2".
            text += i == 0 ? "::" : ":";
            ignore_zero = true;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(address[i]));
        text += hex;
        if (i != 7) text += ':';
    }
    return text + "]";
}

// UTS #46 processing as the URL Standard asks for it: non-transitional, with the bidi and joiner
// checks, without the STD3 rules, hyphen checks or DNS length limits.
Result<std::string> unicode_to_ascii(const std::string& domain) {
    struct IdnaClose {
        void operator()(UIDNA* idna) const { uidna_close(idna); }
    };
    // Opened once, on the first call, and kept for the life of the program; C++ makes this
    // initialisation thread-safe. If ICU can't open it, the null result is kept too and each later
    // call fails.
    static const std::unique_ptr<UIDNA, IdnaClose> idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* made = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                                          UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                      &status);
        return std::unique_ptr<UIDNA, IdnaClose>(U_SUCCESS(status) ? made : nullptr);
    }();
    if (!idna) return fail("international domain names are not available");
    // The size is a guess. When it is too small, ICU reports the length it needs and the second
    // attempt uses that; there is no third.
    std::string output(domain.size() * 4 + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        int32_t length = uidna_nameToASCII_UTF8(idna.get(), domain.data(), static_cast<int32_t>(domain.size()),
                                                output.data(), static_cast<int32_t>(output.size()), &info, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            output.resize(static_cast<std::size_t>(length) + 1);
            continue;
        }
        // ICU reports these whatever the options are, so they are masked out here. Any other
        // error, such as a disallowed character or bad Punycode, makes the host invalid.
        const std::uint32_t ignored = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                      UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                      UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
        if (U_FAILURE(status) || (info.errors & ~ignored) != 0) return fail("invalid international domain name");
        output.resize(static_cast<std::size_t>(length));
        return output;
    }
    return fail("invalid international domain name");
}

Result<std::string> domain_to_ascii(const std::string& domain) {
    // Plain ASCII names need only lower case and skip ICU. A label that starts with "xn--" is
    // ASCII as well, but its Punycode has to be checked, so it takes the long way.
    bool ascii = std::all_of(domain.begin(), domain.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    bool punycode_label = false;
    for (auto label : split_dots(domain)) {
        if (ascii_lowercase(label.substr(0, 4)) == "xn--") punycode_label = true;
    }
    std::string result;
    if (ascii && !punycode_label) {
        result = ascii_lowercase(domain);
    } else {
        auto converted = unicode_to_ascii(domain);
        if (!converted) return converted;
        result = std::move(*converted);
    }
    if (result.empty()) return fail("empty host");
    // Checked after the conversion because mapping can produce forbidden characters: the fullwidth
    // percent sign U+FF05 turns into "%".
    for (char c : result) {
        if (is_forbidden_domain_byte(static_cast<unsigned char>(c))) return fail("forbidden character in the host");
    }
    return result;
}

// `opaque` is set for schemes that aren't special. Their hosts are neither decoded, lower-cased
// nor read as IPv4, and may be empty; only bracketed IPv6 is treated alike for both kinds.
Result<std::string> parse_host(std::string_view input, bool opaque) {
    if (!input.empty() && input.front() == '[') {
        // A lone "[" fails here too, so the substr below has both brackets to remove.
        if (input.back() != ']') return fail("unclosed IPv6 address");
        return parse_ipv6(input.substr(1, input.size() - 2));
    }
    if (opaque) {
        for (char c : input) {
            if (is_forbidden_host_byte(static_cast<unsigned char>(c))) return fail("forbidden character in the host");
        }
        std::string host;
        append_encoded(host, input, EncodeSet::c0_control);
        return host;
    }
    std::string domain = framework::decode_utf8_lossy(percent_decode_lenient(input));
    if (domain.starts_with("\xEF\xBB\xBF")) domain.erase(0, 3);  // UTF-8 decode drops a byte order mark
    auto ascii = domain_to_ascii(domain);
    if (!ascii) return ascii;
    // The test runs on the converted name, so digits hidden in escapes are seen: "%31%32%37.1"
    // decodes to "127.1" and becomes 127.0.0.1.
    if (ends_in_a_number(*ascii)) return parse_ipv4(*ascii);
    return ascii;
}

// ---- the state machine --------------------------------------------------------------------------

enum class State {
    scheme_start,
    scheme,
    special_authority_slashes,
    special_authority_ignore_slashes,
    path_or_authority,
    authority,
    host,
    port,
    file,
    file_slash,
    file_host,
    path_start,
    path,
    opaque_path,
    query,
    fragment,
};

void shorten_path(WebUrl& url) {
    if (url.scheme == "file" && url.path.size() == 1 && is_normalized_windows_drive_letter(url.path[0])) return;
    if (!url.path.empty()) url.path.pop_back();
}

}  // namespace

bool WebUrl::is_special() const { return is_special_scheme(scheme); }

std::string WebUrl::path_text() const {
    if (opaque_path) return *opaque_path;
    std::string text;
    for (const auto& segment : path) text += "/" + segment;
    return text;
}

std::string WebUrl::serialize() const {
    std::string text = scheme + ":";
    if (host) {
        text += "//";
        // An empty password loses its colon, so "u:@h" is written as "u@h".
        if (!username.empty() || !password.empty()) {
            text += username;
            if (!password.empty()) text += ":" + password;
            text += "@";
        }
        text += *host;
        if (port) text += ":" + std::to_string(*port);
    } else if (!opaque_path && path.size() > 1 && path.front().empty()) {
        // Without a host, a path that starts with an empty segment would come out as "//bar" and
        // be read back as a host. The "/." prevents that: the path "", "bar" of scheme foo gives
        // "foo:/.//bar".
        text += "/.";
    }
    text += path_text();
    if (query) text += "?" + *query;
    if (fragment) text += "#" + *fragment;
    return text;
}

// There is no base URL, so relative text fails with "missing scheme". Each turn gives one
// character, or the end of input, to the current state. A state that wants the next one to see the
// same character steps the pointer back, and the loop's increment undoes that step.
Result<WebUrl> parse_url(std::string_view raw_input) {
    // Leading and trailing C0 controls and spaces go, and so does every tab and newline.
    std::string decoded = framework::decode_utf8_lossy(raw_input);
    std::string_view trimmed = trim_ascii(decoded);

    std::string input;
    for (char c : trimmed) {
        if (c != '\t' && c != '\n' && c != '\r') input += c;
    }

    WebUrl url;
    State state = State::scheme_start;
    std::string buffer;
    bool at_sign_seen = false;
    bool inside_brackets = false;
    bool password_token_seen = false;
    const std::size_t end = input.size();

    // `pointer` may step one before the start (as "decrease pointer by 1" does before the loop's
    // increment), so it is kept signed.
    for (std::ptrdiff_t pointer = 0;; ++pointer) {
        const bool eof = static_cast<std::size_t>(pointer) >= end;
        // The end of input shows up as NUL, but a real NUL may also stand in the text, so the
        // states test `eof` and not the character.
        const char c = eof ? '\0' : input[static_cast<std::size_t>(pointer)];
        auto remaining_starts_with = [&](char next) {
            return static_cast<std::size_t>(pointer) + 1 < end && input[static_cast<std::size_t>(pointer) + 1] == next;
        };
        const bool special = url.is_special();

        switch (state) {
            case State::scheme_start:
                if (!eof && is_ascii_alpha(c)) {
                    buffer += ascii_lower(c);
                    state = State::scheme;
                } else {
                    return fail("missing scheme");
                }
                break;

            case State::scheme:
                if (!eof && (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.')) {
                    buffer += ascii_lower(c);
                } else if (!eof && c == ':') {
                    url.scheme = std::move(buffer);
                    // A moved-from string has no specified content, and the following states
                    // expect an empty buffer.
                    buffer.clear();
                    if (url.scheme == "file") {
                        state = State::file;
                    } else if (url.is_special()) {
                        state = State::special_authority_slashes;
                    } else if (remaining_starts_with('/')) {
                        state = State::path_or_authority;
                        ++pointer;
                    } else {
                        // No slash follows the colon, as in "mailto:a@b", so the rest is one
                        // unstructured string. It is set to empty now because the opaque_path
                        // state dereferences it.
                        url.opaque_path = "";
                        state = State::opaque_path;
                    }
                } else {
                    return fail("missing scheme");
                }
                break;

            case State::special_authority_slashes:
                if (!eof && c == '/' && remaining_starts_with('/')) {
                    state = State::special_authority_ignore_slashes;
                    ++pointer;
                } else {
                    state = State::special_authority_ignore_slashes;
                    --pointer;
                }
                break;

            case State::special_authority_ignore_slashes:
                if (eof || (c != '/' && c != '\\')) {
                    state = State::authority;
                    --pointer;
                }
                break;

            case State::path_or_authority:
                if (!eof && c == '/') {
                    state = State::authority;
                } else {
                    state = State::path;
                    --pointer;
                }
                break;

            case State::authority:
                if (!eof && c == '@') {
                    // An earlier "@" turned out to be part of the credentials, so it is put back
                    // in escaped form. "a@b@c" gives the username "a%40b" and the host "c".
                    if (at_sign_seen) buffer.insert(0, "%40");
                    at_sign_seen = true;
                    for (char b : buffer) {
                        // Only the first colon separates the name from the password; later ones
                        // are encoded, so "u:p:q@h" has the password "p%3Aq".
                        if (b == ':' && !password_token_seen) {
                            password_token_seen = true;
                            continue;
                        }
                        append_encoded(password_token_seen ? url.password : url.username, std::string_view(&b, 1),
                                       EncodeSet::userinfo);
                    }
                    buffer.clear();
                } else if (eof || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
                    if (at_sign_seen && buffer.empty()) return fail("credentials without a host");
                    pointer -= static_cast<std::ptrdiff_t>(buffer.size()) + 1;
                    buffer.clear();
                    state = State::host;
                } else {
                    buffer += c;
                }
                break;

            case State::host:
                // A colon inside brackets belongs to an IPv6 address and doesn't start the port.
                if (!eof && c == ':' && !inside_brackets) {
                    if (buffer.empty()) return fail("missing host");
                    auto host = parse_host(buffer, !special);
                    if (!host) return fail(host.error());
                    url.host = std::move(*host);
                    buffer.clear();
                    state = State::port;
                } else if (eof || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
                    --pointer;
                    if (special && buffer.empty()) return fail("missing host");
                    auto host = parse_host(buffer, !special);
                    if (!host) return fail(host.error());
                    url.host = std::move(*host);
                    buffer.clear();
                    state = State::path_start;
                } else {
                    if (c == '[') inside_brackets = true;
                    if (c == ']') inside_brackets = false;
                    buffer += c;
                }
                break;

            case State::port:
                if (!eof && is_ascii_digit(c)) {
                    buffer += c;
                } else if (eof || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
                    if (!buffer.empty()) {
                        // Leading zeros are dropped before the length test, so "00080" is port 80,
                        // and std::stoul sees at most five digits and can't overflow.
                        std::size_t digits = buffer.find_first_not_of('0');
                        std::string_view significant =
                            digits == std::string::npos ? std::string_view("0") : std::string_view(buffer).substr(digits);
                        if (significant.size() > 5 || std::stoul(std::string(significant)) > 65535) {
                            return fail("port out of range");
                        }
                        auto port = static_cast<std::uint16_t>(std::stoul(std::string(significant)));
                        if (special_default_port(url.scheme) == port) {
                            url.port.reset();
                        } else {
                            url.port = port;
                        }
                        buffer.clear();
                    }
                    state = State::path_start;
                    --pointer;
                } else {
                    return fail("invalid port");
                }
                break;

            case State::file:
                url.host = "";
                if (!eof && (c == '/' || c == '\\')) {
                    state = State::file_slash;
                } else {
                    state = State::path;
                    --pointer;
                }
                break;

            case State::file_slash:
                if (!eof && (c == '/' || c == '\\')) {
                    state = State::file_host;
                } else {
                    state = State::path;
                    --pointer;
                }
                break;

            case State::file_host:
                if (eof || c == '/' || c == '\\' || c == '?' || c == '#') {
                    --pointer;
                    if (is_windows_drive_letter(buffer)) {
                        // The drive letter stays in the buffer and becomes the first path segment.
                        state = State::path;
                    } else if (buffer.empty()) {
                        url.host = "";
                        state = State::path_start;
                    } else {
                        auto host = parse_host(buffer, false);
                        if (!host) return fail(host.error());
                        url.host = *host == "localhost" ? std::string() : std::move(*host);
                        buffer.clear();
                        state = State::path_start;
                    }
                } else {
                    buffer += c;
                }
                break;

            case State::path_start:
                if (special) {
                    state = State::path;
                    if (eof || (c != '/' && c != '\\')) --pointer;
                } else if (!eof && c == '?') {
                    url.query = "";
                    state = State::query;
                } else if (!eof && c == '#') {
                    url.fragment = "";
                    state = State::fragment;
                } else if (!eof) {
                    state = State::path;
                    if (c != '/') --pointer;
                }
                break;

            case State::path:
                if (eof || c == '/' || (special && c == '\\') || c == '?' || c == '#') {
                    const bool slash = !eof && (c == '/' || (special && c == '\\'));
                    if (is_double_dot(buffer)) {
                        shorten_path(url);
                        // Dots at the very end still name a directory, so an empty segment keeps
                        // the trailing slash: "/a/b/.." gives "/a/". When a slash follows, the
                        // next segment takes that place: "/a/b/../c" gives "/a/c".
                        if (!slash) url.path.emplace_back();
                    } else if (is_single_dot(buffer) && !slash) {
                        url.path.emplace_back();
                    } else if (!is_single_dot(buffer)) {
                        if (url.scheme == "file" && url.path.empty() && is_windows_drive_letter(buffer)) {
                            if (url.host && !url.host->empty()) url.host = "";
                            buffer[1] = ':';
                        }
                        url.path.push_back(buffer);
                    }
                    buffer.clear();
                    if (!eof && c == '?') {
                        url.query = "";
                        state = State::query;
                    } else if (!eof && c == '#') {
                        url.fragment = "";
                        state = State::fragment;
                    }
                } else {
                    // "%" isn't encoded, so the dot tests above still recognise "%2e" in the
                    // buffer.
                    append_encoded(buffer, std::string_view(&c, 1), EncodeSet::path);
                }
                break;

            case State::opaque_path:
                if (!eof && c == '?') {
                    url.query = "";
                    state = State::query;
                } else if (!eof && c == '#') {
                    url.fragment = "";
                    state = State::fragment;
                } else if (!eof) {
                    append_encoded(*url.opaque_path, std::string_view(&c, 1), EncodeSet::c0_control);
                }
                break;

            case State::query:
                if (eof || c == '#') {
                    // Encoded in one go when the query ends. Special schemes encode the apostrophe
                    // too, others keep it.
                    append_encoded(*url.query, buffer, special ? EncodeSet::special_query : EncodeSet::query);
                    buffer.clear();
                    if (!eof) {
                        url.fragment = "";
                        state = State::fragment;
                    }
                } else {
                    buffer += c;
                }
                break;

            case State::fragment:
                if (!eof) append_encoded(*url.fragment, std::string_view(&c, 1), EncodeSet::fragment);
                break;
        }
        // The run ends once a step leaves the pointer on the end of input; a step that moved the
        // pointer back sees the end of input again on the next turn.
        if (pointer >= static_cast<std::ptrdiff_t>(end)) break;
    }
    return url;
}

// Replaces the whole path. "?" and "#" are encoded and can't start a query or a fragment: "/a b?c"
// becomes "/a%20b%3Fc". Empty text gives one empty segment, so the path is "/". Meant for URLs
// without an opaque path, since path_text prefers that one.
void set_url_path(WebUrl& url, std::string_view path) {
    url.path.clear();
    std::string_view rest = path.substr(path.starts_with('/') ? 1 : 0);
    for (;;) {
        auto slash = rest.find('/');
        std::string segment;
        append_encoded(segment, rest.substr(0, slash), EncodeSet::path);
        url.path.push_back(std::move(segment));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
}

// Adds to the end and never replaces a pair with the same key. A space becomes "+", so a real plus
// has to be escaped: "a b" and "1+1" give "a+b=1%2B1".
void append_query_pair(WebUrl& url, std::string_view key, std::string_view value) {
    auto encode = [](std::string& out, std::string_view text) {
        for (char c : text) {
            if (c == ' ') {
                out += '+';
            } else if (in_set(static_cast<unsigned char>(c), EncodeSet::form)) {
                percent_encode_byte(out, static_cast<unsigned char>(c));
            } else {
                out += c;
            }
        }
    };
    // value_or makes a copy first, so the old query survives while emplace builds the new one; a
    // missing query starts as empty.
    std::string& query = url.query.emplace(url.query.value_or(""));
    if (!query.empty()) query += '&';
    encode(query, key);
    query += '=';
    encode(query, value);
}

// Takes the query without its "?". Order and repeated names are kept, and empty pieces are
// dropped: "a=1&&b" gives ("a", "1") and ("b", ""). Only the first "=" splits, so "a=b=c" has the
// value "b=c".
std::vector<std::pair<std::string, std::string>> parse_query_pairs(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    auto decode = [](std::string_view text) {
        std::string spaced(text);
        // This must come before the decoding, or a plus that was sent as "%2B" would turn into a
        // space.
        std::replace(spaced.begin(), spaced.end(), '+', ' ');
        return framework::decode_utf8_lossy(percent_decode_lenient(spaced));
    };
    for (;;) {
        auto amp = query.find('&');
        std::string_view piece = query.substr(0, amp);
        if (!piece.empty()) {
            auto equals = piece.find('=');
            std::string_view name = piece.substr(0, equals);
            std::string_view value = equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
            pairs.emplace_back(decode(name), decode(value));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return pairs;
}

}  // namespace framework

namespace framework {

// Leaves a malformed escape as it stands: "%zz%41" gives "%zzA". The result is raw bytes and may
// not be valid UTF-8, so the callers above pass it through decode_utf8_lossy.
std::string percent_decode_lenient(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex(text[i + 1]) && is_ascii_hex(text[i + 2])) {
            bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// The strict counterpart: one bad or cut-off escape fails the whole text.
std::optional<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || !is_ascii_hex_digit(text[i + 1]) || !is_ascii_hex_digit(text[i + 2])) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
        i += 2;
    }
    return out;
}

std::string origin_of(const WebUrl& url) {
    if (!url.host || url.host->empty()) return "null";
    std::string origin = url.scheme + "://" + *url.host;
    if (url.port) origin += ":" + std::to_string(*url.port);
    return origin;
}

std::string url_origin(std::string_view text) {
    auto url = parse_url(text);
    return url ? origin_of(*url) : "null";
}

Result<std::string> file_url_path(std::string_view text) {
    auto url = parse_url(text);
    if (!url || url->scheme != "file" || url->opaque_path) return fail("not a file URL");
    if (url->host && !url->host->empty() && *url->host != "localhost") return fail("not a local file URL");
    std::string path;
    for (const auto& segment : url->path) {
        auto decoded = percent_decode(segment);
        // An escaped slash would split one segment into two, and a NUL would cut the path short in
        // system calls that take C strings. The explicit length 2 is needed because a plain
        // literal would end at the NUL.
        if (!decoded || decoded->find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
            return fail("not a local file URL");
        }
        path += "/" + *decoded;
    }
    return path.empty() ? std::string("/") : path;
}

}  // namespace framework
