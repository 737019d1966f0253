// The GTK 3 / WebKitGTK host: builds the application on the window system, creates the windows with
// their web views, serves the private schemes and carries command calls. Main thread only, except
// where a responder posts an answer back to it.

#include "framework/bridge/gate.hpp"
#include "framework/bridge/protocol.hpp"
#include "framework/bridge/router.hpp"
#include "framework/content_server.hpp"
#include "framework/core/application.hpp"
#include "framework/core/browser_opener.hpp"
#include "framework/core/contain_failure.hpp"
#include "framework/core/json.hpp"
#include "framework/core/builder.hpp"
#include "framework/core/core_plugins.hpp"
#include "framework/core/gobject_ptr.hpp"
#include "framework/core/main_thread.hpp"
#include "framework/core/platform.hpp"
#include "framework/core/test_hooks.hpp"
#include "framework/gtk/window_host.hpp"
#include "framework/page/bridge_script.hpp"
#include "framework/plugins/file_dialogs.hpp"
#include "framework/runtime/runtime.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

extern char** environ;

namespace framework {

namespace {

constexpr const char* window_label_key = "quarlent-window-label";
constexpr const char* message_handler_name = "bridge";
// The script world in which the message handler is registered, and the event by which the bridge
// script hands it a call (framework/page/message_road.js).
constexpr const char* message_road_world = "quarlent-bridge";
constexpr std::string_view message_road_event = "quarlent-bridge-call";

// Process-wide host state, set by the build. The application lives until the process exits.
struct Host {
    Application* app = nullptr;
    WebKitWebContext* web_context = nullptr;
    // Calls with a wrong invoke key: never answered, so the caller's promise never settles. Keeping a
    // reference keeps WebKit from failing the request on its own; at most max_unanswered_calls stay.
    std::deque<GObjectPtr<WebKitURISchemeRequest>> unanswered;
};

Host& host() {
    static Host instance;
    return instance;
}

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

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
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

std::string label_of(WebKitWebView* webview) {
    if (!webview) return {};
    const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(webview), window_label_key));
    return label ? label : "";
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(g_ascii_tolower(c));
    return text;
}

Bytes read_all(GInputStream* stream) {
    Bytes body;
    if (!stream) return body;
    std::uint8_t buffer[16 * 1024];
    for (;;) {
        gssize count = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
        if (count <= 0) break;
        body.insert(body.end(), buffer, buffer + count);
    }
    return body;
}

SchemeRequest read_scheme_request(WebKitURISchemeRequest* request) {
    SchemeRequest out;
    out.webview_label = label_of(webkit_uri_scheme_request_get_web_view(request));
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    out.method = method ? method : "GET";
    out.uri = webkit_uri_scheme_request_get_uri(request);
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        SoupMessageHeadersIter iter;
        soup_message_headers_iter_init(&iter, headers);
        const char* name = nullptr;
        const char* value = nullptr;
        while (soup_message_headers_iter_next(&iter, &name, &value)) out.headers[lower(name)] = value;
    }
    GObjectPtr<GInputStream> body = GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
    out.body = read_all(body.get());
    return out;
}

