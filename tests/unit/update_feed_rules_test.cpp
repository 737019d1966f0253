// The update facility's rules without the network: its settings, the feed document, versions, time
// stamps, target keys, endpoint variables and the choice of a feed entry.

#include "framework/plugins/updater/update_manifest.hpp"
#include "framework/plugins/updater/update_settings.hpp"
#include "framework/plugins/updater/update_target.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace framework::updater;
using framework::Json;

// Parses a literal that the test expects to be valid. gtest's ASSERT macros return without a value
// and so cannot be used in a function that returns one. A bad literal is therefore recorded with
// EXPECT_TRUE, and a default version stands in so the caller can go on. The streamed
// parsed.error() is evaluated only when the check fails.
config::SemanticVersion version(const std::string& text) {
    auto parsed = config::SemanticVersion::parse(text);
    EXPECT_TRUE(parsed) << text << ": " << parsed.error();
    return parsed ? *parsed : config::SemanticVersion{};
}

// Runs both reading stages in order: text to document, then document to manifest. An error from
// either stage comes back through the same Result, so the tables below compare messages without
// caring which stage refused the body.
framework::Result<UpdateManifest> manifest(const std::string& body) {
    auto document = parse_feed_document(body);
    if (!document) return framework::fail(document.error());
    return read_update_manifest(*document);
}

// ---- settings ---------------------------------------------------------------------------------------

TEST(UpdateFeedSettings, ReadsTheConfiguredEntryAndTheDefaults) {
    // The entry has no `windows` member and none of the `dangerous…` switches, so every
    // expectation after the public key pins a default: passive install, no extra installer
    // arguments, and all three switches off.
    Json entry = Json::parse(R"({"endpoints":["https://updates.example/updates/beta/latest.json"],"pubkey":"a2V5"})");
    auto settings = read_update_feed_settings(&entry);
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(settings->endpoints, std::vector<std::string>{"https://updates.example/updates/beta/latest.json"});
    EXPECT_EQ(settings->pubkey, "a2V5");
    EXPECT_EQ(settings->windows.install_mode, InstallMode::passive);
    EXPECT_TRUE(settings->windows.installer_args.empty());
    EXPECT_FALSE(settings->dangerous_insecure_transport_protocol);
    EXPECT_FALSE(settings->dangerous_accept_invalid_certs);
    EXPECT_FALSE(settings->dangerous_accept_invalid_hostnames);
}

// The same settings are written once in camelCase and once in kebab-case, and both must give the
// same result. Every value differs from its default, so a spelling that was silently ignored would
// fail here.
TEST(UpdateFeedSettings, AcceptsBothSpellingsOfEachKey) {
    for (const char* text : {
             R"({"pubkey":"k","windows":{"installMode":"quiet","installerArgs":["/D=x"]},
                 "dangerousAcceptInvalidCerts":true,"dangerousAcceptInvalidHostnames":true})",
             R"({"pubkey":"k","windows":{"install-mode":"quiet","installer-args":["/D=x"]},
                 "dangerous-accept-invalid-certs":true,"dangerous-accept-invalid-hostnames":true})",
         }) {
        Json entry = Json::parse(text);
        auto settings = read_update_feed_settings(&entry);
        ASSERT_TRUE(settings) << settings.error();
        EXPECT_EQ(settings->windows.install_mode, InstallMode::quiet) << text;
        EXPECT_EQ(settings->windows.installer_args, std::vector<std::string>{"/D=x"}) << text;
        EXPECT_TRUE(settings->dangerous_accept_invalid_certs) << text;
        EXPECT_TRUE(settings->dangerous_accept_invalid_hostnames) << text;
    }
}

