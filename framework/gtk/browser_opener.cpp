#include "framework/core/browser_opener.hpp"

#include "framework/linux/glib_handle.hpp"

#include <gio/gio.h>

#include <string>

namespace framework {

namespace {

// GIO's default handler for the address's scheme (the desktop's "web browser" setting).
class GioBrowserOpener final : public BrowserOpener {
public:
    Result<void> open(std::string_view url) override {
        std::string address(url);
        GErrorHolder error;
        if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, error.out())) {
            return fail(error.message("no default browser"));
        }
        return {};
    }
};

}  // namespace

BrowserOpener& default_browser_opener() {
    static GioBrowserOpener opener;
    return opener;
}

}  // namespace framework
