/*
 * Builds the application context with config::generate_context and pins what comes out: identity,
 * window, security policy, build and bundle settings, updater entry, grants and asset ownership.
 * Most tests start from the context() helper, which passes no asset table and no overrides, and
 * read one branch of the result. The later GenerateContext tests pass a ContextOverrides to
 * replace one input at a time, then check either the exact error text or that the change reaches
 * only the places it should. Small base64, hex and line helpers let the updater key be unpacked
 * and checked down to its bytes. The tests share no state, since each one generates its own
 * context.
 */
#include "config/application_context.hpp"
#include "config/web_asset_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using config::ApplicationContext;
using config::ContextOverrides;
using config::WindowSettings;

// Reports a failed build with EXPECT rather than ASSERT, because ASSERT contains a bare return and
// cannot be used in a function that returns a value. The caller then goes on with an empty
// context, so later failures in the same test may only follow from this first one.
ApplicationContext context() {
    auto built = config::generate_context(nullptr);
    EXPECT_TRUE(built.ok()) << built.error();
    return built.ok() ? std::move(*built) : ApplicationContext{};
}

// Standard base64 with "=" padding; nothing else is accepted.
std::optional<std::string> decode_base64(std::string_view text) {
    // A character's position here is its 6-bit value: 'A' is 0, 'a' is 26, '0' is 52 and '/' is
    // 63.
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Empty text passes this check, skips the loop and decodes to an empty string, not to nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            // Padding counts only in the last two places of the last group. An "=" anywhere else
            // falls through to the alphabet lookup, is not found there and makes the whole text
            // invalid.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
                // The shift keeps the earlier characters at their usual bit positions, so the byte
                // extraction below works the same with and without padding.
                group <<= 6;
                continue;
            }
            auto at = alphabet.find(c);
            // The padding test rejects a letter after "=", as in "QQ=Q".
            if (at == std::string_view::npos || padding > 0) return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(at);
        }
        // Four 6-bit values make 24 bits, read out as three bytes from the top. "TWE=" gives 19,
        // 22, 4 and one padding place, so the group is 0x4D6100: the first two bytes are "Ma" and
        // the third is dropped because padding is 1.
        bytes += static_cast<char>((group >> 16) & 0xFF);
        if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) bytes += static_cast<char>(group & 0xFF);
    }
    return bytes;
}

// Writes two lowercase digits per byte, high half first, in the order the bytes are given. The
// loop variable is unsigned because a negative char would give a negative index into the digits.
std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 0xF];
    }
    return text;
}

// A newline at the very end adds no empty line: "a\nb" and "a\nb\n" both give two lines. The line
// count of the key file therefore does not depend on how it ends.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// ---- identity and package ---------------------------------------------------------------------------

TEST(ApplicationContext, CarriesTheProgramsIdentity) {
    auto built = context();
    const auto& config = built.config;
    EXPECT_EQ(config.product_name, "Quarlent");
    EXPECT_EQ(config.main_program_name, "Quarlent");
    EXPECT_EQ(config.version, "0.1.0-beta.5");
    EXPECT_EQ(config.identifier, "com.quarlent.desktop");
    EXPECT_EQ(config.identifier.size(), 20u);  // the credential's service name
}

TEST(ApplicationContext, PackageVersionIsTheParsedVersionText) {
    auto built = context();
    const auto& package = built.package;
    EXPECT_EQ(package.name, "Quarlent");
    EXPECT_EQ(package.version.major, 0u);
    EXPECT_EQ(package.version.minor, 1u);
    EXPECT_EQ(package.version.patch, 0u);
    // "beta.5" splits at the dot into two identifiers. The second is expected as the number 5, not
    // as the text "5".
    EXPECT_EQ(package.version.pre_release,
              (std::vector<config::PrereleaseIdentifier>{{std::string("beta")}, {std::uint64_t{5}}}));
    EXPECT_TRUE(package.version.build.empty());
    // Writing the parsed parts back out must give the configured text again, with the pre-release
    // part included.
    EXPECT_EQ(package.version.to_string(), "0.1.0-beta.5");
    EXPECT_EQ(package.authors, "");
    EXPECT_EQ(package.description, "Quarlent as Code desktop client");
    EXPECT_EQ(package.package_name, "quarlent-desktop");
}

