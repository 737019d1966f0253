// The window and webview namespaces: what the page may ask about its window and web view, and the
// two changes it may make (moving the window from a drag region, maximising it by a double click).
// Positions and sizes are physical pixels, as GTK's logical pixels times the window's scale.
// Thread: main thread.

#include "framework/core/application.hpp"
#include "framework/gtk/window_host.hpp"
#include "framework/plugins/core_namespaces.hpp"
#include "framework/plugins/plugin_arguments.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <optional>

namespace framework {

namespace {

namespace args = plugin_arguments;

Json position(double x, double y) { return Json{{"x", x}, {"y", y}}; }
Json size(double width, double height) { return Json{{"width", width}, {"height", height}}; }

// The window a command means: its "label" argument, else the caller's own window.
Result<WindowHost*> target_window(const Invoke& invoke, std::string_view command) {
    auto label = args::optional_text(invoke, command, "label");
    if (!label) return fail(label.error());
    std::string wanted = label->value_or(invoke.window_label);
    WindowHost* window = invoke.app->window(wanted);
    if (!window) return fail("window not found: " + wanted);
    return window;
}

const config::WindowSettings* settings_of(const Application& app, const std::string& label) {
    for (const auto& settings : app.context().config.app.windows) {
        if (settings.label == label) return &settings;
    }
    return nullptr;
}

int scale_of(GtkWidget* widget) { return widget ? gtk_widget_get_scale_factor(widget) : 1; }

GdkWindowState state_of(GtkWidget* window) {
    GdkWindow* gdk_window = gtk_widget_get_window(window);
    return gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState(0);
}

Json monitor_record(GdkMonitor* monitor) {
    if (!monitor) return nullptr;
    int scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle area;
    GdkRectangle work;
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &work);
    const char* model = gdk_monitor_get_model(monitor);
    Json record = Json::object();
    record["name"] = model ? Json(model) : Json(nullptr);
    record["size"] = size(area.width * scale, area.height * scale);
    record["position"] = position(area.x * scale, area.y * scale);
    record["workArea"] = Json{{"position", position(work.x * scale, work.y * scale)},
                              {"size", size(work.width * scale, work.height * scale)}};
    record["scaleFactor"] = scale;
    return record;
}

// The desktop's theme: dark when the settings prefer it or the theme's name says so.
std::string theme_name(GtkWidget* window) {
    GtkSettings* settings = gtk_widget_get_settings(window);
    gboolean prefer_dark = FALSE;
    gchar* name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name, nullptr);
    std::string theme = name ? name : "";
    g_free(name);
    bool dark = prefer_dark || theme.ends_with("-dark") || theme.ends_with(":dark") || theme.ends_with("-Dark");
    return dark ? "dark" : "light";
}

// Moves the window with the pointer while the first button is still held (the page asks after the
// press, so the press itself is no longer GTK's current event).
void start_dragging(GtkWidget* window) {
    GdkWindow* gdk_window = gtk_widget_get_window(window);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!gdk_window || !pointer) return;
    GdkModifierType buttons = GdkModifierType(0);
    gdk_window_get_device_position(gdk_window, pointer, nullptr, nullptr, &buttons);
    if (!(buttons & GDK_BUTTON1_MASK)) return;
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(GTK_WINDOW(window), 1, x, y, gtk_get_current_event_time());
}

class WindowPlugin final : public Plugin {
public:
    std::string_view name() const override { return "window"; }

