#pragma once
// The framework's core namespaces, which every application has: app, image, menu, path, resources,
// tray, webview and window (events and the bridge's channel fetch live in core_plugins.cpp).
// Thread: main thread.

#include "framework/core/plugin.hpp"

#include <memory>

namespace framework {

std::unique_ptr<Plugin> make_app_plugin();
std::unique_ptr<Plugin> make_image_plugin();
std::unique_ptr<Plugin> make_path_plugin();
std::unique_ptr<Plugin> make_resources_plugin();
std::unique_ptr<Plugin> make_webview_plugin();
std::unique_ptr<Plugin> make_window_plugin();
// Native menus and the tray icon are not built on Linux: every command answers why.
std::unique_ptr<Plugin> make_menu_plugin();
std::unique_ptr<Plugin> make_tray_plugin();

// The shell framework's own version, which app|framework_version answers.
inline constexpr std::string_view framework_version = "0.1.0";

}  // namespace framework