// ---- the window -------------------------------------------------------------------------------------

TEST(ApplicationContext, HasOneWindowMainWithItsSizesAndTitle) {
    // The context is kept in a local because the reference taken from front() below points into
    // it; a temporary would be gone by the next statement.
    auto built = context();
    // ASSERT stops the test here if the list is empty, since front() on an empty vector is
    // undefined.
    ASSERT_EQ(built.config.app.windows.size(), 1u);
    const WindowSettings& window = built.config.app.windows.front();
    EXPECT_EQ(window.label, "main");
    EXPECT_TRUE(window.create);
    EXPECT_EQ(window.url.kind, config::WebviewUrl::Kind::app_relative);
    EXPECT_EQ(window.url.value, "index.html");
    EXPECT_EQ(window.width, 1440);
    EXPECT_EQ(window.height, 900);
    EXPECT_EQ(window.minWidth, 1024);
    EXPECT_EQ(window.minHeight, 640);
    EXPECT_EQ(window.maxWidth, std::nullopt);
    EXPECT_EQ(window.maxHeight, std::nullopt);
    EXPECT_EQ(window.title, "Quarlent");
    EXPECT_EQ(window.titleBarStyle, config::TitleBarStyle::overlay);
    // The extra parentheses keep the comma inside the braces from being taken as a separator
    // between macro arguments.
    EXPECT_EQ(window.trafficLightPosition, (config::LogicalPosition{14, 32}));
    EXPECT_TRUE(window.hiddenTitle);
    EXPECT_TRUE(window.decorations);
    EXPECT_TRUE(window.dragDropEnabled);
    EXPECT_FALSE(window.useHttpsScheme);
    EXPECT_FALSE(window.center);
    EXPECT_EQ(window.x, std::nullopt);
    EXPECT_EQ(window.y, std::nullopt);
}

// Works by elimination: it pins the defaults, copies the configured window, puts eight fields back
// and compares the whole struct. A ninth field that is set away from its default makes the last
// comparison fail, so a new window setting has to be added to the resets here.
TEST(ApplicationContext, SetsExactlyEightWindowFieldsAwayFromTheirDefaults) {
    const WindowSettings defaults;
    // The framework's defaults for the eight fields, spelled out.
    EXPECT_EQ(defaults.label, "main");
    EXPECT_EQ(defaults.url.value, "index.html");
    EXPECT_EQ(defaults.width, 800);
    EXPECT_EQ(defaults.height, 600);
    EXPECT_EQ(defaults.minWidth, std::nullopt);
    EXPECT_EQ(defaults.minHeight, std::nullopt);
    EXPECT_EQ(defaults.titleBarStyle, config::TitleBarStyle::visible);
    EXPECT_EQ(defaults.trafficLightPosition, std::nullopt);
    EXPECT_FALSE(defaults.hiddenTitle);
    EXPECT_TRUE(defaults.generalAutofillEnabled);
    EXPECT_TRUE(defaults.allowLinkPreview);
    EXPECT_EQ(defaults.scrollBarStyle, config::ScrollBarStyle::default_style);

    auto built = context();
    // This has to be a copy, since its fields are overwritten below.
    WindowSettings window = built.config.app.windows.front();
    // Shows that the configured window really differs before the resets; otherwise the final
    // equality would prove nothing about them.
    EXPECT_NE(window, defaults);
    // Put the eight fields back to their defaults: nothing else may differ.
    window.width = defaults.width;
    window.height = defaults.height;
    window.minWidth = defaults.minWidth;
    window.minHeight = defaults.minHeight;
    window.title = defaults.title;
    window.titleBarStyle = defaults.titleBarStyle;
    window.trafficLightPosition = defaults.trafficLightPosition;
    window.hiddenTitle = defaults.hiddenTitle;
    EXPECT_EQ(window, defaults);
}

// ---- security ---------------------------------------------------------------------------------------

