#pragma once
// Builds the web asset table from a web content folder's files: one Brotli stream per file, the
// perfect hash that places every asset key at its own slot, the script hash sources of the page's
// policy, and the C++ source, header, assembly file and blob that carry them into the program.
// Used by the generator program and by the tests. Thread: any; nothing is shared between calls.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/web_asset_table.hpp"
#include "framework/core/result.hpp"

namespace asset_table {

using framework::Result;
using Bytes = std::vector<std::uint8_t>;

// Where each key stands: `slot_keys[s]` is the index (into the keys given) of the key at slot s.
struct PerfectHash {
    std::vector<config::Displacement> displacements;
    std::vector<std::size_t> slot_keys;
};

// The displacements for these keys under `hash_key`, with about five keys per pair; nothing when
// this key leaves some group of keys without a collision-free placement. The keys must differ.
std::optional<PerfectHash> place_keys(std::span<const std::string> keys, std::uint64_t hash_key);

// The hash keys that the build tries, in order: a fixed sequence, so that the same content always
// gives the same table.
std::uint64_t candidate_hash_key(std::size_t attempt);

// "'sha256-" + base64 of the SHA-256 digest of the bytes + "'".
std::string policy_hash(std::span<const std::uint8_t> bytes);

// The text of each script element of an HTML page that has content and no "src" attribute, as
// the browser hashes it: every character between the start tag and "</script", with CR LF and lone
// CR read as LF, as the HTML parser reads them.
std::vector<std::string> inline_scripts(std::string_view html);

// One complete Brotli stream of the bytes.
Result<Bytes> compress(std::span<const std::uint8_t> plain, int quality, int window_bits);

struct ContentFile {
    std::string key;  // "/assets/index-BVtTA22O.js"
    Bytes plain;
};

struct BuiltEntry {
    std::string key;
    Bytes stored;
};

struct BuiltPage {
    std::string key;
    std::vector<std::string> hashes;
};

struct BuiltTable {
    std::uint64_t hash_key = 0;
    std::vector<config::Displacement> displacements;
    std::vector<BuiltEntry> entries;  // in slot order
    std::vector<std::string> global_policy_hashes;
    std::vector<config::Displacement> page_displacements;
    std::vector<BuiltPage> pages;  // in slot order
};

struct BuildSettings {
    int quality = 11;
    int window_bits = 22;
    unsigned threads = 0;  // 0: one per processor
};

// The whole table for these files (keys must differ). Fails when a file does not compress or keys
// repeat.
Result<BuiltTable> build_table(const std::vector<ContentFile>& files, const BuildSettings& settings);

// The table with streams that are already made (for tests that need a stream of their own, such as
// a damaged one): hash key, placement and hash lists as build_table makes them.
Result<BuiltTable> place_table(std::vector<BuiltEntry> entries, std::vector<std::string> global_policy_hashes,
                               std::vector<BuiltPage> pages);

// The texts of the generated files.
struct GeneratedNames {
    std::string cpp_namespace;   // "quarlent::generated"
    std::string variable;        // "web_content"
    std::string header_file;     // the header's file name, included by the source
    std::string assembly_file;   // the assembly file's name
    std::string blob_symbol;     // the assembler symbol of the concatenated streams
    std::string blob_path;       // the blob's absolute path, for .incbin
    std::string content_folder;  // for the files' opening comment
};

std::string render_header(const GeneratedNames& names);
std::string render_source(const BuiltTable& table, const GeneratedNames& names);
std::string render_assembly(const BuiltTable& table, const GeneratedNames& names);
// The streams of the entries, in slot order, one after the other.
Bytes render_blob(const BuiltTable& table);

}  // namespace asset_table
