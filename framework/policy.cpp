#include "framework/policy.hpp"

#include <algorithm>
#include <variant>
#include <vector>

namespace framework {

namespace {

constexpr std::string_view script_directive = "script-src";
constexpr std::string_view replacement_character = "\xef\xbf\xbd";

bool leaves_scripts_unchanged(const config::DisableAssetPolicyModification& setting) {
    if (const bool* all = std::get_if<bool>(&setting)) return *all;
    const auto& directives = std::get<std::vector<std::string>>(setting);
    return std::find(directives.begin(), directives.end(), script_directive) != directives.end();
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 with `invalid` set to the length of
// the maximal prefix of a sequence that stops being well formed (at least 1).
std::size_t sequence_length(std::string_view bytes, std::size_t at, std::size_t& invalid) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    invalid = 1;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) return 0;
        const unsigned char next = byte(at + i);
        if (next < low || next > high) return 0;
        low = 0x80;
        high = 0xbf;
        invalid = i + 1;
    }
    return length;
}

}  // namespace

std::string decode_utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t run_start = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t invalid = 0;
        if (std::size_t length = sequence_length(bytes, at, invalid)) {
            at += length;
            continue;
        }
        text.append(bytes.substr(run_start, at - run_start));
        text.append(replacement_character);
        at += invalid;
        run_start = at;
    }
    text.append(bytes.substr(run_start));
    return text;
}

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