TEST(ApplicationContext, PolicyHoldsTheEightDirectivesExactly) {
    auto built = context();
    const std::map<std::string, std::string> expected = {
        {"connect-src",
         "ipc: http://ipc.localhost http://localhost:3000 http://127.0.0.1:3000 https: wss://*.amazonaws.com:8443"},
        {"default-src", "'self' customprotocol: asset:"},
        {"font-src", "'self' data:"},
        {"frame-src", "http://127.0.0.1:4174"},
        {"img-src", "'self' asset: http://asset.localhost blob: data:"},
        {"media-src", "'self' blob: mediastream:"},
        {"script-src", "'self' customprotocol: asset: quarlent-app: http://quarlent-app.localhost"},
        {"style-src", "'self' 'unsafe-inline'"},
    };
    // Copying into a std::map sorts the entries by name, so this comparison checks names and
    // sources but cannot see the order in which they were listed.
    const auto& policy = built.config.app.security.csp;
    EXPECT_EQ((std::map<std::string, std::string>(policy.begin(), policy.end())), expected);
    // The configured list is inserted in alphabetical order by name.
    std::vector<std::string> order;
    // The order is read from the source table itself, because the sorted copy above would hide a
    // change in it.
    for (const auto& [name, sources] : config::configured_policy_directives) order.emplace_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"connect-src", "default-src", "font-src", "frame-src", "img-src",
                                               "media-src", "script-src", "style-src"}));
}

TEST(ApplicationContext, SecuritySwitchesAreAsConfigured) {
    auto built = context();
    const auto& security = built.config.app.security;
    EXPECT_FALSE(security.freeze_prototype);
    EXPECT_EQ(security.disable_asset_policy_modification, config::DisableAssetPolicyModification(false));
    EXPECT_FALSE(security.asset_protocol.enable);
    EXPECT_TRUE(security.asset_protocol.scope.empty());
    EXPECT_EQ(config::pattern_name(security.pattern), "brownfield");
    EXPECT_EQ(security.capabilities, std::vector<std::string>{"main-capability"});
    EXPECT_TRUE(security.headers.empty());
}

// ---- build, packaging, icon ---------------------------------------------------------------------------

TEST(ApplicationContext, BuildSettingsHoldTheParsedDevelopmentAddressAndTheContentFolder) {
    auto built = context();
    const auto& build = built.config.build;
    // The lines below dereference the optional, so the test must stop here when it is empty.
    ASSERT_TRUE(build.development_url.has_value());
    EXPECT_EQ(build.development_url->scheme, "http");
    EXPECT_EQ(build.development_url->host, "localhost");
    EXPECT_EQ(build.development_url->port, 5174);
    EXPECT_EQ(build.development_url->path, "/");
    // The written form comes from the parsed parts, so it ends in the "/" that the path holds.
    EXPECT_EQ(build.development_url->to_string(), "http://localhost:5174/");
    // Compares the path as text only. The folder does not have to exist for this test to pass.
    EXPECT_EQ(build.web_content_folder, std::filesystem::path("../../frontend/dist"));
}

TEST(ApplicationContext, BundleListsTheFiveIconsAndTheSilentBootstrapper) {
    auto built = context();
    const auto& bundle = built.config.bundle;
    EXPECT_EQ(bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                                      "icons/icon.icns", "icons/icon.ico"}));
    EXPECT_EQ(bundle.webview_install_mode.kind, config::WebviewInstallKind::download_bootstrapper);
    EXPECT_TRUE(bundle.webview_install_mode.silent);
    EXPECT_EQ(bundle.webview_install_mode.fixed_runtime_folder, std::nullopt);

    // Every listed icon file exists in the tree.
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    // The three parent_path() calls strip the file name, "unit" and "tests" from this source
    // file's path, which leaves the folder that holds tests and icons. Moving this file to another
    // depth changes that root. The check reads the disk, so the source tree must be present where
    // the test runs.
    for (const auto& icon : bundle.icons) EXPECT_TRUE(std::filesystem::is_regular_file(root / icon)) << icon;
}

