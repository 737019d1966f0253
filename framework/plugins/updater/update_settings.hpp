#pragma once
// The update facility's settings: the "updater" entry of the configuration's plug-in map, read once
// when the facility starts. A value that breaks a rule (an endpoint that is not https) makes the
// start fail, which ends start-up.
// Thread: a value type; any thread.

#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace framework::updater {

inline constexpr std::string_view insecure_endpoint_text =
    "The configured updater endpoint must use a secure protocol like `https`.";

// How the Windows installer shows itself.
enum class InstallMode { basic_ui, quiet, passive };

struct WindowsInstallSettings {
    InstallMode install_mode = InstallMode::passive;
    std::vector<std::string> installer_args;  // appended to the installer's command line
};

struct UpdateFeedSettings {
    // The feed URLs, tried in order. Braces are kept percent-encoded ("%7B%7Btarget%7D%7D"), as a
    // URL parser leaves them; the check replaces both forms of a variable.
    std::vector<std::string> endpoints;
    std::string pubkey;  // base64 of a minisign public-key file
    WindowsInstallSettings windows;
    bool dangerous_insecure_transport_protocol = false;
    bool dangerous_accept_invalid_certs = false;
    bool dangerous_accept_invalid_hostnames = false;
};

// Reads the entry. Keys written in two forms ("installMode" / "install-mode") are accepted in
// either, not both; keys it does not know are ignored. Endpoints must parse as http(s) URLs and,
// unless the insecure-transport switch is on, use https: otherwise insecure_endpoint_text.
Result<UpdateFeedSettings> read_update_feed_settings(const Json* entry);

}  // namespace framework::updater
