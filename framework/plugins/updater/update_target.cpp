/*
 * Works out which package of an update feed belongs to this build, and fills the build's values
 * into endpoint URLs. A target of system, processor and package kind, fixed when the program is
 * compiled, is turned into lookup keys from the specific to the general, and select_update_entry
 * takes the first one the manifest lists. expand_endpoint serves the step before that, when the
 * feed's address is formed.
 */
#include "framework/plugins/updater/update_target.hpp"

#include <cstdio>

#ifndef QUARLENT_BUNDLE_KIND
// Without this macro from the build, the kind becomes BundleKind::unknown and the lookup uses just
// the "<os>-<arch>" key.
#define QUARLENT_BUNDLE_KIND "unknown"
#endif

namespace framework::updater {

namespace {

// Taken from the compiler's target, so a 32-bit x86 build reports i686 even on a 64-bit machine.
constexpr std::string_view this_processor =
#if defined(__x86_64__) || defined(_M_X64)
    "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
    "i686";
#elif defined(__arm__)
    "armv7";
#elif defined(__riscv) && __riscv_xlen == 64
    "riscv64";
#else
    "unknown";
#endif

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a value that contains the pattern itself
    // cannot make the loop endless.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string percent_encode_version(std::string_view version) {
    std::string encoded;
    for (char c : version) {
        auto byte = static_cast<unsigned char>(c);
        // A "+" starts build metadata in a version but can be read as a space in a URL query:
        // "1.2.0+5" becomes "1.2.0%2B5". The unsigned byte keeps non-ASCII values at two hex
        // digits, which the four-character buffer needs.
        if (byte < 0x20 || byte == '+' || byte >= 0x7f) {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            encoded += escape;
        } else {
            encoded += c;
        }
    }
    return encoded;
}

// ["a", "b"]
std::string quoted_list(const std::vector<std::string>& keys) {
    std::string text = "[";
    for (std::size_t i = 0; i < keys.size(); ++i) text += (i ? ", \"" : "\"") + keys[i] + "\"";
    return text + "]";
}

}  // namespace

std::string_view bundle_kind_name(BundleKind kind) {
    switch (kind) {
        case BundleKind::deb: return "deb";
        case BundleKind::rpm: return "rpm";
        case BundleKind::appimage: return "appimage";
        case BundleKind::msi: return "msi";
        case BundleKind::nsis: return "nsis";
        case BundleKind::unknown: break;
    }
    return "unknown";
}

BundleKind bundle_kind_from_name(std::string_view name) {
    // Searches through bundle_kind_name so that the spellings stand in one place; a kind added to
    // the enum must be added to this list too. Names match exactly, and others give unknown.
    for (BundleKind kind : {BundleKind::deb, BundleKind::rpm, BundleKind::appimage, BundleKind::msi, BundleKind::nsis}) {
        if (bundle_kind_name(kind) == name) return kind;
    }
    return BundleKind::unknown;
}

UpdateTarget windows_update_target() { return {"windows", "x86_64", BundleKind::nsis}; }

UpdateTarget linux_update_target() {
    return {"linux", std::string(this_processor), bundle_kind_from_name(QUARLENT_BUNDLE_KIND)};
}

UpdateTarget this_build_update_target() {
#ifdef _WIN32
    return windows_update_target();
#else
    return linux_update_target();
#endif
}

std::vector<std::string> candidate_target_keys(const UpdateTarget& target) {
    std::string base = target.os + "-" + target.arch;
    if (target.kind == BundleKind::unknown) return {base};
    // A Linux x86_64 deb build tries "linux-x86_64-deb", then "linux-x86_64".
    return {base + "-" + std::string(bundle_kind_name(target.kind)), base};
}

std::string expand_endpoint(std::string_view endpoint, std::string_view current_version, std::string_view target,
                            std::string_view arch, std::string_view bundle_type) {
    const std::string version = percent_encode_version(current_version);
    const std::pair<std::string_view, std::string_view> variables[] = {
        {"current_version", version}, {"target", target}, {"arch", arch}, {"bundle_type", bundle_type}};
    std::string url(endpoint);
    for (const auto& [name, value] : variables) {
        replace_all(url, "%7B%7B" + std::string(name) + "%7D%7D", value);
    }
    for (const auto& [name, value] : variables) {
        replace_all(url, "{{" + std::string(name) + "}}", value);
    }
    return url;
}

Result<UpdatePlatformEntry> select_update_entry(const UpdateManifest& manifest, const UpdateTarget& target,
                                                const std::optional<std::string>& caller_target) {
    // The flat form is read without a test, relying on the manifest reader to have set both
    // members when platforms is absent. A caller's target has no effect on it.
    if (!manifest.platforms) return UpdatePlatformEntry{*manifest.url, *manifest.signature};
    const auto& platforms = *manifest.platforms;
    // A caller's key is looked up exactly, with no fallback to this build's own keys.
    if (caller_target) {
        auto found = platforms.find(*caller_target);
        if (found == platforms.end()) {
            return fail("the platform `" + *caller_target + "` was not found in the response `platforms` object");
        }
        return found->second;
    }
    auto candidates = candidate_target_keys(target);
    for (const auto& key : candidates) {
        if (auto found = platforms.find(key); found != platforms.end()) return found->second;
    }
    return fail("None of the fallback platforms `" + quoted_list(candidates) +
                "` were found in the response `platforms` object");
}

}  // namespace framework::updater
