#pragma once
// The application configuration: every value that configures the shell, fixed at build
// time and gathered once per process into the ApplicationContext by generate_context.
// Thread: generate_context runs on context_creation_thread; the context is then moved to the main
// thread and handed to the framework. After that nothing writes it, so any thread may read it
// without a lock.

#include "config/grants.hpp"
#include "config/http_url.hpp"
#include "config/semantic_version.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace config {

struct WebAssetTable;  // the embedded web content, config/web_asset_table.hpp

// ---- values that other Parts and peers see ---------------------------------------------------------

inline constexpr std::string_view product_name = "Quarlent";
inline constexpr std::string_view main_program_name = "Quarlent";
inline constexpr std::string_view version_text = "0.1.0-beta.5";
// Also the service name of the session credential.
inline constexpr std::string_view application_identifier = "com.quarlent.desktop";
inline constexpr std::string_view main_window_label = "main";
inline constexpr std::string_view development_address = "http://localhost:5174/";
inline constexpr std::string_view web_content_folder = "../../frontend/dist";

// The "updater" entry of the plug-in settings.
inline constexpr std::string_view updater_plugin_name = "updater";
inline constexpr std::string_view update_feed_endpoint = "https://update-server.quarlent.example/updates/beta/latest.json";
// Base64 of a two-line minisign public-key file: the key that verifies update packages. Its secret
// key is kept outside the repository; tests that sign packages make a key pair of their own.
inline constexpr std::string_view update_feed_pubkey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNkIzRjc4NjY5RUVBQzE0NQpSV1JGd2VxZVpuZy9hMnRTQjhxbkNvYTNk"
    "ZEIyUmk1TU93RXZoZUZJMkpnUGhFWjd1bk9rRm92Qgo=";

// ---- WindowSettings ----------------------------------------------------------------------------------

// The web view's address: a path relative to the app origin, or an absolute URL.
struct WebviewUrl {
    enum class Kind { app_relative, external };
    Kind kind = Kind::app_relative;
    std::string value = "index.html";
    bool operator==(const WebviewUrl&) const = default;
};

struct LogicalSize {
    double width = 0;
    double height = 0;
    bool operator==(const LogicalSize&) const = default;
};

struct LogicalPosition {
    double x = 0;
    double y = 0;
    bool operator==(const LogicalPosition&) const = default;
};

// Keep the window inside the screen: a flag, or a margin to keep free.
using PreventOverflow = std::variant<bool, LogicalSize>;

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    bool operator==(const Color&) const = default;
};

enum class Theme { light, dark };
enum class TitleBarStyle { visible, transparent, overlay };
enum class BackgroundThrottling { disabled, suspend, throttle };
enum class ScrollBarStyle { default_style, fluent_overlay };

// The Windows window effects (the only platform whose effects this shell could show).
enum class WindowEffect { mica, mica_dark, mica_light, tabbed, tabbed_dark, tabbed_light, blur, acrylic };
enum class WindowEffectState { follows_window_active_state, active, inactive };

struct WindowEffects {
    std::vector<WindowEffect> effects;
    std::optional<WindowEffectState> state;
    std::optional<double> radius;
    std::optional<Color> color;
    bool operator==(const WindowEffects&) const = default;
};

// The record of one window: its 61 fields in their configuration order and under their configuration names. Each member's
// initializer is the framework's default, so a default-constructed record is the window that a
// configuration leaves unsaid. Sizes and positions are logical pixels.
struct WindowSettings {
    std::string label = "main";
    bool create = true;
    WebviewUrl url;
    std::optional<std::string> userAgent;
    bool dragDropEnabled = true;
    bool center = false;
    std::optional<double> x;
    std::optional<double> y;
    double width = 800;
    double height = 600;
    std::optional<double> minWidth;
    std::optional<double> minHeight;
    std::optional<double> maxWidth;
    std::optional<double> maxHeight;
    std::optional<PreventOverflow> preventOverflow;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    std::string title = "Untitled";  // the framework's fixed default title
    bool fullscreen = false;
    bool focus = true;
    bool focusable = true;
    bool transparent = false;
    bool maximized = false;
    bool visible = true;
    bool decorations = true;
    bool alwaysOnBottom = false;
    bool alwaysOnTop = false;
    bool visibleOnAllWorkspaces = false;
    bool contentProtected = false;
    bool skipTaskbar = false;
    std::optional<std::string> windowClassname;
    std::optional<Theme> theme;
    TitleBarStyle titleBarStyle = TitleBarStyle::visible;
    std::optional<LogicalPosition> trafficLightPosition;
    bool hiddenTitle = false;
    bool acceptFirstMouse = false;
    std::optional<std::string> tabbingIdentifier;
    std::optional<std::string> additionalBrowserArgs;
    bool shadow = true;
    std::optional<WindowEffects> windowEffects;
    bool incognito = false;
    std::optional<std::string> parent;
    std::optional<std::string> proxyUrl;  // http or socks5; never set here, so kept as text
    bool zoomHotkeysEnabled = false;
    bool browserExtensionsEnabled = false;
    bool useHttpsScheme = false;
    std::optional<bool> devtools;
    std::optional<Color> backgroundColor;
    std::optional<BackgroundThrottling> backgroundThrottling;
    bool javascriptDisabled = false;
    bool allowLinkPreview = true;
    bool disableInputAccessoryView = false;
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::array<std::uint8_t, 16>> dataStoreIdentifier;
    ScrollBarStyle scrollBarStyle = ScrollBarStyle::default_style;
    std::optional<std::string> activityName;
    std::optional<std::string> createdByActivityName;
    std::optional<std::string> requestedBySceneIdentifier;
    bool generalAutofillEnabled = true;

