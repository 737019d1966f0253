#pragma once
// Answers the web view's requests on the app scheme from the embedded web content.
// Thread: a runtime worker (pure functions over constant data).

#include "config/web_asset_table.hpp"
#include "framework/core/schemes.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace framework {

// The asset key a request path names: query and fragment dropped, a trailing "/" dropped,
// percent-decoded; the empty path names "/index.html". A missing name is tried as "<path>.html",
// then "<path>/index.html", then "/index.html", so that every client route loads the index page.
std::optional<std::string> resolve_asset_key(const config::WebAssetTable& table, std::string_view path);

SchemeResponse serve_asset(const config::WebAssetTable& table, std::string_view path);

}  // namespace framework
