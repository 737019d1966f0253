#pragma once
// The page's content security policy: the configured directives, with the hash sources of the
// embedded scripts added to "script-src" for every HTML answer. The header is the policy's only
// carrier; the embedded pages hold no policy of their own.
// Thread: any; answers run this on several runtime workers at once, each on its own copy.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/application_context.hpp"
#include "config/web_asset_table.hpp"
#include "framework/core/unicode_text.hpp"

namespace framework {

inline constexpr std::string_view content_security_policy_header = "Content-Security-Policy";

struct PageAnswer {
    std::string text;                   // the page as served
    std::optional<std::string> policy;  // the "Content-Security-Policy" value; none if nothing is configured
};

// The page with asset key `key` as served: its bytes read as UTF-8 (each invalid sequence replaced
// by U+FFFD), and the configured policy with, appended to "script-src" in this order, every global
// script hash and then the page's own inline-script hashes. Nothing else is added (no nonce, nothing
// in "style-src", where a hash would switch off 'unsafe-inline'). With policy modification switched
// off (for "script-src" or altogether) the configured policy is served unchanged.
PageAnswer apply_page_policy(std::string_view key, std::span<const std::uint8_t> page,
                             const config::SecuritySettings& security, const config::WebAssetTable& table);

// "<directive> <sources>" for each entry in the map's order, joined by "; ".
std::string format_policy(const config::ContentSecurityPolicy& policy);

}  // namespace framework
