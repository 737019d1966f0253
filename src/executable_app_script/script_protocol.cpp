/*
 * Answers requests for registered App scripts. The handler passes each request to
 * script_protocol_response, which checks web view, method and path in that order, cuts the key out
 * of the path and fetches the text with find_script.
 */
#include "src/executable_app_script/script_protocol.hpp"

#include <string>

namespace quarlent {

namespace {

constexpr std::string_view script_suffix = ".js";

framework::SchemeResponse empty_answer(int status) {
    framework::SchemeResponse response;
    response.status = status;
    return response;
}

// The path of an absolute URI as it was sent (not percent-decoded), without query or fragment;
// "/" when the URI has an authority and no path.
std::string_view uri_path(std::string_view uri) {
    auto scheme_end = uri.find("://");
    std::string_view rest = scheme_end == std::string_view::npos ? uri : uri.substr(scheme_end + 3);
    // Cutting the query before looking for the slash matters: "localhost?a=/b" must give "/", not
    // "/b".
    auto end = rest.find_first_of("?#");
    if (end != std::string_view::npos) rest = rest.substr(0, end);
    if (scheme_end == std::string_view::npos) return rest;
    auto path_start = rest.find('/');
    return path_start == std::string_view::npos ? std::string_view("/") : rest.substr(path_start);
}

}  // namespace

framework::SchemeResponse script_protocol_response(ExecutableAppScripts& scripts, std::string_view webview_label,
                                                   const framework::SchemeRequest& request) {
    if (webview_label != app_script_webview_label) return empty_answer(403);
    if (request.method != "GET") return empty_answer(405);
    std::string_view path = uri_path(request.uri);
    // The shortest accepted path is "/.js", 4 characters, so the length computed for the key below
    // can't wrap around.
    if (path.size() < 1 + script_suffix.size() || path.front() != '/' || !path.ends_with(script_suffix)) {
        return empty_answer(404);
    }
    // For "/abc.js" this takes 7 - 1 - 3 = 3 characters from index 1, "abc". URL-safe base64
    // tokens need no percent-decoding.
    std::string key(path.substr(1, path.size() - 1 - script_suffix.size()));
    auto script = find_script(scripts, key);
    if (!script) return empty_answer(404);

    framework::SchemeResponse response;
    response.status = 200;
    // With "no-store" the browser keeps no copy that could outlive the script's release; "nosniff"
    // holds it to the declared type.
    response.headers = {
        {"Content-Type", "text/javascript; charset=utf-8"},
        {"Cache-Control", "no-store"},
        {"X-Content-Type-Options", "nosniff"},
    };
    response.body.assign(script->begin(), script->end());
    return response;
}

void script_protocol_handler(const std::shared_ptr<ExecutableAppScripts>& scripts, framework::Application&,
                             framework::SchemeRequest request, std::shared_ptr<framework::SchemeResponder> responder) {
    responder->respond(script_protocol_response(*scripts, request.webview_label, request));
}

}  // namespace quarlent
