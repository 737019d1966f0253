// The navigation lock and downloads: the web view never leaves the app origin (a web address opens
// in the default browser instead), new windows are refused, and a download the page starts is saved
// where the user says.
// Thread: main thread.

#include "framework/core/browser_opener.hpp"
#include "framework/core/file_dialogs.hpp"
#include "framework/core/platform.hpp"
#include "framework/core/url.hpp"
#include "framework/gtk/gtk_internal.hpp"

#include <filesystem>
#include <iostream>

namespace framework::gtk_backend {

namespace {

bool is_app_url(std::string_view uri) { return url_origin(uri) == app_origin(); }

bool is_web_url(std::string_view uri) {
    auto url = parse_url(uri);
    return url && (url->scheme == "http" || url->scheme == "https");
}

void open_outside(std::string_view uri) {
    if (!is_web_url(uri)) return;
    if (auto opened = default_browser_opener().open(uri); !opened) {
        std::cerr << "could not open " << uri << " in the default browser: " << opened.error() << std::endl;
    }
}

// Frames inside the page may load only what the page's policy lists under "frame-src"; WebKit checks
// that policy before it asks for a navigation decision, so a web address that reaches the decision
// and is listed there is a frame's navigation.
bool is_frame_source(std::string_view uri) {
    const auto& directives = host().app->context().config.app.security.csp;
    auto frame_sources = directives.find("frame-src");
    if (frame_sources == directives.end()) return false;
    std::string origin = url_origin(uri);
    std::string_view sources = frame_sources->second;
    for (std::size_t start = 0; start <= sources.size();) {
        auto end = sources.find(' ', start);
        if (end == std::string_view::npos) end = sources.size();
        if (sources.substr(start, end - start) == origin) return true;
        start = end + 1;
    }
    return false;
}

// The web view never leaves the app origin: a top-level navigation elsewhere is refused, and a web
// address opens in the default browser instead. Frames inside the page follow the page's policy.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        open_outside(uri);
        return TRUE;
    }
    if (is_app_url(uri) || !is_web_url(uri) || is_frame_source(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    open_outside(uri);
    return TRUE;
}

// Catches a top-level load that is not the app's (a navigation the policy above let through as a
// possible frame): it is stopped before anything of it runs and the app is loaded again.
void on_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_STARTED) return;
    const char* uri = webkit_web_view_get_uri(webview);
    if (!uri || is_app_url(uri)) return;
    webkit_web_view_stop_loading(webview);
    open_outside(uri);
    webkit_web_view_load_uri(webview, (app_origin() + "/").c_str());
}
GtkWidget* on_create_webview(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// ---- failed requests --------------------------------------------------------------------------

// A request of the page that gets no answer at all (the server cannot be reached, say) leaves one
// line on standard error naming the address, without its query, which may carry secrets. Answers
// with an error status are answers and are not logged; nor are loads the page itself cancelled.
void on_resource_failed(WebKitWebResource* resource, GError* error, gpointer) {
    if (error && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return;
    const char* uri = webkit_web_resource_get_uri(resource);
    std::string address = uri ? uri : "";
    address = address.substr(0, address.find_first_of("?#"));
    std::cerr << "a request to " << address << " failed: " << (error ? error->message : "no answer") << std::endl;
}

void on_resource_load_started(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer) {
    g_signal_connect(resource, "failed", G_CALLBACK(on_resource_failed), nullptr);
}

// ---- downloads --------------------------------------------------------------------------------

// A download the page starts (a link with a download attribute, a blob URL) is saved where the user
// says, as a browser would: the save dialog suggests the download's own file name, and a cancelled
// dialog cancels the download. WebKit waits for the destination while the dialog is open.
gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_filename, gpointer) {
    auto held = std::make_shared<GObjectPtr<WebKitDownload>>(GObjectPtr<WebKitDownload>::retain(download));
    WebKitWebView* webview = webkit_download_get_web_view(download);
    WindowHost* parent = webview && host().app ? host().app->window(label_of(webview)) : nullptr;
    SaveDialogRequest request;
    // Only the name: a suggested name never chooses the folder.
    std::filesystem::path suggested = std::filesystem::path(suggested_filename ? suggested_filename : "").filename();
    if (!suggested.empty() && suggested != "." && suggested != "..") request.default_path = suggested;
    program_file_dialogs()->save(parent, request,
                                 [held](std::optional<std::filesystem::path> path) {
                                     GCharPtr uri(path ? g_filename_to_uri(path->c_str(), nullptr, nullptr) : nullptr);
                                     if (!uri) {
                                         webkit_download_cancel(held->get());
                                         return;
                                     }
                                     // The save dialog has already asked before replacing a file.
                                     webkit_download_set_allow_overwrite(held->get(), TRUE);
                                     webkit_download_set_destination(held->get(), uri.get());
                                 });
    return TRUE;
}

}  // namespace

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload*, GError* error, gpointer) {
                         if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
                             std::cerr << "a download failed: " << error->message << std::endl;
                         }
                     }),
                     nullptr);
}

void keep_on_app_origin(WebKitWebView* webview) {
    g_signal_connect(webview, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(webview, "create", G_CALLBACK(on_create_webview), nullptr);
    g_signal_connect(webview, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    g_signal_connect(webview, "resource-load-started", G_CALLBACK(on_resource_load_started), nullptr);
}

}  // namespace framework::gtk_backend
