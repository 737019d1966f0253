// The update facility's HTTP client over libcurl (see http_client.hpp). Part of the update transport
// module, which the program loads on the update facility's first request.
// Thread: any; a request blocks until it ends.

#include "framework/plugins/updater/transport/update_transport.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace framework::updater {

namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Transfer {
    CURL* handle = nullptr;
    const HeadHandler* on_head = nullptr;
    const PieceHandler* on_piece = nullptr;
    std::optional<HttpResponseHead> head;
    bool stopped = false;
};

HttpResponseHead read_head(CURL* handle) {
    HttpResponseHead head;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &head.status);
    curl_off_t length = -1;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
        head.content_length = static_cast<std::uint64_t>(length);
    }
    return head;
}

// The body arrives only for the final answer: redirect answers' bodies are not handed on, so the
// first piece tells that the head is final.
size_t on_body(char* data, size_t, size_t size, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (!transfer.head) {
        transfer.head = read_head(transfer.handle);
        if ((*transfer.on_head)(*transfer.head) == BodyDecision::stop) {
            transfer.stopped = true;
            return 0;  // ends the transfer
        }
    }
    auto piece = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), size);
    if ((*transfer.on_piece)(piece) == BodyDecision::stop) {
        transfer.stopped = true;
        return 0;
    }
    return size;
}

void start_curl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Result<HttpResponseHead> curl_http_get(const HttpClientSettings& settings, const HttpRequest& request,
                                       const HeadHandler& on_head, const PieceHandler& on_piece) {
    start_curl();
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) return fail("the HTTP client could not start");
    CURL* curl = handle.get();

    curl_slist* raw_headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is how the client is told to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        raw_headers = curl_slist_append(raw_headers, line.c_str());
    }
    std::unique_ptr<curl_slist, ListDeleter> header_list(raw_headers);

    Transfer transfer{curl, &on_head, &on_piece, std::nullopt, false};
    char error_text[CURL_ERROR_SIZE] = {};
    const bool starts_insecure = request.url.starts_with("http:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, std::string(update_user_agent).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, header_list.get());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Only web requests: a feed cannot make the client read a local file or speak another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR,
                     settings.allow_insecure_redirects || starts_insecure ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, settings.accept_invalid_certs ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, settings.accept_invalid_hostnames ? 0L : 2L);
    if (!settings.test_ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.test_ca_file.c_str());
    if (request.timeout_ms) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(*request.timeout_ms));
    if (request.proxy) curl_easy_setopt(curl, CURLOPT_PROXY, request.proxy->c_str());

    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_WRITE_ERROR && transfer.stopped) return *transfer.head;
    if (code != CURLE_OK) {
        std::string message = error_text[0] ? error_text : curl_easy_strerror(code);
        return fail("error sending request for url (" + request.url + "): " + message);
    }
    if (!transfer.head) {
        // An empty body: the head is known only now.
        transfer.head = read_head(curl);
        on_head(*transfer.head);
    }
    return *transfer.head;
}

}  // namespace framework::updater
