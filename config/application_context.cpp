/*
 * Turns the compiled-in constants of the header, with optional test replacements, into one
 * ApplicationContext. The one-argument generate_context forwards empty overrides to the other,
 * which fills the configuration section by section, then parses the package version, resolves the
 * grants and moves the parts into the context. Three steps can fail: the development address, the
 * version and the grants, in that order. The first failure returns at once, so a caller gets
 * either a complete context or one error text.
 */
#include "config/application_context.hpp"

namespace config {

namespace {

constexpr std::uint8_t default_window_icon_bytes[] = {
#include "default_window_icon.inc"
};
// 32 x 32 pixels of 4 bytes make 4,096 bytes. generate_context states the same 32 and 32 in its
// IconImage, so an icon of another size needs both places changed.
static_assert(sizeof default_window_icon_bytes == 32 * 32 * 4, "the default window icon is 32 x 32 RGBA");

constexpr std::array<std::string_view, 5> bundle_icons = {
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Fields not assigned here keep the defaults of WindowSettings; for example, the window stays
// resizable and has no maximum size.
WindowSettings main_window() {
    WindowSettings window;
    window.label = std::string(main_window_label);
    window.url = WebviewUrl{WebviewUrl::Kind::app_relative, "index.html"};
    window.width = 1440;
    window.height = 900;
    window.minWidth = 1024;
    window.minHeight = 640;
    window.title = std::string(product_name);
    // Honoured only by another desktop platform's window; Windows and Linux keep the system frame.
    window.titleBarStyle = TitleBarStyle::overlay;
    window.trafficLightPosition = LogicalPosition{14, 32};
    window.hiddenTitle = true;
    return window;
}

}  // namespace

std::string_view pattern_name(SecurityPattern pattern) {
    switch (pattern) {
        case SecurityPattern::brownfield:
            return "brownfield";
    }
    // Reached only by a value outside the enumeration; it keeps the function from running off its
    // end.
    return "brownfield";
}

std::span<const std::uint8_t> default_window_icon_rgba() { return default_window_icon_bytes; }

framework::Result<ApplicationContext> generate_context(std::shared_ptr<const WebAssetTable> assets) {
    return generate_context(std::move(assets), ContextOverrides{});
}

framework::Result<ApplicationContext> generate_context(std::shared_ptr<const WebAssetTable> assets,
                                                       const ContextOverrides& overrides) {
    // Used twice: as plain text in the configuration, and parsed into the package details in step
    // 8. A malformed override therefore fails only there.
    const std::string version = overrides.version.value_or(std::string(version_text));
    const std::string address = overrides.development_url.value_or(std::string(development_address));

    // 1. Identity.
    AppConfiguration config;
    config.product_name = std::string(product_name);
    config.main_program_name = std::string(main_program_name);
    config.version = version;
    config.identifier = std::string(application_identifier);

    // 2. Windows.
    config.app.windows.push_back(main_window());

    // 3. Content security policy.
    ContentSecurityPolicy policy;
    for (const auto& [directive, sources] : configured_policy_directives) {
        policy.emplace(std::string(directive), std::string(sources));
    }
    if (overrides.extra_connect_source) policy["connect-src"] += " " + *overrides.extra_connect_source;

    // 4. Security settings.
    SecuritySettings& security = config.app.security;
    security.csp = std::move(policy);
    security.capabilities = {std::string(main_capability)};
    security.disable_asset_policy_modification = false;
    security.asset_protocol = AssetProtocolSettings{false, {}};
    security.pattern = SecurityPattern::brownfield;
    security.headers = {};
    security.freeze_prototype = false;

    // 5. Build settings: the first fallible parse.
    auto development_url = HttpUrl::parse(address);
    if (!development_url) {
        return framework::fail("development address " + in_quotes(address) + " is not a valid URL: " +
                               development_url.error());
    }
    config.build.development_url = std::move(*development_url);
    config.build.web_content_folder = std::filesystem::path(web_content_folder);

    // 6. Packaging settings.
    config.bundle.icons.assign(bundle_icons.begin(), bundle_icons.end());
    // Silent installation; the folder stays empty because it belongs only to the fixed_runtime
    // kind.
    config.bundle.webview_install_mode = WebviewInstallMode{WebviewInstallKind::download_bootstrapper, true, std::nullopt};

    // 7. Plug-in settings.
    if (!overrides.without_updater) {
        framework::Json updater = framework::Json::object();
        updater["endpoints"] = framework::Json::array({std::string(update_feed_endpoint)});
        updater["pubkey"] = std::string(update_feed_pubkey);
        // Replaces the whole value and merges nothing: an override that holds only "endpoints"
        // leaves the entry without "pubkey". With without_updater set, the override is ignored.
        if (overrides.updater_settings) updater = *overrides.updater_settings;
        config.plugins.emplace(std::string(updater_plugin_name), std::move(updater));
    }

    // 8. Package information: the second fallible parse.
    auto package_version = SemanticVersion::parse(version);
    if (!package_version) {
        return framework::fail("package version " + in_quotes(version) + " is not a semantic version: " +
                               package_version.error());
    }
    PackageDetails package;
    package.name = std::string(product_name);
    package.version = std::move(*package_version);
    package.authors = "";
    package.description = "Quarlent as Code desktop client";
    package.package_name = "quarlent-desktop";

    // 9. Permission catalogue.
    PermissionCatalogue catalogue = make_permission_catalogue();

    // 10. Resolved grants: the third fallible parse, once per grant.
    auto grants = resolve_main_capability();
    // Passed on unchanged, whereas the two parse errors above gain a prefix that quotes the value.
    if (!grants) return framework::fail(grants.error());

    // 11. Access authority.
    AccessAuthority authority{std::move(*grants), std::move(catalogue)};

    // 12. The context.
    ApplicationContext context;
    context.config = std::move(config);
    context.package = std::move(package);
    context.default_window_icon = IconImage{32, 32, default_window_icon_rgba()};
    context.authority = std::move(authority);
    // Stored without being dereferenced, so a null pointer is accepted here, as the benchmark
    // passes one.
    context.assets = std::move(assets);
    return context;
}

}  // namespace config
