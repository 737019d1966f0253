#include "framework/core/browser_opener.hpp"

#include "framework/core/gobject_ptr.hpp"

#include <gio/gio.h>

#include <string>

namespace framework {

Result<void> open_in_default_browser(std::string_view url) {
    std::string address(url);
    GError* raw_error = nullptr;
    if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &raw_error)) {
        GErrorPtr error(raw_error);
        return fail(error ? error->message : "no default browser");
    }
    return {};
}

}  // namespace framework