TEST(ApplicationContext, DefaultWindowIconIs32By32RgbaReferringToTheCompiledInBytes) {
    auto built = context();
    ASSERT_TRUE(built.default_window_icon.has_value());
    const auto& icon = *built.default_window_icon;
    EXPECT_EQ(icon.width, 32u);
    EXPECT_EQ(icon.height, 32u);
    // 32 x 32 pixels at 4 bytes each make 4096 bytes. This is an ASSERT because the pixel reads
    // below index into the data on the strength of it.
    ASSERT_EQ(icon.rgba.size(), 4096u);
    EXPECT_EQ(icon.rgba.data(), config::default_window_icon_rgba().data());  // in place, not copied
    // Pixels are stored row by row, four bytes each in the order red, green, blue, alpha. Pixel
    // (4, 16) starts at (16 * 32 + 4) * 4 = 2064, and pixel (31, 31) at 4092, which is the last
    // four bytes.
    auto pixel = [&](int x, int y) { return icon.rgba.subspan(static_cast<std::size_t>((y * 32 + x) * 4), 4); };
    EXPECT_EQ(pixel(0, 0)[3], 0);     // the corner outside the rounded square is transparent
    EXPECT_EQ(pixel(31, 31)[3], 0);
    EXPECT_EQ(pixel(4, 16)[3], 255);  // the square's left edge is opaque teal: more green than red
    EXPECT_GT(pixel(4, 16)[1], pixel(4, 16)[0]);
}

// ---- plug-ins ---------------------------------------------------------------------------------------

TEST(ApplicationContext, UpdaterEntryHoldsOneEndpointAndTheKeyInThisOrder) {
    auto built = context();
    const auto& plugins = built.config.plugins;
    // An exact count of one also fails when another plug-in gains settings, not only when the
    // updater loses its own.
    ASSERT_EQ(plugins.size(), 1u);
    ASSERT_TRUE(plugins.contains("updater"));
    const framework::Json& updater = plugins.at("updater");
    ASSERT_TRUE(updater.is_object());
    std::vector<std::string> members;
    // Names are collected in iteration order and compared as a list, so an extra member fails the
    // test just as a swapped order does.
    for (const auto& [key, value] : updater.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"endpoints", "pubkey"}));

    ASSERT_TRUE(updater["endpoints"].is_array());
    ASSERT_EQ(updater["endpoints"].size(), 1u);
    const std::string endpoint = updater["endpoints"][0].get<std::string>();
    EXPECT_EQ(endpoint, "https://update-server.quarlent.example/updates/beta/latest.json");
    EXPECT_EQ(endpoint.size(), 63u);
    // Equal text does not show that the endpoint is a usable address, so it is also put through
    // the URL parser.
    auto url = config::HttpUrl::parse(endpoint);
    ASSERT_TRUE(url.ok()) << url.error();
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->path, "/updates/beta/latest.json");

    ASSERT_TRUE(updater["pubkey"].is_string());
    // 152 is a multiple of four, as decode_base64 requires of the same value in the next test.
    EXPECT_EQ(updater["pubkey"].get<std::string>().size(), 152u);
}

