#pragma once
// The embedded web content: the web asset table assembled from the constant data that the build
// generates from the web content folder (tools/asset_table).
// Thread: the main thread, once at start-up.

#include <memory>

#include "config/web_asset_table.hpp"

namespace quarlent {

// The compiled-in table, or the table that a test entry point put in its place.
std::shared_ptr<const config::WebAssetTable> make_web_asset_table();

}  // namespace quarlent
