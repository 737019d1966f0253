#include "tools/asset_table/table_builder.hpp"

#include "framework/core/ascii.hpp"

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <numeric>
#include <thread>

namespace asset_table {

using framework::fail;

namespace {

// Keys per displacement pair: fewer pairs make a smaller table, more make placement easier.
constexpr std::size_t keys_per_pair = 5;
// Placement attempts before the build gives up (each with a new hash key).
constexpr std::size_t max_attempts = 1000;

struct KeyHash {
    std::uint32_t g;
    std::uint32_t f1;
    std::uint32_t f2;
};

KeyHash hash_of(std::string_view key, std::uint64_t hash_key) {
    const config::SipHash128 hash = config::sip_hash_1_3_128(0, hash_key, key);
    return {static_cast<std::uint32_t>(hash.first >> 32), static_cast<std::uint32_t>(hash.first),
            static_cast<std::uint32_t>(hash.second)};
}

std::uint32_t slot_of(const KeyHash& hash, config::Displacement pair, std::size_t count) {
    const std::uint32_t mixed = pair.d2 + hash.f1 * pair.d1 + hash.f2;
    return static_cast<std::uint32_t>(mixed % count);
}

using framework::ascii_lower;

bool less_ignoring_case(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(ascii_lower(a[i]));
        const auto y = static_cast<unsigned char>(ascii_lower(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // the same but for case: a fixed order all the same
}

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// ---- reading HTML: just enough of the tokenizer to find script elements ----

bool html_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool starts_ignoring_case(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() < at + word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (ascii_lower(text[at + i]) != word[i]) return false;
    }
    return true;
}

// Whether "<name" at `at` opens (or with `closing`, "</name" closes) an element of that name.
bool tag_at(std::string_view html, std::size_t at, std::string_view name, bool closing) {
    const std::size_t open = closing ? 2 : 1;
    if (html.substr(at, open) != (closing ? "</" : "<")) return false;
    if (!starts_ignoring_case(html, at + open, name)) return false;
    const std::size_t after = at + open + name.size();
    return after == html.size() || html_space(html[after]) || html[after] == '/' || html[after] == '>';
}

// Reads the attributes of a start tag from `at` (just after its name) to its ">"; gives the
// position after ">" and whether an attribute named `wanted` is present.
std::size_t read_start_tag(std::string_view html, std::size_t at, std::string_view wanted, bool& found) {
    found = false;
    while (at < html.size()) {
        while (at < html.size() && (html_space(html[at]) || html[at] == '/')) ++at;
        if (at >= html.size()) break;
        if (html[at] == '>') return at + 1;
        const std::size_t name_start = at;
        while (at < html.size() && !html_space(html[at]) && html[at] != '/' && html[at] != '>' &&
               (html[at] != '=' || at == name_start)) {
            ++at;
        }
        const std::string_view name = html.substr(name_start, at - name_start);
        if (name.size() == wanted.size() && starts_ignoring_case(name, 0, wanted)) found = true;
        while (at < html.size() && html_space(html[at])) ++at;
        if (at < html.size() && html[at] == '=') {
            ++at;
            while (at < html.size() && html_space(html[at])) ++at;
            if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
                const char quote = html[at];
                const std::size_t end = html.find(quote, at + 1);
                at = end == std::string_view::npos ? html.size() : end + 1;
            } else {
                while (at < html.size() && !html_space(html[at]) && html[at] != '>') ++at;
            }
        }
    }
    return html.size();
}

// The position of the end tag "</name" that closes raw text starting at `at` (or the end).
std::size_t raw_text_end(std::string_view html, std::size_t at, std::string_view name) {
    for (; at < html.size(); ++at) {
        if (html[at] == '<' && tag_at(html, at, name, true)) return at;
    }
    return html.size();
}

std::string normalise_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// ---- writing C++ and assembly ----

// A C++ string literal of the bytes; octal escapes for anything but plain printable ASCII, so no
// escape can swallow the character after it.
std::string cpp_literal(std::string_view bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\' || byte == '?') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

std::string view_literal(std::string_view text) {
    return "std::string_view(" + cpp_literal(text) + ", " + std::to_string(text.size()) + ")";
}

std::string displacement_list(const std::vector<config::Displacement>& pairs) {
    std::string out;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        out += (i % 6 == 0) ? "\n    " : " ";
        out += "{" + std::to_string(pairs[i].d1) + "u, " + std::to_string(pairs[i].d2) + "u},";
    }
    return out;
}

}  // namespace

std::uint64_t candidate_hash_key(std::size_t attempt) {
    // SplitMix64 from a fixed start: well spread keys, the same every build.
    std::uint64_t z = 0x51a7c0de2024ULL + (attempt + 1) * 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::optional<PerfectHash> place_keys(std::span<const std::string> keys, std::uint64_t hash_key) {
    PerfectHash placed;
    const std::size_t count = keys.size();
    if (count == 0) return placed;
    if (count > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;

    std::vector<KeyHash> hashes;
    hashes.reserve(count);
    for (const std::string& key : keys) hashes.push_back(hash_of(key, hash_key));

    const std::size_t pair_count = (count + keys_per_pair - 1) / keys_per_pair;
    std::vector<std::vector<std::size_t>> groups(pair_count);
    for (std::size_t i = 0; i < count; ++i) groups[hashes[i].g % pair_count].push_back(i);
    // The largest groups are placed first, while most slots are still free.
    std::vector<std::size_t> order(pair_count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return groups[a].size() > groups[b].size(); });

    constexpr std::size_t free_slot = static_cast<std::size_t>(-1);
    placed.displacements.assign(pair_count, {});
    placed.slot_keys.assign(count, free_slot);
    // try_mark[s] == generation: slot s is taken by the group being tried.
    std::vector<std::uint64_t> try_mark(count, 0);
    std::uint64_t generation = 0;
    std::vector<std::uint32_t> slots;

    for (std::size_t group_index : order) {
        const std::vector<std::size_t>& group = groups[group_index];
        if (group.empty()) continue;
        bool done = false;
        for (std::uint32_t d1 = 0; d1 < count && !done; ++d1) {
            for (std::uint32_t d2 = 0; d2 < count && !done; ++d2) {
                ++generation;
                slots.clear();
                bool fits = true;
                for (std::size_t key : group) {
                    const std::uint32_t slot = slot_of(hashes[key], {d1, d2}, count);
                    if (placed.slot_keys[slot] != free_slot || try_mark[slot] == generation) {
                        fits = false;
                        break;
                    }
                    try_mark[slot] = generation;
                    slots.push_back(slot);
                }
                if (!fits) continue;
                placed.displacements[group_index] = {d1, d2};
                for (std::size_t i = 0; i < group.size(); ++i) placed.slot_keys[slots[i]] = group[i];
                done = true;
            }
        }
        if (!done) return std::nullopt;
    }
    return placed;
}

std::string policy_hash(std::span<const std::uint8_t> bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytes.data(), bytes.size());
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(base64) + "'";
}

std::vector<std::string> inline_scripts(std::string_view html) {
    std::vector<std::string> scripts;
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t open = html.find('<', at);
        if (open == std::string_view::npos) break;
        if (html.substr(open, 4) == "<!--") {
            const std::size_t end = html.find("-->", open + 4);
            at = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        // The text of these elements is not markup: a "<script" inside it opens nothing.
        bool raw = false;
        for (std::string_view name : {"style", "textarea", "title", "xmp"}) {
            if (!tag_at(html, open, name, false)) continue;
            bool ignored = false;
            const std::size_t body = read_start_tag(html, open + 1 + name.size(), "", ignored);
            at = raw_text_end(html, body, name);
            raw = true;
            break;
        }
        if (raw) continue;
        if (!tag_at(html, open, "script", false)) {
            at = open + 1;
            continue;
        }
        bool has_source = false;
        const std::size_t body = read_start_tag(html, open + 7, "src", has_source);
        const std::size_t end = raw_text_end(html, body, "script");
        // A script with a source runs the file, never its own text.
        if (!has_source && end > body) scripts.push_back(normalise_line_breaks(html.substr(body, end - body)));
        at = end;
    }
    return scripts;
}

Result<Bytes> compress(std::span<const std::uint8_t> plain, int quality, int window_bits) {
    std::size_t capacity = BrotliEncoderMaxCompressedSize(plain.size());
    if (capacity == 0) capacity = plain.size() + plain.size() / 8 + 1024;
    Bytes stored(capacity);
    std::size_t size = capacity;
    if (!BrotliEncoderCompress(quality, window_bits, BROTLI_MODE_GENERIC, plain.size(), plain.data(), &size,
                               stored.data())) {
        return fail("the Brotli encoder failed");
    }
    stored.resize(size);
    return stored;
}

Result<BuiltTable> place_table(std::vector<BuiltEntry> entries, std::vector<std::string> global_policy_hashes,
                               std::vector<BuiltPage> pages) {
    std::vector<std::string> keys;
    for (const BuiltEntry& entry : entries) keys.push_back(entry.key);
    std::vector<std::string> page_keys;
    for (const BuiltPage& page : pages) page_keys.push_back(page.key);
    for (auto* list : {&keys, &page_keys}) {
        std::vector<std::string> sorted = *list;
        std::sort(sorted.begin(), sorted.end());
        if (auto repeated = std::adjacent_find(sorted.begin(), sorted.end()); repeated != sorted.end()) {
            return fail("the asset key " + *repeated + " occurs twice");
        }
    }

    // Both tables share one hash key, so a key must place both.
    for (std::size_t attempt = 0; attempt < max_attempts; ++attempt) {
        const std::uint64_t hash_key = candidate_hash_key(attempt);
        auto files = place_keys(keys, hash_key);
        if (!files) continue;
        auto page_slots = place_keys(page_keys, hash_key);
        if (!page_slots) continue;

        BuiltTable table;
        table.hash_key = hash_key;
        table.displacements = std::move(files->displacements);
        for (std::size_t key : files->slot_keys) table.entries.push_back(std::move(entries[key]));
        table.global_policy_hashes = std::move(global_policy_hashes);
        table.page_displacements = std::move(page_slots->displacements);
        for (std::size_t key : page_slots->slot_keys) table.pages.push_back(std::move(pages[key]));
        return table;
    }
    return fail("no hash key among " + std::to_string(max_attempts) + " places every asset key");
}

Result<BuiltTable> build_table(const std::vector<ContentFile>& files, const BuildSettings& settings) {
    if (sodium_init() < 0) return fail("libsodium could not start");

    // Compressing at the highest quality is the slow part of the build: one file per worker.
    std::vector<BuiltEntry> entries(files.size());
    std::vector<std::string> failures(files.size());
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            entries[i].key = files[i].key;
            auto stored = compress(files[i].plain, settings.quality, settings.window_bits);
            if (stored) {
                entries[i].stored = std::move(*stored);
            } else {
                failures[i] = files[i].key + ": " + stored.error();
            }
        }
    };
    unsigned threads = settings.threads ? settings.threads : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(files.size(), 1)));
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool) thread.join();
    for (const std::string& failure : failures) {
        if (!failure.empty()) return fail(failure);
    }

    // Every script file's hash, in the order of the keys without regard to letter case.
    std::vector<const ContentFile*> scripts;
    for (const ContentFile& file : files) {
        if (ends_with(file.key, ".js")) scripts.push_back(&file);
    }
    std::sort(scripts.begin(), scripts.end(),
              [](const ContentFile* a, const ContentFile* b) { return less_ignoring_case(a->key, b->key); });
    std::vector<std::string> global_hashes;
    for (const ContentFile* script : scripts) global_hashes.push_back(policy_hash(script->plain));

    // Each page's own inline scripts.
    std::vector<BuiltPage> pages;
    for (const ContentFile& file : files) {
        if (!ends_with(file.key, ".html")) continue;
        BuiltPage page{file.key, {}};
        const std::string_view html(reinterpret_cast<const char*>(file.plain.data()), file.plain.size());
        for (const std::string& script : inline_scripts(html)) {
            page.hashes.push_back(
                policy_hash(std::span(reinterpret_cast<const std::uint8_t*>(script.data()), script.size())));
        }
        pages.push_back(std::move(page));
    }

    return place_table(std::move(entries), std::move(global_hashes), std::move(pages));
}