// The key is wrapped twice. The configured string is base64 of a two-line text, and the second
// line of that text is again base64, of the binary key. The test unwraps both layers and then
// checks that the key id in the comment line matches the one inside the key.
TEST(ApplicationContext, UpdaterKeyDecodesToATwoLineMinisignPublicKey) {
    auto built = context();
    const std::string pubkey = built.config.plugins.at("updater")["pubkey"].get<std::string>();
    auto file = decode_base64(pubkey);
    ASSERT_TRUE(file.has_value());
    auto lines = lines_of(*file);
    ASSERT_EQ(lines.size(), 2u);
    const std::string comment = "untrusted comment: minisign public key ";
    // The prefix must be confirmed first, because the key id is taken as whatever follows its
    // length.
    ASSERT_TRUE(lines[0].starts_with(comment));
    const std::string key_id = lines[0].substr(comment.size());
    ASSERT_EQ(key_id.size(), 16u);
    // Only capital hex digits are allowed in the id, which is why it is lowered further down
    // before being compared with the output of hex().
    EXPECT_EQ(key_id.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    // 42 bytes fill 14 groups of three, so this line is 56 characters long and needs no padding.
    auto key = decode_base64(lines[1]);
    ASSERT_TRUE(key.has_value());
    ASSERT_EQ(key->size(), 42u);  // "Ed", 8-byte key number, 32-byte Ed25519 public key
    EXPECT_EQ(key->substr(0, 2), "Ed");
    // The comment's key id is the key number read as a little-endian 64-bit number.
    std::string key_number = key->substr(2, 8);
    // hex() prints bytes in the order given, so the number is reversed to put its most significant
    // byte first. Stored bytes 01 02 03 04 05 06 07 08 would print as "0807060504030201".
    EXPECT_EQ(hex(std::string(key_number.rbegin(), key_number.rend())), [&] {
        std::string lower = key_id;
        // The inner cast is needed because std::tolower is undefined for negative values, which a
        // plain char can have.
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    }());
}


// ---- grants and assets --------------------------------------------------------------------------------

TEST(ApplicationContext, AuthorityHoldsTheMainCapabilityAndTheCatalogue) {
    auto built = context();
    // The same count appears in two later tests here and in the bridge gate tests, so adding or
    // removing a granted command means updating all of them.
    EXPECT_EQ(built.authority.grants.allowed.size(), 119u);
    EXPECT_EQ(built.authority.catalogue.entries.size(), 15u);
    // A non-empty result means that at least one grant covers this command for window and webview
    // "main" from the local origin.
    EXPECT_FALSE(config::check_command_grant(built.authority.grants, "plugin:updater|check", "main", "main",
                                             {framework::OriginKind::local, "app://localhost"})
                     .empty());
}

TEST(ApplicationContext, OwnsTheAssetTableItIsHanded) {
    auto table = std::make_shared<config::WebAssetTable>();
    // Taken before the move, because the local pointer is empty afterwards. It serves only to
    // compare identity.
    const config::WebAssetTable* address = table.get();
    // A weak pointer does not count as an owner, so it can watch the table without disturbing the
    // use count checked below.
    std::weak_ptr<config::WebAssetTable> watch = table;
    auto built = config::generate_context(std::move(table));
    ASSERT_TRUE(built.ok()) << built.error();
    EXPECT_EQ(built->assets.get(), address);
    EXPECT_EQ(built->assets.use_count(), 1);  // the context is now the only owner
    // Dropping the context's pointer must destroy the table. If generate_context had left a copy
    // of the pointer elsewhere, the watch would still be alive.
    built->assets.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(ApplicationContext, IsDefaultConstructibleAndMovable) {
    // These are settled at compile time. The context() helper relies on the first two, for its
    // empty fallback and for moving the result out.
    static_assert(std::is_default_constructible_v<ApplicationContext>);
    static_assert(std::is_move_constructible_v<ApplicationContext>);
    static_assert(std::is_move_assignable_v<ApplicationContext>);
    auto built = context();
    ApplicationContext moved = std::move(built);
    EXPECT_EQ(moved.config.identifier, "com.quarlent.desktop");
    // Assigns over an existing object, a different operation from the move construction above, and
    // then reads a value that has been through both moves.
    ApplicationContext assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.authority.grants.allowed.size(), 119u);
}

// ---- overrides and failures -----------------------------------------------------------------------------

TEST(GenerateContext, FailsOnADevelopmentAddressThatIsNotAUrl) {
    // Each case pairs an address with the full error text: a prefix that quotes the rejected
    // value, then the parser's reason. Rewording a parser message therefore breaks these cases as
    // well.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not a url",
         "development address \"not a url\" is not a valid URL: not an absolute URL: it does not begin with "
         "\"http://\" or \"https://\""},
        {"ftp://localhost:5174/", "development address \"ftp://localhost:5174/\" is not a valid URL: unsupported "
                                  "scheme \"ftp\", expected http or https"},
        {"http://localhost:99999/",
         "development address \"http://localhost:99999/\" is not a valid URL: port \"99999\" is not a number from 0 "
         "to 65535"},
        {"http://local host:5174/",
         "development address \"http://local host:5174/\" is not a valid URL: unexpected character ' ' in the host"},
        {"", "development address \"\" is not a valid URL: not an absolute URL: it does not begin with \"http://\" or "
             "\"https://\""},
    };
    for (const auto& [value, message] : cases) {
        SCOPED_TRACE(value);
        ContextOverrides overrides;
        // An empty string counts as an override. The last case expects an error for it, not a
        // return to the configured address.
        overrides.development_url = value;
        auto built = config::generate_context(nullptr, overrides);
        // Ends the whole test at the first accepted value, so error() is never read from a
        // success. The trace above names the input in the failure output.
        ASSERT_FALSE(built.ok());
        EXPECT_EQ(built.error(), message);
    }
}

