// The content server over a web asset table that the build made from the fixture site
// (tests/integration/fixtures/web_content) with its own generator: paths, fallbacks, content types,
// answer headers, failures and damaged streams.

#include "framework/content_server.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "config/application_context.hpp"
#include "fixture_web_content.hpp"
#include "framework/content_signature.hpp"
#include "tests/support/content_table_view.hpp"

namespace {

using framework::Bytes;
using framework::SchemeRequest;
using framework::SchemeResponse;

// Sends requests through the content server and compares status, headers and body with the fixture
// files read from disk. Whole answers come from serve(), which fills in the request and the shared
// configuration, while single steps such as resolving a path or loading an entry are called
// directly. Cases that the fixture site cannot show, such as a missing index page or damaged
// streams, use small tables built inside the test. The last groups check the key rules and the
// choice of content type on their own, without a table.
const config::WebAssetTable& fixture() { return testing_support::fixture_web_content; }

// Bodies are compared byte for byte, so the file must be read without any line break translation.
std::string fixture_file(const std::string& path) {
    std::ifstream file(std::string(WEB_CONTENT_FIXTURE) + "/" + path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The initialisation of a local static is thread-safe and happens once, which the test with
// simultaneous requests needs, as its threads all come through here.
const config::AppConfiguration& configuration() {
    static const config::AppConfiguration configured = [] {
        auto context = config::generate_context(nullptr);
        EXPECT_TRUE(context.ok());
        return context->config;
    }();
    return configured;
}

// The last argument is the origin that the answers name in "Access-Control-Allow-Origin". The
// table is only borrowed, so one built by a test must live until the call returns.
SchemeResponse serve(const std::string& url, const config::WebAssetTable& table = fixture(),
                     const std::string& method = "GET") {
    SchemeRequest request;
    request.method = method;
    request.uri = url;
    return framework::serve_app_request(request, configuration(), table, "app://localhost");
}

// Keeps the order in which the headers were added, so a test can check the sequence and not only
// the presence.
std::vector<std::string> header_names(const SchemeResponse& response) {
    std::vector<std::string> names;
    for (const auto& [name, value] : response.headers) names.push_back(name);
    return names;
}

// The name must match in letter case too. The pointer leads into the response, so pass one that
// outlives its use, not a temporary; null means that the header is absent.
const std::string* header(const SchemeResponse& response, const std::string& name) {
    for (const auto& [key, value] : response.headers) {
        if (key == name) return &value;
    }
    return nullptr;
}

// The index page as served: the file with its line breaks untouched (it is valid UTF-8).
const std::string main_script = "assets/index-Fx7Qm2Lp.js";

TEST(ContentServer, PathsAndTheirFallbacks) {
    struct Case {
        const char* path;
        const char* file;  // the fixture file whose bytes are the body
        // Not always the type of the file above: a missing ".svg" gets the index page's bytes
        // under the type of its own suffix.
        const char* type;
        // Follows the file that is delivered, not the type, so the index page sent as
        // image/svg+xml still carries its policy.
        bool policy;
    };
    // "/about" ends at about.html, "/guide" at guide/index.html and an unknown path at index.html.
    // Escapes are decoded before the look-up, so "%2F" and "%5C" separate folders and "100%25.txt"
    // finds "100%.txt"; an incomplete escape stays as text, which is why "100%.txt" itself is
    // found and "100%2.txt" is not. Letter case counts, and ".." is not resolved, so both of those
    // rows end at the index page.
    const Case cases[] = {
        {"/", "index.html", "text/html", true},
        {"", "index.html", "text/html", true},
        {"/index.html", "index.html", "text/html", true},
        {"/index", "index.html", "text/html", true},
        {"/index.html/", "index.html", "text/html", true},
        {"/chat/new", "index.html", "text/html", true},
        {"/projects/abc", "index.html", "text/html", true},
        {"/projects/", "index.html", "text/html", true},
        {"/about", "about.html", "text/html", true},
        {"/guide", "guide/index.html", "text/html", true},
        {"/guide/", "guide/index.html", "text/html", true},
        {"/assets/index-Fx7Qm2Lp.js", "assets/index-Fx7Qm2Lp.js", "text/javascript", false},
        {"/assets%2Findex-Fx7Qm2Lp.js", "assets/index-Fx7Qm2Lp.js", "text/javascript", false},
        {"/assets%2findex-Fx7Qm2Lp.js", "assets/index-Fx7Qm2Lp.js", "text/javascript", false},
        {"/assets%5Cindex-Fx7Qm2Lp.js", "assets/index-Fx7Qm2Lp.js", "text/javascript", false},
        {"/assets//index-Fx7Qm2Lp.js", "assets/index-Fx7Qm2Lp.js", "text/javascript", false},
        {"//assets/index-Fx7Qm2Lp.js", "assets/index-Fx7Qm2Lp.js", "text/javascript", false},
        {"/./assets/index-Fx7Qm2Lp.js", "assets/index-Fx7Qm2Lp.js", "text/javascript", false},
        {"/assets/./index-Fx7Qm2Lp.js", "assets/index-Fx7Qm2Lp.js", "text/javascript", false},
        {"/ASSETS/index-Fx7Qm2Lp.js", "index.html", "text/html", true},
        {"/assets/index-fx7qm2lp.js", "index.html", "text/html", true},
        {"/assets/missing-Aa00Bb11.js", "index.html", "text/html", true},
        {"/assets/../assets/index-Fx7Qm2Lp.js", "index.html", "text/html", true},
        {"/brand/missing.svg", "index.html", "image/svg+xml", true},
        {"/brand/logo.svg", "brand/logo.svg", "image/svg+xml", false},
        {"/assets/style-Qw12Er34.css", "assets/style-Qw12Er34.css", "text/css", false},
        {"/assets/font-Ty56Ui78.woff2", "assets/font-Ty56Ui78.woff2", "application/font-woff", false},
        {"/assets/font-Op90As12.woff", "assets/font-Op90As12.woff", "application/font-woff", false},
        {"/assets/font-Df34Gh56.ttf", "assets/font-Df34Gh56.ttf", "application/font-sfnt", false},
        {"/illustrations/pixel.png", "illustrations/pixel.png", "image/png", false},
        {"/illustrations/pixel.webp", "illustrations/pixel.webp", "image/webp", false},
        {"/notes/100%.txt", "notes/100%.txt", "text/plain", false},
        {"/notes/100%25.txt", "notes/100%.txt", "text/plain", false},
        {"/notes/100%2.txt", "index.html", "text/html", true},
        {"/notes/%zz", "index.html", "text/html", true},
        {"/%FF", "index.html", "text/html", true},
    };
    for (const Case& c : cases) {
        auto resolved = framework::resolve_asset(c.path, configuration().app.security, fixture());
        // Stops at the first path that fails, since the lines below read the resolved value.
        ASSERT_TRUE(resolved.ok()) << c.path << ": " << resolved.error();
        EXPECT_EQ(text(resolved->body), fixture_file(c.file)) << c.path;
        EXPECT_EQ(resolved->content_type, c.type) << c.path;
        EXPECT_EQ(resolved->policy.has_value(), c.policy) << c.path;
    }
}

TEST(ContentServer, AFileAnswerCarriesTheOriginAndTheTypeInThatOrderAndTheWholeFile) {
    const SchemeResponse answer = serve("app://localhost/" + main_script);
    EXPECT_EQ(answer.status, 200);
    // The comparison of whole vectors fixes the order and also rules out a further header, such as
    // a policy on a script.
    EXPECT_EQ(answer.headers,
              (std::vector<std::pair<std::string, std::string>>{{"Access-Control-Allow-Origin", "app://localhost"},
                                                                {"Content-Type", "text/javascript"}}));
    EXPECT_EQ(text(answer.body), fixture_file(main_script));
}

TEST(ContentServer, ThePageAnswerAddsThePolicyLast) {
    const SchemeResponse answer = serve("app://localhost/");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(header_names(answer),
              (std::vector<std::string>{"Access-Control-Allow-Origin", "Content-Type", "Content-Security-Policy"}));
    EXPECT_EQ(*header(answer, "Content-Type"), "text/html");
    // The page's text is read with LF for the policy hashes, but the body that is sent keeps the
    // file's own line breaks.
    EXPECT_EQ(text(answer.body), fixture_file("index.html"));
}

TEST(ContentServer, QueriesFragmentsMethodsAndForeignOriginsDoNotChangeTheAnswer) {
    const SchemeResponse plain = serve("app://localhost/" + main_script);
    // The path ends at the first "?" or "#", whichever comes first, so in "?a#b?c" everything
    // after the file name is dropped.
    for (const std::string& url :
         std::vector<std::string>{"app://localhost/" + main_script + "?v=2", "app://localhost/" + main_script + "#top",
                                  "app://localhost/" + main_script + "?a#b?c"}) {
        const SchemeResponse answer = serve(url);
        EXPECT_EQ(answer.headers, plain.headers) << url;
        EXPECT_EQ(answer.body, plain.body) << url;
    }
    // The method plays no part in the answer: even HEAD gets the full body.
    for (const char* method : {"POST", "HEAD", "PUT", "OPTIONS"}) {
        const SchemeResponse answer = serve("app://localhost/" + main_script, fixture(), method);
        EXPECT_EQ(answer.status, 200) << method;
        EXPECT_EQ(answer.headers, plain.headers) << method;
        EXPECT_EQ(answer.body, plain.body) << method;
    }
    // The origin alone, and a URL outside it, name the empty path: the index page.
    const SchemeResponse index = serve("app://localhost/");
    for (const std::string& url :
         std::vector<std::string>{"app://localhost", "app://localhost?x=1", "https://example.invalid/" + main_script,
                                  "app://localhostx/" + main_script}) {
        const SchemeResponse answer = serve(url);
        EXPECT_EQ(*header(answer, "Content-Type"), "text/html") << url;
        EXPECT_EQ(answer.body, index.body) << url;
    }
}

TEST(ContentServer, WithoutAnIndexPageAMissingFileIsA500) {
    // One script and no "/index.html", so the last fallback of every missing path fails as well.
    auto table = testing_support::make_content_table({{"/assets/app.js", "run()"}});
    ASSERT_TRUE(table);
    const SchemeResponse answer = serve("app://localhost/chat/new", table->table());
    EXPECT_EQ(answer.status, 500);
    // The error answer lists the type first and the origin second, the reverse of a file answer.
    EXPECT_EQ(answer.headers, (std::vector<std::pair<std::string, std::string>>{
                                  {"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", "app://localhost"}}));
    EXPECT_EQ(text(answer.body), "asset not found: chat/new");
    // An empty path is reported under the name of the index page that it stands for.
    EXPECT_EQ(text(serve("app://localhost/", table->table()).body), "asset not found: index.html");
    // The message shows the path after decoding and without its outer slashes: "/%41b/" becomes
    // "Ab".
    EXPECT_EQ(text(serve("app://localhost/%41b/", table->table()).body), "asset not found: Ab");
    // The file that is there is still served.
    EXPECT_EQ(serve("app://localhost/assets/app.js", table->table()).status, 200);
}

TEST(ContentServer, AStreamThatDoesNotDecompressCountsAsMissing) {
    const std::string page = "<!doctype html><title>index</title>";
    auto good =
        asset_table::compress(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()), 5, 22);
    ASSERT_TRUE(good.ok());
    // One stream lacks its last byte and the other has a byte too many after its end; both must be
    // refused, as a partly read file or unread rest means damage.
    asset_table::Bytes truncated(good->begin(), good->end() - 1);
    asset_table::Bytes trailing = *good;
    trailing.push_back(0);
    // place_table stores the bytes as they are given, so streams that no compressor would produce
    // can stand beside a good one. The empty one is not an empty file: even that needs a stream of
    // at least one byte.
    auto built = asset_table::place_table({{"/index.html", *good},
                                           {"/assets/garbage.js", {0xff, 0xff, 0xff, 0xff, 0x00, 0x12}},
                                           {"/assets/truncated.js", truncated},
                                           {"/assets/trailing.js", trailing},
                                           {"/assets/empty.js", {}}},
                                          {}, {});
    ASSERT_TRUE(built.ok()) << built.error();
    testing_support::ContentTableView view(std::move(*built));

    // The intact entry is checked first, so the failures below are due to the streams and not to
    // the table.
    EXPECT_EQ(text(*framework::load_asset(view.table(), "/index.html")), page);
    for (const char* key : {"/assets/garbage.js", "/assets/truncated.js", "/assets/trailing.js", "/assets/empty.js"}) {
        EXPECT_FALSE(framework::load_asset(view.table(), key)) << key;
        const SchemeResponse answer = serve(std::string("app://localhost") + key, view.table());
        // A damaged file takes the same way as an unknown path: the index page with status 200,
        // typed by its content although the key ends in ".js".
        EXPECT_EQ(answer.status, 200) << key;
        EXPECT_EQ(text(answer.body), page) << key;
        EXPECT_EQ(*header(answer, "Content-Type"), "text/html") << key;
    }
}

TEST(ContentServer, SimultaneousRequestsForOneFileEachGetTheWholeFile) {
    constexpr int requests = 8;
    // Holds every thread until all of them have arrived, so that the requests overlap instead of
    // running one after another.
    std::latch start(requests);
    // Sized before the threads start: each writes only its own element, and the vector must not
    // grow while they run.
    std::vector<SchemeResponse> answers(requests);
    std::vector<std::thread> threads;
    for (int i = 0; i < requests; ++i) {
        // The index is copied because the loop goes on changing it; the rest may be captured by
        // reference, as the threads are joined before those objects go away.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            answers[i] = serve("app://localhost/" + main_script);
        });
    }
    // The answers may be read only after this, when no thread writes any more.
    for (auto& thread : threads) thread.join();
    for (const SchemeResponse& answer : answers) EXPECT_EQ(text(answer.body), fixture_file(main_script));
}

