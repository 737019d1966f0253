/*
 * Answers requests on the app origin from a table of Brotli-compressed assets. app_scheme_handler
 * moves the work to a runtime task, serve_app_request reduces the URL to a path, and resolve_asset
 * tries several table keys for that path and unpacks the first that loads. Pages then pass through
 * apply_page_policy, which may add a policy header, while other assets go out unchanged. A path
 * that cannot be resolved becomes a plain-text answer with status 500.
 */
#include "framework/content_server.hpp"

#include <brotli/decode.h>

#include <array>
#include <exception>
#include <utility>

#include "framework/content_signature.hpp"
#include "framework/core/url.hpp"
#include "framework/application/application.hpp"
#include "framework/core/platform.hpp"
#include "framework/policy.hpp"
#include "framework/runtime/runtime.hpp"

namespace framework {

namespace {

// Table keys start with a slash and request paths do not, so the index page is needed in both
// forms.
constexpr std::string_view index_page_key = "/index.html";
constexpr std::string_view index_page_path = "index.html";

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

// One complete Brotli stream, decoded into a buffer that starts at the stored size and grows as the
// decoder hands over its output. Nothing for a damaged, truncated or over-long stream.
std::optional<Bytes> decompress(std::span<const std::uint8_t> stored) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;
    Bytes plain;
    plain.reserve(stored.size());
    const std::uint8_t* next_in = stored.data();
    std::size_t available_in = stored.size();
    for (;;) {
        // With no output space offered, the decoder holds its output until BrotliDecoderTakeOutput
        // collects it.
        std::size_t available_out = 0;
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, nullptr, nullptr);
        // The decoder keeps what it decoded in its own window; taking it from there costs one copy.
        std::size_t taken = 0;
        while (const std::uint8_t* output = BrotliDecoderTakeOutput(decoder.get(), &taken)) {
            // A size of zero means that nothing is left; without this test a non-null pointer
            // would keep the loop running.
            if (taken == 0) break;
            // The bytes belong to the decoder and may change with its next call, so they are
            // copied at once.
            plain.insert(plain.end(), output, output + taken);
        }
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the end of the stream mean the stored data is not one stream.
                if (available_in != 0) return std::nullopt;
                return plain;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                // The decoder has moved next_in and available_in forward, so the next round
                // continues where this one stopped.
                continue;
            // The first call already received all the stored bytes, so a wish for more input means
            // a truncated stream.
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            case BROTLI_DECODER_RESULT_ERROR:
                return std::nullopt;
        }
        return std::nullopt;
    }
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The end of the path component that starts at `at`.
std::size_t component_end(std::string_view path, std::size_t at) {
    while (at < path.size() && !is_separator(path[at])) ++at;
    return at;
}

// The length of a leading Windows path prefix: a drive ("C:"), a UNC share ("\\server\share"), a
// device ("\\.\name") or a verbatim form ("\\?\C:", "\\?\UNC\server\share", "\\?\name"); 0 if none.
std::size_t prefix_length(std::string_view path) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (path.size() >= 2 && letter(path[0]) && path[1] == ':') return 2;
    if (path.size() < 2 || !is_separator(path[0]) || !is_separator(path[1])) return 0;
    if (path.size() >= 3 && (path[2] == '?' || path[2] == '.') && (path.size() == 3 || is_separator(path[3]))) {
        // The path is just "\\?" or "\\.", with no name after it.
        if (path.size() == 3) return 3;
        std::size_t end = component_end(path, 4);
        // The verbatim UNC form has two more components: in "\\?\UNC\server\share\x" the end moves
        // from 7 to 14 and then to 20.
        if (path[2] == '?' && path.substr(4, end - 4) == "UNC" && end < path.size()) {
            end = component_end(path, end + 1);
            if (end < path.size()) end = component_end(path, end + 1);
        }
        return end;
    }
    // For "\\server\share\x" the server ends at 8 and the share at 14, which is the prefix length.
    // A server without a share ends the prefix at the end of the path.
    std::size_t end = component_end(path, 2);
    if (end < path.size()) end = component_end(path, end + 1);
    return end;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

SchemeResponse failure_answer(std::string_view app_origin, std::string_view text) {
    SchemeResponse response;
    response.status = 500;
    response.headers = {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", std::string(app_origin)}};
    response.body.assign(text.begin(), text.end());
    return response;
}

}  // namespace

// Brings a path into the form of the table's keys: a leading slash, single forward slashes, no "."
// segments and no slash at the end. "a//b/./c\d" becomes "/a/b/c/d". A Windows prefix is copied
// unchanged in front, and ".." is kept as an ordinary segment.
std::string to_asset_key(std::string_view path) {
    const std::size_t prefix = prefix_length(path);
    std::string key(path.substr(0, prefix));
    key += '/';
    for (std::size_t at = prefix; at < path.size();) {
        const std::size_t end = component_end(path, at);
        const std::string_view segment = path.substr(at, end - at);
        if (!segment.empty() && segment != ".") {
            key += segment;
            key += '/';
        }
        // This steps over the separator. After the last segment it lands one past the end, which
        // the loop condition allows for.
        at = end + 1;
    }
    // Each segment added its own slash, so the last one is surplus; an empty path keeps its only
    // slash and gives "/".
    if (key != "/") key.pop_back();
    return key;
}

// An unknown key and data that does not decompress look the same to the caller, so resolve_asset
// moves on to its next candidate in both cases.
std::optional<Bytes> load_asset(const config::WebAssetTable& table, std::string_view key) {
    auto stored = config::lookup_asset(table, key);
    if (!stored) return std::nullopt;
    return decompress(*stored);
}

