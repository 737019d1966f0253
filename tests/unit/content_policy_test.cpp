// The page's content security policy as the content server sends it, over the fixture site that the
// build's generator embedded: the configured directives, and in "script-src" the hash of every
// script file and then the page's own inline scripts.

#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "config/application_context.hpp"
#include "fixture_web_content.hpp"
#include "framework/content_server.hpp"
#include "framework/policy.hpp"

namespace {

// Rebuilds the policy that the content server should send and compares it with the one it does
// send. The expected side reads the fixture files from disk, hashes them with libsodium and joins
// the sources in order; the actual side resolves a path over the embedded table. Headers are split
// into directives where a test needs one of them exactly. The configured settings are built once
// and shared read-only, so a test that changes them works on its own copy.
const config::WebAssetTable& fixture() { return testing_support::fixture_web_content; }

const config::SecuritySettings& configured_security() {
    static const config::SecuritySettings security = [] {
        auto context = config::generate_context(nullptr);
        EXPECT_TRUE(context.ok());
        return context->config.app.security;
    }();
    return security;
}

// ORIGINAL is the padded alphabet with "+" and "/", so the 32-byte digest becomes 44 characters;
// the buffer length also counts the terminating NUL that the conversion to std::string relies on.
std::string sha256_source(std::string_view bytes) {
    // sodium_init returns 1 when the library is already set up, so repeated calls pass and only -1
    // fails.
    EXPECT_GE(sodium_init(), 0);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(base64) + "'";
}

std::string fixture_file(const std::string& path) {
    // Binary mode keeps CR LF as it stands on Windows; a translated line break would change the
    // digest.
    std::ifstream file(std::string(WEB_CONTENT_FIXTURE) + "/" + path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The script files' hashes in the order of their names without regard to case (byte order would put
// "Copy-" first); the two "copy" files have the same bytes, and both stay.
std::vector<std::string> global_hashes() {
    std::vector<std::string> hashes;
    for (const char* file : {"assets/chunk-Ab12Cd34.js", "assets/copy-Aa11Bb22.js", "assets/Copy-Zz99Yy88.js",
                             "assets/index-Fx7Qm2Lp.js"}) {
        hashes.push_back(sha256_source(fixture_file(file)));
    }
    return hashes;
}

// The index page's inline script: its text between the tags, with the file's CR LF read as LF.
const std::string index_inline_script = "\n      document.documentElement.dataset.inlineScript = 'ran';\n    ";
const std::string about_inline_script = "document.title += ' (scripted)';";

std::string served_policy(const std::string& path) {
    auto resolved = framework::resolve_asset(path, configured_security(), fixture());
    EXPECT_TRUE(resolved.ok()) << path;
    EXPECT_TRUE(resolved->policy) << path;
    return resolved->policy.value_or("");
}

// Directive name to its sources, and the names in header order.
struct ParsedPolicy {
    std::map<std::string, std::string> directives;
    // A directive sent twice stands here twice but only once in the map, so the number of
    // directives is checked on this member.
    std::vector<std::string> order;
};

// Cuts at each "; " and then at the entry's first space. For "a x y; b z" the first end is 5,
// giving "a" with "x y"; the next start is 7, giving "b" with "z", and start 12 is past the size
// of 10.
ParsedPolicy parse(const std::string& header) {
    ParsedPolicy parsed;
    // The limit is inclusive, so a header that ends in "; " yields one more entry with an empty
    // name instead of hiding the stray separator.
    for (std::size_t start = 0; start <= header.size();) {
        auto end = header.find("; ", start);
        if (end == std::string::npos) end = header.size();
        const std::string entry = header.substr(start, end - start);
        const auto space = entry.find(' ');
        parsed.order.push_back(entry.substr(0, space));
        parsed.directives[entry.substr(0, space)] = space == std::string::npos ? "" : entry.substr(space + 1);
        start = end + 2;
    }
    return parsed;
}

// Every source gets a space in front, so the result can be appended directly to the configured
// sources, and an empty list adds nothing.
std::string joined(const std::vector<std::string>& sources) {
    std::string text;
    for (const std::string& source : sources) text += " " + source;
    return text;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Spelled out here rather than read from the settings, so a change to the configured script
// sources fails these tests until it is repeated here.
const std::string configured_script_sources =
    "'self' customprotocol: asset: quarlent-app: http://quarlent-app.localhost";

TEST(PagePolicy, TheIndexPageHeaderHoldsEveryScriptHashThenItsOwn) {
    const std::string header = served_policy("/");
    EXPECT_NE(header.substr(header.size() - 2), "; ");
    const ParsedPolicy policy = parse(header);
    EXPECT_EQ(policy.order.size(), 8u);
    for (const auto& [directive, sources] : config::configured_policy_directives) {
        // Has to stop the test on a missing name, because at() below would throw.
        ASSERT_TRUE(policy.directives.count(std::string(directive))) << directive;
        if (directive != "script-src") {
            EXPECT_EQ(policy.directives.at(std::string(directive)), sources) << directive;
        }
    }
    // Browsers ignore 'unsafe-inline' in a directive that also holds a hash, so one added here
    // would block the inline styles.
    EXPECT_EQ(policy.directives.at("style-src"), "'self' 'unsafe-inline'");

    std::vector<std::string> expected = global_hashes();
    expected.push_back(sha256_source(index_inline_script));
    EXPECT_EQ(policy.directives.at("script-src"), configured_script_sources + joined(expected));
    // Four script files and one inline script make 5. The same count over the whole header and
    // over "script-src" means that no other directive received a hash.
    EXPECT_EQ(occurrences(header, "'sha256-"), 5u);
    EXPECT_EQ(occurrences(policy.directives.at("script-src"), "'sha256-"), 5u);
    EXPECT_EQ(occurrences(policy.directives.at("script-src"), "'self'"), 1u);
    EXPECT_EQ(occurrences(header, "'nonce-"), 0u);
}

TEST(PagePolicy, EveryAnswerThatDeliversTheIndexPageCarriesTheSameHeader) {
    // Whole headers are compared, so the order of the directives must not vary between answers
    // either.
    const std::string first = served_policy("/index.html");
    for (const char* path : {"/index.html", "/", "", "/chat/new", "/projects/abc/", "/brand/missing.svg"}) {
        EXPECT_EQ(served_policy(path), first) << path;
    }
}

TEST(PagePolicy, AnotherPageListsItsOwnInlineScriptsAfterTheGlobalOnes) {
    std::vector<std::string> about = global_hashes();
    about.push_back(sha256_source(about_inline_script));
    // Comparing the full source list also shows that the index page's inline hash does not reach
    // another page.
    EXPECT_EQ(parse(served_policy("/about")).directives.at("script-src"), configured_script_sources + joined(about));
    // A page without inline scripts gets the global hashes only.
    EXPECT_EQ(parse(served_policy("/guide/")).directives.at("script-src"),
              configured_script_sources + joined(global_hashes()));
}

TEST(PagePolicy, NoAnswerButAPageCarriesAPolicy) {
    for (const char* path : {"/assets/index-Fx7Qm2Lp.js", "/assets/style-Qw12Er34.css", "/assets/font-Ty56Ui78.woff2",
                             "/illustrations/pixel.png", "/brand/logo.svg"}) {
        auto resolved = framework::resolve_asset(path, configured_security(), fixture());
        ASSERT_TRUE(resolved.ok()) << path;
        EXPECT_FALSE(resolved->policy) << path;
    }
    framework::SchemeRequest request;
    request.uri = "app://localhost/";
    config::AppConfiguration configuration;
    configuration.app.security = configured_security();
    // With no entries there is no index page to fall back to, so even "/" ends in the error
    // answer.
    const config::WebAssetTable empty;
    const framework::SchemeResponse failure =
        framework::serve_app_request(request, configuration, empty, "app://localhost");
    EXPECT_EQ(failure.status, 500);
    for (const auto& [name, value] : failure.headers) EXPECT_NE(name, "Content-Security-Policy");
}

TEST(PagePolicy, WithModificationSwitchedOffTheConfiguredPolicyIsServedUnchanged) {
    const std::string page = "<!doctype html>";
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size());
    config::SecuritySettings security = configured_security();
    // Formatted before the switch is touched, as the reference for both cases in which no hash may
    // be added.
    const std::string unchanged = framework::format_policy(security.csp);

    security.disable_asset_policy_modification = true;
    EXPECT_EQ(framework::apply_page_policy("/index.html", bytes, security, fixture()).policy, unchanged);
    // The switch can also name single directives. Naming "script-src" is enough to leave the whole
    // policy unchanged, while naming "style-src" still lets the script hashes in.
    security.disable_asset_policy_modification = std::vector<std::string>{"script-src"};
    EXPECT_EQ(framework::apply_page_policy("/index.html", bytes, security, fixture()).policy, unchanged);
    security.disable_asset_policy_modification = std::vector<std::string>{"style-src"};
    // The page text passed in has no script at all: the 5 hashes come from the table, looked up by
    // the key "/index.html".
    EXPECT_EQ(occurrences(*framework::apply_page_policy("/index.html", bytes, security, fixture()).policy, "'sha256-"),
              5u);

    security.csp.clear();
    EXPECT_FALSE(framework::apply_page_policy("/index.html", bytes, security, fixture()).policy);
}

TEST(PagePolicy, FormatsEntriesWithOneSpaceAndASemicolonBetween) {
    EXPECT_EQ(framework::format_policy({}), "");
    EXPECT_EQ(framework::format_policy({{"img-src", "'self' data:"}}), "img-src 'self' data:");
    const config::ContentSecurityPolicy two = {{"a", "x y"}, {"b", "z"}};
    const std::string header = framework::format_policy(two);
    // Either order is accepted; only the space and the separator are fixed.
    EXPECT_TRUE(header == "a x y; b z" || header == "b z; a x y") << header;
}

TEST(PagePolicy, ThePageTextIsItsBytesAsUtf8WithInvalidSequencesReplaced) {
    // U+FFFD in UTF-8. One stands for the longest start of a valid sequence, or else for a single
    // byte: E2 82 could still have become a character and gives one, but after ED only 80 to 9F
    // may follow, so ED A0 80 gives three.
    const std::string replacement = "\xef\xbf\xbd";
    const std::pair<std::string, std::string> cases[] = {
        {"plain <p>text</p>", "plain <p>text</p>"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
        {"a\xffz", "a" + replacement + "z"},
        {"\x80", replacement},
        {"\xe2\x82", replacement},  // a truncated sequence is one
        {"\xe2\x82z", replacement + "z"},
        {"\xc0\xaf", replacement + replacement},                                      // an overlong form
        {"\xed\xa0\x80", replacement + replacement + replacement},                    // a surrogate
        {"\xf4\x90\x80\x80", replacement + replacement + replacement + replacement},  // beyond U+10FFFF
        {"\xf0\x9f\x99", replacement},
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(framework::decode_utf8_lossy(bytes), expected);
        // The same bytes go through the page path too, as its text must match the plain decoder's
        // result.
        const auto page = framework::apply_page_policy(
            "/index.html", std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            configured_security(), fixture());
        EXPECT_EQ(page.text, expected);
    }
}

}  // namespace
