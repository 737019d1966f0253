/*
 * Translates between HTTP messages on the ipc scheme and command calls. read_call_request checks
 * the method, path, callback headers, key header and body in that order and stops at the first
 * problem with a plain-text answer. The invoke key is only copied into the call, so the caller has
 * to compare it. call_answer turns the settled response back into HTTP, and both directions share
 * the same cross-origin headers. make_invoke_key produces the key text through z85_encode.
 */
#include "framework/bridge/protocol.hpp"

#include "framework/core/ascii.hpp"
#include "framework/core/platform.hpp"
#include "framework/core/random_bytes.hpp"
#include "framework/core/url.hpp"

#include <sodium.h>

#include <array>
#include <charconv>
#include <optional>
#include <stdexcept>

namespace framework {

namespace {

// Header names are stored in lower case, so the wanted name is lowered before the lookup. The
// pointer refers into the request and is valid only as long as the request is.
const std::string* header(const HttpRequest& request, std::string_view name) {
    auto found = request.headers.find(ascii_lowercase(name));
    return found == request.headers.end() ? nullptr : &found->second;
}

HttpAnswer plain_text(int status, std::string_view text) {
    HttpAnswer answer;
    answer.status = status;
    answer.headers = bridge_cors_headers();
    answer.headers.emplace_back("Content-Type", "text/plain");
    answer.body.assign(text.begin(), text.end());
    return answer;
}

std::optional<std::uint32_t> parse_callback_id(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12" is accepted, while "12a", "+1", an empty text and
    // 4294967296 are not.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The media type without parameters, in lower case: "application/json; charset=utf-8" -> "application/json".
std::string media_type(std::string_view content_type) {
    // Without a semicolon the position is npos, and substr then takes the whole text.
    auto end = content_type.find(';');
    return ascii_lowercase(trim_ascii(content_type.substr(0, end), [](char c) { return c == ' '; }));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> bridge_cors_headers() {
    // A browser asks with OPTIONS before it sends custom headers, and blocks the call if one of
    // them is not allowed here. A new request header must therefore be added to this list, and a
    // response header that the page reads to the exposed ones.
    return {
        {"Access-Control-Allow-Origin", app_origin()},
        {"Access-Control-Allow-Methods", "POST, OPTIONS"},
        {"Access-Control-Allow-Headers", "Content-Type, " + std::string(bridge_header::resolve) + ", " +
                                             std::string(bridge_header::reject) + ", " +
                                             std::string(bridge_header::invoke_key) + ", " +
                                             std::string(channel_data_header)},
        {"Access-Control-Expose-Headers", std::string(bridge_header::status)},
    };
}

std::variant<CallRequest, HttpAnswer> read_call_request(const HttpRequest& request) {
    if (request.method == "OPTIONS") {
        HttpAnswer answer;
        answer.headers = bridge_cors_headers();
        return answer;
    }
    if (request.method != "POST") return plain_text(405, "only POST and OPTIONS are allowed");

    std::string_view path = request.path;
    // One leading slash is removed before decoding, so an encoded slash at the start would remain
    // part of the command's name.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto command = percent_decode(path);
    if (!command || command->empty()) return plain_text(500, "the call names no command");

    CallRequest call;
    call.command = std::move(*command);

    const std::string* resolve = header(request, bridge_header::resolve);
    const std::string* reject = header(request, bridge_header::reject);
    if (!resolve) return plain_text(500, "missing " + std::string(bridge_header::resolve) + " header");
    if (!reject) return plain_text(500, "missing " + std::string(bridge_header::reject) + " header");
    // Both headers are known to be present before either is parsed, so a missing header is
    // reported ahead of a malformed one.
    auto resolve_id = parse_callback_id(*resolve);
    auto reject_id = parse_callback_id(*reject);
    if (!resolve_id) return plain_text(500, std::string(bridge_header::resolve) + " is not an unsigned 32-bit number");
    if (!reject_id) return plain_text(500, std::string(bridge_header::reject) + " is not an unsigned 32-bit number");
    call.resolve_id = *resolve_id;
    call.reject_id = *reject_id;

    const std::string* key = header(request, bridge_header::invoke_key);
    if (!key) return plain_text(500, "missing " + std::string(bridge_header::invoke_key) + " header");
    call.invoke_key = *key;

    const std::string* content_type = header(request, "Content-Type");
    if (!content_type) return plain_text(500, "missing Content-Type header");
    std::string type = media_type(*content_type);
    if (type == "application/json") {
        std::string_view text(reinterpret_cast<const char*>(request.body.data()), request.body.size());
        BoundedJson arguments = parse_json_within(text);
        // Text that is not JSON ends the request here. Arguments that nest too deeply do not: the
        // call keeps its callback ids and key and gains a refusal text.
        if (arguments.value.is_discarded()) return plain_text(500, call_body_not_json_text);
        if (arguments.too_deep) call.refusal = arguments_too_deep_text(call.command);
        call.body = std::move(arguments.value);
    } else if (type == "application/octet-stream") {
        call.body = request.body;
    } else {
        // The reason quotes the header as it arrived, not the shortened lower-case type that was
        // compared.
        return plain_text(500, "unknown content type " + *content_type);
    }
    return call;
}

std::string arguments_too_deep_text(std::string_view command) {
    return "invalid args for command `" + std::string(command) + "`: the arguments are " + too_deep_text();
}

HttpAnswer call_answer(const InvokeResponse& response) {
    HttpAnswer answer;
    answer.headers = bridge_cors_headers();
    // The outcome travels in this header alone; the HTTP status stays 200 for a failed command
    // too.
    answer.headers.emplace_back(std::string(bridge_header::status), response.ok ? "ok" : "error");
    // The payload's form picks the content type, which tells the page whether to read raw bytes or
    // JSON.
    if (const auto* bytes = std::get_if<Bytes>(&response.payload)) {
        answer.headers.emplace_back("Content-Type", "application/octet-stream");
        answer.body = *bytes;
    } else {
        answer.headers.emplace_back("Content-Type", "application/json");
        std::string text = to_json_text(std::get<Json>(response.payload));
        answer.body.assign(text.begin(), text.end());
    }
    return answer;
}

std::string z85_encode(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view alphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    // A partial group would make the loop below read past the end of the bytes.
    if (bytes.size() % 4 != 0) throw std::invalid_argument("Z85 takes whole groups of four bytes");
    std::string out;
    out.reserve(bytes.size() / 4 * 5);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // The first byte is the most significant. Each byte is widened before the shift, so a high
        // bit cannot run into the sign of an int.
        std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                              (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
        std::array<char, 5> group{};
        // Five digits are enough, since 85^5 is 4437053125 and four bytes stay below 4294967296.
        // The remainder gives the lowest digit first, so the group is filled from its end: the
        // value 86 leaves 1, then 1, then zeros, and becomes "00011".
        for (int digit = 4; digit >= 0; --digit) {
            group[static_cast<std::size_t>(digit)] = alphabet[value % 85];
            value /= 85;
        }
        out.append(group.begin(), group.end());
    }
    return out;
}

std::string make_invoke_key() {
    Bytes bytes = random_bytes(16);
    std::string key = z85_encode(bytes);
    // sodium_memzero is used because a plain memset of a buffer about to be freed may be optimised
    // away. Only the raw bytes are wiped; the returned text still holds the key.
    sodium_memzero(bytes.data(), bytes.size());
    return key;
}

}  // namespace framework
