/*
 * Makes keys, certificates and signatures by running the real openssl and minisign programs in
 * temporary folders, and serves prepared answers over HTTPS from threads in the test process. Both
 * kinds of key material go through `run_program`, which turns a failing tool into an exception.
 * The server's constructor loads the shared certificate, binds a free port and starts the
 * accepting thread, which gives each connection a thread running `handle`. Those threads and the
 * test share the routes, the recorded requests, the connection list and the stop flag, all under
 * one mutex. A test sets its routes before the client asks, and calls `wait_for_answers` before it
 * reads the byte counts in `requests`.
 */
#include "tests/unit/update_test_support.hpp"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace update_testing {

namespace {

using namespace std::chrono_literals;

// A file that cannot be opened gives an empty string, not an exception.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

std::string reason_phrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Works on ASCII only and independently of the locale. Unlike `std::tolower`, it also accepts
// negative `char` values.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void run_program(const std::vector<std::string>& argv) {
    // The child of a threaded process (the feed server runs a thread) may make only async-signal-safe
    // calls before it execs: an allocation there can wait for ever on a lock that another thread
    // held at the fork. So the arguments are made here. The pipe is closed on exec, so that no other
    // child keeps its write end open and the read below ends when this child does.
    std::vector<char*> arguments;
    // The pointers lead into the strings of `argv`, which outlive the call. `execvp` takes
    // pointers to non-const characters, hence the cast.
    for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        // `dup2` gives a descriptor without the close-on-exec flag, so standard output and
        // standard error stay open in the new program while the pipe's own descriptors close.
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        // With /dev/null as its input, a program that reads standard input gets end of file
        // instead of waiting for the terminal.
        int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, STDIN_FILENO);
        close(output[0]);
        execvp(arguments[0], arguments.data());
        // Reached only when `execvp` fails. `_exit` skips the exit handlers and the stdio buffers
        // copied from the parent, which would otherwise run or be written twice. The 127 reaches
        // the parent as a failure.
        _exit(127);
    }
    // While the parent holds its own write end, the read loop would never see the end of the
    // output.
    close(output[1]);
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(output[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(count));
    close(output[0]);
    int status = 0;
    // Waits only after reading everything: a child with more output than the pipe holds would
    // block on writing, and waiting first would then never end.
    waitpid(pid, &status, 0);
    // A program killed by a signal counts as failed too, since it has no exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string command;
        for (const auto& argument : argv) command += argument + " ";
        throw std::runtime_error("`" + command + "` failed (is it installed? tools/install-deps.sh installs it):\n" + text);
    }
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlent-update-test-XXXXXX").string();
    // `mkdtemp` replaces the six X characters in place, so `pattern` then holds the real name of
    // the folder it made.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code keeps the destructor from throwing when something cannot be
    // removed.
    std::filesystem::remove_all(path_, ignored);
}

