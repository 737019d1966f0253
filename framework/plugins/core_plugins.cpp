/*
 * Implements the event, bridge and resources namespaces, declares the menu and tray ones as lists
 * of refused commands, and assembles the full list of core plug-ins. A command reaches a plug-in's
 * handle, which either answers through the invoke's responder and returns true, or returns false
 * for a name it does not know and leaves the responder untouched. A failure answer therefore also
 * returns true. The plug-ins here keep no state between commands; channel data and resources are
 * held elsewhere.
 */
#include "framework/plugins/core_plugins.hpp"

#include "framework/bridge/channel.hpp"
#include "framework/bridge/protocol.hpp"
#include "framework/application/application.hpp"
#include "framework/plugins/core_namespaces.hpp"
#include "framework/plugins/plugin_arguments.hpp"

#include <charconv>
#include <vector>

namespace framework {

namespace {

// Gives an empty string when the body is not JSON, is not an object, lacks the key or holds
// something other than a string there, so the caller has a single case to check.
std::string text_member(const Invoke& invoke, const char* key) {
    const Json* arguments = std::get_if<Json>(&invoke.body);
    if (!arguments || !arguments->is_object()) return {};
    auto found = arguments->find(key);
    return found != arguments->end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Page listeners live in the page's bridge script; the shell only delivers events to every page.
class EventPlugin final : public Plugin {
public:
    std::string_view name() const override { return "event"; }
    bool handle(Invoke& invoke, std::string_view command) override {
        const Json* arguments = std::get_if<Json>(&invoke.body);
        if (command == "listen") {
            // The page's own handler value is handed back as the answer, and null when there is
            // none; nothing is recorded here.
            Json handler = arguments && arguments->is_object() ? arguments->value("handler", Json()) : Json();
            invoke.responder->respond(InvokeResponse::success(handler));
        } else if (command == "unlisten") {
            invoke.responder->respond(InvokeResponse::success(nullptr));
        } else if (command == "emit" || command == "emit_to") {
            std::string event = text_member(invoke, "event");
            // Covers a missing name, a name that is not a string and an empty one alike. The
            // command's own name goes into the message because both commands share this branch.
            if (event.empty()) {
                invoke.responder->respond(InvokeResponse::failure("invalid args `event` for command `" +
                                                                  std::string(command) + "`: missing event name"));
                return true;
            }
            // A missing payload is delivered as null, not refused.
            Json payload = arguments && arguments->is_object() ? arguments->value("payload", Json()) : Json();
            invoke.app->emit(event, payload);
            invoke.responder->respond(InvokeResponse::success(nullptr));
        } else {
            return false;
        }
        return true;
    }
};

// Hands the page a channel message that is kept under a number. The number arrives in a request
// header, not in the body, and a missing header, a malformed number and an unknown number all get
// the same answer.
class BridgePlugin final : public Plugin {
public:
    std::string_view name() const override { return "bridge"; }
    bool handle(Invoke& invoke, std::string_view command) override {
        if (command != "fetch_channel_data") return false;
        auto found = invoke.headers.find("bridge-channel-data");
        std::uint64_t data_id = 0;
        std::optional<Json> message;
        if (found != invoke.headers.end()) {
            const std::string& text = found->second;
            // from_chars stops at the first character that is not a digit and still reports
            // success, so "12ab" would pass as 12 without the comparison of the end. Empty text, a
            // sign and a number beyond 64 bits are reported as errors.
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), data_id);
            if (error == std::errc() && end == text.data() + text.size()) message = take_channel_data(data_id);
        }
        if (message) {
            invoke.responder->respond(InvokeResponse::success(std::move(*message)));
        } else {
            invoke.responder->respond(InvokeResponse::failure("channel data not found"));
        }
        return true;
    }
};

// Commands granted to the page that this shell does not build on Linux; each answers why.
class UnavailablePlugin final : public Plugin {
public:
    // Both members are views and own nothing, so they must point to text that outlives the
    // plug-in; the makers below pass string literals.
    struct Command {
        std::string_view name;
        std::string_view reason;
    };
    UnavailablePlugin(std::string_view name, std::vector<Command> commands)
        : name_(name), commands_(std::move(commands)) {}