TEST(ContentServer, LargeFilesComeBackWhole) {
    // Several times the stored size and more than the decoder's window: the buffer must grow.
    std::string big;
    // The number in each line keeps the text from being one repeated block. A line has about 30
    // characters, which makes roughly 300,000 lines, and i * 7 stays far inside the range of int.
    for (int i = 0; big.size() < 9'000'000; ++i)
        big += "export const v" + std::to_string(i) + " = " + std::to_string(i * 7) + ";\n";
    auto table = testing_support::make_content_table({{"/index.html", "<!doctype html>"}, {"/assets/big.js", big}});
    ASSERT_TRUE(table);
    auto plain = framework::load_asset(table->table(), "/assets/big.js");
    ASSERT_TRUE(plain);
    // A plain comparison, because EXPECT_EQ would print both texts of nine million characters on a
    // failure.
    EXPECT_TRUE(text(*plain) == big);
}

TEST(AssetKeys, ReadByWindowsPathRules) {
    // Both slashes separate, while repeated ones, "." parts and a closing slash vanish. ".." stays
    // as a part of its own, so "a/../b" does not turn into "/b". A drive or share prefix is kept
    // as written and only what follows is joined with "/": such a key does not begin with "/" and
    // so cannot match the entries of the tables used here.
    const std::pair<const char*, const char*> cases[] = {
        {"assets/x.js", "/assets/x.js"},
        {"/assets/x.js", "/assets/x.js"},
        {"assets\\x.js", "/assets/x.js"},
        {"assets//x.js", "/assets/x.js"},
        {"./assets/./x.js", "/assets/x.js"},
        {"assets/x.js/", "/assets/x.js"},
        {"", "/"},
        {"/", "/"},
        {".", "/"},
        {"a/../b", "/a/../b"},
        {"..", "/.."},
        {"C:/x.js", "C:/x.js"},
        {"c:x.js", "c:/x.js"},
        {"\\\\server\\share\\x.js", "\\\\server\\share/x.js"},
        {"\\\\?\\C:\\x.js", "\\\\?\\C:/x.js"},
        {"\\\\.\\device\\x", "\\\\.\\device/x"},
    };
    for (const auto& [path, key] : cases) EXPECT_EQ(framework::to_asset_key(path), key) << path;
}

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(ContentTypes, TheSignatureDecidesThenTheSuffix) {
    const std::string png = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal holds NUL bytes; without it the string would end
    // after "RIFF\x10". The same goes for the font headers below.
    const std::string riff_webp = std::string("RIFF\x10\0\0\0WEBPVP8L", 16);
    const std::string woff2 = std::string("wOF2\0\x01\0\0", 8);
    const std::string woff = std::string("wOFF\0\x01\0\0", 8);
    const std::string woff_cff = "wOFFOTTO";
    const std::string ttf = std::string("\0\x01\0\0\0\x0c", 6);
    const std::string page = "<!doctype html><html>";
    // A byte order mark, leading spaces and upper case letters must not hide the XML declaration.
    const std::string xml = "\xef\xbb\xbf  <?XML version=\"1.0\"?><svg/>";
    struct Case {
        // A std::string rather than a char pointer, as some bodies contain NUL bytes.
        std::string body;
        const char* path;
        const char* type;
    };
    // A recognised opening beats the suffix, so the index page sent for a missing ".js" is
    // text/html; ".svg" is the exception and wins over both a page and XML. A tag name has to end
    // where the signature does: "<p>" is HTML but "<pre>" is not, which leaves "x.txt" to its
    // suffix. Suffixes match in lower case only, and whatever stays unknown, like "README" or
    // "x.JS", becomes text/html.
    const Case cases[] = {
        {png, "a/b.bin", "image/png"},
        {riff_webp, "cover", "image/webp"},
        {woff2, "f.woff2", "application/font-woff"},
        {woff, "f.woff", "application/font-woff"},
        {woff_cff, "f.woff", "application/font-woff"},
        {ttf, "f.ttf", "application/font-sfnt"},
        {page, "assets/missing.js", "text/html"},
        {"\n\t <div class=x>", "x.txt", "text/html"},
        {"<p>", "x.txt", "text/html"},
        {"<pre>", "x.txt", "text/plain"},
        {"<!-- note -->", "x.css", "text/html"},
        {xml, "logo.xml", "text/xml"},
        {xml, "brand/logo.svg", "image/svg+xml"},
        {page, "brand/missing.svg", "image/svg+xml"},
        {page, ".svg", "image/svg+xml"},
        {"plain", "svg", "image/svg+xml"},
        {page, "svg", "text/html"},
        {"#!/bin/sh\n", "run", "text/x-shellscript"},
        {"#!", "run", "text/html"},
        {"import{a as b}from\"./c.js\";", "assets/index.js", "text/javascript"},
        {"export default 1", "m.mjs", "text/javascript"},
        {":root{--a:1}", "s.css", "text/css"},
        {"@import url(x.css);", "s.less", "text/css"},
        {"a,b", "t.csv", "text/csv"},
        {"{}", "d.json", "application/json"},
        {"{}", "d.jsonld", "application/ld+json"},
        {"plain", "d.txt", "text/plain"},
        {"plain", "d.rtf", "application/rtf"},
        {"plain", "v.mp4", "video/mp4"},
        {"plain", "favicon.ico", "image/vnd.microsoft.icon"},
        {"plain", "d.bin", "application/octet-stream"},
        {"plain", "README", "text/html"},
        {"plain", "x.JS", "text/html"},
        {"plain", "x.webmanifest", "text/html"},
        {"", "", "text/html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framework::content_type_for(bytes_of(c.body), c.path), c.type) << c.path << " / " << c.body;
    }
}

TEST(ContentTypes, NoUsualScriptOrStyleSheetOpeningIsTakenForAnotherType) {
    // The signature is asked before the suffix, so an opening taken for something else would give
    // a real script or style sheet the wrong type, and browsers refuse to run a module script that
    // does not come with a JavaScript type.
    const char* openings[] = {
        "import{r as e}from\"./vendor.js\";",
        "const e=\"modulepreload\";",
        "var a=Object.defineProperty;",
        "(function(){\"use strict\";",
        "!function(e){",
        "/*! license */",
        "//# sourceMappingURL=x.js.map",
        "\"use strict\";",
        "export{a as b};",
        "function e(t){return t}",
        "@charset \"UTF-8\";",
        "@layer theme,base;",
        "*,:before,:after{box-sizing:border-box}",
        "html{line-height:1.5}",
        ":root{--color:#000}",
        ".dark{color-scheme:dark}",
    };
    for (const char* opening : openings) {
        // No signature at all is expected, which leaves the decision to the suffix.
        EXPECT_FALSE(framework::detect_content_signature(bytes_of(opening))) << opening;
    }
}

}  // namespace