void finish_request(WebKitURISchemeRequest* request, const SchemeResponse& response) {
    GBytesPtr bytes(g_bytes_new(response.body.data(), response.body.size()));
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto answer = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(response.body.size())));
    webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status), nullptr);
    // The content type goes into the header map as well: WebKit shows the page only the headers of
    // that map, so a type set on its own is invisible to fetch().
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
        if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
            webkit_uri_scheme_response_set_content_type(answer.get(), value.c_str());
        }
    }
    webkit_uri_scheme_response_set_http_headers(answer.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

// A responder that finishes the request on the main thread, whichever thread answers.
std::shared_ptr<SchemeResponder> responder_for(WebKitURISchemeRequest* request) {
    auto held = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(GObjectPtr<WebKitURISchemeRequest>::retain(request));
    return std::make_shared<SchemeResponder>([held](SchemeResponse response) {
        post_to_main([held, response = std::move(response)] { finish_request(held->get(), response); });
    });
}

SchemeResponse to_scheme_response(HttpAnswer answer) {
    return SchemeResponse{answer.status, std::move(answer.headers), std::move(answer.body)};
}

std::string url_path(std::string_view uri) {
    auto scheme_end = uri.find("://");
    std::string_view rest = scheme_end == std::string_view::npos ? uri : uri.substr(scheme_end + 3);
    auto path_start = rest.find('/');
    return path_start == std::string_view::npos ? "/" : std::string(rest.substr(path_start));
}

// ---- the bridge ------------------------------------------------------------------------------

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

void on_ipc_request(WebKitURISchemeRequest* request, gpointer) {
    auto responder = responder_for(request);
    if (!contain_failure("a bridge request", [&] { take_ipc_request(request, responder); })) {
        // Whatever broke, the request still ends (unless it was answered already).
        responder->respond(SchemeResponse{500, bridge_cors_headers(), {}});
    }
}

// The message-channel fallback: one JSON text per call, answered by running the page's callback.
// The text of a script message (the 4.1 API hands it over wrapped in a WebKitJavascriptResult).
GCharPtr message_text(WebKitJavascriptResult* result) {
    return GCharPtr(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
}

void take_script_message(WebKitJavascriptResult* result, WebKitWebView* webview) {
    Application& app = *host().app;
    GCharPtr text = message_text(result);
    // The call's arguments lie one level below the message itself.
    BoundedJson parsed = parse_json_within(text ? text.get() : "", max_json_depth + 1);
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
                if (header_value.is_string()) invoke.headers[lower(name)] = header_value.get<std::string>();
            }
        }
    }
    invoke.webview_label = label_of(webview);
    invoke.window_label = invoke.webview_label;
    // The message names no origin of its own: it is the origin of the page that posted it.
    const char* uri = webkit_web_view_get_uri(webview);
    std::string page_origin;
    if (uri) {
        std::string_view page(uri);
        auto scheme_end = page.find("://");
        auto path_start = scheme_end == std::string_view::npos ? page.size() : page.find('/', scheme_end + 3);
        page_origin = std::string(page.substr(0, path_start));
    }
    invoke.origin = classify_origin(page_origin, app.private_schemes());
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
    if (parsed.too_deep) return refuse_call(invoke, arguments_too_deep_text(invoke.command));
    if (!contain_failure("the call of `" + invoke.command + "`", [&] { route_call(app, invoke); })) {
        refuse_call(invoke, "the call of `" + invoke.command + "` failed");
    }
}

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer webview) {
    contain_failure("a bridge message", [&] { take_script_message(result, static_cast<WebKitWebView*>(webview)); });
}

// ---- the other schemes ------------------------------------------------------------------------

// The content server: the request (its method and URL among the rest) goes to a runtime task, which
// looks up, decompresses and answers; the main thread only hands it over.
void on_app_request(WebKitURISchemeRequest* request, gpointer) {
    auto responder = responder_for(request);
    if (!contain_failure("a content request", [&] { app_scheme_handler(*host().app, read_scheme_request(request), responder); })) {
        responder->respond(SchemeResponse{500, {}, {}});
    }
}

struct CustomScheme {
    SchemeHandler handler;
};

void on_custom_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* scheme = static_cast<CustomScheme*>(data);
    auto responder = responder_for(request);
    if (!contain_failure("a scheme request", [&] { scheme->handler(*host().app, read_scheme_request(request), responder); })) {
        responder->respond(SchemeResponse{500, {}, {}});
    }
}

// ---- navigation -------------------------------------------------------------------------------

bool is_app_url(std::string_view uri) {
    std::string origin = app_origin();
    return uri == origin || uri.substr(0, origin.size() + 1) == origin + "/";
}

bool is_web_url(std::string_view uri) {
    return uri.substr(0, 7) == "http://" || uri.substr(0, 8) == "https://";
}

void open_outside(std::string_view uri) {
    if (!is_web_url(uri)) return;
    if (auto opened = default_browser_opener().open(uri); !opened) {
        std::cerr << "could not open " << uri << " in the default browser: " << opened.error() << std::endl;
    }
}

// The origin of a web address: "https://host[:port]".
std::string web_origin(std::string_view uri) {
    auto scheme_end = uri.find("://");
    auto path_start = uri.find_first_of("/?#", scheme_end + 3);
    return std::string(uri.substr(0, path_start));
}

// Frames inside the page may load only what the page's policy lists under "frame-src"; WebKit checks
// that policy before it asks for a navigation decision, so a web address that reaches the decision
// and is listed there is a frame's navigation.
bool is_frame_source(std::string_view uri) {
    const auto& directives = host().app->context().config.app.security.csp;
    auto frame_sources = directives.find("frame-src");
    if (frame_sources == directives.end()) return false;
    std::string origin = web_origin(uri);
    std::string_view sources = frame_sources->second;
    for (std::size_t start = 0; start <= sources.size();) {
        auto end = sources.find(' ', start);
        if (end == std::string_view::npos) end = sources.size();
        if (sources.substr(start, end - start) == origin) return true;
        start = end + 1;
    }
    return false;
}

