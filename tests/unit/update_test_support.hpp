#pragma once
// What the update tests need from outside the facility, all made at test time and on this machine:
// a test CA with a server certificate for 127.0.0.1 (openssl), a small HTTPS server on the loopback
// interface that answers from a table of routes, and minisign key pairs and signatures (minisign).
// Thread: the test's thread; the server answers each connection on a thread of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace update_testing {

// Runs a program (found on the PATH) and waits; throws with its output when it fails.
void run_program(const std::vector<std::string>& argv);

// A temporary folder, removed with its contents when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A CA made for the test run and a server certificate it signed for 127.0.0.1 and localhost.
struct TestCertificates {
    std::filesystem::path ca_file;
    std::filesystem::path certificate_file;
    std::filesystem::path key_file;

    // Made once per test program.
    static const TestCertificates& shared();
};

struct FeedResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    // The body, sent piece by piece with a pause between pieces so that the client receives them
    // apart.
    std::vector<std::string> pieces;
    // Without it the body is sent chunked, so the answer carries no Content-Length.
    bool content_length = true;
    // A wait before the answer, to show a client's time-out.
    std::chrono::milliseconds delay{0};
    // A body too large to hold: after `pieces`, `filler` is sent `filler_count` times without a
    // pause, then `closing`. The server stops when the client hangs up.
    std::string filler;
    std::uint64_t filler_count = 0;
    std::string closing;

    static FeedResponse json(int status, const std::string& body);
    static FeedResponse bytes(const std::string& body, std::size_t pieces, bool content_length);
    // A JSON answer of `opening`, `filler` repeated `count` times and `closing`, made as it is sent.
    static FeedResponse streamed_json(const std::string& opening, const std::string& filler, std::uint64_t count,
                                      const std::string& closing, bool content_length);
};

struct RecordedRequest {
    std::string method;
    std::string target;                          // path and query as sent
    std::map<std::string, std::string> headers;  // names in lower case
    // The bytes of the body written to the connection before the answer ended or the client hung up
    // (known once the answer ended: see FeedServer::wait_for_answers).
    std::uint64_t body_bytes_sent = 0;
};

// An HTTPS server on 127.0.0.1 with a port of its own. Unknown paths are answered 404.
class FeedServer {
public:
    FeedServer();
    ~FeedServer();
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    // Answers GET `path` (without the query) with `response` from now on.
    void answer(const std::string& path, FeedResponse response);
    std::string url(const std::string& path) const;
    std::vector<RecordedRequest> requests() const;
    // Waits until every answer begun so far has ended.
    void wait_for_answers();

private:
    void serve();
    void handle(int connection);

    struct Tls;
    std::unique_ptr<Tls> tls_;
    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stop_ = false;
    std::map<std::string, FeedResponse> routes_;
    std::vector<RecordedRequest> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

std::string base64(const std::string& bytes);

// A minisign key pair made by the minisign program.
class SigningKey {
public:
    explicit SigningKey(const std::filesystem::path& folder);

    // The public-key file's text, and its base64 (the form the settings carry).
    const std::string& public_key_file() const { return public_key_file_; }
    std::string public_key_base64() const { return base64(public_key_file_); }

    // The text of a signature file over `data`: prehashed ("ED"), or legacy ("Ed").
    std::string signature_file(const std::string& data, bool legacy = false,
                               const std::string& trusted_comment = "timestamp:1700000000\tfile:update") const;
    std::string signature_base64(const std::string& data, bool legacy = false) const {
        return base64(signature_file(data, legacy));
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path secret_file_;
    std::string public_key_file_;
};

// A test suite with two key pairs made once for all its tests: `key_` signs what the feed offers,
// `other_key_` stands for a key the program does not trust.
class WithSigningKeys : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TemporaryFolder();
        key_ = new SigningKey(folder_->path());
        other_key_ = new SigningKey(folder_->path());
    }
    static void TearDownTestSuite() {
        delete other_key_;
        delete key_;
        delete folder_;
    }

    static inline TemporaryFolder* folder_ = nullptr;
    static inline SigningKey* key_ = nullptr;
    static inline SigningKey* other_key_ = nullptr;
};

}  // namespace update_testing