    bool handle(Invoke& invoke, std::string_view command) override {
        auto answer = query(invoke, command);
        if (!answer) return false;
        invoke.responder->respond(answer->ok() ? InvokeResponse::success(std::move(answer->value()))
                                               : InvokeResponse::failure(answer->error()));
        return true;
    }

private:
    // Nothing for a command this namespace does not know.
    std::optional<Result<Json>> query(Invoke& invoke, std::string_view command) {
        Application& app = *invoke.app;
        if (command == "get_all_windows") {
            Json labels = Json::array();
            for (const auto& settings : app.context().config.app.windows) {
                if (app.window(settings.label)) labels.push_back(settings.label);
            }
            return Result<Json>(std::move(labels));
        }
        if (command == "activity_name") return Result<Json>(fail("activity_name is only available on Android"));
        if (command == "scene_identifier") return Result<Json>(fail("scene_identifier is only available on iOS"));
        if (command == "available_monitors") {
            Json monitors = Json::array();
            GdkDisplay* display = gdk_display_get_default();
            for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
                monitors.push_back(monitor_record(gdk_display_get_monitor(display, i)));
            }
            return Result<Json>(std::move(monitors));
        }
        if (command == "primary_monitor") {
            GdkDisplay* display = gdk_display_get_default();
            return Result<Json>(monitor_record(display ? gdk_display_get_primary_monitor(display) : nullptr));
        }
        if (command == "monitor_from_point") {
            auto x = args::number(invoke, command, "x");
            auto y = args::number(invoke, command, "y");
            if (auto* error = args::first_error(x, y)) return Result<Json>(fail(*error));
            GdkDisplay* display = gdk_display_get_default();
            for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
                GdkMonitor* monitor = gdk_display_get_monitor(display, i);
                int scale = gdk_monitor_get_scale_factor(monitor);
                GdkRectangle area;
                gdk_monitor_get_geometry(monitor, &area);
                if (*x >= area.x * scale && *x < (area.x + area.width) * scale && *y >= area.y * scale &&
                    *y < (area.y + area.height) * scale) {
                    return Result<Json>(monitor_record(monitor));
                }
            }
            return Result<Json>(Json(nullptr));
        }

        static constexpr std::string_view window_queries[] = {
            "current_monitor", "cursor_position", "inner_position", "inner_size", "internal_toggle_maximize",
            "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen",
            "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible",
            "outer_position", "outer_size", "scale_factor", "start_dragging", "theme", "title"};
        if (std::find(std::begin(window_queries), std::end(window_queries), command) == std::end(window_queries)) {
            return std::nullopt;
        }
        auto target = target_window(invoke, command);
        if (!target) return Result<Json>(fail(target.error()));
        return Result<Json>(window_query(app, **target, command));
    }

    static Json window_query(Application& app, WindowHost& host, std::string_view command) {
        GtkWidget* window = host.gtk_window();
        const config::WindowSettings* settings = settings_of(app, host.label());
        const int scale = scale_of(window);
        GdkWindow* gdk_window = gtk_widget_get_window(window);
        if (command == "title") return gtk_window_get_title(GTK_WINDOW(window)) ? gtk_window_get_title(GTK_WINDOW(window)) : "";
        if (command == "scale_factor") return scale;
        if (command == "theme") return theme_name(window);
        if (command == "is_focused") return static_cast<bool>(gtk_window_is_active(GTK_WINDOW(window)));
        if (command == "is_visible") return static_cast<bool>(gtk_widget_is_visible(window));
        if (command == "is_enabled") return static_cast<bool>(gtk_widget_get_sensitive(window));
        if (command == "is_decorated") return static_cast<bool>(gtk_window_get_decorated(GTK_WINDOW(window)));
        if (command == "is_resizable") return static_cast<bool>(gtk_window_get_resizable(GTK_WINDOW(window)));
        if (command == "is_closable") return static_cast<bool>(gtk_window_get_deletable(GTK_WINDOW(window)));
        if (command == "is_maximized") return static_cast<bool>(gtk_window_is_maximized(GTK_WINDOW(window)));
        if (command == "is_minimized") return (state_of(window) & GDK_WINDOW_STATE_ICONIFIED) != 0;
        if (command == "is_fullscreen") return (state_of(window) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        if (command == "is_always_on_top") return (state_of(window) & GDK_WINDOW_STATE_ABOVE) != 0;
        // GTK 3 cannot take the maximise and minimise buttons away, so these follow the configuration.
        if (command == "is_maximizable") {
            return (!settings || settings->maximizable) && gtk_window_get_resizable(GTK_WINDOW(window));
        }
        if (command == "is_minimizable") return !settings || settings->minimizable;
        if (command == "inner_size") {
            int width = 0;
            int height = 0;
            gtk_window_get_size(GTK_WINDOW(window), &width, &height);
            return size(width * scale, height * scale);
        }
        if (command == "inner_position") {
            int x = 0;
            int y = 0;
            if (gdk_window) gdk_window_get_origin(gdk_window, &x, &y);
            return position(x * scale, y * scale);
        }
        if (command == "outer_size" || command == "outer_position") {
            GdkRectangle frame{};
            if (gdk_window) gdk_window_get_frame_extents(gdk_window, &frame);
            return command == "outer_size" ? size(frame.width * scale, frame.height * scale)
                                           : position(frame.x * scale, frame.y * scale);
        }
        if (command == "current_monitor") {
            return gdk_window ? monitor_record(gdk_display_get_monitor_at_window(gtk_widget_get_display(window), gdk_window))
                              : Json(nullptr);
        }
        if (command == "cursor_position") {
            GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window));
            GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
            int x = 0;
            int y = 0;
            if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
            return position(x * scale, y * scale);
        }
        if (command == "start_dragging") {
            start_dragging(window);
            return nullptr;
        }
        // internal_toggle_maximize: what a double click on a title bar does.
        if ((!settings || settings->maximizable) && gtk_window_get_resizable(GTK_WINDOW(window))) {
            if (gtk_window_is_maximized(GTK_WINDOW(window))) {
                gtk_window_unmaximize(GTK_WINDOW(window));
            } else {
                gtk_window_maximize(GTK_WINDOW(window));
            }
        }
        return nullptr;
    }
};

