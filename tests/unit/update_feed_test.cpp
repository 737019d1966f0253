// The feed check and the download against an HTTPS feed on the loopback interface, served with a
// certificate of a CA made for the test and trusted only through the test's client setting.

#include "framework/plugins/updater/updater.hpp"
#include "tests/unit/update_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace framework::updater;
using framework::Json;
using update_testing::FeedResponse;
using update_testing::FeedServer;

class UpdateFeed : public update_testing::WithSigningKeys {
protected:
    // Three values tie the context to the rest of the fixture: the public half of key_, against
    // which a download's signature is checked, the test CA file, without which the server's
    // certificate is refused, and the version that decides what counts as newer. Downloads pass an
    // empty endpoint list, because the package address comes from the Update itself.
    UpdaterContext context(std::vector<std::string> endpoints, UpdateTarget target = windows_update_target()) {
        UpdaterContext context;
        context.settings.endpoints = std::move(endpoints);
        context.settings.pubkey = key_->public_key_base64();
        // The parse result is dereferenced without a check, so the literal has to stay a valid
        // semantic version. Its pre-release part matters: the cases below set it against beta.4,
        // beta.5+7 and the plain 0.1.0.
        context.current_version = *config::SemanticVersion::parse("0.1.0-beta.5");
        context.target = std::move(target);
        context.http.test_ca_file = update_testing::TestCertificates::shared().ca_file.string();
        return context;
    }

    // Serves `manifest` at /latest.json and checks with the default options.
    framework::Result<std::optional<OfferedUpdate>> check_manifest(const std::string& manifest) {
        // Tests call this several times on one server, so a new answer for /latest.json has to
        // take the place of the earlier one. The result has two layers: an error when the check
        // failed and, inside a success, an optional that is empty when there is nothing to
        // install.
        server_.answer("/latest.json", FeedResponse::json(200, manifest));
        return check_for_update(context({server_.url("/latest.json")}), CheckOptions{});
    }

    // An offered update whose package is served at /package with a signature by `signer`.
    Update offered_update(const std::string& package, const update_testing::SigningKey& signer) {
        // The signature covers the bytes passed in, not whatever /package serves. Registering
        // /package stays with the test, which can therefore serve a 404 or changed bytes under a
        // signature made for the original.
        Json manifest = {{"version", "0.2.0"},
                         {"url", server_.url("/package")},
                         {"signature", signer.signature_base64(package)}};
        auto update = check_manifest(manifest.dump());
        // ASSERT_ macros return void and cannot be used in a function with a result, so a failed
        // offer is recorded with EXPECT_ and the test runs on with an empty Update.
        EXPECT_TRUE(update && *update) << (update ? "no update offered" : update.error());
        return update && *update ? std::move((*update)->update) : Update{};
    }

    FeedServer server_;
};

