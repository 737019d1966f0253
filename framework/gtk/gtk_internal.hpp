#pragma once
// What the files of the GTK backend share: the process-wide host state and the callbacks that the
// build and the windows connect. Not for use outside framework/gtk.
// Thread: main thread.

#include "config/application_context.hpp"
#include "framework/application/application.hpp"
#include "framework/core/schemes.hpp"
#include "framework/gtk/gtk_host.hpp"
#include "framework/linux/glib_handle.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace framework::gtk_backend {

// Process-wide host state, set by the build. The application lives until the process exits.
struct Host {
    Application* app = nullptr;
    WebKitWebContext* web_context = nullptr;
    // Calls with a wrong invoke key: never answered, so the caller's promise never settles. Keeping a
    // reference keeps WebKit from failing the request on its own; at most a few stay.
    std::deque<GObjectPtr<WebKitURISchemeRequest>> unanswered;
};

Host& host();

// The label of the window a web view or window belongs to (set when the window is made).
inline constexpr const char* window_label_key = "quarlent-window-label";
std::string label_of(WebKitWebView* webview);

std::string replace_all(std::string text, std::string_view from, std::string_view to);
std::string read_text_file(const std::string& path);
// The text of a script message (the 4.1 API hands it over wrapped in a WebKitJavascriptResult).
GCharPtr message_text(WebKitJavascriptResult* result);

// ---- private schemes (schemes.cpp) ----
SchemeRequest read_scheme_request(WebKitURISchemeRequest* request);
// A responder that finishes the request on the main thread, whichever thread answers.
std::shared_ptr<SchemeResponder> responder_for(WebKitURISchemeRequest* request);
void on_app_request(WebKitURISchemeRequest* request, gpointer);
struct CustomScheme {
    SchemeHandler handler;
};
void on_custom_request(WebKitURISchemeRequest* request, gpointer custom_scheme);

// ---- the bridge's two roads (bridge_roads.cpp) ----
void on_ipc_request(WebKitURISchemeRequest* request, gpointer);
// Adds the bridge script to the top frame and the message road to its own world, and registers the
// message handler there.
void add_bridge_to(WebKitUserContentManager* content, WebKitWebView* webview, const std::string& invoke_key);

// ---- navigation and downloads (navigation.cpp) ----
void keep_on_app_origin(WebKitWebView* webview);
void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer);

// ---- the page's file inputs (file_chooser.cpp) ----
// Turns on directory upload and answers the web view's chooser requests with the program's dialogs.
void answer_file_choosers(WebKitUserContentManager* content, WebKitWebView* webview);

// ---- windows (windows.cpp) ----
Result<std::unique_ptr<GtkWindowHost>> create_window(Application& app, const config::WindowSettings& settings);
// Whether a WebDriver session may drive the program.
gboolean automation_enabled();
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer);
std::optional<MonitorInfo> monitor_info(GdkMonitor* monitor);

}  // namespace framework::gtk_backend