// The web view never leaves the app origin: a top-level navigation elsewhere is refused, and a web
// address opens in the default browser instead. Frames inside the page follow the page's policy.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        open_outside(uri);
        return TRUE;
    }
    if (is_app_url(uri) || !is_web_url(uri) || is_frame_source(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    open_outside(uri);
    return TRUE;
}

// Catches a top-level load that is not the app's (a navigation the policy above let through as a
// possible frame): it is stopped before anything of it runs and the app is loaded again.
void on_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_STARTED) return;
    const char* uri = webkit_web_view_get_uri(webview);
    if (!uri || is_app_url(uri)) return;
    webkit_web_view_stop_loading(webview);
    open_outside(uri);
    webkit_web_view_load_uri(webview, (app_origin() + "/").c_str());
}

void on_test_report(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    GCharPtr text = message_text(result);
    std::cout << "RESULT " << (text ? text.get() : "") << std::endl;
}

GtkWidget* on_create_webview(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// ---- failed requests --------------------------------------------------------------------------

// A request of the page that gets no answer at all (the server cannot be reached, say) leaves one
// line on standard error naming the address, without its query, which may carry secrets. Answers
// with an error status are answers and are not logged; nor are loads the page itself cancelled.
void on_resource_failed(WebKitWebResource* resource, GError* error, gpointer) {
    if (error && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return;
    const char* uri = webkit_web_resource_get_uri(resource);
    std::string address = uri ? uri : "";
    address = address.substr(0, address.find_first_of("?#"));
    std::cerr << "a request to " << address << " failed: " << (error ? error->message : "no answer") << std::endl;
}

void on_resource_load_started(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer) {
    g_signal_connect(resource, "failed", G_CALLBACK(on_resource_failed), nullptr);
}

// ---- downloads --------------------------------------------------------------------------------

// A download the page starts (a link with a download attribute, a blob URL) is saved where the user
// says, as a browser would: the save dialog suggests the download's own file name, and a cancelled
// dialog cancels the download. WebKit waits for the destination while the dialog is open.
gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_filename, gpointer) {
    auto held = std::make_shared<GObjectPtr<WebKitDownload>>(GObjectPtr<WebKitDownload>::retain(download));
    WebKitWebView* webview = webkit_download_get_web_view(download);
    GtkWidget* parent = webview ? gtk_widget_get_toplevel(GTK_WIDGET(webview)) : nullptr;
    SaveDialogRequest request;
    // Only the name: a suggested name never chooses the folder.
    std::filesystem::path suggested = std::filesystem::path(suggested_filename ? suggested_filename : "").filename();
    if (!suggested.empty() && suggested != "." && suggested != "..") request.default_path = suggested;
    program_file_dialogs()->save(parent && gtk_widget_is_toplevel(parent) ? parent : nullptr, request,
                                 [held](std::optional<std::filesystem::path> path) {
                                     GCharPtr uri(path ? g_filename_to_uri(path->c_str(), nullptr, nullptr) : nullptr);
                                     if (!uri) {
                                         webkit_download_cancel(held->get());
                                         return;
                                     }
                                     // The save dialog has already asked before replacing a file.
                                     webkit_download_set_allow_overwrite(held->get(), TRUE);
                                     webkit_download_set_destination(held->get(), uri.get());
                                 });
    return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload*, GError* error, gpointer) {
                         if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
                             std::cerr << "a download failed: " << error->message << std::endl;
                         }
                     }),
                     nullptr);
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer) {
    host().app->emit("window:focus", nullptr);
    return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer) {
    host().app->emit("window:blur", nullptr);
    return FALSE;
}

// ---- closing ----------------------------------------------------------------------------------

// Closing goes through the page: the web view is asked to close, which runs the page's leave prompt
// (unsaved work, an upload under way). The page may keep the window open once. A second close
// request while the page has not let go, or a page that does not answer within
// close_answer_timeout, closes the window anyway, so a page can never keep it for good.
constexpr guint close_answer_timeout_ms = 3000;
constexpr const char* close_state_key = "quarlent-close-state";

