// The update facility in the real shell: how its settings end start-up, and a page that checks a feed
// on the loopback interface, downloads with progress, installs and releases its update.

#include "tests/integration/shell_process.hpp"
#include "tests/unit/update_test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>

namespace {

using nlohmann::json;
using testing_support::ShellProcess;
using update_testing::FeedResponse;
using namespace std::chrono_literals;

using testing_support::fixture;
// The tests hand the shell its updater settings as JSON and judge it by its exit code, its
// standard error, its mapped libraries and the report of a page script. Except in this first test,
// which ends during start-up, a local feed server has its answers registered before the shell
// starts, and a signing key made for the test supplies the public key in the settings. The page
// then makes the update calls and reports their results on a line beginning "RESULT ", which the
// test parses.
TEST(Updater, AnEndpointWithoutHttpsEndsStartUp) {
    json settings = {{"endpoints", {"http://127.0.0.1:9/updates/beta/latest.json"}}, {"pubkey", "a2V5"}};
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_UPDATER_SETTINGS", settings.dump()}});
    EXPECT_EQ(shell.wait_for_exit(), 101);
    std::string errors = shell.standard_error();
    const std::string line =
        "Failed to setup app: error encountered during setup hook: failed to initialize plugin `updater`: The "
        "configured updater endpoint must use a secure protocol like `https`.\n";
    // The message is searched for within the output, so other lines on standard error do not
    // matter.
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
}

// The shell's environment for a page script that uses the update facility with these settings,
// trusting the test's feed server.
std::map<std::string, std::string> with_feed(const std::string& page_script, const json& settings) {
    // The settings travel as text and are parsed again by the shell's entry point, which also
    // passes on the CA file for the feed connection.
    return {{"QUARLENT_TEST_PAGE_SCRIPT", page_script},
            {"QUARLENT_TEST_UPDATER_SETTINGS", settings.dump()},
            {"QUARLENT_TEST_UPDATE_CA_FILE", update_testing::TestCertificates::shared().ca_file.string()}};
}

// Whether the process has mapped a library whose file name contains `name`.
bool maps_library(pid_t pid, const std::string& name) {
    // Each line of "maps" describes one mapping, with the file's path at its end. For a process
    // that has gone there is nothing to read and the answer is false, so a false result means
    // something only while the shell is known to run.
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(name) != std::string::npos) return true;
    }
    return false;
}

// Looks at the process's mappings twice, at the page's "ready" report and after a check, to show
// that start-up does not pay for the transport.
TEST(Updater, TheTransportLibrariesAreLoadedOnlyWhenAnUpdateNeedsThem) {
    update_testing::TemporaryFolder folder;
    update_testing::SigningKey key(folder.path());
    update_testing::FeedServer server;
    // Status 204 with no body is the feed's way to say that there is no update; the page sees it
    // as a null result, not as an error.
    server.answer("/updates/beta/latest.json", FeedResponse::json(204, ""));
    json settings = {{"endpoints", {server.url("/updates/beta/latest.json")}}, {"pubkey", key.public_key_base64()}};
    ShellProcess shell(SHELL_UNDER_TEST, with_feed(fixture("update_on_click.js"), settings));
    ASSERT_TRUE(shell.wait_for_output("RESULT {\"ready\""));
    EXPECT_FALSE(maps_library(shell.pid(), "libcurl")) << "the HTTP client is mapped at start";
    EXPECT_FALSE(maps_library(shell.pid(), "libarchive")) << "the ZIP reader is mapped at start";
    // The page asks on its first click only.
    auto checked = testing_support::click_until_reported(shell, "RESULT {\"check\"");
    ASSERT_TRUE(checked) << shell.standard_error();
    // The 7 characters cut off are "RESULT " with its space; the rest of the line is JSON.
    EXPECT_EQ(json::parse(checked->substr(7)), json({{"check", {{"ok", nullptr}}}})) << "no update on offer";
    EXPECT_TRUE(maps_library(shell.pid(), "libquarlent-update-transport")) << "the check loaded the transport";
}

TEST(Updater, AFeedTooDeepOrTooLargeFailsTheCheckAndTheShellRunsOn) {
    update_testing::TemporaryFolder folder;
    update_testing::SigningKey key(folder.path());
    update_testing::FeedServer server;
    // 400 KB nested 200,000 levels deep, and 300 MB made as they are sent.
    server.answer("/feeds/deep.json", FeedResponse::json(200, std::string(200000, '[') + std::string(200000, ']')));
    const std::string filler(64 * 1024, 'x');
    // The division gives 4577 whole pieces of 65,536 bytes, 299,958,272 bytes in all. The opening
    // and closing parts make the complete answer well-formed JSON, so its size is the only reason
    // to refuse it.
    server.answer("/feeds/huge.json", FeedResponse::streamed_json(R"({"version":"0.2.0","notes":")", filler,
                                                                  300 * 1000 * 1000 / filler.size(), "\"}", false));
    server.answer("/feeds/none.json", FeedResponse::json(204, ""));
    // The target fills the placeholder in the path, so one endpoint setting leads to all three
    // feeds.
    json settings = {{"endpoints", {server.url("/feeds/{{target}}.json")}}, {"pubkey", key.public_key_base64()}};
    ShellProcess shell(SHELL_UNDER_TEST, with_feed(fixture("hostile_feeds.js"), settings));
    // The page reports once for all three checks, so this limit has to cover them together.
    auto line = shell.wait_for_output("RESULT ", 120s);
    ASSERT_TRUE(line) << shell.standard_error();
    json result = json::parse(line->substr(7));
    // The two refusals name different limits: 64 levels against the 200,000 sent, and 4,194,304
    // bytes (4 * 1024 * 1024) against about 300 million.
    EXPECT_EQ(result["deep"], json({{"error", "error decoding response body: the answer is nested deeper than 64 levels"}}));
    EXPECT_EQ(result["huge"], json({{"error", "error decoding response body: the answer is larger than 4194304 bytes"}}));
    EXPECT_EQ(result["none"], json({{"ok", nullptr}})) << "the shell answers on";
    // A limit of zero only looks: no exit code means that the shell is still running.
    EXPECT_FALSE(shell.wait_for_exit(0ms));
}

