#pragma once
// A window of the application with its web view, on GTK 3 and WebKitGTK.
// Thread: main thread only.

#include "framework/core/json.hpp"

#include <string>
#include <string_view>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace framework {

class WindowHost {
public:
    WindowHost(std::string label, GtkWidget* window, WebKitWebView* webview)
        : label_(std::move(label)), window_(window), webview_(webview) {}

    const std::string& label() const { return label_; }
    GtkWidget* gtk_window() const { return window_; }
    WebKitWebView* webview() const { return webview_; }

    // Runs a script in the page's top frame, in the page's own world.
    void run_script(const std::string& script) const;

private:
    std::string label_;
    GtkWidget* window_;        // owned by GTK's toplevel list until destroyed
    WebKitWebView* webview_;   // owned by the window
};

}  // namespace framework
