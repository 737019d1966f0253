// The shell's one URL module: WHATWG parsing and serialisation of the URLs sign-in, the session store
// and the configuration meet, the form-urlencoded query pairs, origins and file URLs.

#include "framework/core/url.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using framework::parse_url;

// A row fixes both whether an input is accepted and the exact text it is written back as, so a
// change in normalisation fails here even when parsing still succeeds.
TEST(WebUrl, ParsesAndSerialisesAsTheUrlStandardDoes) {
    struct Case {
        const char* input;
        const char* serialised;  // nullptr: the parse fails
    };
    const std::vector<Case> cases = {
        {"https://app.quarlent.example", "https://app.quarlent.example/"},
        {"https://app.quarlent.example/api", "https://app.quarlent.example/api"},
        {"HTTPS://App.Quarlent.EXAMPLE:443/api", "https://app.quarlent.example/api"},
        {"https://app.quarlent.example:8443/x/", "https://app.quarlent.example:8443/x/"},
        {"http://127.0.0.1:00080/", "http://127.0.0.1/"},
        {"  https://a.example/ \t", "https://a.example/"},
        {"https://a.ex\tample/p\na\rth", "https://a.example/path"},
        {"https:a.example", "https://a.example/"},
        {"https:\\\\a.example\\x\\y", "https://a.example/x/y"},
        {"https:////a.example", "https://a.example/"},
        {"http://127.0.0.1:5/a/./b/../c", "http://127.0.0.1:5/a/c"},
        {"http://h/a/%2e%2E/b/.%2e/c", "http://h/c"},
        {"http://h/a/..", "http://h/"},
        {"http://h/%7Bx%7d/{y} `z`", "http://h/%7Bx%7d/%7By%7D%20%60z%60"},
        {"http://h/p?a=1&b='x' \"y\"#f g", "http://h/p?a=1&b=%27x%27%20%22y%22#f%20g"},
        {"http://h/p?#", "http://h/p?#"},
        {"http://h/\xC3\xA9?\xC3\xA9", "http://h/%C3%A9?%C3%A9"},
        {"http://user:pa:ss@h/", "http://user:pa%3Ass@h/"},
        {"http://a@b@h/", "http://a%40b@h/"},
        {"http://:@h/", "http://h/"},
        {"http://0x7f.1/", "http://127.0.0.1/"},
        {"http://2130706433/", "http://127.0.0.1/"},
        {"http://0177.0.0.1./", "http://127.0.0.1/"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"http://[0:0:0:0:0:ffff:7f00:1]/", "http://[::ffff:7f00:1]/"},
        {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/"},
        {"http://[::127.0.0.1]/", "http://[::7f00:1]/"},
        {"http://h%41st/", "http://hast/"},
        {"https://B\xC3\xBC" "cher.example/", "https://xn--bcher-kva.example/"},
        {"https://xn--bcher-kva.example/", "https://xn--bcher-kva.example/"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"foo://host/p?q", "foo://host/p?q"},
        {"file:///etc/hosts", "file:///etc/hosts"},
        {"file://localhost/c|/x", "file:///c:/x"},

        {"", nullptr},
        {"app.quarlent.example", nullptr},
        {"1https://a.example", nullptr},
        {"https://", nullptr},
        {"https://user@/", nullptr},
        {"https://a.example:65536/", nullptr},
        {"https://a.example:8x/", nullptr},
        {"https://a b.example/", nullptr},
        {"https://a%20b.example/", nullptr},
        {"https://a<b.example/", nullptr},
        {"http://1.2.3.4.5/", nullptr},
        {"http://256.0.0.1.2/", nullptr},
        {"http://4294967296/", nullptr},
        {"http://[::1/", nullptr},
        {"http://[1:2:3:4:5:6:7:8:9]/", nullptr},
        {"https://xn--a.example/", nullptr},
        {"foo://a b/", nullptr},
    };
    for (const auto& c : cases) {
        // Puts the input into failure messages, which would otherwise not tell which row failed.
        SCOPED_TRACE(c.input);
        auto url = parse_url(c.input);
        if (c.serialised) {
            // Must stop the test rather than carry on, because the next line dereferences the
            // result; the rows after a failed one are then not run.
            ASSERT_TRUE(url) << url.error();
            EXPECT_EQ(url->serialize(), c.serialised);
        } else {
            // The streamed text is evaluated only when the expectation fails, which is when a URL
            // exists to serialise.
            EXPECT_FALSE(url) << url->serialize();
        }
    }
}

TEST(WebUrl, GivesTheParts) {
    auto url = parse_url("https://u:p@app.quarlent.example:8443/a/b?x=1#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->username, "u");
    EXPECT_EQ(url->password, "p");
    EXPECT_EQ(url->host, "app.quarlent.example");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->path_text(), "/a/b");
    // The query and the fragment are held without their leading "?" and "#".
    EXPECT_EQ(url->query, "x=1");
    EXPECT_EQ(url->fragment, "top");

    auto bare = parse_url("https://app.quarlent.example");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->query, std::nullopt);
    EXPECT_EQ(bare->fragment, std::nullopt);
    EXPECT_EQ(bare->path_text(), "/");
}

