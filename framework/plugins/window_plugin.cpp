// The window and webview namespaces: what the page may ask about its window and web view, and the
// two changes it may make (moving the window from a drag region, maximising it by a double click).
// The answers come from the platform's window host; positions and sizes are physical pixels.
// Thread: main thread.

#include "framework/application/application.hpp"
#include "framework/plugins/core_namespaces.hpp"
#include "framework/plugins/plugin_arguments.hpp"

#include <algorithm>
#include <optional>

namespace framework {

namespace {

namespace args = plugin_arguments;

// This and `size` fix the JSON shape of points and extents for both namespaces, so renaming a key
// here changes the answers of many commands.
Json position(PixelPoint point) { return Json{{"x", point.x}, {"y", point.y}}; }
Json size(PixelSize size) { return Json{{"width", size.width}, {"height", size.height}}; }

// Takes an optional so that "no monitor" becomes null in one place; a plain MonitorInfo converts
// to it on the call.
Json monitor_record(const std::optional<MonitorInfo>& monitor) {
    if (!monitor) return nullptr;
    Json record = Json::object();
    // The key is present even for a monitor without a name, with null as its value.
    record["name"] = monitor->name ? Json(*monitor->name) : Json(nullptr);
    record["size"] = size(monitor->size);
    record["position"] = position(monitor->position);
    record["workArea"] = Json{{"position", position(monitor->work_position)}, {"size", size(monitor->work_size)}};
    record["scaleFactor"] = monitor->scale_factor;
    return record;
}

// The window a command means: its "label" argument, else the caller's own window.
Result<WindowHost*> target_window(const Invoke& invoke, std::string_view command) {
    // An absent label is not an error: it leaves the inner optional empty, and the caller's own
    // label steps in below. A label of the wrong type is refused here.
    auto label = args::optional_text(invoke, command, "label");
    if (!label) return fail(label.error());
    std::string wanted = label->value_or(invoke.window_label);
    // A null pointer means that no window with this label exists now, even if the configuration
    // lists one. The check below lets callers dereference the result without a null test of their
    // own.
    WindowHost* window = invoke.app->window(wanted);
    if (!window) return fail("window not found: " + wanted);
    return window;
}

// Returns a pointer into the application's configuration, which the caller must not keep beyond
// it. Null means that no configured window has this label.
const config::WindowSettings* settings_of(const Application& app, const std::string& label) {
    for (const auto& settings : app.context().config.app.windows) {
        if (settings.label == label) return &settings;
    }
    return nullptr;
}

// Without a window host the list is empty, so available_monitors answers [] and monitor_from_point
// answers null instead of failing.
std::vector<MonitorInfo> monitors_of(const Application& app) {
    return app.host() ? app.host()->monitors() : std::vector<MonitorInfo>();
}

// Answers on the spot, without a task. `query` works out the result and `handle` sends it, so the
// branches inside `query` only return values and never touch the responder.
class WindowPlugin final : public Plugin {
public:
    std::string_view name() const override { return "window"; }

    bool handle(Invoke& invoke, std::string_view command) override {
        auto answer = query(invoke, command);
        // Nothing has been sent at this point, so the responder is still unused when the command
        // is reported as unknown.
        if (!answer) return false;
        invoke.responder->respond(answer->ok() ? InvokeResponse::success(std::move(answer->value()))
                                               : InvokeResponse::failure(answer->error()));
        return true;
    }

private:
    // Nothing for a command this namespace does not know.
    std::optional<Result<Json>> query(Invoke& invoke, std::string_view command) {
        Application& app = *invoke.app;
        // Walks the configuration and keeps the labels whose window exists now, in configuration
        // order. A window whose label is not configured does not appear.
        if (command == "get_all_windows") {
            Json labels = Json::array();
            for (const auto& settings : app.context().config.app.windows) {
                if (app.window(settings.label)) labels.push_back(settings.label);
            }
            return Result<Json>(std::move(labels));
        }
        // These two names are known, so they get an error with a reason; an empty optional would
        // report them as unknown commands.
        if (command == "activity_name") return Result<Json>(fail("activity_name is only available on Android"));
        if (command == "scene_identifier") return Result<Json>(fail("scene_identifier is only available on iOS"));
        if (command == "available_monitors") {
            Json monitors = Json::array();
            for (const auto& monitor : monitors_of(app)) monitors.push_back(monitor_record(monitor));
            return Result<Json>(std::move(monitors));
        }
        if (command == "primary_monitor") {
            // Without a host the empty optional becomes null in monitor_record.
            return Result<Json>(monitor_record(app.host() ? app.host()->primary_monitor() : std::nullopt));
        }
        if (command == "monitor_from_point") {
            auto x = args::number(invoke, command, "x");
            auto y = args::number(invoke, command, "y");
            if (auto* error = args::first_error(x, y)) return Result<Json>(fail(*error));
            for (const auto& monitor : monitors_of(app)) {
                // The left and top edges belong to a monitor, the right and bottom ones do not, so
                // neighbours share no pixel. With two monitors 1920 wide at x = 0 and x = 1920,
                // the point x = 1919 is on the first and x = 1920 on the second. Should monitors
                // overlap, the first in the host's order wins.
                if (*x >= monitor.position.x && *x < monitor.position.x + monitor.size.width &&
                    *y >= monitor.position.y && *y < monitor.position.y + monitor.size.height) {
                    return Result<Json>(monitor_record(monitor));
                }
            }
            // A point outside the monitors is a valid question with the answer null.
            return Result<Json>(Json(nullptr));
        }

        // The names that window_query handles. The two must change together: window_query treats a
        // name it has no branch for as internal_toggle_maximize, so a name added only here would
        // maximise the window.
        static constexpr std::string_view window_queries[] = {
            "current_monitor", "cursor_position", "inner_position", "inner_size", "internal_toggle_maximize",
            "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen",
            "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible",
            "outer_position", "outer_size", "scale_factor", "start_dragging", "theme", "title"};
        // Tested before the label is read, so an unknown command is reported as unknown and not as
        // a missing window.
        if (std::find(std::begin(window_queries), std::end(window_queries), command) == std::end(window_queries)) {
            return std::nullopt;
        }
        auto target = target_window(invoke, command);
        if (!target) return Result<Json>(fail(target.error()));
        return Result<Json>(window_query(app, **target, command));
    }

