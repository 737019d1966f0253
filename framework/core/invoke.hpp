#pragma once
// One command call from the page, as the bridge hands it to the gate and then to a handler.
// Thread: an Invoke is made and handled on the main thread; its responder may be used from any
// thread (a command that runs as a task answers from a runtime worker).

#include "framework/core/json.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace framework {

class Application;

using Bytes = std::vector<std::uint8_t>;

// The arguments of a call: a JSON value (normally an object), or raw bytes when the page sent
// "application/octet-stream".
using InvokeBody = std::variant<Json, Bytes>;

enum class OriginKind { local, remote };

struct Origin {
    OriginKind kind = OriginKind::remote;
    std::string url;  // the origin as the request named it ("null" for an opaque origin)
};

// An answer: success carries JSON or bytes; failure carries a JSON value, which for every failure
// of the shell is a JSON string holding the message text.
struct InvokeResponse {
    bool ok = true;
    std::variant<Json, Bytes> payload;

    static InvokeResponse success(Json value) { return {true, std::move(value)}; }
    static InvokeResponse success_bytes(Bytes bytes) { return {true, std::move(bytes)}; }
    static InvokeResponse failure(std::string message) { return {false, Json(std::move(message))}; }
};

// Answers one call at most once: the first answer is sent, later ones are dropped.
class InvokeResponder {
public:
    using Sender = std::function<void(InvokeResponse)>;
    explicit InvokeResponder(Sender sender) : sender_(std::move(sender)) {}

    void respond(InvokeResponse response) {
        if (answered_.exchange(true)) return;
        sender_(std::move(response));
    }
    bool answered() const { return answered_.load(); }

private:
    Sender sender_;
    std::atomic<bool> answered_{false};
};

struct Invoke {
    std::string command;  // exactly as the page sent it
    InvokeBody body;
    std::uint32_t resolve_id = 0;
    std::uint32_t reject_id = 0;
    std::map<std::string, std::string> headers;  // request headers, names in lower case
    std::string window_label;
    std::string webview_label;
    Origin origin;
    std::shared_ptr<InvokeResponder> responder;
    Application* app = nullptr;  // the application of the calling web view
};

}  // namespace framework
