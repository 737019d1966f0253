// Desktop sign-in through real loopback sockets: the test plays the browser. A recording opener
// stands in for the default browser and hands the test the login address.

#include "src/browser_auth/desktop_sign_in.hpp"

#include "framework/core/url.hpp"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using framework::Json;
using framework::Result;

// The default browser: records each address and tells the waiting test.
class RecordingBrowser final : public framework::BrowserOpener {
public:
    // Set this and the next member before the sign-in thread starts: the test writes them without
    // the lock, so a later change would race with open().
    std::optional<std::string> failure;
    bool throws = false;

    Result<void> open(std::string_view url) override {
        // Throws before the address is recorded, so wait_for_url() would run through its 10 s and
        // return an empty string. A test that sets this starts the sign-in without start().
        if (throws) throw std::runtime_error("lost");
        std::lock_guard lock(mutex_);
        // The address is recorded before a set failure is returned, so a test still learns the
        // port of a sign-in whose browser did not open.
        urls_.emplace_back(url);
        changed_.notify_all();
        if (failure) return framework::fail(*failure);
        return {};
    }
    std::size_t opened() {
        std::lock_guard lock(mutex_);
        return urls_.size();
    }
    // Returns the address of the count-th opening, counted from 1, or an empty string after 10 s.
    // An address already recorded is returned at once and stays in the list, so asking again gives
    // the same one.
    std::string wait_for_url(std::size_t count = 1) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [&] { return urls_.size() >= count; });
        return urls_.size() >= count ? urls_[count - 1] : std::string();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> urls_;
};

struct LoginAddress {
    std::string port;
    std::string state;
    std::string challenge;
    std::string host() const { return "127.0.0.1:" + port; }
};

// Text that does not parse leaves all three fields empty, and connect_to() would then throw from
// std::stoi on the empty port. If a key is repeated, the last value wins.
LoginAddress read_login_address(const std::string& text) {
    LoginAddress address;
    auto url = framework::parse_url(text);
    if (!url) return address;
    for (const auto& [key, value] : framework::parse_query_pairs(url->query.value_or(""))) {
        if (key == "port") address.port = value;
        if (key == "state") address.state = value;
        if (key == "challenge") address.challenge = value;
    }
    return address;
}

// Returns a connected descriptor that the caller must close, or -1. The port has to be decimal
// text.
int connect_to(const std::string& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    timeval wait{10, 0};  // only keeps a lost answer from hanging the test
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
}

// Reads until the server closes the connection, an error occurs or the 10 s receive time-out
// passes, and returns whatever came until then; an answer cut short therefore shows up as a failed
// comparison. The descriptor stays open for the caller to close.
std::string read_to_end(int fd) {
    std::string answer;
    char chunk[4096];
    for (;;) {
        ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
        if (count <= 0) break;
        answer.append(chunk, static_cast<std::size_t>(count));
    }
    return answer;
}

// Sends the bytes and the end of the stream, reads the whole answer, closes.
std::string send_request(const std::string& port, const std::string& request) {
    // A failed connection becomes a text of its own, so tests can compare it like an answer to
    // check that the listener is gone.
    int fd = connect_to(port);
    if (fd < 0) return "connection refused";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    std::string answer = read_to_end(fd);
    ::close(fd);
    return answer;
}

