#include "framework/policy.hpp"

#include <algorithm>
#include <variant>
#include <vector>

namespace framework {

namespace {

constexpr std::string_view script_directive = "script-src";

bool leaves_scripts_unchanged(const config::DisableAssetPolicyModification& setting) {
    if (const bool* all = std::get_if<bool>(&setting)) return *all;
    const auto& directives = std::get<std::vector<std::string>>(setting);
    return std::find(directives.begin(), directives.end(), script_directive) != directives.end();
}

}  // namespace

std::string format_policy(const config::ContentSecurityPolicy& policy) {
    std::string header;
    for (const auto& [directive, sources] : policy) {
        if (!header.empty()) header += "; ";
        header += directive;
        header += ' ';
        header += sources;
    }
    return header;
}

PageAnswer apply_page_policy(std::string_view key, std::span<const std::uint8_t> page,
                             const config::SecuritySettings& security, const config::WebAssetTable& table) {
    PageAnswer answer;
    answer.text = decode_utf8_lossy(std::string_view(reinterpret_cast<const char*>(page.data()), page.size()));
    // A configuration without a policy sends none, rather than one made of hashes alone.
    if (security.csp.empty()) return answer;

    config::ContentSecurityPolicy policy = security.csp;
    auto scripts = policy.find(std::string(script_directive));
    // Without a "script-src" of its own the policy leaves scripts to "default-src"; a directive made
    // of hashes alone would shut out the page's own script files, so none is created.
    if (scripts != policy.end() && !leaves_scripts_unchanged(security.disable_asset_policy_modification)) {
        const std::span<const config::PolicyHash> own = config::page_policy_hashes_for(table, key);
        std::string& sources = scripts->second;
        sources.reserve(sources.size() + (table.global_policy_hashes.size() + own.size()) * 54);
        for (config::PolicyHash hash : table.global_policy_hashes) {
            sources += ' ';
            sources += hash;
        }
        for (config::PolicyHash hash : own) {
            sources += ' ';
            sources += hash;
        }
    }
    answer.policy = format_policy(policy);
    return answer;
}

}  // namespace framework
