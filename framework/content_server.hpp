#pragma once
// The content server: answers every request of the web view on the app scheme from the embedded web
// content. Client routes fall back to the index page; each file is decompressed anew for every
// request; an HTML answer carries the page's content security policy.
// Thread: app_scheme_handler on the main thread (it only starts a runtime task); everything else on
// the runtime's workers, several requests at once, over shared read-only tables.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/application_context.hpp"
#include "config/web_asset_table.hpp"
#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"
#include "framework/core/schemes.hpp"

namespace framework {

class Application;

// The text that starts the failure when not even the index page can be loaded.
inline constexpr std::string_view asset_not_found = "asset not found: ";

struct ResolvedAsset {
    Bytes body;
    std::string content_type;
    std::optional<std::string> policy;  // the "Content-Security-Policy" value of an HTML answer
};

// Starts one runtime task that answers the request from the application's web asset table through
// the responder, and returns at once. Main thread.
void app_scheme_handler(Application& app, SchemeRequest request, std::shared_ptr<SchemeResponder> responder);

// The whole answer to one request on the app origin: 200 with "Access-Control-Allow-Origin",
// "Content-Type" and, for a page, "Content-Security-Policy", in that order; or 500, "text/plain",
// with the failure's text. The method, headers and body of the request are not looked at.
SchemeResponse serve_app_request(const SchemeRequest& request, const config::AppConfiguration& config,
                                 const config::WebAssetTable& table, std::string_view app_origin);

// The answer for a request path (what follows the app origin, without query or fragment): the path
// without one trailing "/", percent-decoded, the empty path meaning "index.html"; tried as itself,
// "<path>.html", "<path>/index.html" and then "/index.html". Fails with "asset not found: <path>"
// only when even the index page cannot be loaded.
Result<ResolvedAsset> resolve_asset(std::string_view path, const config::SecuritySettings& security,
                                    const config::WebAssetTable& table);

// The file's plain bytes, decompressed into a new buffer; nothing when the key names no file or its
// stream does not decompress.
std::optional<Bytes> load_asset(const config::WebAssetTable& table, std::string_view key);

// The asset key of a path read by Windows path rules: "/" and "\" both separate, empty and "."
// segments are dropped, ".." stays, a drive, UNC or device prefix stays in front; always rooted,
// without a trailing "/" (the empty path gives "/").
std::string to_asset_key(std::string_view path);

// The content type of an answer: a path ending in ".svg" is "image/svg+xml" whatever its body;
// otherwise the body's signature decides, and failing that the path's suffix.
std::string_view content_type_for(std::span<const std::uint8_t> body, std::string_view path);

}  // namespace framework