class WebviewPlugin final : public Plugin {
public:
    std::string_view name() const override { return "webview"; }

    bool handle(Invoke& invoke, std::string_view command) override {
        Application& app = *invoke.app;
        if (command == "get_all_webviews") {
            Json webviews = Json::array();
            for (const auto& settings : app.context().config.app.windows) {
                if (app.window(settings.label)) webviews.push_back(Json{{"label", settings.label}, {"windowLabel", settings.label}});
            }
            return respond(invoke, Result<Json>(std::move(webviews)));
        }
        if (command != "webview_position" && command != "webview_size" && command != "internal_toggle_devtools") {
            return false;
        }
        auto target = target_window(invoke, command);
        if (!target) return respond(invoke, Result<Json>(fail(target.error())));
        WindowHost& host = **target;
        GtkWidget* webview = GTK_WIDGET(host.webview());
        const int scale = scale_of(webview);
        if (command == "webview_position") {
            int x = 0;
            int y = 0;
            gtk_widget_translate_coordinates(webview, host.gtk_window(), 0, 0, &x, &y);
            return respond(invoke, Result<Json>(position(x * scale, y * scale)));
        }
        if (command == "webview_size") {
            return respond(invoke, Result<Json>(size(gtk_widget_get_allocated_width(webview) * scale,
                                                     gtk_widget_get_allocated_height(webview) * scale)));
        }
        WebKitSettings* settings = webkit_web_view_get_settings(host.webview());
        if (!webkit_settings_get_enable_developer_extras(settings)) {
            return respond(invoke, Result<Json>(fail("the developer tools are not enabled in this build")));
        }
        WebKitWebInspector* inspector = webkit_web_view_get_inspector(host.webview());
        if (webkit_web_inspector_get_web_view(inspector)) {
            webkit_web_inspector_close(inspector);
        } else {
            webkit_web_inspector_show(inspector);
        }
        return respond(invoke, Result<Json>(Json(nullptr)));
    }

private:
    static bool respond(Invoke& invoke, Result<Json> answer) {
        invoke.responder->respond(answer ? InvokeResponse::success(std::move(*answer)) : InvokeResponse::failure(answer.error()));
        return true;
    }
};

}  // namespace

std::unique_ptr<Plugin> make_window_plugin() { return std::make_unique<WindowPlugin>(); }
std::unique_ptr<Plugin> make_webview_plugin() { return std::make_unique<WebviewPlugin>(); }

}  // namespace framework
