// The build-time table builder: the perfect hash that the content server's look-up relies on, the
// inline scripts that a page's policy must admit, and the hash sources.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/web_asset_table.hpp"
#include "tests/support/content_table_view.hpp"
#include "tools/asset_table/table_builder.hpp"

namespace {

using asset_table::BuiltEntry;
using testing_support::ContentTableView;

// A few hundred names shaped like a web client's build output, with near neighbours (other case,
// one character more or less) that must not be confused.
std::vector<std::string> generated_keys() {
    std::vector<std::string> keys;
    const char* folders[] = {"/assets/", "/brand/", "/illustrations/", "/project-covers/", "/"};
    for (int i = 0; i < 360; ++i) {
        std::string tag;
        // Steps of 13 through the alphabet, kept in range by the remainder: for i = 0 the indices
        // are 0, 13, 26, 39, 52, 7, 20 and 33, which makes "/assets/chunk-APcq3HWj.js".
        for (int c = 0; c < 8; ++c)
            tag += "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz0123456789"[(i * 7 + c * 13 + i / 5) % 58];
        keys.push_back(std::string(folders[i % 5]) + "chunk-" + tag +
                       (i % 3 == 0   ? ".js"
                        : i % 3 == 1 ? ".woff2"
                                     : ".svg"));
    }
    keys.push_back("/index.html");
    keys.push_back("/a");
    keys.push_back("/A");
    keys.push_back("/ab");
    // The formula may give a name twice, and place_table refuses repeated keys, so the set drops
    // them; it also sorts the rest.
    std::set<std::string> unique(keys.begin(), keys.end());
    return {unique.begin(), unique.end()};
}

ContentTableView placed(const std::vector<std::string>& keys) {
    std::vector<BuiltEntry> entries;
    // Each entry's content is its own key, so a look-up that ends at the wrong entry is seen from
    // the bytes it returns.
    for (const std::string& key : keys) entries.push_back({key, asset_table::Bytes(key.begin(), key.end())});
    auto built = asset_table::place_table(std::move(entries), {}, {});
    EXPECT_TRUE(built.ok()) << built.error();
    return ContentTableView(std::move(*built));
}

TEST(PerfectHash, EveryKeyFindsItsOwnSlotAndUnknownKeysFindNothing) {
    const auto keys = generated_keys();
    // Guards the test itself: if the generator produced many repeats, the table would be too small
    // to prove much.
    ASSERT_GT(keys.size(), 300u);
    const ContentTableView view = placed(keys);
    const config::WebAssetTable& table = view.table();
    // One displacement pair serves up to five keys, rounded up: 6 keys would need (6 + 4) / 5 = 2.
    EXPECT_EQ(table.displacements.size(), (keys.size() + 4) / 5);

    for (const std::string& key : keys) {
        auto stored = config::lookup_asset(table, key);
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(std::string(stored->begin(), stored->end()), key);
    }
    // An unknown name can still hash to an occupied slot, so only a comparison with the key stored
    // there turns it away. These differ from real keys by case, by one character or by a slash.
    for (const char* unknown :
         {"/INDEX.HTML", "/index.htm", "/index.html/", "index.html", "/", "", "/b", "/assets/chunk-", "/Ab"}) {
        EXPECT_FALSE(config::lookup_asset(table, unknown)) << unknown;
    }
}

TEST(PerfectHash, TheSlotOfEachKeyIsWhereItsEntryStands) {
    const auto keys = generated_keys();
    const ContentTableView view = placed(keys);
    const config::WebAssetTable& table = view.table();
    // Goes from slot to key, the other way round from the look-up: the builder must have placed
    // each entry exactly where the run-time hash will search for it.
    for (std::size_t slot = 0; slot < table.entries.size(); ++slot) {
        EXPECT_EQ(config::perfect_hash_slot(table.hash_key, table.displacements, table.entries.size(),
                                            table.entries[slot].key),
                  slot);
    }
}

TEST(PerfectHash, EmptyTablesAndASingleKey) {
    // A default table has neither entries nor displacements, so both look-ups must come back empty
    // without reading an element.
    const config::WebAssetTable empty;
    EXPECT_FALSE(config::lookup_asset(empty, "/index.html"));
    EXPECT_TRUE(config::page_policy_hashes_for(empty, "/index.html").empty());

    const ContentTableView one = placed({"/index.html"});
    // A single key cannot collide with another, so its one pair stays at 0 and 0.
    ASSERT_EQ(one.table().displacements.size(), 1u);
    EXPECT_EQ(one.table().displacements[0].d1, 0u);
    EXPECT_EQ(one.table().displacements[0].d2, 0u);
    EXPECT_TRUE(config::lookup_asset(one.table(), "/index.html"));
    EXPECT_FALSE(config::lookup_asset(one.table(), "/index.htmx"));
}

TEST(PerfectHash, RepeatedKeysAreRefused) {
    // Equal keys hash alike whatever the displacement, so no table could give each its own slot;
    // the builder has to report them by name.
    auto built = asset_table::place_table({{"/a.js", {}}, {"/a.js", {}}}, {}, {});
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.error(), "the asset key /a.js occurs twice");
}

