// The content server's benchmark: resolves and decompresses every file of a web asset table many
// times, as the web view's requests do, and compares that with the Brotli library's own one-call
// decoder writing into a buffer of the known size (the floor). Also times the perfect-hash look-up
// and checks that it needs one hash and at most one key comparison.
//
// It runs over the program's compiled-in table when that holds a real web client build; when the
// table is small (the placeholder or an early build) it makes a set of files of the size and mix of
// a full web client build (487 files, about 26 MB) and builds its table as the generator does.
//
// Usage: content_server_bench [rounds]      (default 20; prints figures, fails on nothing)

#include <brotli/decode.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config/application_context.hpp"
#include "config/web_asset_table.hpp"
#include "framework/content_server.hpp"
#include "quarlent_web_content.hpp"
#include "tools/asset_table/table_builder.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t small_table = 100;

// ---- a set of files shaped like a full web client build ----

std::string script_text(std::mt19937_64& random, std::size_t size) {
    // Minified code repeats itself: a few thousand short phrases (keywords, punctuation, short
    // identifiers) drawn with a skew towards the common ones, with the odd number between them.
    // Brotli packs such text about four to five times, as it does a real bundle.
    static const char* tokens[] = {
        "function", "return", "const ",  "let ",   "var ",   "if",     "else ",  "for", "new ", "this", "null",
        "!0",       "!1",     "typeof ", "await ", "async ", "import", "export", "(",   ")",    "{",    "}",
        "[",        "]",      ";",       ",",      ".",      "=",      "=>",     "===", "!==",  "&&",   "||",
        "?",        ":",      "+",       "-",      "*",      "!",      "<",      ">",   "\"",   "'",    "`"};
    std::vector<std::string> names;
    for (int i = 0; i < 1500; ++i) {
        std::string name;
        const int length = 1 + static_cast<int>(random() % 6);
        for (int c = 0; c < length; ++c)
            name += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_$"[random() % 54];
        names.push_back(name);
    }
    std::vector<std::string> phrases;
    for (int i = 0; i < 3000; ++i) {
        std::string phrase;
        const int length = 3 + static_cast<int>(random() % 8);
        for (int t = 0; t < length; ++t) {
            phrase += random() % 2 ? tokens[random() % std::size(tokens)] : names[random() % names.size()];
        }
        phrases.push_back(phrase);
    }
    std::string text;
    text.reserve(size + 256);
    while (text.size() < size) {
        // A rough Zipf skew: the cube of a uniform draw favours the low indices.
        const double u = double(random() % 1'000'000) / 1'000'000.0;
        text += phrases[static_cast<std::size_t>(u * u * u * double(phrases.size()))];
        if (random() % 16 == 0) text += std::to_string(random() % 10000);
    }
    text.resize(size);
    return text;
}

asset_table::Bytes noise(std::mt19937_64& random, std::size_t size, std::string_view opening) {
    asset_table::Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    std::copy(opening.begin(), opening.end(), bytes.begin());
    return bytes;
}