    // Expects a command from the list above and has no error path of its own; commands that only
    // act on the window answer null.
    static Json window_query(Application& app, WindowHost& window, std::string_view command) {
        // Null for a window that is not in the configuration; the tests on `settings` then treat
        // maximising and minimising as allowed.
        const config::WindowSettings* settings = settings_of(app, window.label());
        // The window system cannot take the maximise and minimise buttons away, so these follow the
        // configuration.
        const bool maximizable = (!settings || settings->maximizable) && window.has(WindowFlag::resizable);
        if (command == "title") return window.title();
        if (command == "scale_factor") return window.scale_factor();
        if (command == "theme") return window.theme();
        if (command == "is_focused") return window.has(WindowFlag::focused);
        if (command == "is_visible") return window.has(WindowFlag::visible);
        if (command == "is_enabled") return window.has(WindowFlag::enabled);
        if (command == "is_decorated") return window.has(WindowFlag::decorated);
        if (command == "is_resizable") return window.has(WindowFlag::resizable);
        if (command == "is_closable") return window.has(WindowFlag::closable);
        if (command == "is_maximized") return window.has(WindowFlag::maximized);
        if (command == "is_minimized") return window.has(WindowFlag::minimized);
        if (command == "is_fullscreen") return window.has(WindowFlag::fullscreen);
        if (command == "is_always_on_top") return window.has(WindowFlag::always_on_top);
        // Needs both the configuration's consent and a window that is resizable now: maximizable =
        // true with a fixed size gives false. The double click at the end uses the same value, so
        // query and action agree.
        if (command == "is_maximizable") return maximizable;
        // Unlike maximising, this does not depend on whether the window can be resized.
        if (command == "is_minimizable") return !settings || settings->minimizable;
        if (command == "inner_size") return size(window.inner_size());
        if (command == "inner_position") return position(window.inner_position());
        if (command == "outer_size") return size(window.outer_size());
        if (command == "outer_position") return position(window.outer_position());
        if (command == "current_monitor") return monitor_record(window.current_monitor());
        if (command == "cursor_position") return position(window.cursor_position());
        if (command == "start_dragging") {
            window.start_dragging();
            return nullptr;
        }
        // internal_toggle_maximize: what a double click on a title bar does.
        if (maximizable) window.toggle_maximized();
        // The answer is null whether or not the window was toggled; a page that needs the outcome
        // has to ask is_maximized.
        return nullptr;
    }
};

// Uses the same label lookup as the window namespace, because a web view is addressed by the label
// of its window.
class WebviewPlugin final : public Plugin {
public:
    std::string_view name() const override { return "webview"; }

    bool handle(Invoke& invoke, std::string_view command) override {
        Application& app = *invoke.app;
        if (command == "get_all_webviews") {
            Json webviews = Json::array();
            // Both keys carry the same text, as a window and its web view share one label.
            // Configured windows that do not exist now are left out.
            for (const auto& settings : app.context().config.app.windows) {
                if (app.window(settings.label)) webviews.push_back(Json{{"label", settings.label}, {"windowLabel", settings.label}});
            }
            return respond(invoke, Result<Json>(std::move(webviews)));
        }
        // Turns unknown names away before the window lookup. The last of the three has no test of
        // its own further down, so a name added here needs its own branch above the developer
        // tools call.
        if (command != "webview_position" && command != "webview_size" && command != "internal_toggle_devtools") {
            return false;
        }
        auto target = target_window(invoke, command);
        if (!target) return respond(invoke, Result<Json>(fail(target.error())));
        WindowHost& window = **target;
        if (command == "webview_position") return respond(invoke, Result<Json>(position(window.webview_position())));
        if (command == "webview_size") return respond(invoke, Result<Json>(size(window.webview_size())));
        // This call can fail, unlike the two queries above, and its error text is passed on to the
        // page.
        auto toggled = window.toggle_developer_tools();
        return respond(invoke, toggled ? Result<Json>(Json(nullptr)) : Result<Json>(fail(toggled.error())));
    }

private:
    // Sends the answer and returns true, so that `handle` can answer and report the command as
    // handled in one return statement.
    static bool respond(Invoke& invoke, Result<Json> answer) {
        invoke.responder->respond(answer ? InvokeResponse::success(std::move(*answer)) : InvokeResponse::failure(answer.error()));
        return true;
    }
};

}  // namespace

std::unique_ptr<Plugin> make_window_plugin() { return std::make_unique<WindowPlugin>(); }
std::unique_ptr<Plugin> make_webview_plugin() { return std::make_unique<WebviewPlugin>(); }

}  // namespace framework
