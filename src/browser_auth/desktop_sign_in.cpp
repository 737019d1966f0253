#include "src/browser_auth/desktop_sign_in.hpp"

#include "config/web_application.hpp"
#include "src/browser_auth/session_store.hpp"
#include "framework/core/ascii.hpp"
#include "framework/core/random_bytes.hpp"
#include "framework/core/unicode_text.hpp"
#include "framework/core/url.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <optional>
#include <vector>

namespace quarlent {

std::atomic<bool> sign_in_in_progress{false};

namespace {

using framework::fail;
using framework::Result;
using framework::append_query_pair;
using framework::parse_query_pairs;
using framework::parse_url;
using framework::set_url_path;
using Clock = std::chrono::steady_clock;

// Reading stops once this much has arrived; one read takes at most read_chunk bytes, so a request
// is judged on at most 8,192 + 1,023 bytes.
constexpr std::size_t request_read_limit = 8192;
constexpr std::size_t read_chunk = 1024;
constexpr int listen_backlog = 128;
// Connections read side by side. With this many open, the one that has been sending its request the
// longest is given up for each new one, so that a crowd of idle clients cannot keep the callback out.
constexpr std::size_t max_open_connections = 64;
constexpr std::size_t random_value_bytes = 32;
constexpr std::size_t encoded_value_length = 43;  // 32 bytes in URL-safe base64 without "="

// Owns one socket descriptor.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Socket(const Socket&) = delete;
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// 32 bytes from the system's random source, URL-safe base64.
std::string random_value() { return framework::random_base64url(random_value_bytes); }

std::string s256_challenge(std::string_view verifier) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
    return framework::base64url_encode(digest);
}

bool is_url_safe_base64(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool is_host_header_name(std::string_view name) { return framework::ascii_equal_ignoring_case(name, "host"); }

// One accepted connection, read and answered without blocking. It reads until the end of the
// header block, 8,192 bytes or more, the end of the stream, a read error, or a pause longer than the
// read time-out; then it is judged once and answered once, within the write time-out, and closed.
struct CallbackConnection {
    Socket socket;
    std::string request;
    std::string answer;  // set once judged: what is left to write
    std::optional<std::string> code;
    Clock::time_point wait_until;  // the time-out of the current read or write
    bool judged = false;
    bool done = false;  // answered, or given up; closed when removed

    bool reading() const { return !judged; }
};

bool request_complete(const std::string& bytes) {
    return bytes.size() >= request_read_limit || bytes.find("\r\n\r\n") != std::string::npos;
}

// Judges what has arrived and readies the answer.
void judge(CallbackConnection& connection, std::string_view expected_host, std::string_view state,
           std::chrono::milliseconds timeout) {
    connection.judged = true;
    connection.code = judge_callback_request(connection.request, expected_host, state);
    connection.answer = sign_in_answer(connection.code ? SignInOutcome::success : SignInOutcome::failure);
    connection.wait_until = Clock::now() + timeout;
}

// Reads what the connection has ready; judges it once the reading is over.
void read_ready(CallbackConnection& connection, std::string_view expected_host, std::string_view state,
                std::chrono::milliseconds timeout) {
    std::array<char, read_chunk> chunk{};
    for (;;) {
        if (request_complete(connection.request)) return judge(connection, expected_host, state, timeout);
        ssize_t count = ::recv(connection.socket.fd(), chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            connection.wait_until = Clock::now() + timeout;
            return;
        }
        if (count <= 0) return judge(connection, expected_host, state, timeout);
        connection.request.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

// Writes what the socket takes of the answer; a failed write ends the answer, and the sign-in goes on.
void write_ready(CallbackConnection& connection) {
    while (!connection.answer.empty()) {
        ssize_t count = ::send(connection.socket.fd(), connection.answer.data(), connection.answer.size(),
                               MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (count <= 0) break;
        connection.answer.erase(0, static_cast<std::size_t>(count));
    }
    connection.done = true;
}

// Gives up the connection that has been sending its request the longest: it is judged on what has
// arrived and answered as far as its socket takes the answer at once. Its code, when that made a
// valid callback after all.
std::optional<std::string> give_up_oldest(std::vector<CallbackConnection>& connections, std::string_view expected_host,
                                          std::string_view state) {
    auto oldest = std::find_if(connections.begin(), connections.end(),
                               [](const CallbackConnection& connection) { return connection.reading(); });
    if (oldest == connections.end()) return std::nullopt;
    judge(*oldest, expected_host, state, std::chrono::milliseconds(0));
    write_ready(*oldest);
    std::optional<std::string> code = std::move(oldest->code);
    connections.erase(oldest);
    return code;
}

// Errors of accept() that belong to the one connection being accepted rather than to the listener:
// the peer gave up before it was accepted, or Linux passed on the new socket's pending network
// error. The listener is fine and the wait goes on.
bool is_connection_error(int error) {
    switch (error) {
        case EINTR: case ECONNABORTED: case EPROTO: case ENETDOWN: case ENOPROTOOPT: case EHOSTDOWN:
        case ENONET: case EHOSTUNREACH: case EOPNOTSUPP: case ENETUNREACH:
            return true;
        default:
            return false;
    }
}

}  // namespace

framework::Json BrowserLoginResult::to_json() const {
    framework::Json result = framework::Json::object();
    result["code"] = code;
    result["verifier"] = verifier;
    return result;
}

SignInSettings SignInSettings::program() {
    SignInSettings settings;
    settings.base_url = std::string(config::desktop_base_url);
    settings.browser = &framework::default_browser_opener();
    return settings;
}

std::optional<std::string> validate_callback(std::string_view target, std::string_view expected_host,
                                             std::string_view expected_state) {
    auto url = parse_url("http://" + std::string(expected_host) + std::string(target));
    if (!url) return std::nullopt;
    if (url->path_text() != sign_in_callback_path) return std::nullopt;
    const std::string* state = nullptr;
    const std::string* code = nullptr;
    std::size_t states = 0;
    std::size_t codes = 0;
    const auto pairs = parse_query_pairs(url->query.value_or(""));
    for (const auto& [key, value] : pairs) {
        if (key == "state") {
            ++states;
            state = &value;
        } else if (key == "code") {
            ++codes;
            code = &value;
        }
    }
    if (states != 1 || codes != 1) return std::nullopt;
    if (*state != expected_state) return std::nullopt;
    if (code->size() != encoded_value_length || !std::all_of(code->begin(), code->end(), is_url_safe_base64)) {
        return std::nullopt;
    }
    return *code;
}

std::optional<std::string> judge_callback_request(std::string_view request_bytes, std::string_view expected_host,
                                                  std::string_view expected_state) {
    const std::string text = framework::decode_utf8_lossy(request_bytes);
    auto without_cr = [](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };
    const std::string_view all(text);
    const auto words = framework::split_at_white_space(without_cr(all.substr(0, all.find('\n'))));

    // Every line is looked at, the request line and anything after the header block included; the
    // first Host line with the expected value counts.
    bool host_matches = false;
    std::string_view rest = all;
    while (!host_matches) {
        auto newline = rest.find('\n');
        std::string_view line = without_cr(rest.substr(0, newline));
        auto colon = line.find(':');
        if (colon != std::string_view::npos && is_host_header_name(line.substr(0, colon)) &&
            framework::trim_white_space(line.substr(colon + 1)) == expected_host) {
            host_matches = true;
        }
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
    }
    if (!host_matches || words.size() != 3 || words[0] != "GET") return std::nullopt;
    return validate_callback(words[1], expected_host, expected_state);
}

std::string sign_in_answer(SignInOutcome outcome) {
    const std::string page = render_sign_in_page(outcome);
    std::string answer = "HTTP/1.1 ";
    answer += outcome == SignInOutcome::success ? "200 OK" : "400 Bad Request";
    answer += "\r\n";
    answer += "Content-Type: text/html; charset=utf-8\r\n";
    answer += "Cache-Control: no-store\r\n";
    answer += "Referrer-Policy: no-referrer\r\n";
    answer += "X-Content-Type-Options: nosniff\r\n";
    answer += "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; "
              "form-action 'none'; frame-ancestors 'none'\r\n";
    answer += "Connection: close\r\n";
    answer += "Content-Length: " + std::to_string(page.size()) + "\r\n";
    answer += "\r\n";
    answer += page;
    return answer;
}

Result<BrowserLoginResult> run_browser_login(const SignInSettings& settings) {
    auto login_url = parse_desktop_url(settings.base_url);
    if (!login_url) return fail(login_url.error());
    set_url_path(*login_url, sign_in_login_path);

    Socket listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener) return fail(std::string(sign_in_listener_failed));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    if (::bind(listener.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.fd(), listen_backlog) != 0) {
        return fail(std::string(sign_in_listener_failed));
    }
    const int flags = ::fcntl(listener.fd(), F_GETFL);
    if (flags < 0 || ::fcntl(listener.fd(), F_SETFL, flags | O_NONBLOCK) != 0) {
        return fail(std::string(sign_in_configure_failed));
    }
    sockaddr_in bound{};
    socklen_t bound_length = sizeof bound;
    if (::getsockname(listener.fd(), reinterpret_cast<sockaddr*>(&bound), &bound_length) != 0 ||
        bound.sin_family != AF_INET) {
        return fail(std::string(sign_in_address_failed));
    }
    char address_text[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &bound.sin_addr, address_text, sizeof address_text)) {
        return fail(std::string(sign_in_address_failed));
    }
    const std::string port = std::to_string(ntohs(bound.sin_port));
    const std::string expected_host = std::string(address_text) + ":" + port;

    const std::string state = random_value();
    const std::string verifier = random_value();
    const std::string challenge = s256_challenge(verifier);
    append_query_pair(*login_url, "port", port);
    append_query_pair(*login_url, "state", state);
    append_query_pair(*login_url, "challenge", challenge);

    if (!settings.browser || !settings.browser->open(login_url->serialize())) {
        return fail(std::string(sign_in_browser_failed));
    }
    const auto deadline = Clock::now() + settings.deadline;

    // The deadline is absolute: no connection extends it. Connections are read side by side, so a
    // slow or idle client cannot hold back the browser's callback.
    std::vector<CallbackConnection> connections;
    std::vector<pollfd> watched;
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) return fail(std::string(sign_in_timed_out));
        for (auto& connection : connections) {
            if (now < connection.wait_until) continue;
            if (connection.reading()) {
                judge(connection, expected_host, state, settings.connection_timeout);
            } else {
                connection.done = true;  // the client does not take its answer
            }
        }
        for (auto& connection : connections) {
            if (!connection.done && !connection.reading()) write_ready(connection);
            if (connection.done && connection.code) return BrowserLoginResult{std::move(*connection.code), verifier};
        }
        std::erase_if(connections, [](const CallbackConnection& connection) { return connection.done; });

        auto wake = deadline;
        watched.clear();
        const bool room = connections.size() < max_open_connections ||
                          std::any_of(connections.begin(), connections.end(),
                                      [](const CallbackConnection& connection) { return connection.reading(); });
        watched.push_back({listener.fd(), static_cast<short>(room ? POLLIN : 0), 0});
        for (const auto& connection : connections) {
            watched.push_back({connection.socket.fd(), static_cast<short>(connection.reading() ? POLLIN : POLLOUT), 0});
            wake = std::min(wake, connection.wait_until);
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now());
        int ready = ::poll(watched.data(), watched.size(), static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
        if (ready < 0 && errno != EINTR) return fail(std::string(sign_in_accept_failed));
        if (ready <= 0) continue;

        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].revents == 0) continue;
            CallbackConnection& connection = connections[i - 1];
            if (connection.reading()) {
                read_ready(connection, expected_host, state, settings.connection_timeout);
            } else {
                write_ready(connection);
            }
        }
        if (watched[0].revents == 0) continue;
        while (room) {
            Socket accepted(::accept4(listener.fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (!accepted) {
                const int error = errno;
                if (error == EAGAIN || error == EWOULDBLOCK) break;
                if (is_connection_error(error)) continue;
                return fail(std::string(sign_in_accept_failed));
            }
            CallbackConnection connection{std::move(accepted), {}, {}, {}, Clock::now() + settings.connection_timeout};
            read_ready(connection, expected_host, state, settings.connection_timeout);
            connections.push_back(std::move(connection));
            if (connections.size() > max_open_connections) {
                if (auto code = give_up_oldest(connections, expected_host, state)) {
                    return BrowserLoginResult{std::move(*code), verifier};
                }
                if (connections.size() > max_open_connections) break;
            }
        }
    }
}

Result<framework::Json> browser_login(const SignInSettings& settings) {
    if (sign_in_in_progress.exchange(true)) return fail(std::string(sign_in_already_running));
    Result<BrowserLoginResult> outcome = fail(std::string(sign_in_failed));
    try {
        outcome = run_browser_login(settings);
    } catch (...) {
        // A fault of the sign-in (the random source, memory) is reported as a lost sign-in.
        outcome = fail(std::string(sign_in_failed));
    }
    sign_in_in_progress.store(false);
    if (!outcome) return fail(outcome.error());
    return outcome->to_json();
}

Result<framework::Json> desktop_browser_login() { return browser_login(SignInSettings::program()); }

}  // namespace quarlent
