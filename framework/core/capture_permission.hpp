#pragma once
// Which capture requests of the page the shell grants: the microphone, for dictation, asked by the
// app's own page. A camera, a screen, or any page of another origin is refused.
// Thread: pure function; any thread.

#include <string_view>

namespace framework {

struct CaptureRequest {
    std::string_view page_uri;  // the address of the web view's top frame
    bool microphone = false;
    bool camera = false;
    bool screen = false;
};

// True when `request` asks for the microphone alone and the page is on `app_origin`.
bool grants_capture(const CaptureRequest& request, std::string_view app_origin);

}  // namespace framework
