#pragma once
// The update facility's HTTP client: one GET at a time over libcurl, verifying the server against the
// system's certificate store. Redirects are followed within http(s) only.
// Thread: any thread; a request blocks until it ends, so it runs on a blocking worker.

#include "framework/core/result.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework::updater {

// Sent with every request of the facility: its name and version, 27 characters.
inline constexpr std::string_view update_user_agent = "quarlent-plugin-updater/0.1";

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpClientSettings {
    bool accept_invalid_certs = false;
    bool accept_invalid_hostnames = false;
    bool allow_insecure_redirects = false;  // an https request may be redirected to http
    // Tests only: a CA file trusted in place of the system's store. The program never sets it.
    std::string test_ca_file;
};

struct HttpRequest {
    std::string url;
    HeaderList headers;
    std::optional<std::uint64_t> timeout_ms;  // the whole request; none: no limit
    std::optional<std::string> proxy;
};

struct HttpResponseHead {
    long status = 0;
    std::optional<std::uint64_t> content_length;
};

// What to do with the answer once its status is known, and after each piece of its body: read on or
// stop here.
enum class BodyDecision { read, stop };

using HeadHandler = std::function<BodyDecision(const HttpResponseHead&)>;
using PieceHandler = std::function<BodyDecision(std::span<const std::uint8_t>)>;

// Sends the request. `on_head` is called once with the final answer's status and length, before any
// piece of the body; `on_piece` then gets each piece as it arrives. Either may stop the transfer,
// which closes the connection without reading the rest. Fails with the client's message for a
// transport failure (a time-out included); stopping is not a failure.
Result<HttpResponseHead> http_get(const HttpClientSettings& settings, const HttpRequest& request,
                                  const HeadHandler& on_head, const PieceHandler& on_piece);

// "404 Not Found": the code and its standard reason phrase.
std::string status_text(long status);

// Whether a header of this name is in the list (names compare without regard to case).
bool has_header(const HeaderList& headers, std::string_view name);

}  // namespace framework::updater
