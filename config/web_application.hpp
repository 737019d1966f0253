#pragma once
// The web application that the desktop client belongs to: its public https origin, fixed at build
// time by the build setting QUARLENT_WEB_ORIGIN. Desktop sign-in opens pages under the origin; the
// session credential is filed under the API URL.

#include <string_view>

#ifndef QUARLENT_WEB_ORIGIN
#error "QUARLENT_WEB_ORIGIN is set by the build (CMake cache variable of the same name)"
#endif

namespace config {

inline constexpr std::string_view desktop_base_url = QUARLENT_WEB_ORIGIN;
inline constexpr std::string_view desktop_api_url = QUARLENT_WEB_ORIGIN "/api";

}  // namespace config
