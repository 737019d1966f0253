#pragma once
// The embedded web content, assembled from constant data.

#include "config/web_asset_table.hpp"

#include <memory>

namespace quarlent {

std::shared_ptr<const config::WebAssetTable> make_web_asset_table();

}  // namespace quarlent
