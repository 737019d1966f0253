#pragma once
// Private URL schemes: a handler receives each request of the web view with a responder and answers
// through it exactly once, at once or later from another thread.

#include "framework/core/invoke.hpp"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace framework {

class Application;

struct SchemeRequest {
    std::string webview_label;
    std::string method;
    std::string uri;
    std::map<std::string, std::string> headers;  // names in lower case
    Bytes body;
};

struct SchemeResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // Content-Type among them
    Bytes body;
};

// Answers one scheme request once; later answers are dropped. Any thread.
class SchemeResponder {
public:
    using Sender = std::function<void(SchemeResponse)>;
    explicit SchemeResponder(Sender sender) : sender_(std::move(sender)) {}
    void respond(SchemeResponse response) {
        if (answered_.exchange(true)) return;
        sender_(std::move(response));
    }

private:
    Sender sender_;
    std::atomic<bool> answered_{false};
};

using SchemeHandler = std::function<void(Application&, SchemeRequest, std::shared_ptr<SchemeResponder>)>;

}  // namespace framework
