#include "config/http_url.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using config::HttpUrl;

struct AcceptCase {
    const char* text;
    const char* scheme;
    const char* host;
    std::optional<std::uint16_t> port;
    const char* path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
    const char* serialised;  // what the WHATWG standard gives for it
};

TEST(HttpUrlParse, AcceptsAbsoluteHttpUrlsWithTheirParts) {
    const std::vector<AcceptCase> cases = {
        {"http://localhost:5174/", "http", "localhost", 5174, "/", {}, {}, "http://localhost:5174/"},
        {"http://localhost:5174", "http", "localhost", 5174, "/", {}, {}, "http://localhost:5174/"},
        {"https://update-server.quarlent.example/updates/beta/latest.json", "https",
         "update-server.quarlent.example", {}, "/updates/beta/latest.json", {}, {},
         "https://update-server.quarlent.example/updates/beta/latest.json"},
        {"HTTP://LocalHost/", "http", "localhost", {}, "/", {}, {}, "http://localhost/"},
        {"http://127.0.0.1:3000/a/b?x=1&y=%20#top", "http", "127.0.0.1", 3000, "/a/b", "x=1&y=%20", "top",
         "http://127.0.0.1:3000/a/b?x=1&y=%20#top"},
        {"http://example.com:80/", "http", "example.com", {}, "/", {}, {}, "http://example.com/"},
        {"https://example.com:443/", "https", "example.com", {}, "/", {}, {}, "https://example.com/"},
        {"https://example.com:80/", "https", "example.com", 80, "/", {}, {}, "https://example.com:80/"},
        {"http://a?", "http", "a", {}, "/", "", {}, "http://a/?"},
        {"http://1.example/", "http", "1.example", {}, "/", {}, {}, "http://1.example/"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        auto url = HttpUrl::parse(row.text);
        ASSERT_TRUE(url.ok()) << url.error();
        EXPECT_EQ(url->scheme, row.scheme);
        EXPECT_EQ(url->host, row.host);
        EXPECT_EQ(url->port, row.port);
        EXPECT_EQ(url->path, row.path);
        EXPECT_EQ(url->query, row.query);
        EXPECT_EQ(url->fragment, row.fragment);
        EXPECT_EQ(url->to_string(), row.serialised);
    }
}

TEST(HttpUrlParse, RefusesWhatItWouldHaveToGuessAt) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"not a url", "not an absolute URL: it does not begin with \"http://\" or \"https://\""},
        {"", "not an absolute URL: it does not begin with \"http://\" or \"https://\""},
        {"/relative/path", "not an absolute URL: it does not begin with \"http://\" or \"https://\""},
        {" http://localhost/", "not an absolute URL: it does not begin with \"http://\" or \"https://\""},
        {"localhost:5174", "unsupported scheme \"localhost\", expected http or https"},
        {"ftp://example.com/", "unsupported scheme \"ftp\", expected http or https"},
        {"http:/localhost/", "expected \"//\" after \"http:\""},
        {"http:localhost", "expected \"//\" after \"http:\""},
        {"http:///path", "empty host"},
        {"http://user:secret@example.com/", "credentials in the URL are not allowed"},
        {"http://[::1]:5174/", "IPv6 hosts are not supported"},
        {"http://exa mple.com/", "unexpected character ' ' in the host"},
        {"http://example.com\\evil/", "unexpected character '\\' in the host"},
        {"http://ex_ample.com/", "unexpected character '_' in the host"},
        {"http://b\xC3\xBC" "cher.example/", "unexpected character byte 0xC3 in the host"},
        {"http://example..com/", "empty label in host \"example..com\""},
        {"http://example.com./", "empty label in host \"example.com.\""},
        {"http://-example.com/", "label beginning or ending with '-' in host \"-example.com\""},
        {"http://0x7f.1/", "host \"0x7f.1\" is not a dotted IPv4 address of four decimal numbers"},
        {"http://127.1/", "host \"127.1\" is not a dotted IPv4 address of four decimal numbers"},
        {"http://256.0.0.1/", "host \"256.0.0.1\" is not a dotted IPv4 address of four decimal numbers"},
        {"http://127.0.0.01/", "host \"127.0.0.01\" is not a dotted IPv4 address of four decimal numbers"},
        {"http://localhost:/", "empty port after ':'"},
        {"http://localhost:65536/", "port \"65536\" is not a number from 0 to 65535"},
        {"http://localhost:5a/", "port \"5a\" is not a number from 0 to 65535"},
        {"http://localhost:05174/", "port \"05174\" has a leading zero"},
        {"http://localhost/a b", "unexpected character ' ' in the path"},
        {"http://localhost/a\\b", "unexpected character '\\' in the path"},
        {"http://localhost/{x}", "unexpected character '{' in the path"},
        {"http://localhost/%zz", "a '%' in the path is not followed by two hex digits"},
        {"http://localhost/a%2", "a '%' in the path is not followed by two hex digits"},
        {"http://localhost/a/../b", "dot segment \"..\" in the path"},
        {"http://localhost/./b", "dot segment \".\" in the path"},
        {"http://localhost/a/%2E%2e/b", "dot segment \"%2E%2e\" in the path"},
        {"http://localhost/?a b", "unexpected character ' ' in the query"},
        {"http://localhost/#a#b", "unexpected character '#' in the fragment"},
        {"http://localhost/\n", "unexpected character byte 0x0A in the path"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        auto url = HttpUrl::parse(text);
        ASSERT_FALSE(url.ok()) << "parsed as " << url->to_string();
        EXPECT_EQ(url.error(), message);
    }
}

}  // namespace