const TestCertificates& TestCertificates::shared() {
    // Keeps the folder and the paths into it in one object, so the files exist as long as the
    // paths handed out.
    struct Made {
        TemporaryFolder folder;
        TestCertificates files;
        Made() {
            const auto& dir = folder.path();
            files.ca_file = dir / "ca.pem";
            files.certificate_file = dir / "server.pem";
            files.key_file = dir / "server.key";
            // `-nodes` leaves the private keys unencrypted, so neither openssl nor the server has
            // to ask for a passphrase.
            const std::vector<std::string> ec_key = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
            std::vector<std::string> ca = {"openssl", "req", "-x509"};
            ca.insert(ca.end(), ec_key.begin(), ec_key.end());
            ca.insert(ca.end(), {"-keyout", (dir / "ca.key").string(), "-out", files.ca_file.string(), "-days", "2",
                                 "-subj", "/CN=Quarlent update test CA", "-addext",
                                 "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
            run_program(ca);
            std::vector<std::string> request = {"openssl", "req"};
            request.insert(request.end(), ec_key.begin(), ec_key.end());
            request.insert(request.end(), {"-keyout", files.key_file.string(), "-out", (dir / "server.csr").string(),
                                           "-subj", "/CN=127.0.0.1"});
            run_program(request);
            write_file(dir / "server.ext",
                       "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                       "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
            run_program({"openssl", "x509", "-req", "-in", (dir / "server.csr").string(), "-CA", files.ca_file.string(),
                         "-CAkey", (dir / "ca.key").string(), "-set_serial", "2", "-days", "2", "-extfile",
                         (dir / "server.ext").string(), "-out", files.certificate_file.string()});
        }
    };
    // Made on the first call, once even if several threads ask, and destroyed at normal program
    // exit together with its folder. If a program fails, the exception leaves it unmade and the
    // next call tries again.
    static Made made;
    return made.files;
}

FeedResponse FeedResponse::json(int status, const std::string& body) {
    FeedResponse response;
    response.status = status;
    response.headers = {{"Content-Type", "application/json"}};
    // An empty body adds no piece, which spares `handle` the pause it makes after each one.
    if (!body.empty()) response.pieces = {body};
    return response;
}

FeedResponse FeedResponse::bytes(const std::string& body, std::size_t pieces, bool content_length) {
    FeedResponse response;
    response.headers = {{"Content-Type", "application/octet-stream"}};
    response.content_length = content_length;
    // Rounds up, so no remainder is lost: 10 bytes in 4 pieces gives (10 + 3) / 4 = 3, sent as 3,
    // 3, 3 and 1. The count is an upper limit, as 5 bytes in 4 pieces gives size 2 and only three
    // pieces. `pieces` must not be zero; an empty body gives no pieces.
    std::size_t size = (body.size() + pieces - 1) / pieces;
    for (std::size_t at = 0; at < body.size(); at += size) response.pieces.push_back(body.substr(at, size));
    return response;
}

FeedResponse FeedResponse::streamed_json(const std::string& opening, const std::string& filler, std::uint64_t count,
                                         const std::string& closing, bool content_length) {
    FeedResponse response = json(200, opening);
    response.filler = filler;
    response.filler_count = count;
    response.closing = closing;
    response.content_length = content_length;
    return response;
}

// Defined here so that the header needs no OpenSSL. The server's destructor must come after this
// definition, because the `unique_ptr` needs the complete type. The context is also freed when the
// server's constructor throws, as `tls_` is already built by then.
struct FeedServer::Tls {
    SSL_CTX* context = nullptr;
    ~Tls() {
        if (context) SSL_CTX_free(context);
    }
};

FeedServer::FeedServer() : tls_(std::make_unique<Tls>()) {
    // A client that hangs up mid-answer must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    const auto& certificates = TestCertificates::shared();
    tls_->context = SSL_CTX_new(TLS_server_method());
    if (!tls_->context ||
        SSL_CTX_use_certificate_chain_file(tls_->context, certificates.certificate_file.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_->context, certificates.key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
        throw std::runtime_error("the test server's TLS context could not be made");
    }

    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so servers can run side by side. `getsockname`
    // below reads the chosen number back into `address`.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the test server could not listen on the loopback interface");
    }
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses `tls_` and `listener_` at once.
    acceptor_ = std::thread([this] { serve(); });
}

FeedServer::~FeedServer() {
    {
        // Set under the lock so that a handler about to wait out its delay cannot miss the
        // notification between its check and its wait.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopping_.notify_all();
    // The acceptor goes first: once it has ended nothing adds to `connections_`, so the loop below
    // can walk it without the lock. The listener is closed last because the acceptor polls it.
    acceptor_.join();
    for (auto& connection : connections_) connection.join();
    close(listener_);
}

void FeedServer::wait_for_answers() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mutex_);
        // Takes the threads out under the lock but joins them outside it. Each handler needs the
        // same mutex to finish its record, so joining while holding it would deadlock.
        running.swap(connections_);
    }
    for (auto& connection : running) connection.join();
}

void FeedServer::answer(const std::string& path, FeedResponse response) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier answer for the same path. A request already being answered keeps the old
    // one, as `handle` works on a copy.
    routes_.insert_or_assign(path, std::move(response));
}

