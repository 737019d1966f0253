/*
 * Answers the page's event calls and its fetches of channel data, and builds the list of core
 * plug-ins. A handler either answers through invoke.responder and returns true, or returns false
 * and leaves the call unanswered, so a refused call (true with a failure) differs from an unknown
 * command. Emitted events go on to the application, while channel data is looked up by an id taken
 * from a request header. Neither handler keeps state between calls.
 */
#include "framework/core/core_plugins.hpp"

#include "framework/bridge/channel.hpp"
#include "framework/bridge/protocol.hpp"
#include "framework/core/application.hpp"

#include <charconv>

namespace framework {

namespace {

// Gives an empty string alike for a raw-bytes body, a body that is not an object, a missing key
// and a value that is not a string, so a caller has one case to test.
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
            // Nothing is registered here: the handler value goes straight back to the page, or
            // null when the arguments hold none.
            Json handler = arguments && arguments->is_object() ? arguments->value("handler", Json()) : Json();
            invoke.responder->respond(InvokeResponse::success(handler));
        } else if (command == "unlisten") {
            invoke.responder->respond(InvokeResponse::success(nullptr));
        } else if (command == "emit" || command == "emit_to") {
            std::string event = text_member(invoke, "event");
            if (event.empty()) {
                invoke.responder->respond(InvokeResponse::failure("invalid args `event` for command `" +
                                                                  std::string(command) + "`: missing event name"));
                return true;
            }
            // value() throws on JSON that is not an object, hence the check before it. An event
            // without a payload is emitted with null.
            Json payload = arguments && arguments->is_object() ? arguments->value("payload", Json()) : Json();
            invoke.app->emit(event, payload);
            invoke.responder->respond(InvokeResponse::success(nullptr));
        } else {
            return false;
        }
        return true;
    }
};

class BridgePlugin final : public Plugin {
public:
    std::string_view name() const override { return "bridge"; }
    bool handle(Invoke& invoke, std::string_view command) override {
        if (command != "fetch_channel_data") return false;
        // Header names are kept in lower case, so this key has to be in lower case too.
        auto found = invoke.headers.find("bridge-channel-data");
        std::uint64_t data_id = 0;
        std::optional<Json> message;
        if (found != invoke.headers.end()) {
            const std::string& text = found->second;
            // The whole header must be one decimal number: "42" gives 42, but "42x" leaves end
            // short of the text's end, and an empty text or a number over 64 bits sets error. Each
            // of these ends in the same failure as an absent header.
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

}  // namespace

std::vector<std::unique_ptr<Plugin>> make_core_plugins() {
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<EventPlugin>());
    plugins.push_back(std::make_unique<BridgePlugin>());
    for (std::string_view name : {"app", "image", "menu", "path", "resources", "tray", "webview", "window"}) {
        // The names are string literals, which last as long as the program, so a view of one
        // cannot dangle.
        plugins.push_back(std::make_unique<UnbuiltPlugin>(name));
    }
    return plugins;
}

}  // namespace framework
