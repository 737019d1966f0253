#include "framework/core/capture_permission.hpp"

#include "framework/core/url.hpp"

namespace framework {

bool grants_capture(const CaptureRequest& request, std::string_view app_origin) {
    if (!request.microphone || request.camera || request.screen) return false;
    // An opaque origin ("null") never matches, even against a misconfigured empty one.
    if (app_origin.empty()) return false;
    return url_origin(request.page_uri) == app_origin;
}

}  // namespace framework