// Each endpoint in the list has to pass the scheme check, not just the first: an http address
// after a valid https one still refuses the whole entry. Only the insecure transport switch, in
// either spelling, lets http through.
TEST(UpdateFeedSettings, EndpointsMustBeHttpsUnlessInsecureTransportIsAllowed) {
    const std::string refused = "The configured updater endpoint must use a secure protocol like `https`.";
    struct Case {
        const char* name;
        const char* entry;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {"http", R"({"pubkey":"k","endpoints":["http://updates.example/latest.json"]})", refused},
        {"http after an https one", R"({"pubkey":"k","endpoints":["https://a.example/x","http://b.example/x"]})", refused},
        {"another scheme", R"({"pubkey":"k","endpoints":["ftp://updates.example/latest.json"]})", refused},
        {"scheme in capitals", R"({"pubkey":"k","endpoints":["HTTPS://updates.example/latest.json"]})", ""},
        {"http allowed by the switch",
         R"({"pubkey":"k","endpoints":["http://updates.example/x"],"dangerousInsecureTransportProtocol":true})", ""},
        {"http allowed by the other spelling",
         R"({"pubkey":"k","endpoints":["http://updates.example/x"],"dangerous-insecure-transport-protocol":true})", ""},
        {"not a URL", R"({"pubkey":"k","endpoints":["not a url"]})",
         "invalid updater endpoint `not a url`: not an absolute URL: it does not begin with \"http://\" or \"https://\""},
        {"no pubkey", R"({"endpoints":[]})", "missing field `pubkey`"},
        {"both spellings", R"({"pubkey":"k","windows":{"installMode":"quiet","install-mode":"quiet"}})",
         "duplicate field `installMode`"},
        {"unknown install mode", R"({"pubkey":"k","windows":{"installMode":"silent"}})",
         "invalid value for `installMode`: string \"silent\", expected one of `basicUi`, `quiet`, `passive`"},
    };
    for (const auto& c : cases) {
        Json entry = Json::parse(c.entry);
        auto settings = read_update_feed_settings(&entry);
        // An accepted case uses EXPECT_TRUE, so a failure does not stop the remaining rows. A case
        // wrongly accepted ends the test through ASSERT_FALSE, because there would be no error
        // text to compare.
        if (c.error.empty()) {
            EXPECT_TRUE(settings) << c.name << ": " << settings.error();
        } else {
            ASSERT_FALSE(settings) << c.name;
            EXPECT_EQ(settings.error(), c.error) << c.name;
        }
    }
}

// Braces are not ordinary URL characters, so checking an endpoint as a URL might leave them
// percent-encoded. The test does not fix which form the settings keep; it requires that
// expand_endpoint can still fill in the variables afterwards. The bundle type `deb` is passed but
// leaves no trace, since this endpoint has no variable for it.
TEST(UpdateFeedSettings, KeepsEndpointVariablesUsable) {
    Json entry = Json::parse(R"({"pubkey":"k","endpoints":["https://u.example/{{target}}/{{arch}}/{{current_version}}"]})");
    auto settings = read_update_feed_settings(&entry);
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(expand_endpoint(settings->endpoints[0], "0.1.0-beta.5", "linux", "x86_64", "deb"),
              "https://u.example/linux/x86_64/0.1.0-beta.5");
}

// ---- the feed document ------------------------------------------------------------------------------

TEST(UpdateManifest, ReadsVersionsAsTheFeedWritesThem) {
    struct Case {
        const char* body;
        const char* version;  // as printed after reading; empty: refused
        std::string error;
    };
    // Every leading `v` is dropped, so `vv1.2.3` reads as 1.2.3. `name` is another spelling of
    // `version`: either one is enough, but both together are a duplicate in whichever order they
    // come, and the error always says `version`. Repeating the same key is refused too, so a body
    // with two versions never resolves quietly to one of them.
    const Case cases[] = {
        {R"({"version":"v0.1.0","url":"https://d.example/p","signature":"s"})", "0.1.0", ""},
        {R"({"version":"vv1.2.3","url":"https://d.example/p","signature":"s"})", "1.2.3", ""},
        {R"({"name":"0.2.0","url":"https://d.example/p","signature":"s"})", "0.2.0", ""},
        {R"({"version":"0.1.0-beta.5+7","url":"https://d.example/p","signature":"s"})", "0.1.0-beta.5+7", ""},
        {R"({"version":"0.2.0","name":"0.2.0","url":"https://d.example/p","signature":"s"})", "",
         "duplicate field `version`"},
        {R"({"name":"0.2.0","version":"0.2.0","url":"https://d.example/p","signature":"s"})", "",
         "duplicate field `version`"},
        {R"({"version":"0.2.0","version":"0.3.0","url":"https://d.example/p","signature":"s"})", "",
         "duplicate field `version`"},
        {R"({"version":"0.2.0","url":"https://d.example/p","url":"https://d.example/q","signature":"s"})", "",
         "duplicate field `url`"},
        {R"({"url":"https://d.example/p","signature":"s"})", "", "missing field `version`"},
        {R"({"version":"1.2","url":"https://d.example/p","signature":"s"})", "",
         "invalid value for `version`: expected three dot-separated numbers (major.minor.patch), found 2"},
        {R"({"version":2,"url":"https://d.example/p","signature":"s"})", "",
         "invalid type for `version`: integer `2`, expected a text"},
    };
    for (const auto& c : cases) {
        auto read = manifest(c.body);
        if (c.error.empty()) {
            ASSERT_TRUE(read) << c.body << ": " << read.error();
            // Comparing the printed form also covers the pre-release and build parts:
            // `0.1.0-beta.5+7` must come back with its `+7`, which the version ordering below
            // depends on.
            EXPECT_EQ(read->version.to_string(), c.version) << c.body;
        } else {
            ASSERT_FALSE(read) << c.body;
            EXPECT_EQ(read.error(), c.error) << c.body;
        }
    }
}

TEST(UpdateManifest, FlatAndPlatformsForms) {
    struct Case {
        const char* name;
        const char* body;
        std::string error;
    };
    // A non-null `platforms` object decides the form: with it the top-level `url` and `signature`
    // may be absent, while `"platforms":null` counts as not given. That null case lacks both
    // fields and reports `url`, so `url` is checked before `signature`. The duplicate check covers
    // known members inside a platform entry as well, but not the contents of unknown ones: `extra`
    // holds an object with two `version` keys and is still accepted.
    const Case cases[] = {
        {"flat", R"({"version":"1.0.0","url":"https://d.example/p.deb","signature":"s"})", ""},
        {"flat without url", R"({"version":"1.0.0","signature":"s"})",
         "the `url` field was not set on the updater response"},
        {"flat with a null url", R"({"version":"1.0.0","url":null,"signature":"s"})",
         "the `url` field was not set on the updater response"},
        {"flat without signature", R"({"version":"1.0.0","url":"https://d.example/p"})",
         "the `signature` field was not set on the updater response"},
        {"platforms without top-level url", R"({"version":"1.0.0","platforms":{"x":{"url":"https://d.example/p","signature":"s"}}})", ""},
        {"null platforms is the flat form", R"({"version":"1.0.0","platforms":null})",
         "the `url` field was not set on the updater response"},
        {"entry without signature", R"({"version":"1.0.0","platforms":{"x":{"url":"https://d.example/p"}}})",
         "missing field `signature` of the platform `x`"},
        {"entry url not a URL", R"({"version":"1.0.0","platforms":{"x":{"url":"p.deb","signature":"s"}}})",
         "invalid value for `url` of the platform `x`: not an absolute URL: it does not begin with \"http://\" or \"https://\""},
        {"entry url of another scheme", R"({"version":"1.0.0","platforms":{"x":{"url":"file:///etc/passwd","signature":"s"}}})",
         "invalid value for `url` of the platform `x`: unsupported scheme \"file\", expected http or https"},
        {"entry with a repeated member",
         R"({"version":"1.0.0","platforms":{"x":{"url":"https://d.example/p","signature":"s","signature":"t"}}})",
         "duplicate field `signature`"},
        {"unknown members are ignored", R"({"version":"1.0.0","extra":[1,{"version":1,"version":2}],"url":"https://d.example/p","signature":"s"})", ""},
        {"not an object", R"([1])", "invalid type: sequence, expected an update manifest object"},
    };
    for (const auto& c : cases) {
        auto read = manifest(c.body);
        if (c.error.empty()) {
            EXPECT_TRUE(read) << c.name << ": " << read.error();
        } else {
            ASSERT_FALSE(read) << c.name;
            EXPECT_EQ(read.error(), c.error) << c.name;
        }
    }
}

TEST(UpdateManifest, ABodyThatIsNotJsonIsADecodingError) {
    auto document = parse_feed_document("<html>");
    ASSERT_FALSE(document);
    // rfind with a start position of 0 can match only at the beginning, so this is a prefix test.
    // The rest of the message, after the position, is left open.
    EXPECT_EQ(document.error().rfind("error decoding response body: parse error at line 1, column 1", 0), 0u)
        << document.error();
}

TEST(UpdateManifest, PublicationDates) {
    struct Case {
        const char* pub_date;
        const char* written;  // how UpdateInfo writes it back; empty: refused
        std::string error;
    };
    // Accepted dates are written back in one normal form: capital `T` and `Z`, a zero offset as
    // `Z`, and fractions without trailing zeros, so `.120000` becomes `.12`. Other offsets are
    // kept, not converted to UTC. Second 60 is accepted without requiring the end of a UTC day:
    // 23:59:60-05:30 is 05:29:60 UTC. 29 February passes for 2024 and fails for 2023, which is not
    // a leap year.
    const Case cases[] = {
        {"2020-06-22T19:25:57Z", "2020-06-22T19:25:57Z", ""},
        {"2020-06-22t19:25:57z", "2020-06-22T19:25:57Z", ""},
        {"2020-06-22T19:25:57+00:00", "2020-06-22T19:25:57Z", ""},
        {"2020-06-22T19:25:57.120000+02:00", "2020-06-22T19:25:57.12+02:00", ""},
        {"2024-02-29T23:59:60-05:30", "2024-02-29T23:59:60-05:30", ""},
        {"2023-02-29T10:00:00Z", "", "invalid value for `pub_date`: day 29 is out of range for the month"},
        {"2020-06-22 19:25", "", "invalid value for `pub_date`: expected a time of the form hh:mm:ss after the date"},
        {"2020-06-22T19:25:57", "", "invalid value for `pub_date`: missing time zone offset"},
        {"22.06.2020", "", "invalid value for `pub_date`: expected a date of the form YYYY-MM-DD at the start"},
    };
    for (const auto& c : cases) {
        // The date is spliced into the JSON text unescaped, so a table entry must not contain
        // quotes or backslashes.
        std::string body = std::string(R"({"version":"1.0.0","url":"https://d.example/p","signature":"s","pub_date":")") +
                           c.pub_date + "\"}";
        auto read = manifest(body);
        if (c.error.empty()) {
            ASSERT_TRUE(read) << c.pub_date << ": " << read.error();
            // The publication date is optional in the manifest, so its presence is asserted before
            // it is dereferenced.
            ASSERT_TRUE(read->pub_date) << c.pub_date;
            auto written = read->pub_date->format();
            ASSERT_TRUE(written) << c.pub_date;
            EXPECT_EQ(*written, c.written);
        } else {
            ASSERT_FALSE(read) << c.pub_date;
            EXPECT_EQ(read.error(), c.error) << c.pub_date;
        }
    }
    // Formatting can fail as well as reading. The value is built directly because the reader
    // expects a date of the form YYYY-MM-DD. The extra parentheses keep the preprocessor from
    // splitting the braced list at its commas into several macro arguments.
    EXPECT_FALSE((Rfc3339DateTime{10000, 1, 1, 0, 0, 0, 0, 0}.format())) << "a year of five digits has no RFC 3339 form";
}

// ---- versions ---------------------------------------------------------------------------------------

TEST(ReleaseVersions, OnlyAStrictlyLaterReleaseIsOffered) {
    struct Case {
        const char* release;
        const char* running;
        bool offered;
        bool offered_with_downgrades;
    };
    // Build metadata takes part in the order here, unlike in plain SemVer precedence. Numeric
    // parts compare as numbers, so `+2` is below `+10`; with equal numbers more leading zeros rank
    // higher, so `+010` beats `+10`. Text ranks above numbers (`b` over `9`), a longer list above
    // its own prefix (`a.1` over `a`), and text compares by character code (`B` is 66, `a` is 97).
    // With downgrades allowed any different version is offered, but the identical one never is.
    const Case cases[] = {
        {"0.1.0", "0.1.0-beta.5", true, true},
        {"0.1.0-beta.10", "0.1.0-beta.5", true, true},
        {"0.1.0-beta.5+1", "0.1.0-beta.5", true, true},
        {"0.1.0-beta.5+7", "0.1.0-beta.5", true, true},
        {"0.1.0-beta.5", "0.1.0-beta.5", false, false},
        {"0.1.0-beta.4", "0.1.0-beta.5", false, true},
        {"0.1.0-beta", "0.1.0-beta.5", false, true},
        {"0.1.0-alpha.9", "0.1.0-beta.5", false, true},
        {"0.0.9", "0.1.0-beta.5", false, true},
        {"0.1.0-beta.5+2", "0.1.0-beta.5+10", false, true},
        {"0.1.0-beta.5+010", "0.1.0-beta.5+10", true, true},
        {"0.1.0-beta.5+b", "0.1.0-beta.5+9", true, true},
        {"0.1.0-beta.5+a.1", "0.1.0-beta.5+a", true, true},
        {"0.1.0-beta.5+B", "0.1.0-beta.5+a", false, true},
        {"1.0.0", "0.99.99", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(release_is_offered(version(c.release), version(c.running), false), c.offered)
            << c.release << " over " << c.running;
        EXPECT_EQ(release_is_offered(version(c.release), version(c.running), true), c.offered_with_downgrades)
            << c.release << " over " << c.running << " with downgrades";
    }
}

// ---- targets ----------------------------------------------------------------------------------------

TEST(UpdateTargets, CandidateKeysOfEachPlatform) {
    // The order of the keys matters, because selection takes the first one present in the feed:
    // the key with the bundle kind comes before the plain os and architecture key.
    EXPECT_EQ(candidate_target_keys(windows_update_target()), (std::vector<std::string>{"windows-x86_64-nsis", "windows-x86_64"}));
    EXPECT_EQ(candidate_target_keys(UpdateTarget{"linux", "x86_64", BundleKind::deb}),
              (std::vector<std::string>{"linux-x86_64-deb", "linux-x86_64"}));
    // An unknown bundle kind adds no key of its own, so only the general key remains.
    EXPECT_EQ(candidate_target_keys(UpdateTarget{"linux", "aarch64", BundleKind::unknown}),
              (std::vector<std::string>{"linux-aarch64"}));
    // Only the os is compared; the test does not pin the architecture or bundle kind that this
    // target reports.
    UpdateTarget here = linux_update_target();
    EXPECT_EQ(here.os, "linux");
    EXPECT_EQ(bundle_kind_from_name("deb"), BundleKind::deb);
    // A name that is not recognised maps to `unknown` instead of failing, and so leads to the
    // single general key checked above.
    EXPECT_EQ(bundle_kind_from_name("snap"), BundleKind::unknown);
}

TEST(UpdateTargets, EndpointVariablesPercentEncodedFormsFirst) {
    // Encoded and plain braces may be mixed within one endpoint, in the path and in the query
    // alike, and both forms are replaced.
    EXPECT_EQ(expand_endpoint("https://u.example/%7B%7Btarget%7D%7D/{{arch}}/{{bundle_type}}?v=%7B%7Bcurrent_version%7D%7D",
                              "0.1.0-beta.5", "windows", "x86_64", "nsis"),
              "https://u.example/windows/x86_64/nsis?v=0.1.0-beta.5");
    // Every occurrence of a variable is replaced, not just the first. The inserted value is
    // percent-encoded: `+` becomes `%2B`, since many servers read a bare plus in a query as a
    // space, while the dots stay as they are.
    EXPECT_EQ(expand_endpoint("https://u.example/{{current_version}}/{{current_version}}", "1.0.0+build.7", "linux",
                              "x86_64", "deb"),
              "https://u.example/1.0.0%2Bbuild.7/1.0.0%2Bbuild.7");
    EXPECT_EQ(expand_endpoint("https://u.example/latest.json", "1.0.0", "linux", "x86_64", "deb"),
              "https://u.example/latest.json");
}

TEST(UpdateTargets, ChoosesTheEntryForThisBuild) {
    // A fixed Windows target keeps the expected entries the same on whatever platform the tests
    // run.
    const UpdateTarget windows = windows_update_target();
    // Without a caller target, selection walks the candidate keys of `windows`; with one, it looks
    // up that exact key. The lambda returns a value, so it has to use EXPECT_TRUE and not
    // ASSERT_TRUE.
    const auto entry_for = [&](const std::string& body, const std::optional<std::string>& caller_target = {}) {
        auto read = manifest(body);
        EXPECT_TRUE(read) << read.error();
        return select_update_entry(*read, windows, caller_target);
    };
    // Each of the three places has its own url, so the url that comes back shows which one was
    // chosen.
    const std::string both = R"({"version":"1.0.0","url":"https://d.example/top","signature":"top",
        "platforms":{"windows-x86_64-nsis":{"url":"https://d.example/nsis","signature":"n"},
                     "windows-x86_64":{"url":"https://d.example/plain","signature":"p"}}})";
    EXPECT_EQ(entry_for(both)->url, "https://d.example/nsis") << "the first candidate wins; platforms beat the top-level url";
    // With no entry for the nsis key, the search falls through to the second candidate,
    // `windows-x86_64`.
    EXPECT_EQ(entry_for(R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"https://d.example/plain","signature":"p"}}})")->url,
              "https://d.example/plain");
    // The flat form has no keys to match, so its single top-level entry is returned for this
    // target.
    EXPECT_EQ(entry_for(R"({"version":"1.0.0","url":"https://d.example/flat","signature":"f"})")->signature, "f");
    // A caller target overrides the candidate order: the plain entry is returned although the more
    // specific nsis one is present.
    EXPECT_EQ(entry_for(both, "windows-x86_64")->url, "https://d.example/plain");

    // A feed that serves only other platforms is a valid manifest; the failure comes from
    // selection. Its message lists the keys that were tried, in the order they were tried.
    auto missing = entry_for(R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"https://d.example/l","signature":"l"}}})");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(),
              "None of the fallback platforms `[\"windows-x86_64-nsis\", \"windows-x86_64\"]` were found in the "
              "response `platforms` object");
    // An explicit target that is absent is an error with no fallback, even though this body holds
    // both Windows candidates and a top-level url. The message names just the requested key.
    auto unknown = entry_for(both, "darwin-aarch64");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "the platform `darwin-aarch64` was not found in the response `platforms` object");
}

}  // namespace