struct CloseState {
    bool asked = false;        // the page was asked to let the window close and has not said no
    guint answer_timer = 0;    // waits for the page's answer
    GtkWidget* prompt = nullptr;  // the leave prompt, while it is shown
};

CloseState& close_state(GtkWidget* window) {
    auto* state = static_cast<CloseState*>(g_object_get_data(G_OBJECT(window), close_state_key));
    if (!state) {
        state = new CloseState;
        g_object_set_data_full(G_OBJECT(window), close_state_key, state, [](gpointer data) {
            auto* held = static_cast<CloseState*>(data);
            if (held->answer_timer) g_source_remove(held->answer_timer);
            delete held;
        });
    }
    return *state;
}

void stop_answer_timer(CloseState& state) {
    if (state.answer_timer) g_source_remove(state.answer_timer);
    state.answer_timer = 0;
}

gboolean on_close_answer_late(gpointer window) {
    close_state(GTK_WIDGET(window)).answer_timer = 0;
    gtk_widget_destroy(GTK_WIDGET(window));
    return G_SOURCE_REMOVE;
}

gboolean on_delete_event(GtkWidget* window, GdkEvent*, gpointer webview) {
    CloseState& state = close_state(window);
    if (state.asked) return FALSE;  // asked before and not answered: close now
    state.asked = true;
    state.answer_timer = g_timeout_add(close_answer_timeout_ms, on_close_answer_late, window);
    webkit_web_view_try_close(WEBKIT_WEB_VIEW(webview));
    return TRUE;
}

// The page let the window close (it had no leave prompt, or the user chose to leave).
void on_webview_close(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

// The page's leave prompt, shown by the shell so that it knows the user's answer: "Stay" ends this
// close request (the next one asks again); "Leave" closes.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer window) {
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
    CloseState& state = close_state(GTK_WIDGET(window));
    stop_answer_timer(state);  // the page answered by asking the user
    // Not modal: the page waits for the answer anyway, and a modal prompt would keep the window's own
    // close button from reaching the shell.
    GtkWidget* prompt = gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_DESTROY_WITH_PARENT,
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "Leave this page?");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(prompt), "Changes that you made may not be saved.");
    gtk_window_set_title(GTK_WINDOW(prompt), "Leave this page?");
    gtk_dialog_add_buttons(GTK_DIALOG(prompt), "_Stay", GTK_RESPONSE_CANCEL, "_Leave", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(prompt), GTK_RESPONSE_CANCEL);
    state.prompt = prompt;
    webkit_script_dialog_ref(dialog);
    struct Pending {
        WebKitScriptDialog* dialog;
        GtkWidget* window;
    };
    g_signal_connect_data(
        prompt, "response",
        G_CALLBACK(+[](GtkDialog* shown, gint response, gpointer data) {
            auto* pending = static_cast<Pending*>(data);
            bool leave = response == GTK_RESPONSE_ACCEPT;
            CloseState& state = close_state(pending->window);
            state.prompt = nullptr;
            if (!leave) state.asked = false;
            webkit_script_dialog_confirm_set_confirmed(pending->dialog, leave);
            webkit_script_dialog_close(pending->dialog);
            gtk_widget_destroy(GTK_WIDGET(shown));
        }),
        new Pending{dialog, GTK_WIDGET(window)},
        [](gpointer data, GClosure*) {
            auto* pending = static_cast<Pending*>(data);
            webkit_script_dialog_unref(pending->dialog);
            delete pending;
        },
        GConnectFlags(0));
    gtk_widget_show(prompt);
    return TRUE;
}

void on_window_destroy(GtkWidget* window, gpointer) {
    const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(window), window_label_key));
    host().app->remove_window(label ? label : "");
}

std::string read_text_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

GObjectPtr<GdkPixbuf> icon_pixbuf(const config::IconImage& icon) {
    GBytesPtr bytes(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
    return GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                                 static_cast<int>(icon.width),
                                                                 static_cast<int>(icon.height),
                                                                 static_cast<int>(icon.width * 4)));
}

// Whether a WebDriver session may drive the program: only in a build made with QUARLENT_AUTOMATION
// (never the released program), and only when the test entry point asks for it.
gboolean automation_enabled() {
#ifdef QUARLENT_AUTOMATION
    return test_hooks().automation ? TRUE : FALSE;
#else
    return FALSE;
#endif
}

// The driver's session asks for a browsing context: it gets the main window's web view, made
// under automation control from the start.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer) {
    WindowHost* main = host().app ? host().app->window("main") : nullptr;
    return main ? main->webview() : nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), nullptr);
}