std::string FeedServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> FeedServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FeedServer::serve() {
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        pollfd ready{listener_, POLLIN, 0};
        // The 50 ms limit is how long a stop request can go unnoticed. A time-out and an
        // interrupted poll both go back to the check of `stop_`.
        if (poll(&ready, 1, 50) <= 0) continue;
        // Close-on-exec keeps programs started by `run_program` from inheriting the socket and
        // holding the connection open after `handle` closes it.
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        // Every wait of a connection is bounded, so a stuck client cannot hold a test.
        timeval limit{5, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, connection] { handle(connection); });
    }
}

// Answers one request and then closes the connection; a request body is not read. The mutex is
// held for the lookup and for the final record, not while sending, so answers can overlap.
void FeedServer::handle(int connection) {
    SSL* ssl = SSL_new(tls_->context);
    SSL_set_fd(ssl, connection);
    auto finish = [&] {
        SSL_shutdown(ssl);
        SSL_free(ssl);
        // `SSL_set_fd` leaves the descriptor to the caller, so `SSL_free` does not close it.
        close(connection);
    };
    // A client that refuses the certificate ends here, before anything is recorded, so `requests`
    // does not show it.
    if (SSL_accept(ssl) != 1) return finish();

    std::string head;
    char buffer[4096];
    // The end of the head may be split across reads, so the whole text is searched each time. The
    // size limit stops a client that never sends the blank line.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        int count = SSL_read(ssl, buffer, sizeof buffer);
        if (count <= 0) return finish();
        head.append(buffer, static_cast<std::size_t>(count));
    }
    RecordedRequest request;
    std::istringstream lines(head.substr(0, head.find("\r\n\r\n")));
    std::string line;
    std::getline(lines, line);
    std::istringstream request_line(line);
    request_line >> request.method >> request.target;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first colon separates name from value, since a value such as a host with its
        // port contains one too. A header sent twice keeps its last value.
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = lower_ascii(c);
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        request.headers[name] = value;
    }

    FeedResponse response;
    response.status = 404;
    std::size_t request_index = 0;
    {
        std::unique_lock lock(mutex_);
        // The index is kept, not a reference: other handlers append to `requests_` and may move
        // its elements, but entries are never removed, so the position stays valid.
        request_index = requests_.size();
        requests_.push_back(request);
        // "/feed?v=1" looks up "/feed", while the record above keeps the full target. Without a
        // '?', `find` returns `npos` and the whole target is used.
        auto found = routes_.find(request.target.substr(0, request.target.find('?')));
        if (found != routes_.end()) response = found->second;
        if (response.delay > 0ms) {
            // Waiting on the condition releases the mutex for other connections and lets the
            // destructor end a long delay early, which a plain sleep would not.
            stopping_.wait_for(lock, response.delay, [this] { return stop_; });
            if (stop_) return finish();
        }
    }

    // Counted without building the body: a 10-byte piece, 100 bytes of filler sent 1,000,000 times
    // and a 2-byte closing give 100,000,012.
    std::uint64_t length = response.filler.size() * response.filler_count + response.closing.size();
    for (const auto& piece : response.pieces) length += piece.size();
    std::string answer = "HTTP/1.1 " + std::to_string(response.status) + " " + reason_phrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) answer += name + ": " + value + "\r\n";
    answer += "Connection: close\r\n";
    // A 204 answer has no body in HTTP, so it gets neither a length nor a chunked header.
    if (response.status != 204) {
        answer += response.content_length ? "Content-Length: " + std::to_string(length) + "\r\n"
                                          : std::string("Transfer-Encoding: chunked\r\n");
    }
    answer += "\r\n";
    SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
    std::uint64_t sent = 0;
    // Sends one piece of the body; false once the client has hung up.
    auto send = [&](const std::string& piece) {
        // In chunked form a piece of size zero would mark the end of the body and cut the answer
        // short.
        if (piece.empty()) return true;
        std::string framed = piece;
        if (!response.content_length) {
            char size[32];
            // A chunk starts with its size in hexadecimal, so 26 bytes are announced as "1a".
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            framed = size + piece + "\r\n";
        }
        if (SSL_write(ssl, framed.data(), static_cast<int>(framed.size())) <= 0) return false;
        // Counts body bytes only, without the chunk framing, and only after the write succeeded.
        sent += piece.size();
        return true;
    };
    bool open = true;
    for (const auto& piece : response.pieces) {
        open = open && send(piece);
        if (open) std::this_thread::sleep_for(30ms);
    }
    // The same string is sent again and again, so memory use does not grow with the count, and the
    // first failed write ends the loop.
    for (std::uint64_t i = 0; open && i < response.filler_count; ++i) open = send(response.filler);
    open = open && send(response.closing);
    // The zero-size chunk tells the client that a chunked body is complete.
    if (open && !response.content_length && response.status != 204) SSL_write(ssl, "0\r\n\r\n", 5);
    {
        std::lock_guard lock(mutex_);
        requests_[request_index].body_bytes_sent = sent;
    }
    finish();
}

