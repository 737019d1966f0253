// Desktop sign-in end to end: the page calls the real shell, the shell opens the (fake) default
// browser on the login page, the test plays the browser's callback, and the page stores the
// session in the test keyring and removes it again.

#include "tests/integration/shell_process.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

using nlohmann::json;
using testing_support::ShellProcess;
using namespace std::chrono_literals;

using testing_support::fixture;
// The value of `key` in the query of `url`; the shell writes these values unescaped.
std::string query_value(const std::string& url, const std::string& key) {
    // Including the separator in the search keeps a key from matching the tail of a longer one:
    // "port" is not found in "?export=1".
    for (const std::string separator : {"?", "&"}) {
        auto at = url.find(separator + key + "=");
        if (at == std::string::npos) continue;
        // Skips the separator, the key and the equals sign: for "port" that is 4 + 2 = 6
        // characters.
        at += key.size() + 2;
        // For the last value there is no further "&"; find then gives npos, and npos - at is still
        // longer than what remains, so substr stops at the end of the URL.
        return url.substr(at, url.find('&', at) - at);
    }
    return "";
}

// Sends the request to 127.0.0.1:port and returns the whole answer.
std::string send_request(int port, const std::string& request) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // A failed connect returns a text that matches no status line, so the caller's comparison
    // fails with a readable value.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "connection refused";
    }
    // Limits each receive to 10 seconds, so a listener that stays silent cannot hang the test.
    timeval wait{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char chunk[4096];
    // The peer closing the connection (0) ends the answer; a timeout or error (-1) ends the loop
    // too, and whatever arrived until then is returned.
    for (ssize_t count; (count = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) answer.append(chunk, static_cast<std::size_t>(count));
    ::close(fd);
    return answer;
}

// The steps depend on each other: the port and state needed for the callback are known only from
// the login URL, and the page reports its result only after the callback has been answered.
TEST(DesktopSignIn, ThePageSignsInThroughTheDefaultBrowserAndKeepsTheSession) {
    ShellProcess shell(SHELL_UNDER_TEST, {{"QUARLENT_TEST_PAGE_SCRIPT", fixture("desktop_sign_in.js")}});
    std::string login_url;
    // Up to 300 polls with a 100 ms sleep after each empty one, which makes 30 seconds of sleeping
    // at most.
    for (auto waited = 0ms; waited < 30s && login_url.empty(); waited += 100ms) {
        auto opened = shell.opened_in_browser();
        if (!opened.empty()) login_url = opened.front();
        else std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(login_url.empty()) << shell.standard_error();
    EXPECT_NE(login_url.find("/desktop-login?port="), std::string::npos) << login_url;
    const std::string port = query_value(login_url, "port");
    const std::string state = query_value(login_url, "state");
    ASSERT_EQ(state.size(), 43u) << login_url;
    ASSERT_EQ(query_value(login_url, "challenge").size(), 43u) << login_url;

    const std::string code = "IntegrationCode_0123456789-abcdefghijklmnop";  // 43 characters
    const std::string host = "127.0.0.1:" + port;
    // The state is right and only the code is malformed. The refusal must not end the sign-in,
    // because the valid callback below goes to the same port. The first 24 characters are exactly
    // the status line.
    EXPECT_EQ(send_request(std::stoi(port), "GET /desktop-callback?state=" + state + "&code=wrong HTTP/1.1\r\nHost: " +
                                                host + "\r\n\r\n")
                  .substr(0, 24),
              "HTTP/1.1 400 Bad Request");
    const std::string answer = send_request(
        std::stoi(port), "GET /desktop-callback?state=" + state + "&code=" + code + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
    EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_NE(answer.find("<h1>Continue in Quarlent</h1>"), std::string::npos);

    auto line = shell.wait_for_output("RESULT ");
    ASSERT_TRUE(line) << shell.standard_error();
    // Position 7 is just past "RESULT ", where the JSON begins.
    json result = json::parse(line->substr(7));
    // An assertion that stops the test, since the checks below read inside the "ok" member.
    ASSERT_TRUE(result["login"].contains("ok")) << result.dump();
    EXPECT_EQ(result["login"]["ok"]["code"], code);
    EXPECT_EQ(result["login"]["ok"]["verifier"].get<std::string>().size(), 43u);
    EXPECT_EQ(result["write"], json({{"ok", nullptr}}));
    // The value read back contains the code sent above, which ties the stored session to this
    // sign-in.
    EXPECT_EQ(result["read"], json({{"ok", "token-" + code}}));
    EXPECT_EQ(result["signOut"], json({{"ok", nullptr}}));
    // Null under "ok" is a successful read that found no session, as opposed to an error.
    EXPECT_EQ(result["readAfter"], json({{"ok", nullptr}}));
    // Checked last, so that it covers what the shell has logged over the whole exchange, the
    // refused callback included.
    EXPECT_EQ(shell.standard_error().find(code), std::string::npos) << "the code is never logged";
}

}  // namespace
