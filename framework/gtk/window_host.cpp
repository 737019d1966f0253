// A window with its web view as GTK and WebKitGTK report it. Positions and sizes are physical pixels,
// GTK's logical pixels times the window's scale.
// Thread: main thread.

#include "framework/gtk/gtk_host.hpp"

#include "framework/gtk/gtk_internal.hpp"

namespace framework {

namespace {

// A window not yet realized has no GdkWindow; its state then reads as no bits set, so the flags
// tested against it are false.
GdkWindowState state_of(GtkWidget* window) {
    GdkWindow* gdk_window = gtk_widget_get_window(window);
    return gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState(0);
}

}  // namespace

// Gives nullopt for a null monitor, so callers can pass on a failed lookup unchecked. Position and
// size are both multiplied by the monitor's own scale: a logical area 1920 wide at scale 2 is
// reported as 3840. The work area leaves out space the desktop reserves, such as panels.
std::optional<MonitorInfo> gtk_backend::monitor_info(GdkMonitor* monitor) {
    if (!monitor) return std::nullopt;
    const int scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle area;
    GdkRectangle work;
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &work);
    MonitorInfo info;
    // The model may be null, and the name then keeps its default.
    if (const char* model = gdk_monitor_get_model(monitor)) info.name = model;
    info.position = {static_cast<double>(area.x * scale), static_cast<double>(area.y * scale)};
    info.size = {static_cast<double>(area.width * scale), static_cast<double>(area.height * scale)};
    info.work_position = {static_cast<double>(work.x * scale), static_cast<double>(work.y * scale)};
    info.work_size = {static_cast<double>(work.width * scale), static_cast<double>(work.height * scale)};
    info.scale_factor = scale;
    return info;
}

