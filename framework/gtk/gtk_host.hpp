#pragma once
// The Linux platform host over GTK 3 and WebKitGTK 4.1: each window with its web view, and the
// process's one WebViewHost (the GTK event loop, monitors, file choosers, freedesktop notifications).
// Thread: main thread only.

#include "framework/core/file_dialogs.hpp"
#include "framework/core/web_view_host.hpp"

#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace framework {

class GtkWindowHost final : public WindowHost {
public:
    // `webview` may be nullptr for a window without a web view (tests of the window queries).
    GtkWindowHost(std::string label, GtkWidget* window, WebKitWebView* webview)
        : label_(std::move(label)), window_(window), webview_(webview) {}

    GtkWidget* gtk_window() const { return window_; }
    WebKitWebView* webview() const { return webview_; }

    const std::string& label() const override { return label_; }
    void run_script(const std::string& script) override;
    void reload() override;
    std::string title() const override;
    int scale_factor() const override;
    std::string theme() const override;
    bool has(WindowFlag flag) const override;
    PixelSize inner_size() const override;
    PixelPoint inner_position() const override;
    PixelSize outer_size() const override;
    PixelPoint outer_position() const override;
    std::optional<MonitorInfo> current_monitor() const override;
    PixelPoint cursor_position() const override;
    PixelPoint webview_position() const override;
    PixelSize webview_size() const override;
    void start_dragging() override;
    void toggle_maximized() override;
    Result<void> toggle_developer_tools() override;

private:
    std::string label_;
    GtkWidget* window_;        // owned by GTK's toplevel list until destroyed
    WebKitWebView* webview_;   // owned by the window
};

// The process's platform host.
WebViewHost& gtk_web_view_host();

// GTK's file choosers.
class GtkFileDialogs final : public FileDialogs {
public:
    void open(WindowHost* parent, const OpenDialogRequest& request,
              std::function<void(std::vector<std::filesystem::path>)> done) override;
    void save(WindowHost* parent, const SaveDialogRequest& request,
              std::function<void(std::optional<std::filesystem::path>)> done) override;
};

// The chooser dialogs that GtkFileDialogs shows, unshown, so that a test can look at them and
// answer them (gtk_dialog_response). The caller owns the widget.
GtkWidget* make_open_chooser(GtkWidget* parent, const OpenDialogRequest& request);
GtkWidget* make_save_chooser(GtkWidget* parent, const SaveDialogRequest& request);

// The program's dialogs: GTK's, or the scripted ones when the test hooks give answers.
std::shared_ptr<FileDialogs> program_file_dialogs();

}  // namespace framework