std::vector<asset_table::ContentFile> web_client_sized_files() {
    std::mt19937_64 random(20240611);
    std::vector<asset_table::ContentFile> files;
    const auto text_file = [&](std::string key, std::size_t size) {
        const std::string text = script_text(random, size);
        files.push_back({std::move(key), asset_table::Bytes(text.begin(), text.end())});
    };
    const auto tag = [&] {
        std::string t;
        for (int i = 0; i < 8; ++i) t += "ABCDEFGHabcdefgh0123456789"[random() % 26];
        return t;
    };
    text_file("/assets/index-" + tag() + ".js", 7'708'480);
    // 375 more scripts, about 12.6 MB together, from tiny chunks to a few large ones.
    for (int i = 0; i < 375; ++i) text_file("/assets/chunk-" + tag() + ".js", 2'000 + (random() % 65'000));
    text_file("/assets/index-" + tag() + ".css", 259'036);
    for (int i = 0; i < 32; ++i)
        files.push_back(
            {"/assets/font-" + tag() + ".woff2", noise(random, 17'035, std::string_view("wOF2\0\x01\0\0", 8))});
    for (int i = 0; i < 20; ++i)
        files.push_back(
            {"/assets/font-" + tag() + ".woff", noise(random, 15'156, std::string_view("wOFF\0\x01\0\0", 8))});
    for (int i = 0; i < 20; ++i) {
        asset_table::Bytes font = noise(random, 25'683, std::string_view("\0\x01\0\0\0", 5));
        std::fill(font.begin() + 12'000, font.end(), 0);  // outline tables compress somewhat
        files.push_back({"/assets/font-" + tag() + ".ttf", std::move(font)});
    }
    for (int i = 0; i < 15; ++i) {
        asset_table::Bytes image = noise(random, 39'022, "RIFF\x10\0\0\0WEBP");
        std::fill(image.begin() + 15'000, image.end(), 0x55);
        files.push_back({(i < 9 ? "/assets/cover-" : "/illustrations/scene-") + tag() + ".webp", std::move(image)});
    }
    for (int i = 0; i < 15; ++i) text_file("/brand/mark-" + tag() + ".svg", 5'348);
    for (int i = 0; i < 7; ++i)
        files.push_back({"/project-covers/cover-" + tag() + ".png", noise(random, 491'157, "\x89PNG\r\n\x1a\n")});
    const std::string page =
        "<!doctype html><html><head><script>document.documentElement.dataset.x='1'</script>"
        "<script type=\"module\" src=\"/assets/index.js\"></script></head><body></body></html>";
    files.push_back({"/index.html", asset_table::Bytes(page.begin(), page.end())});
    return files;
}

// A built table viewed as the program views its compiled-in one.
struct OwnedTable {
    asset_table::BuiltTable built;
    std::vector<config::WebAssetEntry> entries;
    std::vector<config::PolicyHash> global;
    std::vector<std::vector<config::PolicyHash>> page_hashes;
    std::vector<config::PagePolicyEntry> pages;
    config::WebAssetTable table;
};

std::unique_ptr<OwnedTable> own(asset_table::BuiltTable built) {
    auto owned = std::make_unique<OwnedTable>();
    owned->built = std::move(built);
    for (const auto& entry : owned->built.entries) owned->entries.push_back({entry.key, entry.stored});
    for (const auto& hash : owned->built.global_policy_hashes) owned->global.push_back(hash);
    for (const auto& page : owned->built.pages) owned->page_hashes.emplace_back(page.hashes.begin(), page.hashes.end());
    for (std::size_t i = 0; i < owned->built.pages.size(); ++i) {
        owned->pages.push_back({owned->built.pages[i].key, owned->page_hashes[i]});
    }
    owned->table = {owned->built.hash_key,
                    owned->built.displacements,
                    owned->entries,
                    owned->global,
                    {owned->built.page_displacements, owned->pages}};
    return owned;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const config::WebAssetTable* table = &quarlent::generated::web_content;
    std::unique_ptr<OwnedTable> synthetic;
    if (table->entries.size() < small_table) {
        std::printf("The compiled-in table holds %zu files; using a generated set the size of a full web client.\n",
                    table->entries.size());
        const auto start = Clock::now();
        auto built = asset_table::build_table(web_client_sized_files(), {});
        if (!built) {
            std::fprintf(stderr, "could not build the generated table: %s\n", built.error().c_str());
            return 1;
        }
        synthetic = own(std::move(*built));
        table = &synthetic->table;
        std::printf("  built it with the generator's settings (quality 11, 22-bit window) in %.1f s\n",
                    seconds_since(start));
    } else {
        std::printf("Using the compiled-in web asset table.\n");
    }

    auto context = config::generate_context(nullptr);
    if (!context) return 1;
    const config::SecuritySettings& security = context->config.app.security;

    // The plain sizes, from one pass of the library's streaming decoder.
    std::size_t stored_total = 0;
    std::size_t plain_total = 0;
    std::vector<std::size_t> plain_sizes;
    for (const auto& entry : table->entries) {
        auto plain = framework::load_asset(*table, entry.key);
        if (!plain) {
            std::fprintf(stderr, "%.*s does not decompress\n", int(entry.key.size()), entry.key.data());
            return 1;
        }
        plain_sizes.push_back(plain->size());
        stored_total += entry.stored.size();
        plain_total += plain->size();
    }
    std::printf("  %zu files, %.2f MB stored, %.2f MB plain, %zu displacement pairs\n\n", table->entries.size(),
                stored_total / 1e6, plain_total / 1e6, table->displacements.size());

    // The floor: the library's one-call decoder into a buffer of the known size.
    std::vector<std::vector<std::uint8_t>> buffers;
    for (std::size_t size : plain_sizes) buffers.emplace_back(size);
    std::vector<double> floor_rounds;
    std::vector<double> server_rounds;
    std::size_t served = 0;
    // Alternate the two, so that neither always runs on a warmer machine; the medians of the rounds
    // keep a busy moment of the machine out of the figures.
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        for (std::size_t i = 0; i < table->entries.size(); ++i) {
            std::size_t size = buffers[i].size();
            BrotliDecoderDecompress(table->entries[i].stored.size(), table->entries[i].stored.data(), &size,
                                    buffers[i].data());
        }
        floor_rounds.push_back(seconds_since(start));

        start = Clock::now();
        served = 0;
        for (const auto& entry : table->entries) {
            auto answer = framework::resolve_asset(entry.key, security, *table);
            served += answer ? answer->body.size() : 0;
        }
        server_rounds.push_back(seconds_since(start));
    }
    const double floor_time = median(floor_rounds);
    const double server_time = median(server_rounds);
    const double floor_rate = plain_total / floor_time / 1e6;
    const double server_rate = served / server_time / 1e6;
    std::printf("resolve_asset, every file (median of %d rounds): %8.1f MB/s plain (%.2f ms a round)\n", rounds,
                server_rate, server_time * 1e3);
    std::printf("floor, BrotliDecoderDecompress (the same):      %8.1f MB/s plain (%.2f ms a round)\n", floor_rate,
                floor_time * 1e3);
    std::printf("ratio to the floor:                             %8.3f   (goal: at least 0.9)  %s\n",
                server_rate / floor_rate, server_rate / floor_rate >= 0.9 ? "met" : "MISSED");

    // The look-up: every key must stand at the slot that its hash names (one hash, one comparison),
    // and a key that is not there lands on one slot and fails its one comparison.
    std::size_t misplaced = 0;
    for (std::size_t slot = 0; slot < table->entries.size(); ++slot) {
        auto computed = config::perfect_hash_slot(table->hash_key, table->displacements, table->entries.size(),
                                                  table->entries[slot].key);
        if (computed != slot) ++misplaced;
    }
    std::vector<std::string> unknown;
    for (const auto& entry : table->entries) unknown.push_back(std::string(entry.key) + ".map");
    constexpr int lookup_rounds = 2000;
    std::size_t found = 0;
    auto start = Clock::now();
    for (int round = 0; round < lookup_rounds; ++round) {
        for (const auto& entry : table->entries) found += config::lookup_asset(*table, entry.key).has_value();
    }
    const double hit_ns = seconds_since(start) * 1e9 / (double(lookup_rounds) * table->entries.size());
    start = Clock::now();
    for (int round = 0; round < lookup_rounds; ++round) {
        for (const auto& key : unknown) found += config::lookup_asset(*table, key).has_value();
    }
    const double miss_ns = seconds_since(start) * 1e9 / (double(lookup_rounds) * unknown.size());
    std::printf("\nlookup_asset: %.0f ns for a file that is there, %.0f ns for one that is not\n", hit_ns, miss_ns);
    std::printf(
        "  one SipHash-1-3 and at most one key comparison per look-up: %s (%zu of %zu keys off their slot,"
        " %zu unknown keys found)\n",
        misplaced == 0 && found == lookup_rounds * table->entries.size() ? "yes" : "NO", misplaced,
        table->entries.size(), found - lookup_rounds * table->entries.size());
    return 0;
}
