// The bridge's two roads on WebKitGTK: POST requests on the ipc scheme, and the web view's message
// channel, which only the top frame's own script world can post on. Both read a call, check its
// invoke key and hand it to the gate (framework/bridge/router.hpp).
// Thread: main thread; answers may come from any thread and are posted back to it.

#include "framework/bridge/gate.hpp"
#include "framework/bridge/protocol.hpp"
#include "framework/bridge/router.hpp"
#include "framework/core/ascii.hpp"
#include "framework/core/contain_failure.hpp"
#include "framework/core/json.hpp"
#include "framework/core/main_thread.hpp"
#include "framework/core/platform.hpp"
#include "framework/core/unicode_text.hpp"
#include "framework/core/url.hpp"
#include "framework/gtk/gtk_internal.hpp"
#include "framework/page/bridge_script.hpp"

#include <iostream>

namespace framework::gtk_backend {

namespace {

// The bridge's message handler, the script world it lives in, and the event by which the bridge
// script hands that world a call (framework/page/message_road.js).
constexpr const char* message_handler_name = "bridge";
constexpr const char* message_road_world = "quarlent-bridge";
constexpr std::string_view message_road_event = "quarlent-bridge-call";

// Every call with a wrong key that stays open holds WebKit's request with its body, so a frame that
// sends such calls in a loop would grow the shell without end. Beyond this many, the oldest ends as
// a bare network failure: no status, no body, no text, so its sender learns nothing about the key.
constexpr std::size_t max_unanswered_calls = 16;

void keep_unanswered(WebKitURISchemeRequest* request) {
    auto& unanswered = host().unanswered;
    unanswered.push_back(GObjectPtr<WebKitURISchemeRequest>::retain(request));
    while (unanswered.size() > max_unanswered_calls) {
        GErrorPtr error(g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, "Load failed"));
        webkit_uri_scheme_request_finish_error(unanswered.front().get(), error.get());
        unanswered.pop_front();
    }
}

std::string bridge_script(const std::string& invoke_key) {
    std::string script(bridge_script_source);
    script = replace_all(std::move(script), "@APP_ORIGIN@", app_origin());
    script = replace_all(std::move(script), "@IPC_ORIGIN@", private_scheme_origin(ipc_scheme));
    script = replace_all(std::move(script), "@CALL_EVENT@", message_road_event);
    return replace_all(std::move(script), "@INVOKE_KEY@", invoke_key);
}

std::string message_road_script() {
    std::string script(message_road_script_source);
    script = replace_all(std::move(script), "@APP_ORIGIN@", app_origin());
    return replace_all(std::move(script), "@CALL_EVENT@", message_road_event);
}

SchemeResponse to_scheme_response(HttpAnswer answer) {
    return SchemeResponse{answer.status, std::move(answer.headers), std::move(answer.body)};
}

// The request's path, still percent-encoded: the command's name.
std::string url_path(std::string_view uri) {
    auto url = parse_url(uri);
    return url ? url->path_text() : std::string("/");
}

// Answers a call that goes no further than the bridge: the answer ends its promise at once.
void refuse_call(Invoke& invoke, std::string text) {
    invoke.responder->respond(InvokeResponse::failure(std::move(text)));
}

void take_ipc_request(WebKitURISchemeRequest* request, const std::shared_ptr<SchemeResponder>& scheme_responder) {
    Application& app = *host().app;
    SchemeRequest scheme_request = read_scheme_request(request);
    HttpRequest http{scheme_request.method, url_path(scheme_request.uri), std::move(scheme_request.headers),
                     std::move(scheme_request.body)};
    auto read = read_call_request(http);
    http.body = {};
    if (auto* answer = std::get_if<HttpAnswer>(&read)) {
        scheme_responder->respond(to_scheme_response(std::move(*answer)));
        return;
    }
    auto& call = std::get<CallRequest>(read);
    if (call.invoke_key != app.invoke_key()) {
        // The expected key is a secret of this run and stays out of the log.
        std::cerr << "refused the call of `" << call.command << "`: its invoke key `"
                  << call.invoke_key.substr(0, 64) << "` is not this run's key" << std::endl;
        keep_unanswered(request);
        return;
    }

    Invoke invoke;
    invoke.command = std::move(call.command);
    invoke.body = std::move(call.body);
    invoke.resolve_id = call.resolve_id;
    invoke.reject_id = call.reject_id;
    invoke.headers = std::move(http.headers);
    invoke.webview_label = scheme_request.webview_label;
    invoke.window_label = scheme_request.webview_label;  // one web view per window, same label
    auto origin = invoke.headers.find("origin");
    invoke.origin = classify_origin(origin == invoke.headers.end() ? "" : origin->second, app.private_schemes());
    invoke.app = &app;
    invoke.responder = std::make_shared<InvokeResponder>([scheme_responder](InvokeResponse response) {
        scheme_responder->respond(to_scheme_response(call_answer(response)));
    });
    if (call.refusal) return refuse_call(invoke, std::move(*call.refusal));
    if (!contain_failure("the call of `" + invoke.command + "`", [&] { route_call(app, invoke); })) {
        refuse_call(invoke, "the call of `" + invoke.command + "` failed");
    }
}

// The message-channel fallback: one JSON text per call, answered by running the page's callback.
void take_script_message(WebKitJavascriptResult* result, WebKitWebView* webview) {
    Application& app = *host().app;
    GCharPtr text = message_text(result);
    // The call's arguments lie one level below the message itself.
    BoundedJson parsed = parse_json_within(text ? text.get() : "", max_json_depth + 1);
    // A text that holds half of a UTF-16 surrogate pair is refused, as on the bridge scheme; the
    // halves are replaced only to learn which call to answer, so that its promise still settles.
    bool not_json = parsed.value.is_discarded();
    if (not_json) parsed = parse_json_within(replace_lone_surrogate_escapes(text ? text.get() : ""), max_json_depth + 1);
    Json& message = parsed.value;
    if (!message.is_object() || !message.value("command", Json()).is_string()) {
        std::cerr << "ignored a bridge message that is not a call" << std::endl;
        return;
    }
    std::string command = message["command"].get<std::string>();
    if (!message.contains("invokeKey") || !message["invokeKey"].is_string() ||
        message["invokeKey"].get_ref<const std::string&>() != app.invoke_key()) {
        std::cerr << "refused the call of `" << command << "`: its invoke key is not this run's key" << std::endl;
        return;
    }
    const Json* resolve = message.contains("resolve") ? &message["resolve"] : nullptr;
    const Json* reject = message.contains("reject") ? &message["reject"] : nullptr;
    if (!resolve || !reject || !resolve->is_number_unsigned() || !reject->is_number_unsigned() ||
        resolve->get<std::uint64_t>() > UINT32_MAX || reject->get<std::uint64_t>() > UINT32_MAX) {
        std::cerr << "ignored a bridge message without callback identifiers" << std::endl;
        return;
    }

    Invoke invoke;
    invoke.command = std::move(command);
    invoke.resolve_id = static_cast<std::uint32_t>(resolve->get<std::uint64_t>());
    invoke.reject_id = static_cast<std::uint32_t>(reject->get<std::uint64_t>());
    if (message.contains("bytes") && message["bytes"].is_array()) {
        Bytes bytes;
        for (const Json& byte : message["bytes"]) {
            bytes.push_back(byte.is_number_unsigned() && byte.get<std::uint64_t>() < 256 ? byte.get<std::uint8_t>() : 0);
        }
        invoke.body = std::move(bytes);
    } else if (message.contains("payload")) {
        invoke.body = std::move(message["payload"]);
    } else {
        invoke.body = Json::object();
    }
    if (auto options = message.find("options"); options != message.end() && options->is_object()) {
        if (auto headers = options->find("headers"); headers != options->end() && headers->is_object()) {
            for (const auto& [name, header_value] : headers->items()) {
                if (header_value.is_string()) invoke.headers[ascii_lowercase(name)] = header_value.get<std::string>();
            }
        }
    }
    invoke.webview_label = label_of(webview);
    invoke.window_label = invoke.webview_label;
    // The message names no origin of its own: it is the origin of the page that posted it.
    const char* uri = webkit_web_view_get_uri(webview);
    invoke.origin = classify_origin(url_origin(uri ? uri : ""), app.private_schemes());
    invoke.app = &app;
    std::string label = invoke.webview_label;
    std::uint32_t resolve_id = invoke.resolve_id;
    std::uint32_t reject_id = invoke.reject_id;
    invoke.responder = std::make_shared<InvokeResponder>([label, resolve_id, reject_id](InvokeResponse response) {
        Json payload;
        if (auto* bytes = std::get_if<Bytes>(&response.payload)) {
            payload = Json(*bytes);
        } else {
            payload = std::move(std::get<Json>(response.payload));
        }
        std::string script = "window.__QUARLENT_BRIDGE__.__settle(" +
                             std::to_string(response.ok ? resolve_id : reject_id) + "," + to_json_text(payload) + ")";
        post_to_main([label, script = std::move(script)] {
            if (WindowHost* window = host().app->window(label)) window->run_script(script);
        });
    });
    if (not_json) return refuse_call(invoke, std::string(call_body_not_json_text));
    if (parsed.too_deep) return refuse_call(invoke, arguments_too_deep_text(invoke.command));
    if (!contain_failure("the call of `" + invoke.command + "`", [&] { route_call(app, invoke); })) {
        refuse_call(invoke, "the call of `" + invoke.command + "` failed");
    }
}

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer webview) {
    contain_failure("a bridge message", [&] { take_script_message(result, static_cast<WebKitWebView*>(webview)); });
}

}  // namespace

void on_ipc_request(WebKitURISchemeRequest* request, gpointer) {
    auto responder = responder_for(request);
    if (!contain_failure("a bridge request", [&] { take_ipc_request(request, responder); })) {
        // Whatever broke, the request still ends (unless it was answered already).
        responder->respond(SchemeResponse{500, bridge_cors_headers(), {}});
    }
}

void add_bridge_to(WebKitUserContentManager* content, WebKitWebView* webview, const std::string& invoke_key) {
    // The bridge script holds the invoke key, so it goes to the top frame only: no frame inside the
    // page (an App frame, a preview) ever sees it.
    WebKitUserScript* script = webkit_user_script_new(bridge_script(invoke_key).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    WebKitUserScript* road = webkit_user_script_new_for_world(
        message_road_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        message_road_world, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, road);
    webkit_user_script_unref(road);
    webkit_user_content_manager_register_script_message_handler_in_world(content, message_handler_name, message_road_world);
    g_signal_connect(content, "script-message-received::bridge", G_CALLBACK(on_script_message), webview);
}

}  // namespace framework::gtk_backend
