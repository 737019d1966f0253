#pragma once
// The platform under the application: the window system with its event loop, each window with its
// web view, and the desktop's file dialogs and notifications. The Linux backend (framework/gtk and
// framework/linux, over GTK 3, WebKitGTK 4.1 and the freedesktop services) implements it; a backend
// for another platform is a new folder that implements the same.
// Thread: main thread only.

#include "framework/core/result.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class FileDialogs;
class Notifier;

// Positions and sizes in physical pixels: the window system's logical pixels times the scale.
struct PixelPoint {
    double x = 0;
    double y = 0;
};

struct PixelSize {
    double width = 0;
    double height = 0;
};

struct MonitorInfo {
    std::optional<std::string> name;
    PixelPoint position;
    PixelSize size;
    PixelPoint work_position;  // the part not taken by panels and docks
    PixelSize work_size;
    int scale_factor = 1;
};

// What a window is, as the window system reports it.
enum class WindowFlag { focused, visible, enabled, decorated, resizable, closable, maximized, minimized, fullscreen, always_on_top };

// Why the process behind a web view's page ended.
enum class WebProcessEnd {
    crashed,
    exceeded_memory_limit,  // the web view's memory limit or the system's pressure ended it
    ended_by_the_shell,     // the program asked for it
};

// A window of the application with its one web view.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    virtual const std::string& label() const = 0;

    // Runs a script in the page's top frame, in the page's own world.
    virtual void run_script(const std::string& script) = 0;
    // Loads the page at its current address again (in a new process when its process has ended).
    virtual void reload() = 0;

    virtual std::string title() const = 0;
    virtual int scale_factor() const = 0;
    // "dark" when the desktop prefers dark windows, else "light".
    virtual std::string theme() const = 0;
    virtual bool has(WindowFlag flag) const = 0;
    virtual PixelSize inner_size() const = 0;
    virtual PixelPoint inner_position() const = 0;
    virtual PixelSize outer_size() const = 0;
    virtual PixelPoint outer_position() const = 0;
    virtual std::optional<MonitorInfo> current_monitor() const = 0;
    virtual PixelPoint cursor_position() const = 0;
    // The web view within the window.
    virtual PixelPoint webview_position() const = 0;
    virtual PixelSize webview_size() const = 0;

    // Moves the window with the pointer while the first button is held; nothing when it is not.
    virtual void start_dragging() = 0;
    // Maximises the window, or restores a maximised one.
    virtual void toggle_maximized() = 0;
    // Opens the web view's developer tools, or closes them; fails when the build has them off.
    virtual Result<void> toggle_developer_tools() = 0;
};

class WebViewHost {
public:
    virtual ~WebViewHost() = default;

    // Ends the event loop; the process then ends (or starts again when a restart was asked for).
    virtual void quit_loop() = 0;

    virtual std::vector<MonitorInfo> monitors() const = 0;
    virtual std::optional<MonitorInfo> primary_monitor() const = 0;

    // The desktop's open and save dialogs.
    virtual std::shared_ptr<FileDialogs> file_dialogs() = 0;
    // Shows an error in the desktop's message dialog, titled `title`, over `parent` (or on its own),
    // without waiting; `closed` runs once the user has dismissed it.
    virtual void show_error_dialog(WindowHost* parent, const std::string& title, const std::string& text,
                                   std::function<void()> closed) = 0;
    // The desktop's notifications for the program named `app_name`, whose desktop entry (for the
    // icon) is `desktop_entry`.
    virtual std::shared_ptr<Notifier> notifier(const std::string& app_name, const std::string& desktop_entry) = 0;
};

}  // namespace framework
