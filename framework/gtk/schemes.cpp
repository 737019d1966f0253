// The private schemes on WebKitGTK: a request is read into a SchemeRequest, handed to its handler
// with a responder, and finished on the main thread when the handler answers.
// Thread: main thread; a responder may be used from any thread.

#include "framework/content_server.hpp"
#include "framework/core/ascii.hpp"
#include "framework/core/contain_failure.hpp"
#include "framework/core/main_thread.hpp"
#include "framework/gtk/gtk_internal.hpp"

namespace framework::gtk_backend {

namespace {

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

}  // namespace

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
        while (soup_message_headers_iter_next(&iter, &name, &value)) out.headers[ascii_lowercase(name)] = value;
    }
    GObjectPtr<GInputStream> body = GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
    out.body = read_all(body.get());
    return out;
}

namespace {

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

}  // namespace

std::shared_ptr<SchemeResponder> responder_for(WebKitURISchemeRequest* request) {
    auto held = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(GObjectPtr<WebKitURISchemeRequest>::retain(request));
    return std::make_shared<SchemeResponder>([held](SchemeResponse response) {
        post_to_main([held, response = std::move(response)] { finish_request(held->get(), response); });
    });
}

// The content server: the request (its method and URL among the rest) goes to a runtime task, which
// looks up, decompresses and answers; the main thread only hands it over.
void on_app_request(WebKitURISchemeRequest* request, gpointer) {
    auto responder = responder_for(request);
    if (!contain_failure("a content request", [&] { app_scheme_handler(*host().app, read_scheme_request(request), responder); })) {
        responder->respond(SchemeResponse{500, {}, {}});
    }
}

void on_custom_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* scheme = static_cast<CustomScheme*>(data);
    auto responder = responder_for(request);
    if (!contain_failure("a scheme request", [&] { scheme->handler(*host().app, read_scheme_request(request), responder); })) {
        responder->respond(SchemeResponse{500, {}, {}});
    }
}

}  // namespace framework::gtk_backend