Result<std::unique_ptr<WindowHost>> create_window(Application& app, const config::WindowSettings& settings) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (!window) return fail("could not create the window `" + settings.label + "`");
    gtk_window_set_title(GTK_WINDOW(window), settings.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(settings.width), static_cast<int>(settings.height));
    if (settings.minWidth || settings.minHeight) {
        GdkGeometry hints{};
        hints.min_width = static_cast<int>(settings.minWidth.value_or(0));
        hints.min_height = static_cast<int>(settings.minHeight.value_or(0));
        gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    gtk_window_set_resizable(GTK_WINDOW(window), settings.resizable);
    gtk_window_set_decorated(GTK_WINDOW(window), settings.decorations);
    if (settings.center) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    if (app.context().default_window_icon) {
        auto icon = icon_pixbuf(*app.context().default_window_icon);
        gtk_window_set_icon(GTK_WINDOW(window), icon.get());
    }
    g_object_set_data_full(G_OBJECT(window), window_label_key, g_strdup(settings.label.c_str()), g_free);

    auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    // The bridge script holds the invoke key, so it goes to the top frame only: no frame inside the
    // page (an App frame, a preview) ever sees it.
    auto add_script = [&](const std::string& source, WebKitUserScriptInjectionTime when) {
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, when,
                                                          nullptr, nullptr);
        webkit_user_content_manager_add_script(content.get(), script);
        webkit_user_script_unref(script);
    };
    add_script(bridge_script(app.invoke_key()), WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
    {
        WebKitUserScript* road = webkit_user_script_new_for_world(
            message_road_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
            message_road_world, nullptr, nullptr);
        webkit_user_content_manager_add_script(content.get(), road);
        webkit_user_script_unref(road);
    }
    const TestHooks& hooks = test_hooks();
    if (!hooks.page_script.empty()) {
        add_script(read_text_file(hooks.page_script), WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END);
        // The test's script reports through its own message handler; each report becomes one line
        // "RESULT <text>" on standard output.
        webkit_user_content_manager_register_script_message_handler(content.get(), "testReport");
        g_signal_connect(content.get(), "script-message-received::testReport", G_CALLBACK(on_test_report), nullptr);
    }

    auto web_settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_enable_write_console_messages_to_stdout(web_settings.get(), hooks.console_to_stdout);
    webkit_settings_set_javascript_can_open_windows_automatically(web_settings.get(), FALSE);

    auto* webview = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host().web_context,
                                                 "user-content-manager", content.get(), "settings",
                                                 web_settings.get(), "is-controlled-by-automation",
                                                 automation_enabled(), nullptr));
    g_object_set_data_full(G_OBJECT(webview), window_label_key, g_strdup(settings.label.c_str()), g_free);
    webkit_user_content_manager_register_script_message_handler_in_world(content.get(), message_handler_name,
                                                                          message_road_world);
    g_signal_connect(content.get(), "script-message-received::bridge", G_CALLBACK(on_script_message), webview);
    g_signal_connect(webview, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(webview, "create", G_CALLBACK(on_create_webview), nullptr);
    g_signal_connect(webview, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    g_signal_connect(webview, "resource-load-started", G_CALLBACK(on_resource_load_started), nullptr);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), nullptr);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), nullptr);
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), webview);
    g_signal_connect(webview, "close", G_CALLBACK(on_webview_close), window);
    g_signal_connect(webview, "script-dialog", G_CALLBACK(on_script_dialog), window);

    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(webview));
    std::string url;
    if (settings.url.kind == config::WebviewUrl::Kind::external) {
        url = settings.url.value;
    } else {
        url = settings.url.value == "index.html" ? app_origin() + "/" : private_scheme_url(app_scheme, settings.url.value);
    }
    webkit_web_view_load_uri(webview, url.c_str());
    if (settings.visible) {
        gtk_widget_show_all(window);
        if (settings.focus) gtk_window_present(GTK_WINDOW(window));
    }
    return std::make_unique<WindowHost>(settings.label, window, webview);
}

[[noreturn]] void exit_with_setup_failure(const std::string& error) {
    std::cerr << "Failed to setup app: " << error << std::endl;
    std::exit(101);
}

