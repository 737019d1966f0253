#pragma once
// Channels: ordered messages from the shell to one page. The page passes a channel as an argument
// ("__CHANNEL__:<id>"); each message is numbered so the page hands them on in order. A message
// larger than channel_inline_limit waits in the shell until the page collects it with the channel
// fetch command.
// Thread: any thread may send; delivery happens on the main thread.

#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

inline constexpr std::size_t channel_inline_limit = 8 * 1024;

class Channel {
public:
    Channel(Application& app, std::string webview_label, std::uint32_t id);

    // Reads the channel argument `key` of a call.
    static Result<std::shared_ptr<Channel>> from_argument(const Invoke& invoke, std::string_view key);

    void send(const Json& message);
    std::uint32_t id() const { return id_; }

private:
    Application& app_;
    std::string webview_label_;
    std::uint32_t id_;
    std::atomic<std::uint64_t> next_index_{0};
};

// Hands out a message that waits for the page, once. Returns nothing for an unknown identifier.
std::optional<Json> take_channel_data(std::uint64_t data_id);

}  // namespace framework
