#pragma once
// The two pages that the sign-in callback listener answers the browser with: success after a valid
// callback, failure for everything else. Each is self-contained (inline style sheet, logo and icon,
// no script, nothing outside itself) and holds nothing taken from the request.
// Thread: pure functions over constants; any thread.

#include <string>
#include <string_view>

namespace quarlent {

enum class SignInOutcome { success, failure };

// The texts of one page.
struct SignInPageText {
    std::string_view title;
    std::string_view message;
    std::string_view hint;
    std::string_view icon_class_suffix;  // appended to "status-icon"
    std::string_view icon_path;          // the status icon's drawing
};

const SignInPageText& sign_in_page_text(SignInOutcome outcome);
std::string_view sign_in_page_style();
std::string_view sign_in_brand_logo();

// The page as UTF-8 HTML.
std::string render_sign_in_page(SignInOutcome outcome);

}  // namespace quarlent
