#include "framework/content_server.hpp"

#include "framework/bridge/protocol.hpp"
#include "framework/core/platform.hpp"

namespace framework {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view media_type_for(std::string_view key) {
    struct Entry {
        std::string_view extension;
        std::string_view type;
    };
    static constexpr Entry types[] = {
        {".html", "text/html"},      {".js", "text/javascript"}, {".css", "text/css"},
        {".json", "application/json"}, {".svg", "image/svg+xml"}, {".png", "image/png"},
        {".woff2", "font/woff2"},    {".ico", "image/x-icon"},   {".txt", "text/plain"},
    };
    for (const auto& entry : types) {
        if (ends_with(key, entry.extension)) return entry.type;
    }
    return "application/octet-stream";
}

SchemeResponse text_answer(int status, std::string_view text) {
    SchemeResponse response;
    response.status = status;
    response.headers = {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", app_origin()}};
    response.body.assign(text.begin(), text.end());
    return response;
}

}  // namespace

std::optional<std::string> resolve_asset_key(const config::WebAssetTable& table, std::string_view path) {
    path = path.substr(0, path.find_first_of("?#"));
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto decoded = percent_decode(path);
    if (!decoded) return std::nullopt;
    if (decoded->empty()) decoded = "index.html";

    std::string key = "/" + *decoded;
    for (const std::string& candidate : {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
        if (table.find(candidate)) return candidate;
    }
    return std::nullopt;
}

SchemeResponse serve_asset(const config::WebAssetTable& table, std::string_view path) {
    auto key = resolve_asset_key(table, path);
    if (!key) return text_answer(500, "asset not found: " + std::string(path));
    const config::WebAsset* asset = table.find(*key);
    SchemeResponse response;
    response.headers = {{"Content-Type", std::string(media_type_for(*key))},
                        {"Access-Control-Allow-Origin", app_origin()}};
    response.body.assign(asset->bytes.begin(), asset->bytes.end());
    return response;
}

}  // namespace framework