std::string render_header(const GeneratedNames& names) {
    return "#pragma once\n"
           "// Generated at build time from " +
           names.content_folder +
           " by tools/asset_table; do not edit.\n\n"
           "#include \"config/web_asset_table.hpp\"\n\n"
           "namespace " +
           names.cpp_namespace +
           " {\n"
           "extern const config::WebAssetTable " +
           names.variable +
           ";\n"
           "}\n";
}

std::string render_source(const BuiltTable& table, const GeneratedNames& names) {
    std::string out;
    out += "// Generated at build time from " + names.content_folder + " by tools/asset_table; do not edit.\n\n";
    out += "#include \"" + names.header_file + "\"\n\n#include <cstdint>\n#include <span>\n#include <string_view>\n\n";

    std::size_t blob_size = 0;
    for (const BuiltEntry& entry : table.entries) blob_size += entry.stored.size();
    if (blob_size > 0) {
        out += "// The Brotli streams, one after the other, from " + names.assembly_file + ".\n";
        out += "extern \"C\" const std::uint8_t " + names.blob_symbol + "[" + std::to_string(blob_size) + "];\n\n";
    }

    out += "namespace " + names.cpp_namespace + " {\n\nnamespace {\n\n";
    const auto span_of = [](bool empty, const std::string& array) { return empty ? std::string("{}") : array; };

    if (!table.displacements.empty()) {
        out +=
            "constexpr config::Displacement displacements[] = {" + displacement_list(table.displacements) + "\n};\n\n";
    }
    if (!table.entries.empty()) {
        out += "constexpr config::WebAssetEntry entries[] = {\n";
        std::size_t offset = 0;
        for (const BuiltEntry& entry : table.entries) {
            out += "    {" + view_literal(entry.key) + ", std::span<const std::uint8_t>(" + names.blob_symbol + " + " +
                   std::to_string(offset) + ", " + std::to_string(entry.stored.size()) + ")},\n";
            offset += entry.stored.size();
        }
        out += "};\n\n";
    }
    if (!table.global_policy_hashes.empty()) {
        out += "constexpr config::PolicyHash global_policy_hashes[] = {\n";
        for (const std::string& hash : table.global_policy_hashes) out += "    " + view_literal(hash) + ",\n";
        out += "};\n\n";
    }
    for (std::size_t i = 0; i < table.pages.size(); ++i) {
        if (table.pages[i].hashes.empty()) continue;
        out += "constexpr config::PolicyHash page_" + std::to_string(i) + "_hashes[] = {\n";
        for (const std::string& hash : table.pages[i].hashes) out += "    " + view_literal(hash) + ",\n";
        out += "};\n\n";
    }
    if (!table.page_displacements.empty()) {
        out += "constexpr config::Displacement page_displacements[] = {" + displacement_list(table.page_displacements) +
               "\n};\n\n";
    }
    if (!table.pages.empty()) {
        out += "constexpr config::PagePolicyEntry page_entries[] = {\n";
        for (std::size_t i = 0; i < table.pages.size(); ++i) {
            const BuiltPage& page = table.pages[i];
            out += "    {" + view_literal(page.key) + ", " +
                   span_of(page.hashes.empty(), "page_" + std::to_string(i) + "_hashes") + "},\n";
        }
        out += "};\n\n";
    }
    out += "}  // namespace\n\n";

    out += "constinit const config::WebAssetTable " + names.variable + "{\n";
    out += "    " + std::to_string(table.hash_key) + "ULL,\n";
    out += "    " + span_of(table.displacements.empty(), "displacements") + ",\n";
    out += "    " + span_of(table.entries.empty(), "entries") + ",\n";
    out += "    " + span_of(table.global_policy_hashes.empty(), "global_policy_hashes") + ",\n";
    out += "    {" + span_of(table.page_displacements.empty(), "page_displacements") + ", " +
           span_of(table.pages.empty(), "page_entries") + "},\n";
    out += "};\n\n}  // namespace " + names.cpp_namespace + "\n";
    return out;
}