std::string_view content_type_for(std::span<const std::uint8_t> body, std::string_view path) {
    // SVG skips the signature check, so its type depends on the suffix alone.
    const bool svg = path.size() > 3 && ends_with(path, ".svg");
    if (!svg) {
        // A recognised signature wins over the suffix; the table below decides only for the
        // remaining bodies.
        if (auto detected = detect_content_signature(body)) return *detected;
    }
    const auto dot = path.rfind('.');
    // Without a dot the whole path is compared, so a file named just "js" counts as a script. The
    // comparison is case-sensitive.
    const std::string_view suffix = dot == std::string_view::npos ? path : path.substr(dot + 1);
    struct Entry {
        std::string_view suffix;
        std::string_view type;
    };
    static constexpr std::array<Entry, 16> types = {{
        {"bin", "application/octet-stream"},
        {"css", "text/css"},
        {"less", "text/css"},
        {"sass", "text/css"},
        {"styl", "text/css"},
        {"csv", "text/csv"},
        {"html", "text/html"},
        {"ico", "image/vnd.microsoft.icon"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"json", "application/json"},
        {"jsonld", "application/ld+json"},
        {"mp4", "video/mp4"},
        {"rtf", "application/rtf"},
        {"svg", "image/svg+xml"},
        {"txt", "text/plain"},
    }};
    for (const Entry& entry : types) {
        if (entry.suffix == suffix) return entry.type;
    }
    // A page requested without its suffix, such as "about" for about.html, gets its type here.
    return "text/html";
}

Result<ResolvedAsset> resolve_asset(std::string_view path, const config::SecuritySettings& security,
                                    const config::WebAssetTable& table) {
    // One slash at the end is dropped before decoding, so "/docs/" and "/docs" ask for the same
    // asset.
    if (ends_with(path, "/")) path.remove_suffix(1);
    std::string request_path = decode_utf8_lossy(percent_decode_lenient(path));
    if (request_path.empty()) {
        request_path = index_page_path;
    } else if (request_path.front() == '/') {
        request_path.erase(0, 1);
    }

    // The order decides which asset wins: "docs" tries "/docs", "/docs.html" and
    // "/docs/index.html". The index page comes last, so a path without an asset of its own still
    // gets the start page.
    const std::array<std::string, 4> candidates = {to_asset_key(request_path), to_asset_key(request_path + ".html"),
                                                   to_asset_key(request_path + "/index.html"),
                                                   std::string(index_page_key)};
    std::optional<Bytes> bytes;
    std::string_view served_key;
    for (const std::string& key : candidates) {
        bytes = load_asset(table, key);
        if (bytes) {
            // The view points into candidates, which must therefore outlive its use below.
            served_key = key;
            break;
        }
    }
    // Reached only when the index page could not be loaded either.
    if (!bytes) return fail(std::string(asset_not_found) + request_path);

    ResolvedAsset resolved;
    // The key that was found decides this, not the requested path, so a page reached through
    // "docs" gets its policy too.
    if (ends_with(served_key, ".html")) {
        PageAnswer page = apply_page_policy(served_key, *bytes, security, table);
        resolved.body.assign(page.text.begin(), page.text.end());
        resolved.policy = std::move(page.policy);
    } else {
        resolved.body = std::move(*bytes);
    }
    // The type is taken after the policy step, from the body that is really sent.
    resolved.content_type = std::string(content_type_for(resolved.body, request_path));
    return resolved;
}

SchemeResponse serve_app_request(const SchemeRequest& request, const config::AppConfiguration& config,
                                 const config::WebAssetTable& table, std::string_view app_origin) {
    std::string_view url = request.uri;
    // The query and fragment are cut off first, since they play no part in the lookup; with
    // neither present the whole URL stays.
    url = url.substr(0, url.find_first_of("?#"));
    std::string_view path;
    if (url.substr(0, app_origin.size()) == app_origin) {
        const std::string_view rest = url.substr(app_origin.size());
        // The origin must be followed by a slash or by nothing, so a longer host name that merely
        // begins with it does not match. The path then stays empty, which resolve_asset treats as
        // the index page.
        if (rest.empty() || rest.front() == '/') path = rest;
    }

    try {
        auto resolved = resolve_asset(path, config.app.security, table);
        if (!resolved) return failure_answer(app_origin, resolved.error());
        SchemeResponse response;
        response.headers.emplace_back("Access-Control-Allow-Origin", std::string(app_origin));
        response.headers.emplace_back("Content-Type", std::move(resolved->content_type));
        if (resolved->policy) {
            response.headers.emplace_back(std::string(content_security_policy_header), std::move(*resolved->policy));
        }
        response.body = std::move(resolved->body);
        return response;
    } catch (const std::exception& error) {
        // Running out of memory for a body is the only way to get here.
        return failure_answer(app_origin, error.what());
    }
}

void app_scheme_handler(Application& app, SchemeRequest request, std::shared_ptr<SchemeResponder> responder) {
    // The task owns the request and shares the responder, so both outlive this call. The
    // application is held by reference and must outlive the task.
    Runtime::instance().spawn([&app, request = std::move(request), responder = std::move(responder)] {
        // Used when the context has no assets, so such a request takes the usual lookup path
        // instead of needing a case of its own.
        static const config::WebAssetTable no_content;
        const config::ApplicationContext& context = app.context();
        const config::WebAssetTable& table = context.assets ? *context.assets : no_content;
        responder->respond(serve_app_request(request, context.config, table, app_origin()));
    });
}

}  // namespace framework
