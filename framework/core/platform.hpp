#pragma once
// The forms in which this platform's web view reaches the shell's private schemes. WebKitGTK
// exposes a private scheme as "<scheme>://localhost"; the Windows web view would use
// "http://<scheme>.localhost". Every place that builds or checks such a URL asks these functions.

#include <string>
#include <string_view>

namespace framework {

// The scheme that serves the embedded web client.
inline constexpr std::string_view app_scheme = "app";
// The scheme that carries command calls.
inline constexpr std::string_view ipc_scheme = "ipc";

// "<scheme>://localhost": the origin of a private scheme, without port or trailing "/".
inline std::string private_scheme_origin(std::string_view scheme) {
    return std::string(scheme) + "://localhost";
}

// The origin from which the web view loads the web client.
inline std::string app_origin() { return private_scheme_origin(app_scheme); }

// The address of a resource on a private scheme: "<scheme>://localhost/<path>".
inline std::string private_scheme_url(std::string_view scheme, std::string_view path) {
    return private_scheme_origin(scheme) + "/" + std::string(path);
}

}  // namespace framework