// Without a line end, find() gives npos and the whole text is returned, so "connection refused"
// still appears in a failed comparison.
std::string status_line(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

// host_line replaces the whole line, name included, and an empty one means the correct Host line.
// A request with no Host line at all has to be written out by hand.
std::string callback_request(const LoginAddress& login, const std::string& target_query, const std::string& method = "GET",
                     const std::string& host_line = "") {
    return method + " /desktop-callback?" + target_query + " HTTP/1.1\r\n" +
           (host_line.empty() ? "Host: " + login.host() : host_line) + "\r\nUser-Agent: test\r\n\r\n";
}

// The leading C matters to the row with the escaped code, which swaps it for %43. Rows that need a
// wrong character drop the C and append another character, keeping the length at 43.
const std::string good_code = "Code_0123456789-abcdefghijklmnopqrstuvwxyzA";  // 43 characters

// A sign-in on its own thread with a recording browser, against the built-in origin.
struct RunningSignIn {
    RecordingBrowser browser;
    quarlent::SignInSettings settings;
    // Declared after browser and settings so that it is destroyed before them: the destructor of a
    // future from std::async waits for its thread, which uses both until it ends. Moving this
    // member up would let the thread outlive what it uses.
    std::future<Result<Json>> outcome;
    LoginAddress login;

    explicit RunningSignIn(std::chrono::milliseconds deadline = 60s, std::chrono::milliseconds io = 2s) {
        settings.base_url = "https://app.quarlent.example";
        settings.browser = &browser;
        settings.deadline = deadline;
        settings.connection_timeout = io;
    }
    void start() {
        // std::launch::async is needed: a deferred call would run only when the result is asked
        // for, and the wait for the address on the next line would run out.
        outcome = std::async(std::launch::async, [this] { return quarlent::browser_login(settings); });
        // Returns once the browser has been handed the address, so port, state and challenge are
        // known to the test from here on.
        login = read_login_address(browser.wait_for_url());
    }
    std::string finish() {
        // Call it once for each sign-in, because get() empties the future. Success gives the
        // dumped JSON and failure the error behind a prefix, so one string comparison covers both;
        // the 30 s limit reports a stuck sign-in as text.
        if (outcome.wait_for(30s) != std::future_status::ready) return "still running";
        auto result = outcome.get();
        return result ? result->dump() : "failure: " + result.error();
    }
};

std::string verifier_of(const std::string& dumped) { return Json::parse(dumped)["verifier"].get<std::string>(); }

// The encoded length from libsodium includes the closing null: 32 bytes give 43 characters and a
// 44th byte for the null, which the last line cuts off.
std::string base64url(const unsigned char* bytes, std::size_t length) {
    std::string text(sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, length, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text.substr(0, text.find('\0'));
}

TEST(DesktopSignIn, OpensTheLoginPageAndAnswersTheCodeWithTheVerifier) {
    RunningSignIn sign_in;
    sign_in.start();
    const std::string url = sign_in.browser.wait_for_url();
    const LoginAddress& login = sign_in.login;
    // Compares the whole address, so the path, the order of the three pairs and the absence of
    // others are all fixed here.
    EXPECT_EQ(url, "https://app.quarlent.example/desktop-login?port=" + login.port + "&state=" + login.state +
                       "&challenge=" + login.challenge);
    // 43 characters is the length of 32 bytes in base64url without padding: 256 bits at 6 bits a
    // character, rounded up.
    EXPECT_EQ(login.state.size(), 43u);
    EXPECT_EQ(login.challenge.size(), 43u);
    // Going through int and back shows that the port is plain decimal: "08080" would come back as
    // "8080", and trailing text would be lost.
    EXPECT_EQ(std::to_string(std::stoi(login.port)), login.port);

    const std::string answer = send_request(login.port, callback_request(login, "state=" + login.state + "&code=" + good_code));
    EXPECT_EQ(answer, quarlent::sign_in_answer(quarlent::SignInOutcome::success));
    const std::string result = sign_in.finish();
    const std::string verifier = verifier_of(result);
    // The verifier is taken from this same result, so the comparison checks the shape, two keys
    // and no more; the digest below checks the value.
    EXPECT_EQ(result, R"({"code":")" + good_code + R"(","verifier":")" + verifier + R"("})");
    EXPECT_EQ(verifier.size(), 43u);
    EXPECT_NE(verifier, login.state);
    // As in the S256 method of PKCE, the hash runs over the verifier's 43 characters as sent, not
    // over the bytes they encode.
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
    EXPECT_EQ(login.challenge, base64url(digest, sizeof digest));

    // The listener is gone and the next sign-in is a new one.
    EXPECT_EQ(send_request(login.port, callback_request(login, "state=" + login.state + "&code=" + good_code)), "connection refused");
    // finish() has already taken the result, so the flag must be clear by the time a caller sees
    // the sign-in end.
    EXPECT_FALSE(quarlent::sign_in_in_progress.load());
    RunningSignIn next;
    next.start();
    EXPECT_NE(next.login.state, login.state);
    EXPECT_EQ(status_line(send_request(next.login.port, callback_request(next.login, "state=" + next.login.state +
                                                                          "&code=" + good_code))),
              "HTTP/1.1 200 OK");
    EXPECT_NE(verifier_of(next.finish()), verifier);
}

// Requests that are not a valid callback get the failure page and the wait goes on: all of them are
// sent to one sign-in, which a valid callback then ends.
TEST(DesktopSignIn, RequestsThatAreNotAValidCallbackGetTheFailurePage) {
    RunningSignIn sign_in;
    sign_in.start();
    const LoginAddress& login = sign_in.login;
    // Rows about the Host line, the method, the path and repeated pairs keep this query whole, so
    // the fault in their name is the only reason for refusal.
    const std::string valid = "state=" + login.state + "&code=" + good_code;
    struct Case {
        const char* name;
        std::string request;
    };
    // Pairs are compared after decoding: "st%61te" is a second "state", "%3D" puts "=" into the
    // code, and a bare "+" stands for a space. Names and methods are matched in exact case, and an
    // escaped letter in the path is not taken for the letter itself.
    const std::vector<Case> cases = {
        {"Host is localhost with the port", callback_request(login, valid, "GET", "Host: localhost:" + login.port)},
        {"Host without the port", callback_request(login, valid, "GET", "Host: 127.0.0.1")},
        {"Host with another port", callback_request(login, valid, "GET", "Host: 127.0.0.1:1")},
        {"no Host line", "GET /desktop-callback?" + valid + " HTTP/1.1\r\nUser-Agent: test\r\n\r\n"},
        {"Hostname is not Host", callback_request(login, valid, "GET", "Hostname: " + login.host())},
        {"method get in lower case", callback_request(login, valid, "get")},
        {"method POST", callback_request(login, valid, "POST")},
        {"method HEAD", callback_request(login, valid, "HEAD")},
        {"request line of two words", "GET /desktop-callback?" + valid + "\r\nHost: " + login.host() + "\r\n\r\n"},
        {"request line of four words",
         "GET /desktop-callback?" + valid + " HTTP/1.1 more\r\nHost: " + login.host() + "\r\n\r\n"},
        {"absolute target", "GET http://" + login.host() + "/desktop-callback?" + valid + " HTTP/1.1\r\nHost: " +
                                login.host() + "\r\n\r\n"},
        {"two state pairs", callback_request(login, valid + "&state=" + login.state)},
        {"two code pairs", callback_request(login, valid + "&code=" + good_code)},
        {"a second state written with an escape", callback_request(login, valid + "&st%61te=" + login.state)},
        {"no state", callback_request(login, "code=" + good_code)},
        {"no code", callback_request(login, "state=" + login.state)},
        {"no query", callback_request(login, "")},
        {"another state", callback_request(login, "state=" + std::string(43, 'x') + "&code=" + good_code)},
        {"the state cut short", callback_request(login, "state=" + login.state.substr(1) + "&code=" + good_code)},
        {"a code of 42 characters", callback_request(login, "state=" + login.state + "&code=" + good_code.substr(1))},
        {"a code of 44 characters", callback_request(login, "state=" + login.state + "&code=" + good_code + "A")},
        {"a code with =", callback_request(login, "state=" + login.state + "&code=" + good_code.substr(1) + "%3D")},
        {"a code with +", callback_request(login, "state=" + login.state + "&code=" + good_code.substr(1) + "%2B")},
        {"a code with a space", callback_request(login, "state=" + login.state + "&code=" + good_code.substr(1) + "+")},
        {"a code with .", callback_request(login, "state=" + login.state + "&code=" + good_code.substr(1) + ".")},
        {"a trailing slash", "GET /desktop-callback/?" + valid + " HTTP/1.1\r\nHost: " + login.host() + "\r\n\r\n"},
        {"a letter in another case", "GET /Desktop-callback?" + valid + " HTTP/1.1\r\nHost: " + login.host() + "\r\n\r\n"},
        {"an escaped letter in the path",
         "GET /desktop-c%61llback?" + valid + " HTTP/1.1\r\nHost: " + login.host() + "\r\n\r\n"},
        {"another path", "GET /?" + valid + " HTTP/1.1\r\nHost: " + login.host() + "\r\n\r\n"},
        {"not HTTP at all", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03"},
        {"an empty request with the end of the header block", "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The full answer is compared, so every refusal looks the same to the client and gives no
        // reason.
        EXPECT_EQ(send_request(login.port, c.request), quarlent::sign_in_answer(quarlent::SignInOutcome::failure));
    }
    // A wait of zero only asks for the state: time-out means the sign-in is still running after
    // all the refused requests.
    EXPECT_EQ(sign_in.outcome.wait_for(0s), std::future_status::timeout);
    EXPECT_EQ(status_line(send_request(login.port, callback_request(login, valid))), "HTTP/1.1 200 OK");
    EXPECT_EQ(Json::parse(sign_in.finish())["code"], good_code);
}

// Each row is a valid callback in another form; each ends its own sign-in with the code.
TEST(DesktopSignIn, ValidCallbacksInOtherForms) {
    struct Case {
        const char* name;
        // A function rather than a string, because the port and state that go into the request
        // exist only once the row's sign-in has started.
        std::function<std::string(const LoginAddress&)> request;
        // What the sign-in must return. The escaped row spells it out as "C" plus the rest, which
        // is good_code again, since %43 decodes to C.
        std::string code = good_code;
    };
    const std::vector<Case> cases = {
        {"Host in capitals with spaces around the value",
         [](const LoginAddress& l) {
             // The header name is matched in any case, and the blanks and tab around the value are
             // dropped before it is compared.
             return callback_request(l, "state=" + l.state + "&code=" + good_code, "GET", "HOST: \t " + l.host() + "  ");
         }},
        {"host in mixed case after another host line",
         [](const LoginAddress& l) {
             // The first Host line names another host; one matching line among several is enough.
             return "GET /desktop-callback?state=" + l.state + "&code=" + good_code +
                    " HTTP/1.1\r\nHost: example.com\r\nhOsT:" + l.host() + "\r\n\r\n";
         }},
        {"a third word other than HTTP/1.1",
         [](const LoginAddress& l) {
             // The third word has to be there, as the rows of two and four words in the test above
             // show, but its content is not judged.
             return "GET /desktop-callback?state=" + l.state + "&code=" + good_code + " FOO/9\r\nHost: " + l.host() +
                    "\r\n\r\n";
         }},
        {"line feeds without carriage returns and runs of blanks",
         [](const LoginAddress& l) {
             // Words may be parted by runs of blanks or by a tab, and a lone line feed ends a
             // line.
             return "GET   /desktop-callback?state=" + l.state + "&code=" + good_code + "\tHTTP/1.0\nHost: " + l.host() +
                    "\n\n";
         }},
        {"further pairs and the pairs in another order",
         [](const LoginAddress& l) {
             // Unknown pairs are passed over, and the empty piece after the last "&" does not
             // count as a repeated pair.
             return callback_request(l, "x=1&code=" + good_code + "&scope=a+b&state=" + l.state + "&");
         }},
        {"a percent-escaped code is judged after decoding",
         [](const LoginAddress& l) { return callback_request(l, "state=" + l.state + "&code=%43" + good_code.substr(1)); },
         "C" + good_code.substr(1)},
        {"dot segments are resolved",
         [](const LoginAddress& l) {
             // "/a/../desktop-callback" becomes "/desktop-callback" before the path is compared.
             return "GET /a/../desktop-callback?state=" + l.state + "&code=" + good_code + " HTTP/1.1\r\nHost: " +
                    l.host() + "\r\n\r\n";
         }},
        {"the Host line after the header block",
         [](const LoginAddress& l) {
             // The blank line does not end the search for Host lines, and the last line counts
             // without a line end of its own.
             return "GET /desktop-callback?state=" + l.state + "&code=" + good_code +
                    " HTTP/1.1\r\nX: 1\r\n\r\nHost: " + l.host();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunningSignIn sign_in;
        sign_in.start();
        std::string request = c.request(sign_in.login);
        // A request without the blank line at its end is read until the client stops sending.
        int fd = connect_to(sign_in.login.port);
        ASSERT_GE(fd, 0);
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ(status_line(read_to_end(fd)), "HTTP/1.1 200 OK");
        ::close(fd);
        EXPECT_EQ(Json::parse(sign_in.finish())["code"], c.code);
    }
}

// Clients that send nothing, close at once or never end their header block get the failure page,
// and the sign-in goes on.
TEST(DesktopSignIn, SilentClosedAndEndlessClientsAreAnsweredAndTheWaitGoesOn) {
    RunningSignIn sign_in;
    sign_in.start();
    const LoginAddress& login = sign_in.login;
    const std::string failure_page = quarlent::sign_in_answer(quarlent::SignInOutcome::failure);

    // Silent: the read time-out of 2 s ends the reading.
    int silent = connect_to(login.port);
    ASSERT_GE(silent, 0);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(read_to_end(silent), failure_page);
    // The clock starts only after the connection is made, when part of the 2 s may be gone
    // already. 1,500 ms leaves room for that and still rules out an immediate answer.
    EXPECT_GE(std::chrono::steady_clock::now() - began, 1500ms);
    ::close(silent);

    // Closes its sending side at once.
    int closed = connect_to(login.port);
    ASSERT_GE(closed, 0);
    ::shutdown(closed, SHUT_WR);
    // The end of the stream is enough to judge what has arrived, here nothing, without waiting for
    // the read time-out.
    EXPECT_EQ(read_to_end(closed), failure_page);
    ::close(closed);

    // Goes away entirely: its answer cannot be written, which ends nothing.
    int gone = connect_to(login.port);
    ASSERT_GE(gone, 0);
    ::close(gone);

    // A valid callback that still follows ends the sign-in.
    EXPECT_EQ(status_line(send_request(login.port, callback_request(login, "state=" + login.state + "&code=" + good_code))),
              "HTTP/1.1 200 OK");
    EXPECT_EQ(Json::parse(sign_in.finish())["code"], good_code);
}

// The reading stops once 8,192 bytes or more have arrived (at most 9,215): a header block that
// never ends is judged then, without waiting for the time-out, and a Host line past the limit is
// never seen.
TEST(DesktopSignIn, AnEndlessHeaderBlockIsJudgedAfterTheByteLimit) {
    RunningSignIn sign_in(60s, 60s);  // a read time-out far longer than the test may take
    sign_in.start();
    const LoginAddress& login = sign_in.login;
    const std::string request_line = "GET /desktop-callback?state=" + login.state + "&code=" + good_code + " HTTP/1.1\r\n";

    // No end of the header block: the client keeps the connection open and waits for the answer.
    int endless = connect_to(login.port);
    ASSERT_GE(endless, 0);
    // The request line takes 131 bytes, so the total is 131 + 7 + 9,000 = 9,138: past 8,192, where
    // reading stops, but with no Host line, hence the refusal.
    const std::string first = request_line + "X-Pad: " + std::string(9000, 'a');
    ::send(endless, first.data(), first.size(), MSG_NOSIGNAL);
    EXPECT_EQ(status_line(read_to_end(endless)), "HTTP/1.1 400 Bad Request");
    ::close(endless);

    // The same request with the Host line beyond 9,215 bytes.
    const std::string late = request_line + "X-Pad: " + std::string(9300, 'a') + "\r\nHost: " + login.host() + "\r\n\r\n";
    // 131 + 7 + 9,300 = 9,438 bytes come before the Host line, more than the 9,215 that can be
    // read at most.
    EXPECT_EQ(status_line(send_request(login.port, late)), "HTTP/1.1 400 Bad Request");

    // With the Host line early, the request is a valid callback though it is cut off unread.
    const std::string early = request_line + "Host: " + login.host() + "\r\nX-Pad: " + std::string(20000, 'a');
    EXPECT_EQ(status_line(send_request(login.port, early)), "HTTP/1.1 200 OK");
    EXPECT_EQ(Json::parse(sign_in.finish())["code"], good_code);
}

// A client that sends one byte at a time, each well within the read time-out, until stopped.
class DrippingClient {
public:
    explicit DrippingClient(const std::string& port)
        : fd_(connect_to(port)), thread_([this] {
              // Holds no line end, so however often it is repeated the header block never
              // finishes.
              const std::string request = "GET /desktop-callback?state=";
              // At one byte every 100 ms the 8,192-byte limit would take over 13 minutes to reach,
              // so within these tests neither that limit nor a silence ends the reading.
              for (std::size_t at = 0; !stop_.load(); at = (at + 1) % request.size()) {
                  ::send(fd_, &request[at], 1, MSG_NOSIGNAL);
                  std::unique_lock lock(mutex_);
                  // Waiting on the condition instead of sleeping lets the destructor cut the pause
                  // short; at worst the pause runs out and the loop then sees the flag.
                  stopped_.wait_for(lock, 100ms, [&] { return stop_.load(); });
              }
          }) {}
    ~DrippingClient() {
        // The order matters: set the flag, wake the thread, join it, and only then close the
        // socket. Closed earlier, the descriptor could be reused while the thread still sends on
        // it.
        stop_ = true;
        stopped_.notify_all();
        thread_.join();
        ::close(fd_);
    }
    bool connected() const { return fd_ >= 0; }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable stopped_;
    // Must stay the last member: members are initialised in order of declaration, and the thread
    // uses the descriptor, the flag, the mutex and the condition as soon as it starts.
    std::thread thread_;
};

// Idle and slow clients are read side by side with the browser's callback: they hold back neither
// the callback nor the deadline.
TEST(DesktopSignIn, IdleAndSlowClientsHoldBackNeitherTheCallbackNorTheDeadline) {
    {
        SCOPED_TRACE("a good callback behind a hundred idle clients and a slow one");
        RunningSignIn sign_in(60s, 60s);  // time-outs far longer than the test may take
        sign_in.start();
        std::vector<int> idle;
        // These connect before the callback and stay open until the sign-in has ended. Served one
        // after another, each could hold the line for its 60 s time-out, and the callback's client
        // would give up after 10 s without an answer.
        for (int i = 0; i < 100; ++i) idle.push_back(connect_to(sign_in.login.port));
        DrippingClient slow(sign_in.login.port);
        ASSERT_TRUE(slow.connected());
        const std::string callback = callback_request(sign_in.login, "state=" + sign_in.login.state + "&code=" + good_code);
        EXPECT_EQ(status_line(send_request(sign_in.login.port, callback)), "HTTP/1.1 200 OK");
        EXPECT_EQ(Json::parse(sign_in.finish())["code"], good_code);
        for (int fd : idle) ::close(fd);
    }
    {
        SCOPED_TRACE("the deadline passes while a slow client is still sending");
        // The slow client sends every 100 ms and so never reaches the 2 s read time-out; only the
        // 1 s deadline can end this sign-in.
        RunningSignIn sign_in(1s, 2s);
        sign_in.start();
        DrippingClient slow(sign_in.login.port);
        ASSERT_TRUE(slow.connected());
        EXPECT_EQ(sign_in.finish(), "failure: Sign-in timed out. Try again.");
        EXPECT_FALSE(quarlent::sign_in_in_progress.load());
    }
}

TEST(DesktopSignIn, ASecondSignInWhileOneWaitsIsRefusedAndChangesNothing) {
    RunningSignIn first;
    first.start();
    EXPECT_TRUE(quarlent::sign_in_in_progress.load());

    RecordingBrowser second_browser;
    // Copies the settings but swaps in a browser of its own, so an address opened by the second
    // attempt would show there and not mix with the first one's.
    quarlent::SignInSettings second = first.settings;
    second.browser = &second_browser;
    // Runs on the test's own thread, so the refusal has to come back while the first sign-in is
    // still waiting.
    auto refused = quarlent::browser_login(second);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Sign-in is already in progress");
    // The refused call must leave the flag set, as it belongs to the first sign-in; clearing it
    // would let a third one start beside it.
    EXPECT_TRUE(quarlent::sign_in_in_progress.load());
    EXPECT_EQ(second_browser.opened(), 0u);

    EXPECT_EQ(status_line(send_request(first.login.port, callback_request(first.login, "state=" + first.login.state +
                                                                             "&code=" + good_code))),
              "HTTP/1.1 200 OK");
    EXPECT_EQ(Json::parse(first.finish())["code"], good_code);
    EXPECT_FALSE(quarlent::sign_in_in_progress.load());
}

TEST(DesktopSignIn, FailuresEndTheSignInAndReleaseEverything) {
    {
        SCOPED_TRACE("the browser cannot be opened");
        RunningSignIn sign_in;
        // start() still works here, because open() records the address before it returns this
        // failure; the port is needed below to see that the listener has closed.
        sign_in.browser.failure = "no handler";
        sign_in.start();
        EXPECT_EQ(sign_in.finish(), "failure: Could not open your browser");
        EXPECT_EQ(send_request(sign_in.login.port, "GET / HTTP/1.1\r\n\r\n"), "connection refused");
        EXPECT_FALSE(quarlent::sign_in_in_progress.load());
    }
    {
        SCOPED_TRACE("the deadline passes");
        // No client connects, so only the 300 ms deadline can end the wait.
        RunningSignIn sign_in(300ms);
        sign_in.start();
        EXPECT_EQ(sign_in.finish(), "failure: Sign-in timed out. Try again.");
        EXPECT_EQ(send_request(sign_in.login.port, "GET / HTTP/1.1\r\n\r\n"), "connection refused");
        EXPECT_FALSE(quarlent::sign_in_in_progress.load());
    }
    {
        SCOPED_TRACE("the sign-in is lost to a fault");
        RunningSignIn sign_in;
        sign_in.browser.throws = true;
        // Launched by hand because the throwing browser never records an address and start() would
        // spend 10 s waiting for one.
        sign_in.outcome = std::async(std::launch::async, [&] { return quarlent::browser_login(sign_in.settings); });
        EXPECT_EQ(sign_in.finish(), "failure: Sign-in failed");
        EXPECT_FALSE(quarlent::sign_in_in_progress.load());
    }
    // Neither base yields a login address to wait for, so start() is left out here too. A URL with
    // plain http and a text that is no URL get different messages.
    for (const char* base : {"http://app.quarlent.example", "not configured"}) {
        SCOPED_TRACE(base);
        RunningSignIn sign_in;
        sign_in.settings.base_url = base;
        sign_in.outcome = std::async(std::launch::async, [&] { return quarlent::browser_login(sign_in.settings); });
        EXPECT_EQ(sign_in.finish(), std::string("failure: ") + (std::string(base) == "not configured"
                                                                     ? "Desktop URL is not configured"
                                                                     : "Desktop URL must use HTTPS"));
        EXPECT_FALSE(quarlent::sign_in_in_progress.load());
    }
    {
        SCOPED_TRACE("a new sign-in starts at once after a failure");
        RunningSignIn sign_in;
        // The earlier blocks all ended in failure within this same process, so a flag left set by
        // one of them would make this sign-in be refused.
        sign_in.start();
        EXPECT_EQ(status_line(send_request(sign_in.login.port, callback_request(sign_in.login, "state=" + sign_in.login.state +
                                                                                     "&code=" + good_code))),
                  "HTTP/1.1 200 OK");
        EXPECT_EQ(Json::parse(sign_in.finish())["code"], good_code);
    }
}

TEST(DesktopSignIn, ValidateCallback) {
    const std::string host = "127.0.0.1:5000";
    const std::string state = "S_state-0123456789abcdefghijklmnopqrstuvwxy";
    struct Case {
        std::string target;
        std::optional<std::string> code;
    };
    // A fragment is cut off before the pairs are read, and an empty second "code" still counts as
    // a repeat. An escaped "?" stays part of the path and starts no query. Forty-three slashes
    // have the right length but not the right characters.
    const std::vector<Case> cases = {
        {"/desktop-callback?state=" + state + "&code=" + good_code, good_code},
        {"/desktop-callback?code=" + good_code + "&state=" + state + "#frag", good_code},
        {"/./desktop-callback?state=" + state + "&code=" + good_code, good_code},
        {"/desktop-callback?state=" + state + "&code=" + good_code + "&code=", std::nullopt},
        {"/desktop-callback?state=&code=" + good_code, std::nullopt},
        {"/desktop-callback%3Fstate=" + state + "&code=" + good_code, std::nullopt},
        {"/desktop-callback?state=" + state + "x&code=" + good_code, std::nullopt},
        {"/desktop-callback?state=" + state + "&code=" + std::string(43, '/'), std::nullopt},
        {"*", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(quarlent::validate_callback(c.target, host, state), c.code);
    }
}

TEST(DesktopSignIn, AnswerFormat) {
    for (auto outcome : {quarlent::SignInOutcome::success, quarlent::SignInOutcome::failure}) {
        const std::string page = quarlent::render_sign_in_page(outcome);
        const std::string status = outcome == quarlent::SignInOutcome::success ? "200 OK" : "400 Bad Request";
        // The answer is compared as a whole, so the order and spelling of the headers count, and a
        // header added to the answer has to be added here as well.
        EXPECT_EQ(quarlent::sign_in_answer(outcome),
                  "HTTP/1.1 " + status +
                      "\r\n"
                      "Content-Type: text/html; charset=utf-8\r\n"
                      "Cache-Control: no-store\r\n"
                      "Referrer-Policy: no-referrer\r\n"
                      "X-Content-Type-Options: nosniff\r\n"
                      "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; "
                      "form-action 'none'; frame-ancestors 'none'\r\n"
                      "Connection: close\r\n"
                      "Content-Length: " +
                      std::to_string(page.size()) + "\r\n\r\n" + page);
    }
    // The middle dot of the title counts two bytes.
    const std::string page = quarlent::render_sign_in_page(quarlent::SignInOutcome::success);
    // std::string::size() counts bytes, so the Content-Length expected above covers both; a count
    // of characters would make the browser drop the page's last byte.
    EXPECT_NE(page.find("Continue in Quarlent \xC2\xB7 Quarlent"), std::string::npos);
}

}  // namespace