    std::string_view name() const override { return name_; }

    bool handle(Invoke& invoke, std::string_view command) override {
        // Only listed names are answered; another name falls through to false, so a command
        // missing from the list is reported as unknown instead of unavailable.
        for (const auto& known : commands_) {
            if (known.name == command) {
                invoke.responder->respond(InvokeResponse::failure(std::string(known.reason)));
                return true;
            }
        }
        return false;
    }

private:
    // Also a view, under the same condition as the command names.
    std::string_view name_;
    std::vector<Command> commands_;
};

// Closes a resource by its number for the webview that sent the command.
class ResourcesPlugin final : public Plugin {
public:
    std::string_view name() const override { return "resources"; }

    bool handle(Invoke& invoke, std::string_view command) override {
        if (command != "close") return false;
        auto rid = plugin_arguments::u32(invoke, command, "rid");
        if (!rid) {
            invoke.responder->respond(InvokeResponse::failure(rid.error()));
            return true;
        }
        // The table is chosen by the caller's webview label, so a number is looked up among that
        // webview's resources and not among another's.
        auto closed = invoke.app->resources(invoke.webview_label).close(*rid);
        invoke.responder->respond(closed ? InvokeResponse::success(nullptr) : InvokeResponse::failure(closed.error()));
        return true;
    }
};

}  // namespace

std::unique_ptr<Plugin> make_resources_plugin() { return std::make_unique<ResourcesPlugin>(); }

// Builds the namespace out of two groups that differ only in the reason given. The constants are
// views of literals, so the commands may keep them after this function returns.
std::unique_ptr<Plugin> make_menu_plugin() {
    constexpr std::string_view macos_only = "this menu role is only available on macOS";
    constexpr std::string_view not_built = "native menus are not available in this shell on Linux";
    std::vector<UnavailablePlugin::Command> commands;
    // The list itself lasts only for the loop, but its views point to literals, which remain.
    for (std::string_view command : {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items",
                                     "new", "popup", "prepend", "remove", "remove_at", "set_accelerator",
                                     "set_as_window_menu", "set_checked", "set_enabled", "set_icon", "set_text",
                                     "text"}) {
        commands.push_back({command, not_built});
    }
    for (std::string_view command : {"set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_windows_menu_for_nsapp"}) {
        commands.push_back({command, macos_only});
    }
    return std::make_unique<UnavailablePlugin>("menu", std::move(commands));
}

std::unique_ptr<Plugin> make_tray_plugin() {
    constexpr std::string_view macos_only = "template tray icons are only available on macOS";
    constexpr std::string_view not_built = "the tray icon is not available in this shell on Linux";
    std::vector<UnavailablePlugin::Command> commands;
    for (std::string_view command : {"get_by_id", "new", "remove_by_id", "set_icon", "set_menu",
                                     "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
                                     "set_visible"}) {
        commands.push_back({command, not_built});
    }
    // These two get the platform reason, while plain "set_icon" belongs to the group above.
    for (std::string_view command : {"set_icon_as_template", "set_icon_with_as_template"}) {
        commands.push_back({command, macos_only});
    }
    return std::make_unique<UnavailablePlugin>("tray", std::move(commands));
}

// Returns a new set of plug-ins at each call, owned by the caller. They are pushed one by one
// because a unique_ptr cannot be copied out of an initializer list.
std::vector<std::unique_ptr<Plugin>> make_core_plugins() {
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<EventPlugin>());
    plugins.push_back(std::make_unique<BridgePlugin>());
    plugins.push_back(make_app_plugin());
    plugins.push_back(make_image_plugin());
    plugins.push_back(make_menu_plugin());
    plugins.push_back(make_path_plugin());
    plugins.push_back(make_resources_plugin());
    plugins.push_back(make_tray_plugin());
    plugins.push_back(make_webview_plugin());
    plugins.push_back(make_window_plugin());
    return plugins;
}

}  // namespace framework
