#include "src/lib/web_assets.hpp"

#include "framework/application/test_hooks.hpp"
#include "quarlent_web_content.hpp"

namespace quarlent {

std::shared_ptr<const config::WebAssetTable> make_web_asset_table() {
    if (const auto& replaced = framework::test_hooks().web_assets) return replaced;
    // The table's fields only refer to constant data, so the copy is a handful of pointers.
    return std::make_shared<const config::WebAssetTable>(generated::web_content);
}

}  // namespace quarlent