TEST(PerfectHash, TheSameContentGivesTheSameTable) {
    const auto keys = generated_keys();
    const ContentTableView first = placed(keys);
    const ContentTableView second = placed(keys);
    // The hash key is part of the comparison, so it may not be drawn at random: otherwise two
    // builds of the same site would differ.
    EXPECT_EQ(first.table().hash_key, second.table().hash_key);
    for (std::size_t i = 0; i < first.table().entries.size(); ++i) {
        EXPECT_EQ(first.table().entries[i].key, second.table().entries[i].key);
    }
}

TEST(InlineScripts, TheTextOfEachScriptElementThatRunsItsOwnContent) {
    struct Case {
        const char* name;
        std::string html;
        std::vector<std::string> scripts;
    };
    // A browser hashes the script text that its parser hands over, so the extraction has to agree
    // with the parser to the character. CR LF and a lone CR become LF, comments, titles and style
    // sheets hold no script elements, and "</script" ends the script only when the name ends
    // there. One difference and the browser would block the page's own script.
    const Case cases[] = {
        {"the text between the tags, line breaks and indentation included",
         "<head>\n    <script>\n      apply();\n    </script>\n",
         {"\n      apply();\n    "}},
        {"a script with a source has no hash", "<script type=\"module\" src=\"/assets/x.js\"></script>", {}},
        {"a source attribute in other case", "<script SRC=/x.js>ignored()</script>", {}},
        {"an empty script has no hash", "<script></script><script type=module></script>", {}},
        {"tags in any letter case and an end tag with a space",
         "<SCRIPT>a()</SCRIPT ><Script>b()</script>",
         {"a()", "b()"}},
        {"a quoted \">\" does not end the start tag", "<script data-x=\"a>b\">c()</script>", {"c()"}},
        {"\"</scripts\" does not end the script", "<script>x='</scripts>'</script>", {"x='</scripts>'"}},
        {"line breaks read as the parser reads them", "<script>a()\r\nb()\rc()</script>", {"a()\nb()\nc()"}},
        {"a commented-out script", "<!-- <script>old()</script> --><script>now()</script>", {"now()"}},
        {"\"<script\" inside a title or a style sheet",
         "<title><script>no()</script></title><style>/*<script>*/</style>",
         {}},
        {"\"<scripts>\" is another element", "<scripts>no()</scripts>", {}},
        {"an unclosed script runs to the end", "<script>tail()", {"tail()"}},
        {"no scripts at all", "<!doctype html><p>text</p>", {}},
    };
    // The lists are compared in order, since the hashes stand in the policy in the order of the
    // scripts.
    for (const Case& c : cases) EXPECT_EQ(asset_table::inline_scripts(c.html), c.scripts) << c.name;
}

TEST(PolicyHashSources, AreTheBase64OfTheSha256DigestInQuotes) {
    const std::string empty = asset_table::policy_hash({});
    // A fixed literal, so the builder's hash is checked against a known digest and not against
    // another calculation.
    EXPECT_EQ(empty, "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
    // The quote and "sha256-" take 8 characters, the padded base64 of 32 bytes takes 44 and the
    // closing quote 1.
    EXPECT_EQ(empty.size(), 53u);
    const std::string abc = "abc";
    EXPECT_EQ(asset_table::policy_hash(std::span(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size())),
              "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

}  // namespace
