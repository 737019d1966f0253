#pragma once
// The wire form of a command call: how the page's bridge script sends a call on the ipc scheme and
// how the shell answers it. Pure functions; the web view host feeds them and sends what they give.
// The page's side of this protocol is framework/page/bridge.js; docs/bridge.md describes both.

#include "framework/core/invoke.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace framework {

namespace bridge_header {
inline constexpr std::string_view resolve = "Bridge-Resolve";
inline constexpr std::string_view reject = "Bridge-Reject";
inline constexpr std::string_view invoke_key = "Bridge-Invoke-Key";
inline constexpr std::string_view status = "Bridge-Status";  // "ok" or "error" on every answer
}  // namespace bridge_header

// The bridge's own command by which the page collects a channel message too large to send inline.
inline constexpr std::string_view channel_fetch_command = "plugin:bridge|fetch_channel_data";
inline constexpr std::string_view channel_data_header = "Bridge-Channel-Data";

struct HttpRequest {
    std::string method;
    std::string path;                            // the URL's path, still percent-encoded
    std::map<std::string, std::string> headers;  // names in lower case
    Bytes body;
};

struct HttpAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    Bytes body;
};

// A call read from its request, before the invoke key and the origin are judged.
struct CallRequest {
    std::string command;
    InvokeBody body;
    std::uint32_t resolve_id = 0;
    std::uint32_t reject_id = 0;
    std::string invoke_key;
    // Set when the arguments cannot be taken (they nest too deeply): once the key has matched, the
    // call is rejected with this text instead of being routed.
    std::optional<std::string> refusal;
};

// The answer to a call whose body is not JSON that the shell reads (a text holding half of a UTF-16
// surrogate pair among them).
inline constexpr std::string_view call_body_not_json_text = "the call's body is not valid JSON";

// The rejection of a call whose arguments nest deeper than max_json_depth levels.
std::string arguments_too_deep_text(std::string_view command);

// Reads a request on the ipc scheme: a call, or the answer that ends it at once (an empty answer to
// OPTIONS, 405 for another method, 500 with a plain-text reason for a call it cannot read).
std::variant<CallRequest, HttpAnswer> read_call_request(const HttpRequest& request);

// The POST answer for a settled call.
HttpAnswer call_answer(const InvokeResponse& response);

// Headers every answer on the ipc scheme carries, so that the app origin, and only it, may read them.
std::vector<std::pair<std::string, std::string>> bridge_cors_headers();

// A fresh per-run invoke key: 16 bytes from the system's cryptographic source as 20 characters of Z85.
std::string make_invoke_key();
// Z85 text of bytes whose count is a multiple of four.
std::string z85_encode(std::span<const std::uint8_t> bytes);


}  // namespace framework
