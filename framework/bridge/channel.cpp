/*
 * Delivers numbered messages to a page by running scripts in its window. send writes a short
 * message straight into the script; a long one goes into a process-wide table and the script
 * carries only its identifier, with which take_channel_data later moves the message out. The table
 * is shared by all channels under one mutex, while each channel counts its own messages
 * atomically.
 */
#include "framework/bridge/channel.hpp"

#include "framework/application/application.hpp"
#include "framework/core/main_thread.hpp"

#include <charconv>
#include <map>
#include <mutex>

namespace framework {

namespace {

constexpr std::string_view channel_prefix = "__CHANNEL__:";

struct WaitingData {
    std::mutex mutex;
    std::uint64_t next_id = 1;
    std::map<std::uint64_t, Json> messages;
};

WaitingData& waiting_data() {
    static WaitingData data;
    return data;
}

}  // namespace

Channel::Channel(Application& app, std::string webview_label, std::uint32_t id)
    : app_(app), webview_label_(std::move(webview_label)), id_(id) {}

Result<std::shared_ptr<Channel>> Channel::from_argument(const Invoke& invoke, std::string_view key) {
    const Json* arguments = std::get_if<Json>(&invoke.body);
    std::string reason;
    // The presence test must precede the [] below, which on a constant JSON object requires the
    // key to exist.
    if (!arguments || !arguments->is_object() || !arguments->contains(std::string(key))) {
        reason = "missing channel argument";
    } else if (const Json& value = (*arguments)[std::string(key)]; !value.is_string()) {
        reason = "a channel is passed as a text";
    } else {
        std::string_view text = value.get_ref<const std::string&>();
        std::uint32_t id = 0;
        if (text.substr(0, channel_prefix.size()) == channel_prefix) {
            text.remove_prefix(channel_prefix.size());
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
            // The number must fill the whole rest of the text: "__CHANNEL__:7" gives 7, while
            // "__CHANNEL__:7x", an empty number and 4294967296 are refused.
            if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
                return std::make_shared<Channel>(*invoke.app, invoke.webview_label, id);
            }
        }
        reason = "not a channel";
    }
    return fail("invalid args `" + std::string(key) + "` for command `" + invoke.command + "`: " + reason);
}

void Channel::send(const Json& message) {
    // Threads may post in another order than they took their numbers; the number lets the page
    // restore the order.
    std::uint64_t index = next_index_++;
    std::string text = to_json_text(message);
    std::string script;
    // The limit counts bytes of JSON text: 8192 still goes inline, 8193 waits.
    if (text.size() <= channel_inline_limit) {
        script = "window.__QUARLENT_BRIDGE__.__channelMessage(" + std::to_string(id_) + "," + std::to_string(index) +
                 "," + text + ")";
    } else {
        auto& data = waiting_data();
        std::uint64_t data_id = 0;
        {
            // The message is stored before the script is posted, because the page may ask for it
            // as soon as the script runs.
            std::lock_guard lock(data.mutex);
            data_id = data.next_id++;
            data.messages.emplace(data_id, message);
        }
        script = "window.__QUARLENT_BRIDGE__.__fetchChannelMessage(" + std::to_string(id_) + "," +
                 std::to_string(index) + "," + std::to_string(data_id) + ")";
    }
    // The task copies the label and owns the script, so the channel may be gone when it runs; the
    // application must still exist.
    post_to_main([&app = app_, label = webview_label_, script = std::move(script)] {
        // The window is looked up at delivery time; if it has closed by then, the script is
        // dropped.
        if (WindowHost* window = app.window(label)) window->run_script(script);
    });
}

std::optional<Json> take_channel_data(std::uint64_t data_id) {
    auto& data = waiting_data();
    std::lock_guard lock(data.mutex);
    auto found = data.messages.find(data_id);
    if (found == data.messages.end()) return std::nullopt;
    Json message = std::move(found->second);
    data.messages.erase(found);
    return message;
}

}  // namespace framework
