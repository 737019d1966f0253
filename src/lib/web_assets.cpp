#include "src/lib/web_assets.hpp"

#include "src/lib/placeholder_page.hpp"

namespace quarlent {

std::shared_ptr<const config::WebAssetTable> make_web_asset_table() {
    auto table = std::make_shared<config::WebAssetTable>();
    table->assets.push_back({"/index.html", placeholder_page});
    return table;
}

}  // namespace quarlent