// Starts the script without waiting for it. No callback is passed, so neither its result nor an
// error it throws comes back to the caller. Without a web view the script is dropped.
void GtkWindowHost::run_script(const std::string& script) {
    if (!webview_) return;
    webkit_web_view_evaluate_javascript(webview_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

void GtkWindowHost::reload() {
    if (webview_) webkit_web_view_reload(webview_);
}

// GTK returns null for a window that never had a title, and a std::string must not be built from
// null.
std::string GtkWindowHost::title() const {
    const char* title = gtk_window_get_title(GTK_WINDOW(window_));
    return title ? title : "";
}

// GTK's scale is a whole number, so the conversions to physical pixels below are done in int and
// only then widened to double.
int GtkWindowHost::scale_factor() const { return gtk_widget_get_scale_factor(window_); }

// Dark when the settings prefer it or the theme's name says so.
std::string GtkWindowHost::theme() const {
    GtkSettings* settings = gtk_widget_get_settings(window_);
    gboolean prefer_dark = FALSE;
    gchar* name = nullptr;
    // g_object_get hands over a copy of the theme name, which the holder frees. The final nullptr
    // ends the property list and must stay last.
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name, nullptr);
    GCharPtr held(name);
    std::string theme = name ? name : "";
    // Only these exact endings count, case included: "Adwaita-dark" is dark, while a name with
    // "dark" in the middle is light unless the preference is set.
    bool dark = prefer_dark || theme.ends_with("-dark") || theme.ends_with(":dark") || theme.ends_with("-Dark");
    return dark ? "dark" : "light";
}

// Most flags come from the GTK widget, but minimized, fullscreen and always_on_top are read from
// the GDK state bits, which follow what the window system reports. Those three are false until the
// window is realized.
bool GtkWindowHost::has(WindowFlag flag) const {
    GtkWindow* window = GTK_WINDOW(window_);
    switch (flag) {
        case WindowFlag::focused: return gtk_window_is_active(window);
        case WindowFlag::visible: return gtk_widget_is_visible(window_);
        case WindowFlag::enabled: return gtk_widget_get_sensitive(window_);
        case WindowFlag::decorated: return gtk_window_get_decorated(window);
        case WindowFlag::resizable: return gtk_window_get_resizable(window);
        case WindowFlag::closable: return gtk_window_get_deletable(window);
        case WindowFlag::maximized: return gtk_window_is_maximized(window);
        case WindowFlag::minimized: return (state_of(window_) & GDK_WINDOW_STATE_ICONIFIED) != 0;
        case WindowFlag::fullscreen: return (state_of(window_) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        case WindowFlag::always_on_top: return (state_of(window_) & GDK_WINDOW_STATE_ABOVE) != 0;
    }
    // Reached only for a value that matches none of the cases.
    return false;
}

PixelSize GtkWindowHost::inner_size() const {
    int width = 0;
    int height = 0;
    // GTK answers in logical pixels: 800 by 600 at scale 2 becomes 1600 by 1200.
    gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
    const int scale = scale_factor();
    return {static_cast<double>(width * scale), static_cast<double>(height * scale)};
}

PixelPoint GtkWindowHost::inner_position() const {
    int x = 0;
    int y = 0;
    // The origin is in root window coordinates. Without a GdkWindow both values stay zero.
    if (GdkWindow* gdk_window = gtk_widget_get_window(window_)) gdk_window_get_origin(gdk_window, &x, &y);
    const int scale = scale_factor();
    return {static_cast<double>(x * scale), static_cast<double>(y * scale)};
}

namespace {

// The rectangle around the window including the window manager's frame, in logical pixels; callers
// apply the scale. It starts zeroed, so an unrealized window gives an empty frame at the origin.
GdkRectangle frame_of(GtkWidget* window) {
    GdkRectangle frame{};
    if (GdkWindow* gdk_window = gtk_widget_get_window(window)) gdk_window_get_frame_extents(gdk_window, &frame);
    return frame;
}

}  // namespace

PixelSize GtkWindowHost::outer_size() const {
    GdkRectangle frame = frame_of(window_);
    const int scale = scale_factor();
    return {static_cast<double>(frame.width * scale), static_cast<double>(frame.height * scale)};
}

PixelPoint GtkWindowHost::outer_position() const {
    GdkRectangle frame = frame_of(window_);
    const int scale = scale_factor();
    return {static_cast<double>(frame.x * scale), static_cast<double>(frame.y * scale)};
}

std::optional<MonitorInfo> GtkWindowHost::current_monitor() const {
    GdkWindow* gdk_window = gtk_widget_get_window(window_);
    // Before the window is realized there is nothing to locate on a display, so no monitor is
    // reported.
    if (!gdk_window) return std::nullopt;
    return gtk_backend::monitor_info(gdk_display_get_monitor_at_window(gtk_widget_get_display(window_), gdk_window));
}

// The pointer's place in root coordinates, not relative to this window. This window's scale is
// applied even when the pointer is over another monitor. Without a seat or pointer the result is
// the origin.
PixelPoint GtkWindowHost::cursor_position() const {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    int x = 0;
    int y = 0;
    if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
    const int scale = scale_factor();
    return {static_cast<double>(x * scale), static_cast<double>(y * scale)};
}

PixelPoint GtkWindowHost::webview_position() const {
    if (!webview_) return {};
    int x = 0;
    int y = 0;
    // Maps the web view's top left corner into the window's coordinates, so the result is an
    // offset inside the window and not a screen position. A view 30 logical pixels down at scale 2
    // gives y = 60.
    gtk_widget_translate_coordinates(GTK_WIDGET(webview_), window_, 0, 0, &x, &y);
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(webview_));
    return {static_cast<double>(x * scale), static_cast<double>(y * scale)};
}

PixelSize GtkWindowHost::webview_size() const {
    if (!webview_) return {};
    GtkWidget* widget = GTK_WIDGET(webview_);
    const int scale = gtk_widget_get_scale_factor(widget);
    // Uses the size that layout allocated to the widget, which can differ from the size it
    // requested.
    return {static_cast<double>(gtk_widget_get_allocated_width(widget) * scale),
            static_cast<double>(gtk_widget_get_allocated_height(widget) * scale)};
}

// The page asks after the press, so the press itself is no longer GTK's current event: the window
// moves only while the first button is still held.
void GtkWindowHost::start_dragging() {
    GdkWindow* gdk_window = gtk_widget_get_window(window_);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!gdk_window || !pointer) return;
    GdkModifierType buttons = GdkModifierType(0);
    // Asks the device for its current button mask, since no press event is at hand. If the button
    // was released in the meantime, no move begins.
    gdk_window_get_device_position(gdk_window, pointer, nullptr, nullptr, &buttons);
    if (!(buttons & GDK_BUTTON1_MASK)) return;
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    // The button number must match the one tested above, and GTK expects root coordinates here.
    // With no current event the time is GDK_CURRENT_TIME.
    gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, x, y, gtk_get_current_event_time());
}

void GtkWindowHost::toggle_maximized() {
    // The state is what the window system last reported, and both calls are only requests. A
    // second toggle made before the first takes effect may therefore see the old state and repeat
    // the same request.
    if (gtk_window_is_maximized(GTK_WINDOW(window_))) {
        gtk_window_unmaximize(GTK_WINDOW(window_));
    } else {
        gtk_window_maximize(GTK_WINDOW(window_));
    }
}

Result<void> GtkWindowHost::toggle_developer_tools() {
    // A missing web view and disabled developer extras end in the same error. The null test comes
    // first because the settings are read from the view.
    if (!webview_ || !webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(webview_))) {
        return fail("the developer tools are not enabled in this build");
    }
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(webview_);
    // The inspector has a web view of its own only while it is open, so this test tells whether to
    // close or show it.
    if (webkit_web_inspector_get_web_view(inspector)) {
        webkit_web_inspector_close(inspector);
    } else {
        webkit_web_inspector_show(inspector);
    }
    return {};
}

}  // namespace framework
