// The shell grants the page the microphone for dictation, and nothing else: no camera, no screen,
// and no page that is not the app's own.

#include "framework/core/capture_permission.hpp"
#include "framework/core/platform.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using framework::CaptureRequest;
using framework::grants_capture;

TEST(CapturePermission, GrantsTheMicrophoneToTheAppPageAlone) {
    struct Case {
        CaptureRequest request;
        bool granted;
    };
    const std::vector<Case> cases = {
        {{"app://localhost/chat/new", true, false, false}, true},
        {{"app://localhost/", true, false, false}, true},
        // The camera, the screen, or either with the microphone.
        {{"app://localhost/chat/new", false, true, false}, false},
        {{"app://localhost/chat/new", true, true, false}, false},
        {{"app://localhost/chat/new", true, false, true}, false},
        {{"app://localhost/chat/new", false, false, false}, false},
        // Another origin, however close to the app's.
        {{"https://app.quarlent.example/chat/new", true, false, false}, false},
        {{"app://localhost.example/chat/new", true, false, false}, false},
        {{"app://localhost:8080/chat/new", true, false, false}, false},
        {{"ipc://localhost/", true, false, false}, false},
        {{"about:blank", true, false, false}, false},
        {{"", true, false, false}, false},
    };
    for (const auto& [request, granted] : cases) {
        EXPECT_EQ(grants_capture(request, framework::app_origin()), granted) << request.page_uri;
    }
}

TEST(CapturePermission, RefusesEverythingWithoutAnAppOrigin) {
    EXPECT_FALSE(grants_capture({"null", true, false, false}, ""));
    EXPECT_FALSE(grants_capture({"", true, false, false}, ""));
}

}  // namespace