    bool operator==(const WindowSettings&) const = default;
};

// ---- SecuritySettings -----------------------------------------------------------------------------

// Directive name to its sources, separated by single spaces. Nothing depends on the
// order in which the entries are visited.
using ContentSecurityPolicy = std::unordered_map<std::string, std::string>;

// The eight configured directives in the order in which they are inserted.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 8> configured_policy_directives = {{
    {"connect-src",
     "ipc: http://ipc.localhost http://localhost:3000 http://127.0.0.1:3000 https: wss://*.amazonaws.com:8443"},
    {"default-src", "'self' customprotocol: asset:"},
    {"font-src", "'self' data:"},
    {"frame-src", "http://127.0.0.1:4174"},
    {"img-src", "'self' asset: http://asset.localhost blob: data:"},
    {"media-src", "'self' blob: mediastream:"},
    {"script-src", "'self' customprotocol: asset: quarlent-app: http://quarlent-app.localhost"},
    {"style-src", "'self' 'unsafe-inline'"},
}};

// `disable_asset_policy_modification`: the flag form (true: serve the policy unchanged) or the list
// form (the directives to leave unchanged).
using DisableAssetPolicyModification = std::variant<bool, std::vector<std::string>>;

struct AssetProtocolSettings {
    bool enable = false;
    std::vector<std::string> scope;  // admitted paths
};

// How page scripts reach the bridge. Only the plain pattern exists in this shell: no isolating
// frame stands between the page and the shell.
enum class SecurityPattern { brownfield };

// The name that the page-initialization script is given as the member "pattern".
std::string_view pattern_name(SecurityPattern pattern);

struct SecuritySettings {
    ContentSecurityPolicy csp;
    bool freeze_prototype = false;
    DisableAssetPolicyModification disable_asset_policy_modification = false;
    AssetProtocolSettings asset_protocol;
    SecurityPattern pattern = SecurityPattern::brownfield;
    std::vector<std::string> capabilities;                    // references by identifier
    std::vector<std::pair<std::string, std::string>> headers;  // extra response headers
};

// ---- build, packaging and plug-in settings ----------------------------------------------------------------

struct BuildSettings {
    std::optional<HttpUrl> development_url;
    std::filesystem::path web_content_folder;
};

// The Windows package's web-view runtime setting.
enum class WebviewInstallKind { download_bootstrapper, embed_bootstrapper, offline_installer, fixed_runtime, skip };

struct WebviewInstallMode {
    WebviewInstallKind kind = WebviewInstallKind::download_bootstrapper;
    bool silent = true;
    std::optional<std::filesystem::path> fixed_runtime_folder;  // only with fixed_runtime
};

struct BundleSettings {
    std::vector<std::string> icons;
    WebviewInstallMode webview_install_mode;
};

// Plug-in name to its settings.
using PluginSettings = std::unordered_map<std::string, framework::Json>;

// ---- AppConfiguration, PackageDetails, the context ----------------------------------------------------------

// The application section; every further setting of the section is off or empty, so not held.
struct AppSection {
    std::vector<WindowSettings> windows;
    SecuritySettings security;
};

struct AppConfiguration {
    std::optional<std::string> product_name;
    std::optional<std::string> main_program_name;
    std::optional<std::string> version;
    std::string identifier;
    AppSection app;
    BuildSettings build;
    BundleSettings bundle;
    PluginSettings plugins;
};

struct PackageDetails {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// Pixels as red, green, blue, alpha bytes, row by row from the top, left to right.
struct IconImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> rgba;  // refers to compiled-in bytes
};

// The 32 x 32 default window icon's compiled-in pixels (4,096 bytes; tools/make_icons.py).
std::span<const std::uint8_t> default_window_icon_rgba();

struct ApplicationContext {
    AppConfiguration config;
    PackageDetails package;
    std::optional<IconImage> default_window_icon;
    AccessAuthority authority;
    std::shared_ptr<const WebAssetTable> assets;
};

// Values that a test feeds in place of the constants. The program itself never sets one.
struct ContextOverrides {
    std::optional<std::string> development_url;  // in place of development_address
    std::optional<std::string> version;          // in place of version_text (both uses of it)
    bool without_updater = false;                // leave out the "updater" plug-in entry
    std::optional<framework::Json> updater_settings;  // in place of the "updater" entry's value
    // A source added to the policy's "connect-src" (a test server's socket address).
    std::optional<std::string> extra_connect_source;
};

// Builds the context from the constants; the context owns `assets` from then on. Fails only if the
// development address, the package version or a grant's window pattern does not parse; the text
// names the value and its parse error, and start-up ends with exit code 101.
framework::Result<ApplicationContext> generate_context(std::shared_ptr<const WebAssetTable> assets);

// The same, with some constants replaced (for tests).
framework::Result<ApplicationContext> generate_context(std::shared_ptr<const WebAssetTable> assets,
                                                       const ContextOverrides& overrides);

}  // namespace config