std::string render_assembly(const BuiltTable& table, const GeneratedNames& names) {
    std::string path;
    for (char c : names.blob_path) {
        if (c == '"' || c == '\\') path += '\\';
        path += c;
    }
    std::string out = "/* Generated at build time from " + names.content_folder +
                      " by tools/asset_table; do not edit.\n"
                      "   The Brotli streams of the web asset table, embedded as they are. */\n";
    if (!table.entries.empty()) {
        const std::string& symbol = names.blob_symbol;
        out += "    .section .rodata." + symbol +
               ",\"a\",@progbits\n"
               "    .balign 16\n"
               "    .globl " +
               symbol +
               "\n"
               "    .hidden " +
               symbol +
               "\n"
               "    .type " +
               symbol + ", @object\n" + symbol +
               ":\n"
               "    .incbin \"" +
               path +
               "\"\n"
               "    .size " +
               symbol + ", . - " + symbol + "\n";
    }
    // The blob needs no executable stack.
    out += "    .section .note.GNU-stack,\"\",@progbits\n";
    return out;
}

Bytes render_blob(const BuiltTable& table) {
    Bytes blob;
    for (const BuiltEntry& entry : table.entries) blob.insert(blob.end(), entry.stored.begin(), entry.stored.end());
    return blob;
}

}  // namespace asset_table