TEST_F(UpdateFeed, NoContentAnswersNullWithoutAskingFurtherEndpoints) {
    server_.answer("/none", FeedResponse::json(204, ""));
    // Version 9.0.0 would be offered if the check went on to this endpoint, so the empty result
    // and the count of one request both show that a 204 settles the check.
    server_.answer("/newer", FeedResponse::json(200, R"({"version":"9.0.0","url":"https://d.example/p","signature":"s"})"));
    auto update = check_for_update(context({server_.url("/none"), server_.url("/newer")}), CheckOptions{});
    ASSERT_TRUE(update) << update.error();
    EXPECT_FALSE(*update);
    ASSERT_EQ(server_.requests().size(), 1u);
}

TEST_F(UpdateFeed, WhatTheCheckOffers) {
    // The last path segment tells the address sources apart: ENTRY comes from a `platforms` entry,
    // while `flat` and `top` come from the manifest's own url field.
    const std::string entry = R"({"url":"https://d.example/ENTRY","signature":"SIG"})";
    struct Case {
        const char* name;
        std::string manifest;
        std::string offered_url;  // empty: no update
        std::string error;
    };
    // The target's candidate keys are windows-x86_64-nsis, then windows-x86_64. The address is
    // looked up before versions are compared: 0.0.1 is older, yet its missing platform key gives
    // an error and not an empty result. A release ranks above its own betas, so v0.1.0 is offered,
    // its leading v ignored. Build metadata counts too: beta.5+7 beats beta.5. `name` is read as a
    // second spelling of `version`, so a manifest with both is refused as a duplicate.
    const Case cases[] = {
        {"the running version", R"({"version":"0.1.0-beta.5","url":"https://d.example/p","signature":"s"})", "", ""},
        {"an older version", R"({"version":"0.1.0-beta.4","url":"https://d.example/p","signature":"s"})", "", ""},
        {"v0.1.0 is the release after the beta", R"({"version":"v0.1.0","url":"https://d.example/flat","signature":"s"})",
         "https://d.example/flat", ""},
        {"build metadata makes it newer", R"({"version":"0.1.0-beta.5+7","url":"https://d.example/flat","signature":"s"})",
         "https://d.example/flat", ""},
        {"platforms without this build's key, not newer",
         R"({"version":"0.0.1","platforms":{"linux-x86_64":)" + entry + "}}", "",
         "None of the fallback platforms `[\"windows-x86_64-nsis\", \"windows-x86_64\"]` were found in the response "
         "`platforms` object"},
        {"only the second candidate", R"({"version":"0.2.0","platforms":{"windows-x86_64":)" + entry + "}}",
         "https://d.example/ENTRY", ""},
        {"platforms beat the top-level url",
         R"({"version":"0.2.0","url":"https://d.example/top","signature":"t","platforms":{"windows-x86_64-nsis":)" + entry + "}}",
         "https://d.example/ENTRY", ""},
        {"a flat manifest applies whatever the target", R"({"version":"0.2.0","url":"https://d.example/flat","signature":"s"})",
         "https://d.example/flat", ""},
        {"version and name together", R"({"version":"0.2.0","name":"0.2.0","url":"https://d.example/p","signature":"s"})",
         "", "duplicate field `version`"},
    };
    for (const auto& c : cases) {
        auto update = check_manifest(c.manifest);
        // An expected error is tested for first, since such a case also has an empty offered_url
        // and would otherwise be taken for the no-update kind.
        if (!c.error.empty()) {
            ASSERT_FALSE(update) << c.name;
            EXPECT_EQ(update.error(), c.error) << c.name;
        } else if (c.offered_url.empty()) {
            ASSERT_TRUE(update) << c.name << ": " << update.error();
            EXPECT_FALSE(*update) << c.name;
        } else {
            ASSERT_TRUE(update) << c.name << ": " << update.error();
            ASSERT_TRUE(*update) << c.name;
            EXPECT_EQ((*update)->update.download_url, c.offered_url) << c.name;
        }
    }
}

// linux-x86_64 stands first in the manifest and would also fit this build, so the expected deb
// address shows that the more specific key is preferred over the first entry that fits.
TEST_F(UpdateFeed, TheLinuxBuildUsesItsOwnPackageKindFirst) {
    const std::string manifest = R"({"version":"0.2.0","platforms":{
        "linux-x86_64":{"url":"https://d.example/any","signature":"a"},
        "linux-x86_64-deb":{"url":"https://d.example/deb","signature":"d"}}})";
    server_.answer("/latest.json", FeedResponse::json(200, manifest));
    auto update = check_for_update(context({server_.url("/latest.json")}, UpdateTarget{"linux", "x86_64", BundleKind::deb}),
                                   CheckOptions{});
    ASSERT_TRUE(update && *update) << (update ? "none" : update.error());
    EXPECT_EQ((*update)->update.download_url, "https://d.example/deb");
}

// Values are normalised on the way from manifest to page: v0.2.0 becomes 0.2.0 and the fraction
// .500 becomes .5, while the +01:00 offset stays as sent and is not converted to UTC. rawJson
// keeps the manifest's own spelling and also its `extra` field, which no other key carries.
TEST_F(UpdateFeed, UpdateInfoListsItsKeysInOrder) {
    const std::string manifest =
        R"({"version":"v0.2.0","notes":"Faster start.","pub_date":"2025-03-01T10:00:00.500+01:00","url":"https://d.example/p","signature":"s","extra":1})";
    auto update = check_manifest(manifest);
    ASSERT_TRUE(update && *update) << (update ? "none" : update.error());
    // The first argument becomes `rid`. The raw manifest is moved out of the offer here, so
    // raw_json must not be read afterwards; `update` is a separate member and stays usable.
    Json info = update_info(7, (*update)->update, std::move((*update)->raw_json));
    // Comparing the dumped text, and not parsed objects, pins the key order as well. The expected
    // order is not alphabetical, so Json has to keep keys as they were inserted.
    EXPECT_EQ(info.dump(),
              R"({"rid":7,"currentVersion":"0.1.0-beta.5","version":"0.2.0","date":"2025-03-01T10:00:00.5+01:00",)"
              R"("body":"Faster start.","rawJson":)" + Json::parse(manifest).dump() + "}");
    // Null notes and pub_date are no error: the offer is still made, and both come out as JSON
    // null.
    auto without = check_manifest(R"({"version":"0.2.0","notes":null,"pub_date":null,"url":"https://d.example/p","signature":"s"})");
    ASSERT_TRUE(without && *without);
    Json bare = update_info(1, (*without)->update, std::move((*without)->raw_json));
    EXPECT_TRUE(bare["date"].is_null());
    EXPECT_TRUE(bare["body"].is_null());
}

TEST_F(UpdateFeed, RequestHeadersAndEndpointVariables) {
    // Paths are matched without the query string: this answer serves a request whose recorded
    // target also carries ?current=. With a 204 both checks succeed without an offer, which leaves
    // just the requests to look at.
    server_.answer("/feed/windows/x86_64/nsis", FeedResponse::json(204, ""));
    // For the default target the placeholders become windows, x86_64 and nsis, and the last one
    // becomes 0.1.0-beta.5.
    auto checked = context({server_.url("/feed/{{target}}/{{arch}}/{{bundle_type}}?current={{current_version}}")});
    CheckOptions options;
    options.headers = {{"X-Channel", "beta"}};
    ASSERT_TRUE(check_for_update(checked, options));
    // The second check adds to the same options. A caller's header wins over the default of the
    // same name, here application/json, and the lower-case spelling is enough for that.
    options.headers.emplace_back("accept", "application/vnd.feed+json");
    ASSERT_TRUE(check_for_update(checked, options));

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/feed/windows/x86_64/nsis?current=0.1.0-beta.5");
    EXPECT_EQ(requests[0].headers["accept"], "application/json");
    EXPECT_EQ(requests[0].headers["x-channel"], "beta");
    EXPECT_EQ(requests[0].headers["user-agent"], "quarlent-plugin-updater/0.1");
    EXPECT_EQ(requests[0].headers["user-agent"].size(), 27u);
    EXPECT_EQ(requests[1].headers["accept"], "application/vnd.feed+json") << "the caller's Accept replaces the default";
}

TEST_F(UpdateFeed, EndpointsAreTriedInOrderAndTheirFailuresReported) {
    // Nothing is expected to listen on port 1 of the loopback address, so the connection fails
    // before any HTTP answer. Such an attempt does not reach the test server and is missing from
    // its request count.
    const std::string closed_port = "https://127.0.0.1:1/latest.json";

    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::string error;  // empty: an update is offered; a trailing "*" matches a prefix
        std::size_t requests;
    };
    // Failures differ in how far they reach. A status outside 2xx is passed over and leaves an
    // earlier remembered error in place, so /unreadable then /missing still reports the missing
    // url field. JSON that is no usable manifest, or a failed connection, is remembered while the
    // loop goes on, and a later good endpoint clears it. A body that is not JSON at all ends the
    // loop at once, which is why /good is not asked after /html and the count stays 1.
    const Case cases[] = {
        {"statuses outside 2xx only", {"/missing", "/broken"}, "Could not fetch a valid release JSON from the remote", 2},
        {"an unreadable manifest, then a good one", {"/unreadable", "/good"}, "", 2},
        {"a good one stops the loop", {"/good", "/missing"}, "", 1},
        {"an unreadable manifest only", {"/unreadable", "/missing"}, "the `url` field was not set on the updater response", 2},
        {"a body that is not JSON ends the check", {"/html", "/good"}, "error decoding response body: *", 1},
        {"a transport failure is remembered", {closed_port, "/missing"}, "error sending request for url (" + closed_port + "): *", 1},
        {"and forgotten after a success", {closed_port, "/good"}, "", 1},
        {"no endpoint", {}, "Updater does not have any endpoints set.", 0},
    };
    for (const auto& c : cases) {
        // A server per case keeps the request counts apart; the fixture's server_ would add them
        // up.
        FeedServer server;
        server.answer("/missing", FeedResponse::json(404, "{}"));
        server.answer("/broken", FeedResponse::json(500, "oops"));
        server.answer("/unreadable", FeedResponse::json(200, R"({"version":"0.2.0"})"));
        server.answer("/good", FeedResponse::json(200, R"({"version":"0.2.0","url":"https://d.example/p","signature":"s"})"));
        server.answer("/html", FeedResponse::json(200, "<html>"));
        std::vector<std::string> endpoints;
        // A leading slash marks a path on this server; anything else, such as closed_port, is
        // taken as a full address.
        for (const auto& path : c.paths) endpoints.push_back(path.starts_with("/") ? server.url(path) : path);
        auto update = check_for_update(context(endpoints), CheckOptions{});
        EXPECT_EQ(server.requests().size(), c.requests) << c.name;
        if (c.error.empty()) {
            ASSERT_TRUE(update) << c.name << ": " << update.error();
            EXPECT_TRUE(*update) << c.name;
        } else if (c.error.ends_with("*")) {
            ASSERT_FALSE(update) << c.name;
            // Dropping the star leaves the prefix, and rfind with position 0 can match only at the
            // very start, so a result of 0 means that the error begins with it.
            EXPECT_EQ(update.error().rfind(c.error.substr(0, c.error.size() - 1), 0), 0u) << c.name << ": " << update.error();
        } else {
            ASSERT_FALSE(update) << c.name;
            EXPECT_EQ(update.error(), c.error) << c.name;
        }
    }
}

// What a broken or hostile server may send: a feed nested past the bridge's depth limit, or one
// larger than a feed may be, with its length announced or not. Each ends the check with its reason,
// and the answer is not read on past the limit.
TEST_F(UpdateFeed, AFeedTooDeepOrTooLargeEndsTheCheck) {
    // The opening stops inside the string value of `notes`. sized() fills that string, while
    // nested() closes it at once with the first character of `closing`, the quote.
    const std::string opening = R"({"version":"0.2.0","url":"https://d.example/p","signature":"s","notes":")";
    const std::string closing = "\"}";
    // nested(64) yields the object plus 63 arrays. At 200,000 levels it writes 199,999 opening and
    // as many closing brackets, about 400 KB, which is under the size limit, so the depth limit
    // alone has to catch it. levels must be at least 1, or the subtraction wraps.
    auto nested = [&](std::size_t levels) {
        // The manifest object is the first level.
        return opening + closing.substr(0, 1) + R"(,"extra":)" + std::string(levels - 1, '[') +
               std::string(levels - 1, ']') + "}";
    };
    // The result is exactly `bytes` long, framing included, which makes the limit testable to the
    // byte. The count must not be smaller than opening and closing together, since the unsigned
    // subtraction would wrap.
    auto sized = [&](std::size_t bytes) {
        return opening + std::string(bytes - opening.size() - closing.size(), 'x') + closing;
    };
    const std::string filler(64 * 1024, 'x');
    // The value counts pieces, not bytes: 300,000,000 / 65,536 gives 4,577 whole pieces of filler,
    // about 299.96 MB in all.
    const std::uint64_t three_hundred_mb = 300 * 1000 * 1000 / filler.size();
    const std::string too_deep = "error decoding response body: the answer is nested deeper than 64 levels";
    const std::string too_large = "error decoding response body: the answer is larger than 4194304 bytes";
    struct Case {
        const char* name;
        FeedResponse response;
        std::string error;  // empty: the update is offered
    };
    // Both limits are inclusive: 64 levels and exactly max_feed_bytes pass, one more of either
    // fails. The two 300 MB cases lead to the same error from different starts, since an announced
    // length can be judged up front while a chunked body has to be counted as it arrives.
    const Case cases[] = {
        {"nested 64 levels", FeedResponse::json(200, nested(64)), ""},
        {"nested 65 levels", FeedResponse::json(200, nested(65)), too_deep},
        {"nested 200,000 levels (400 KB)", FeedResponse::json(200, nested(200000)), too_deep},
        {"exactly the most a feed may hold", FeedResponse::json(200, sized(max_feed_bytes)), ""},
        {"a byte more", FeedResponse::json(200, sized(max_feed_bytes + 1)), too_large},
        {"300 MB announced by its length",
         FeedResponse::streamed_json(opening, filler, three_hundred_mb, closing, true), too_large},
        {"300 MB sent chunked, without a length",
         FeedResponse::streamed_json(opening, filler, three_hundred_mb, closing, false), too_large},
    };
    for (const auto& c : cases) {
        FeedServer server;
        server.answer("/latest.json", c.response);
        // This endpoint would supply an offer if the check carried on, so an error together with a
        // single request proves that the first answer ended the loop.
        server.answer("/good", FeedResponse::json(200, R"({"version":"0.2.0","url":"https://d.example/p","signature":"s"})"));
        auto update = check_for_update(context({server.url("/latest.json"), server.url("/good")}), CheckOptions{});
        server.wait_for_answers();
        if (c.error.empty()) {
            ASSERT_TRUE(update) << c.name << ": " << update.error();
            EXPECT_TRUE(*update) << c.name;
            continue;
        }
        ASSERT_FALSE(update) << c.name;
        EXPECT_EQ(update.error(), c.error) << c.name;
        auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u) << c.name << ": the check ends at the first such answer";
        // The bound lies far above the 4 MB limit because data already under way when the client
        // stops still counts as sent, and far below 300 MB. It bites in the streamed cases; the
        // other bodies are smaller than 64 MiB anyway.
        EXPECT_LT(requests[0].body_bytes_sent, 64u * 1024 * 1024) << c.name << ": the client stopped reading";
    }
}

TEST_F(UpdateFeed, TheTimeOutLimitsTheRequest) {
    FeedResponse slow = FeedResponse::json(200, R"({"version":"0.2.0","url":"https://d.example/p","signature":"s"})");
    // Ten seconds against a limit of 300 ms leaves a wide margin, so the answer cannot win the
    // race on a slow machine.
    slow.delay = std::chrono::seconds(10);
    server_.answer("/slow", slow);
    CheckOptions options;
    options.timeout_ms = 300;
    auto update = check_for_update(context({server_.url("/slow")}), options);
    ASSERT_FALSE(update);
    EXPECT_NE(update.error().find("timed out"), std::string::npos) << update.error();
}

TEST_F(UpdateFeed, AServerThatTheSystemStoreDoesNotTrustIsRefused) {
    server_.answer("/latest.json", FeedResponse::json(200, R"({"version":"0.2.0","url":"https://d.example/p","signature":"s"})"));
    UpdaterContext untrusting = context({server_.url("/latest.json")});
    // Without this file the client is left with the system's trusted certificates, which do not
    // include the test CA. The manifest is one that would otherwise be offered, so trust is the
    // sole difference.
    untrusting.http.test_ca_file.clear();
    auto update = check_for_update(untrusting, CheckOptions{});
    ASSERT_FALSE(update);
    // Looking for `certificate` in the text keeps a refused connection or another failure from
    // passing as the expected refusal.
    EXPECT_NE(update.error().find("certificate"), std::string::npos) << update.error();
}

// ---- download ---------------------------------------------------------------------------------------

TEST_F(UpdateFeed, DownloadReportsProgressAndVerifiesThePackage) {
    const std::string package(100000, 'q');
    // Both ways of sending a body are covered: with a length, and without one, where the total is
    // unknown and contentLength is null.
    for (bool with_length : {true, false}) {
        server_.answer("/package", FeedResponse::bytes(package, 4, with_length));
        Update update = offered_update(package, *key_);
        std::vector<Json> events;
        auto bytes = download_update(context({}), update, DownloadOptions{}, [&](const Json& event) { events.push_back(event); });
        ASSERT_TRUE(bytes) << bytes.error();
        EXPECT_EQ(bytes->size(), package.size());

        // How the body is split on arrival is not fixed, so just a lower bound is set: Started, at
        // least two Progress events and Finished. The assertion also protects the front and back
        // accesses below.
        ASSERT_GE(events.size(), 4u) << "Started, a Progress per piece, Finished";
        EXPECT_EQ(events.front(), Json::parse(with_length ? R"({"event":"Started","data":{"contentLength":100000}})"
                                                          : R"({"event":"Started","data":{"contentLength":null}})"));
        EXPECT_EQ(events.back().dump(), R"({"event":"Finished"})");
        std::uint64_t received = 0;
        // Index 0 is Started and the last one Finished, so the loop runs over what lies between.
        // The chunk lengths have to add up to 100,000, the whole package.
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i]["event"], "Progress");
            // The text prefix pins the order of the keys in the event, which a lookup by key would
            // not notice.
            EXPECT_EQ(events[i].dump().rfind(R"({"event":"Progress","data":{"chunkLength":)", 0), 0u);
            received += events[i]["data"]["chunkLength"].get<std::uint64_t>();
        }
        EXPECT_EQ(received, package.size());
    }
    auto requests = server_.requests();
    EXPECT_EQ(requests.back().headers["accept"], "application/octet-stream");
    EXPECT_EQ(requests.back().headers["user-agent"], "quarlent-plugin-updater/0.1");
}

TEST_F(UpdateFeed, DownloadFailures) {
    const std::string package = "MZ package";
    // The offer is made before /package has an answer, as the check does not fetch the package.
    // The same Update serves again for the tampered download at the end.
    Update update = offered_update(package, *key_);
    std::vector<Json> events;
    const auto record = [&](const Json& event) { events.push_back(event); };

    server_.answer("/package", FeedResponse::json(404, "gone"));
    auto missing = download_update(context({}), update, DownloadOptions{}, record);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "`Download request failed with status: 404 Not Found`");
    EXPECT_TRUE(events.empty()) << "nothing started";

    server_.answer("/package", FeedResponse::bytes(package, 1, true));
    // Package and signature match each other here; the mismatch is between the signer and the
    // public key in the context. Hence the error speaks of a different key and not of a failed
    // verification, which is what altered bytes give.
    Update foreign = offered_update(package, *other_key_);
    auto refused = download_update(context({}), foreign, DownloadOptions{}, record);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "The signature was created with a different key than the one provided");
    ASSERT_FALSE(events.empty());
    // Finished says that the transfer is complete, not that the package was accepted: a signature
    // error can still follow it.
    EXPECT_EQ(events.back().dump(), R"({"event":"Finished"})") << "the check follows the whole download";

    // Now the key is right and the bytes are wrong: the signature in `update` was made without the
    // suffix.
    server_.answer("/package", FeedResponse::bytes(package + "tampered", 1, true));
    auto tampered = download_update(context({}), update, DownloadOptions{}, record);
    ASSERT_FALSE(tampered);
    EXPECT_EQ(tampered.error(), "The signature verification failed");
}

TEST_F(UpdateFeed, DownloadHeadersAndRedirects) {
    const std::string package = "MZ redirected package";
    server_.answer("/moved", FeedResponse::bytes(package, 2, true));
    // The redirect has a body of its own, 10 bytes long, so a Started event sent for it would put
    // a wrong length first.
    FeedResponse redirect = FeedResponse::json(302, "see /moved");
    redirect.headers.emplace_back("Location", server_.url("/moved"));
    server_.answer("/package", redirect);

    CheckOptions check_options;
    check_options.headers = {{"X-Check", "1"}};
    // The manifest is built by hand because offered_update() checks with default options and could
    // not pass X-Check.
    server_.answer("/latest.json", FeedResponse::json(200, Json({{"version", "0.2.0"},
                                                                 {"url", server_.url("/package")},
                                                                 {"signature", key_->signature_base64(package)}})
                                                               .dump()));
    auto update = check_for_update(context({server_.url("/latest.json")}), check_options);
    ASSERT_TRUE(update && *update);

    std::vector<Json> events;
    DownloadOptions options;
    options.headers = {{"X-Download", "2"}};
    auto bytes = download_update(context({}), (*update)->update, options, [&](const Json& event) { events.push_back(event); });
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), package);
    // 21 is the length of `MZ redirected package`, the body found at /moved.
    EXPECT_EQ(events.front(), Json::parse(R"({"event":"Started","data":{"contentLength":21}})"))
        << "the redirect's own answer starts nothing";

    auto requests = server_.requests();
    // The check, the redirecting answer and the final address make three requests. X-Check was
    // given to the check alone and X-Download to the download alone, so finding both on the second
    // request shows that the Update carries the check's headers with it.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].target, "/package");
    EXPECT_EQ(requests[1].headers["x-check"], "1") << "the check's headers go with the download";
    EXPECT_EQ(requests[1].headers["x-download"], "2");
    EXPECT_EQ(requests[2].target, "/moved");
}

}  // namespace