gboolean on_first_ready(gpointer) {
    Application& app = *host().app;
    for (const auto& settings : app.context().config.app.windows) {
        if (!settings.create) continue;
        auto window = create_window(app, settings);
        if (!window) exit_with_setup_failure(window.error());
        app.add_window(std::move(*window));
    }
    if (const auto& hook = app.wiring().setup_hook) {
        if (auto setup = hook(app); !setup) {
            exit_with_setup_failure("error encountered during setup hook: " + setup.error());
        }
    }
    return G_SOURCE_REMOVE;
}

// Starts the program's executable again with the arguments this process got, without waiting.
void start_again() {
    std::string arguments = read_text_file("/proc/self/cmdline");
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < arguments.size();) {
        auto end = arguments.find('\0', start);
        if (end == std::string::npos) end = arguments.size();
        parts.emplace_back(arguments.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty()) return;
    std::vector<char*> argv;
    for (auto& part : parts) argv.push_back(part.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ);
}

// The test switches that send the web view's network traffic to a test server: a proxy for every
// http and https request, and the test server's certificate accepted for the host it stands in for.
Result<void> route_through_test_server(WebKitWebContext* web_context) {
    const TestHooks& hooks = test_hooks();
    if (!hooks.web_proxy.empty()) {
        const char* direct[] = {"127.0.0.1", "localhost", nullptr};
        WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(hooks.web_proxy.c_str(), direct);
        webkit_website_data_manager_set_network_proxy_settings(
            webkit_web_context_get_website_data_manager(web_context), WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
        webkit_network_proxy_settings_free(proxy);
    }
    if (!hooks.trusted_certificate_file.empty()) {
        GError* error = nullptr;
        GTlsCertificate* certificate = g_tls_certificate_new_from_file(hooks.trusted_certificate_file.c_str(), &error);
        if (!certificate) {
            std::string message = error ? error->message : "unreadable";
            if (error) g_error_free(error);
            return fail("the test certificate cannot be read: " + message);
        }
        webkit_web_context_allow_tls_certificate_for_host(web_context, certificate,
                                                          hooks.trusted_certificate_host.c_str());
        g_object_unref(certificate);
    }
    return {};
}

}  // namespace

void WindowHost::run_script(const std::string& script) const {
    webkit_web_view_evaluate_javascript(webview_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

Builder::Builder() : invoke_key_(make_invoke_key()) {}

void Builder::register_uri_scheme(std::string name, SchemeHandler handler) {
    schemes_.push_back(Scheme{std::move(name), std::move(handler)});
}

Result<std::unique_ptr<Application>> Builder::build(config::ApplicationContext context) {
    if (!gtk_init_check(nullptr, nullptr)) return fail("the window system is unavailable (no display)");

    auto app = std::make_unique<Application>(std::move(context), std::move(state_), invoke_key_,
                                             std::move(command_handler_));
    for (auto& plugin : make_core_plugins()) {
        if (auto added = app->add_plugin(std::move(plugin)); !added) return fail(added.error());
    }
    for (auto& plugin : plugins_) {
        if (auto added = app->add_plugin(std::move(plugin)); !added) return fail(added.error());
    }
    plugins_.clear();

    WebKitWebContext* web_context =
        test_hooks().ephemeral_web_context ? webkit_web_context_new_ephemeral() : webkit_web_context_new();
    if (auto routed = route_through_test_server(web_context); !routed) return fail(routed.error());
    if (automation_enabled()) {
        webkit_web_context_set_automation_allowed(web_context, TRUE);
        g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
    }
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), nullptr);
    auto register_scheme = [&](const std::string& name, WebKitURISchemeRequestCallback callback, gpointer data) {
        webkit_web_context_register_uri_scheme(web_context, name.c_str(), callback, data, nullptr);
        webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
    };
    register_scheme(std::string(ipc_scheme), on_ipc_request, nullptr);
    register_scheme(std::string(app_scheme), on_app_request, nullptr);
    for (auto& scheme : schemes_) {
        app->add_private_scheme(scheme.name);
        register_scheme(scheme.name, on_custom_request, new CustomScheme{std::move(scheme.handler)});
    }
    schemes_.clear();
    app->wiring().setup_hook = std::move(setup_hook_);

    host().app = app.get();
    host().web_context = web_context;
    return app;
}

void run_event_loop(std::unique_ptr<Application> app) {
    Application* running = app.release();  // lives until the process exits
    host().app = running;
    g_idle_add_full(G_PRIORITY_HIGH, on_first_ready, nullptr, nullptr);
    gtk_main();
    if (running->restart_requested()) start_again();
    std::cout.flush();
    std::cerr.flush();
    std::exit(0);
}

}  // namespace framework
