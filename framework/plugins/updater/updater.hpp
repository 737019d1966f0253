#pragma once
// The update facility's work, apart from the bridge: the feed check, the download with its progress
// events and signature check, and the install step.
// Thread: a blocking worker of the runtime (each function waits for the network, files or a child
// program); the functions share nothing but what they are given.

#include "config/semantic_version.hpp"
#include "framework/core/json.hpp"
#include "framework/core/resource_table.hpp"
#include "framework/core/result.hpp"
#include "framework/plugins/updater/http_client.hpp"
#include "framework/plugins/updater/package_install.hpp"
#include "framework/plugins/updater/update_manifest.hpp"
#include "framework/plugins/updater/update_settings.hpp"
#include "framework/plugins/updater/update_target.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace framework::updater {

inline constexpr std::string_view no_endpoints_text = "Updater does not have any endpoints set.";
inline constexpr std::string_view no_release_text = "Could not fetch a valid release JSON from the remote";
inline constexpr std::string_view date_format_text = "Failed to format date";

// The most a feed answer may hold. A release's feed is a few kilobytes; the limit keeps a broken or
// hostile server from filling the program's memory, and the download stops once it is passed.
inline constexpr std::size_t max_feed_bytes = 4 * 1024 * 1024;
// "error decoding response body: the answer is larger than 4194304 bytes"
std::string feed_too_large_text();

// What one running facility knows: its settings, the running version, this build's target, and how
// it reaches the network and installs.
struct UpdaterContext {
    UpdateFeedSettings settings;
    config::SemanticVersion current_version;
    UpdateTarget target;
    HttpClientSettings http;
    // The program's own command-line arguments from the second on (for the Windows installer).
    std::vector<std::string> program_arguments;
    // Linux only: where a package is written, the running AppImage, the child-program runner.
    LinuxInstallEnvironment linux_install;
};

struct CheckOptions {
    HeaderList headers;
    std::optional<std::uint64_t> timeout_ms;
    std::optional<std::string> proxy;
    std::optional<std::string> target;
    bool allow_downgrades = false;
};

// An offered update, as `check` records it in the calling web view's resource table.
struct Update : Resource {
    std::string current_version;
    std::string version;
    std::optional<std::string> date;  // RFC 3339
    std::optional<std::string> body;  // release notes
    std::string download_url;
    std::string signature;
    HeaderList headers;  // the check's headers, sent with the download too
    std::optional<std::string> proxy;
    bool relaunch = true;
};

// A downloaded and verified package.
struct DownloadedPackage : Resource {
    std::vector<std::uint8_t> bytes;
};

// What the check finds when an update is offered: the update to record, and the feed's answer as
// received, which goes to the page once and is not kept.
struct OfferedUpdate {
    Update update;
    Json raw_json;
};

// Asks the feed. None when no update is offered.
Result<std::optional<OfferedUpdate>> check_for_update(const UpdaterContext& context, const CheckOptions& options);

// The answer of `check` for an offered update: rid, currentVersion, version, date, body, rawJson. The
// feed's answer is taken over, not copied.
Json update_info(ResourceId rid, const Update& update, Json raw_json);

struct DownloadOptions {
    HeaderList headers;
    std::optional<std::uint64_t> timeout_ms;
};

// Receives the download's progress events ({"event":"Started","data":{"contentLength":n|null}},
// {"event":"Progress","data":{"chunkLength":n}}, {"event":"Finished"}).
using ProgressSink = std::function<void(const Json& event)>;

// Downloads the package and verifies its signature against the configured key.
Result<std::vector<std::uint8_t>> download_update(const UpdaterContext& context, const Update& update,
                                                  const DownloadOptions& options, const ProgressSink& progress);

// Installs a verified package. On Linux it answers when the package tool is done; on Windows a
// started installer ends the process with exit code 0.
Result<void> install_update(const UpdaterContext& context, const Update& update,
                            const std::vector<std::uint8_t>& bytes, std::optional<bool> restart_after_install);

}  // namespace framework::updater
