#pragma once
// The embedded web content: files of the web client, compiled into the program and served from
// memory. Until the build-time generator lands, the table holds the placeholder page.

#include <string>
#include <string_view>
#include <vector>

namespace config {

struct WebAsset {
    std::string key;         // "/index.html"
    std::string_view bytes;  // the file's bytes, compiled in
};

struct WebAssetTable {
    std::vector<WebAsset> assets;

    const WebAsset* find(std::string_view key) const {
        for (const auto& asset : assets) {
            if (asset.key == key) return &asset;
        }
        return nullptr;
    }
};

}  // namespace config