TEST(WebUrl, BuildsTheLoginAddressFromTheBase) {
    auto url = parse_url("https://app.quarlent.example");
    ASSERT_TRUE(url);
    framework::set_url_path(*url, "/desktop-login");
    // The first pair brings the "?", later ones are joined with "&".
    framework::append_query_pair(*url, "port", "40123");
    framework::append_query_pair(*url, "state", "Ab-_9");
    // The literal plus must become %2B, since a bare plus stands for a space in this encoding. The
    // two UTF-8 bytes of the accented letter are escaped one by one, and "*" stays while "~" does
    // not.
    framework::append_query_pair(*url, "a b", "x&y=z+\xC3\xA9*~");
    EXPECT_EQ(url->serialize(),
              "https://app.quarlent.example/desktop-login?port=40123&state=Ab-_9&a+b=x%26y%3Dz%2B%C3%A9*%7E");
}

TEST(WebUrl, ReadsQueryPairsDecoded) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(framework::parse_query_pairs(""), Pairs{});
    // The empty piece between the two ampersands yields no pair, and only the first "=" splits, so
    // c keeps "x=y".
    EXPECT_EQ(framework::parse_query_pairs("a=1&&b&=2&c=x=y"),
              (Pairs{{"a", "1"}, {"b", ""}, {"", "2"}, {"c", "x=y"}}));
    // Plus signs turn into spaces before percent decoding, so a+b%2B gives "a b+". The malformed
    // %ZZ stays as written, and the byte FF, which is not UTF-8, becomes U+FFFD (EF BF BD).
    EXPECT_EQ(framework::parse_query_pairs("st%61te=a+b%2B&%ZZ=%C3%A9%FF"),
              (Pairs{{"state", "a b+"}, {"%ZZ", "\xC3\xA9\xEF\xBF\xBD"}}));
}

}  // namespace

namespace {

// The app schemes keep a scheme and host origin here, where the URL Standard would make them
// opaque. Text that is no absolute URL gives "null", like about:srcdoc.
TEST(UrlOrigins, AreWrittenAsAnOriginHeaderWritesThem) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"https://Example.COM:443/a?b#c", "https://example.com"},
        {"http://127.0.0.1:4174/app.html", "http://127.0.0.1:4174"},
        {"app://localhost/index.html", "app://localhost"},
        {"quarlent-app://localhost/token.js", "quarlent-app://localhost"},
        {"about:srcdoc", "null"},
        {"null", "null"},
        {"", "null"},
    };
    for (const auto& [text, origin] : cases) EXPECT_EQ(framework::url_origin(text), origin) << text;
}

// Unlike query pairs, %FF stays the single byte FF, because a file name need not be UTF-8.
TEST(FileUrls, NameTheirLocalPathAsBytes) {
    const std::vector<std::pair<const char*, std::string>> accepted = {
        {"file:///home/u/notes.md", "/home/u/notes.md"},
        {"file://localhost/tmp/a%20b", "/tmp/a b"},
        {"file:///%FF", "/\xFF"},
        {"file:///caf%C3%A9", "/caf\xC3\xA9"},
    };
    for (const auto& [text, path] : accepted) {
        auto local = framework::file_url_path(text);
        ASSERT_TRUE(local) << text << ": " << local.error();
        EXPECT_EQ(*local, path) << text;
    }
    // A decoded %2F would add a path separator and a decoded %00 would end a C string early, so
    // both are refused, as are another host and another scheme.
    for (const char* text : {"file://server/share/x", "file:///a%2Fb", "file:///a%00b", "https://example.com/x"}) {
        EXPECT_FALSE(framework::file_url_path(text)) << text;
    }
}

}  // namespace