TEST(GenerateContext, FailsOnAVersionThatIsNotASemanticVersion) {
    // The first and third values each differ from the valid "0.1.0-beta.5" by a single character,
    // so the error can only come from the "v" or from the extra zero.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"v0.1.0-beta.5",
         "package version \"v0.1.0-beta.5\" is not a semantic version: unexpected character 'v' in major version "
         "number"},
        {"0.1", "package version \"0.1\" is not a semantic version: expected three dot-separated numbers "
                "(major.minor.patch), found 2"},
        {"0.1.0-beta.05",
         "package version \"0.1.0-beta.05\" is not a semantic version: pre-release identifier \"05\" has a leading "
         "zero"},
    };
    for (const auto& [value, message] : cases) {
        SCOPED_TRACE(value);
        ContextOverrides overrides;
        overrides.version = value;
        auto built = config::generate_context(nullptr, overrides);
        ASSERT_FALSE(built.ok());
        EXPECT_EQ(built.error(), message);
    }
}

// The version is kept twice, as text in the configuration and as parsed parts in the package. This
// value also has build metadata, which the configured version lacks, so it checks that to_string()
// restores both the "-" and the "+" part.
TEST(GenerateContext, AnotherValidVersionReachesBothUses) {
    ContextOverrides overrides;
    overrides.version = "2.0.0-rc.1+build.7";
    auto built = config::generate_context(nullptr, overrides);
    ASSERT_TRUE(built.ok()) << built.error();
    EXPECT_EQ(built->config.version, "2.0.0-rc.1+build.7");
    EXPECT_EQ(built->package.version.to_string(), "2.0.0-rc.1+build.7");
}

TEST(GenerateContext, WithoutUpdaterLeavesOutOnlyThatEntry) {
    ContextOverrides overrides;
    overrides.without_updater = true;
    auto built = config::generate_context(nullptr, overrides);
    ASSERT_TRUE(built.ok()) << built.error();
    EXPECT_FALSE(built->config.plugins.contains("updater"));
    // The updater is the only plug-in with settings, so leaving it out empties the list.
    EXPECT_TRUE(built->config.plugins.empty());
    EXPECT_EQ(built->config.app.windows.size(), 1u);
    // The count equals that of the full context: dropping the updater's settings takes no grants
    // away.
    EXPECT_EQ(built->authority.grants.allowed.size(), 119u);
}

TEST(GenerateContext, AnExtraConnectSourceJoinsTheEndOfConnectSrcAndNothingElse) {
    ContextOverrides overrides;
    overrides.extra_connect_source = "wss://app.quarlent.example";
    auto built = config::generate_context(nullptr, overrides);
    ASSERT_TRUE(built.ok()) << built.error();
    // Both policies are copies, because the entry that is expected to differ is erased from each
    // before the rest is compared.
    auto policy = built->config.app.security.csp;
    auto plain = context().config.app.security.csp;
    // The added source follows the existing ones after a single space, the separator used within a
    // directive.
    EXPECT_EQ(policy.at("connect-src"), plain.at("connect-src") + " wss://app.quarlent.example");
    policy.erase("connect-src");
    plain.erase("connect-src");
    EXPECT_EQ(policy, plain);
}

// Compares the windows, policy, plug-ins and version one by one. The two contexts are built
// separately, so equality also shows that these parts come out the same on each run.
TEST(GenerateContext, PlainCallEqualsTheCallWithoutOverrides) {
    auto plain = context();
    auto explicit_none = config::generate_context(nullptr, ContextOverrides{});
    ASSERT_TRUE(explicit_none.ok());
    EXPECT_EQ(plain.config.app.windows, explicit_none->config.app.windows);
    EXPECT_EQ(plain.config.app.security.csp, explicit_none->config.app.security.csp);
    EXPECT_EQ(plain.config.plugins, explicit_none->config.plugins);
    EXPECT_EQ(plain.package.version, explicit_none->package.version);
}

}  // namespace