TEST(Updater, ThePageChecksDownloadsInstallsAndReleasesItsUpdate) {
    update_testing::TemporaryFolder folder;
    update_testing::SigningKey key(folder.path());
    // A second key signs the same package. Its signature is well formed but does not belong to the
    // public key in the settings.
    update_testing::SigningKey other_key(folder.path());
    update_testing::FeedServer server;

    // An installer program is not this build's package kind, so the install stops before it would
    // run anything.
    const std::string package = "MZ a package of the wrong kind";
    json entry = {{"url", server.url("/package")}, {"signature", key.signature_base64(package)}};
    json foreign = {{"url", server.url("/package")}, {"signature", other_key.signature_base64(package)}};
    // The version carries a "v" that the page must not see: it is reported as "0.2.0". Both Linux
    // architectures share one entry, so the test runs on either, and "foreign" is the target with
    // the other key's signature.
    json manifest = {{"version", "v0.2.0"},
                     {"notes", "Release notes"},
                     {"pub_date", "2025-05-01T08:00:00Z"},
                     {"platforms", {{"linux-x86_64", entry}, {"linux-aarch64", entry}, {"foreign", foreign}}}};
    server.answer("/updates/beta/latest.json", FeedResponse::json(200, manifest.dump()));
    server.answer("/package", FeedResponse::bytes(package, 2, false));

    json settings = {{"endpoints", {server.url("/updates/beta/latest.json")}}, {"pubkey", key.public_key_base64()}};
    ShellProcess shell(SHELL_UNDER_TEST, with_feed(fixture("updater_calls.js"), settings));
    auto line = shell.wait_for_output("RESULT ");
    ASSERT_TRUE(line) << shell.standard_error();
    json result = json::parse(line->substr(7));

    // The refused header value must also never reach the network; the loop over the requests at
    // the end checks that.
    EXPECT_EQ(result["smuggledHeader"],
              json({{"error", "invalid args `headers` for command `check`: invalid value for the header `X-Channel`"}}));
    const json& info = result["check"]["ok"];
    // A failed check has no "ok" object. Stopping here shows the whole report and keeps the
    // lookups below from reading fields of a null value.
    ASSERT_TRUE(info.is_object()) << result.dump();
    EXPECT_EQ(result["keys"], json({"rid", "currentVersion", "version", "date", "body", "rawJson"}));
    EXPECT_EQ(info["currentVersion"], "0.1.0-beta.5");
    EXPECT_EQ(info["version"], "0.2.0");
    EXPECT_EQ(info["date"], "2025-05-01T08:00:00Z");
    EXPECT_EQ(info["body"], "Release notes");
    // Compared as JSON values, so the order of the keys does not matter, and the "v" of the
    // version is still there.
    EXPECT_EQ(info["rawJson"], manifest);

    ASSERT_TRUE(result["download"].contains("ok")) << result.dump();
    const json& events = result["events"];
    // Three is the least a download of a non-empty package can give: Started, one progress event
    // and Finished.
    ASSERT_GE(events.size(), 3u) << result.dump();
    EXPECT_EQ(events.front(), json::parse(R"({"event":"Started","data":{"contentLength":null}})"));
    EXPECT_EQ(events.back(), json::parse(R"({"event":"Finished"})"));
    std::size_t received = 0;
    // Adds up the events between the first and the last. How the 30 bytes are split into chunks is
    // left open; only their sum must fit.
    for (std::size_t i = 1; i + 1 < events.size(); ++i) received += events[i]["data"]["chunkLength"].get<std::size_t>();
    EXPECT_EQ(received, package.size());
    EXPECT_EQ(result["install"], json({{"error", "invalid updater binary format"}}));

    EXPECT_EQ(result["close"], json({{"ok", nullptr}}));
    // Closing releases the resource, so using the same id again must fail with an error that names
    // it.
    EXPECT_EQ(result["afterClose"], json({{"error", "resource id " + std::to_string(info["rid"].get<int>()) + " is invalid"}}));

    EXPECT_EQ(result["foreign"], json({{"error", "The signature was created with a different key than the one provided"}}));
    // Finished still arrives for the foreign package: the signature is judged once all the bytes
    // are there, not before the download.
    EXPECT_EQ(result["foreignEvents"].back(), "Finished");

    const auto requests = server.requests();
    // front() needs at least one request, so an empty record ends the test here.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().headers.at("accept"), "application/json");
    for (const auto& request : requests) EXPECT_FALSE(request.headers.contains("x-injected"));
}

}  // namespace