std::string base64(const std::string& bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    std::size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        // Each byte goes through `unsigned char`, because a negative `char` would set all the
        // higher bits of the group. "foo" becomes 0x666F6F, which splits into 25, 38, 61 and 47:
        // "Zm9v".
        unsigned group = static_cast<unsigned char>(bytes[at]) << 16 | static_cast<unsigned char>(bytes[at + 1]) << 8 |
                         static_cast<unsigned char>(bytes[at + 2]);
        for (int shift : {18, 12, 6, 0}) text += alphabet[(group >> shift) & 0x3F];
    }
    if (bytes.size() - at == 1) {
        // One byte fills 8 of the 12 bits of two characters, and the four left over are zero, as
        // `decode_base64` demands: "f" gives 25 and 32, "Zg==".
        unsigned group = static_cast<unsigned char>(bytes[at]) << 16;
        text += {alphabet[(group >> 18) & 0x3F], alphabet[(group >> 12) & 0x3F], '=', '='};
    } else if (bytes.size() - at == 2) {
        unsigned group = static_cast<unsigned char>(bytes[at]) << 16 | static_cast<unsigned char>(bytes[at + 1]) << 8;
        text += {alphabet[(group >> 18) & 0x3F], alphabet[(group >> 12) & 0x3F], alphabet[(group >> 6) & 0x3F], '='};
    }
    return text;
}

SigningKey::SigningKey(const std::filesystem::path& folder) : folder_(folder) {
    // The counter is shared by all keys of the process, so two keys made in one folder do not
    // overwrite each other's files.
    static std::atomic<int> next{0};
    std::string name = "key" + std::to_string(next++);
    secret_file_ = folder / (name + ".key");
    auto public_file = folder / (name + ".pub");
    // `-W` makes a secret key without a password, so neither this call nor later signing prompts
    // for one.
    run_program({"minisign", "-G", "-f", "-W", "-p", public_file.string(), "-s", secret_file_.string()});
    public_key_file_ = read_file(public_file);
}

// Signs through files in the key's folder, so that folder must still exist when this is called.
// The names come from a counter shared by all keys, and the files stay until the folder is
// removed.
std::string SigningKey::signature_file(const std::string& data, bool legacy, const std::string& trusted_comment) const {
    static std::atomic<int> next{0};
    std::string name = "signed" + std::to_string(next++);
    auto data_file = folder_ / name;
    auto signature_path = folder_ / (name + ".minisig");
    write_file(data_file, data);
    std::vector<std::string> command = {"minisign", "-S", "-s", secret_file_.string(), "-m", data_file.string(),
                                        "-x", signature_path.string(), "-t", trusted_comment};
    if (legacy) command.push_back("-l");
    run_program(command);
    return read_file(signature_path);
}

}  // namespace update_testing
