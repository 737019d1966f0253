#pragma once
// The embedded web content: every file of the web client as one Brotli stream, found by a perfect
// hash of its asset key, with the script hash sources that the page's policy lists. The tables are
// constant data written at build time by tools/asset_table; nothing here is ever written or freed.
// Thread: any (read-only data and pure functions).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "config/sip_hash.hpp"

namespace config {

// One displacement pair of the perfect hash.
struct Displacement {
    std::uint32_t d1 = 0;
    std::uint32_t d2 = 0;
};

// An embedded file: its asset key ("/" and its path below the web content folder, such as
// "/assets/index-BVtTA22O.js") and one complete Brotli stream of its bytes.
struct WebAssetEntry {
    std::string_view key;
    std::span<const std::uint8_t> stored;
};

// A script hash source: "'sha256-" + the base64 of a SHA-256 digest + "'" (53 characters).
using PolicyHash = std::string_view;

// The hash sources of one HTML page's own inline scripts.
struct PagePolicyEntry {
    std::string_view key;
    std::span<const PolicyHash> hashes;
};

// A perfect-hash table from an HTML page's asset key to its inline scripts' hashes; it uses the
// hash key of the table that holds it.
struct PagePolicyHashes {
    std::span<const Displacement> displacements;
    std::span<const PagePolicyEntry> entries;
};

struct WebAssetTable {
    std::uint64_t hash_key = 0;
    std::span<const Displacement> displacements;
    std::span<const WebAssetEntry> entries;  // each at the slot that its key hashes to
    // One per embedded ".js" file, in the order of their asset keys compared without regard to
    // letter case; files of identical content give the same text twice.
    std::span<const PolicyHash> global_policy_hashes;
    PagePolicyHashes page_policy_hashes;
};

// The slot at which `key` must stand in a table of `entry_count` entries: SipHash-1-3-128 of the
// key's bytes keyed (0, hash_key) gives g, f1 and f2; the pair at g picks the slot
// (d2 + f1 * d1 + f2) mod 2^32 mod entry_count. Nothing when the table is empty.
inline std::optional<std::size_t> perfect_hash_slot(std::uint64_t hash_key, std::span<const Displacement> displacements,
                                                    std::size_t entry_count, std::string_view key) {
    if (displacements.empty() || entry_count == 0) return std::nullopt;
    const SipHash128 hash = sip_hash_1_3_128(0, hash_key, key);
    const auto g = static_cast<std::uint32_t>(hash.first >> 32);
    const auto f1 = static_cast<std::uint32_t>(hash.first);
    const auto f2 = static_cast<std::uint32_t>(hash.second);
    const Displacement& pair = displacements[g % displacements.size()];
    const std::uint32_t mixed = pair.d2 + f1 * pair.d1 + f2;  // wraps modulo 2^32
    return mixed % entry_count;
}

// The stored Brotli stream of the file with this asset key, or nothing: one hash and at most one
// key comparison, no allocation.
inline std::optional<std::span<const std::uint8_t>> lookup_asset(const WebAssetTable& table, std::string_view key) {
    auto slot = perfect_hash_slot(table.hash_key, table.displacements, table.entries.size(), key);
    if (!slot) return std::nullopt;
    const WebAssetEntry& entry = table.entries[*slot];
    if (entry.key != key) return std::nullopt;
    return entry.stored;
}

// The hash sources of the inline scripts of the page with this asset key; none when the table has
// no entry for it.
inline std::span<const PolicyHash> page_policy_hashes_for(const WebAssetTable& table, std::string_view key) {
    const PagePolicyHashes& pages = table.page_policy_hashes;
    auto slot = perfect_hash_slot(table.hash_key, pages.displacements, pages.entries.size(), key);
    if (!slot) return {};
    const PagePolicyEntry& entry = pages.entries[*slot];
    if (entry.key != key) return {};
    return entry.hashes;
}

}  // namespace config
