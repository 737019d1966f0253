// The two pages that the sign-in listener answers the browser with, byte for byte.

#include "src/browser_auth/sign_in_pages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quarlent::SignInOutcome;

// Counts overlapping hits, because each search resumes one character past the last hit: "aa" in
// "aaa" counts 2. Resuming there also guarantees progress, so the loop ends.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Compared on its own in the style test and embedded again by expected_page, so a change to the
// sheet fails both page tests as well. It starts and ends with a line break, which puts the style
// tags on lines of their own in the page.
const std::string expected_style =
    "\n"
    ":root {\n\tcolor-scheme: light;\n\tfont-family: Inter, -apple-system, BlinkMacSystemFont, \"Segoe UI\", sans-serif;\n}\n"
    "* {\n\tbox-sizing: border-box;\n}\n"
    "body {\n\tmargin: 0;\n\tmin-height: 100vh;\n\tdisplay: grid;\n\tplace-items: center;\n\tpadding: 24px;\n"
    "\tbackground: hsl(240 20% 97.1%);\n\tcolor: hsl(240 14.8% 10.6%);\n}\n"
    "main {\n\twidth: min(100%, 440px);\n}\n"
    ".brand {\n\tmargin-bottom: 64px;\n}\n"
    ".brand svg {\n\tdisplay: block;\n\twidth: 140px;\n\theight: auto;\n}\n"
    ".status-icon {\n\tdisplay: grid;\n\tplace-items: center;\n\twidth: 48px;\n\theight: 48px;\n\tborder-radius: 12px;\n"
    "\tbackground: hsl(168 71% 94.5%);\n\tcolor: hsl(166 87% 23.5%);\n}\n"
    ".status-icon svg {\n\twidth: 24px;\n\theight: 24px;\n}\n"
    ".status-icon.error {\n\tbackground: hsl(357 90% 95.9%);\n\tcolor: hsl(354 66% 41.2%);\n}\n"
    "h1 {\n\tmargin: 24px 0 12px;\n\tfont-size: clamp(28px, 5vw, 32px);\n\tline-height: 1.2;\n\tfont-weight: 600;\n"
    "\tletter-spacing: -0.035em;\n}\n"
    "p {\n\tmargin: 0;\n\tmax-width: 36ch;\n\tfont-size: 16px;\n\tline-height: 1.6;\n\tcolor: hsl(240 5.6% 35.3%);\n}\n"
    ".hint {\n\tmargin-top: 32px;\n\tpadding-top: 20px;\n\tborder-top: 1px solid hsl(240 10.6% 90.8%);\n\tfont-size: 14px;\n"
    "\tline-height: 1.5;\n}\n"
    "\n"
    "@media (max-width: 480px) {\n\t.brand {\n\t\tmargin-bottom: 48px;\n\t}\n}\n";

// The suffix is joined directly to the class name "status-icon", so it must bring its own leading
// space or be empty. The logo is taken from the library itself, so the page tests prove only where
// it stands; its content is checked by the logo test.
std::string expected_page(const std::string& title, const std::string& suffix, const std::string& icon,
                          const std::string& message, const std::string& hint) {
    // The two bytes C2 B7 are the middle dot in UTF-8. The space after them matters, because a hex
    // digit there would be read as part of the escape. Nothing follows the closing html tag, not
    // even a line break.
    return "<!doctype html>\n"
           "<html lang=\"en\">\n"
           "<head>\n"
           "  <meta charset=\"utf-8\">\n"
           "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "  <title>" + title + " \xC2\xB7 Quarlent</title>\n"
           "  <style>" + expected_style + "</style>\n"
           "</head>\n"
           "<body>\n"
           "  <main>\n"
           "    <div class=\"brand\" role=\"img\" aria-label=\"Quarlent\">" + std::string(quarlent::sign_in_brand_logo()) +
           "</div>\n"
           "    <div class=\"status-icon" + suffix + "\" aria-hidden=\"true\">\n"
           "      <svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" "
           "stroke-linecap=\"round\" stroke-linejoin=\"round\">" + icon + "</svg>\n"
           "    </div>\n"
           "    <h1>" + title + "</h1>\n"
           "    <p>" + message + "</p>\n"
           "    <p class=\"hint\">" + hint + "</p>\n"
           "  </main>\n"
           "</body>\n"
           "</html>";
}

TEST(SignInPages, SuccessPageByteForByte) {
    EXPECT_EQ(quarlent::render_sign_in_page(SignInOutcome::success),
              expected_page("Continue in Quarlent", "", "<path d=\"m5 12 4 4L19 6\"/>",
                            "The browser step is complete. Return to the desktop app to finish signing in.",
                            "You can close this tab."));
}

// The suffix " error" yields the class list "status-icon error", which the sheet's
// .status-icon.error rule needs to colour the icon.
TEST(SignInPages, FailurePageByteForByte) {
    EXPECT_EQ(quarlent::render_sign_in_page(SignInOutcome::failure),
              expected_page("Sign-in link not recognized", " error", "<path d=\"M12 7v6m0 4h.01\"/>",
                            "Return to Quarlent and start Google sign-in again.", "This tab can be closed."));
}

TEST(SignInPages, StyleSheetIs1163BytesBetweenLineBreaks) {
    EXPECT_EQ(quarlent::sign_in_page_style(), expected_style);
    // The fixed length also guards the expected text above: the same edit made to both sheets
    // would pass the comparison but still fail here.
    EXPECT_EQ(quarlent::sign_in_page_style().size(), 1163u);
}

TEST(SignInPages, LogoIsTheStatedSvgDocument) {
    const std::string logo(quarlent::sign_in_brand_logo());
    EXPECT_EQ(logo.size(), 3718u);
    EXPECT_TRUE(logo.starts_with("<svg "));
    EXPECT_TRUE(logo.ends_with("</svg>"));
    // Cut at the first '>', so the attributes must stand on the root element; a fill="none" on an
    // inner shape would not count.
    const std::string root = logo.substr(0, logo.find('>'));
    for (const char* attribute : {"width=\"680\"", "height=\"200\"", "viewBox=\"0 0 680 200\"", "fill=\"none\""}) {
        EXPECT_NE(root.find(attribute), std::string::npos) << attribute;
    }
    EXPECT_EQ(count_of(logo, "<path "), 10u);
    // The mark comes first, in the brand blue; the name follows in near-black.
    EXPECT_EQ(count_of(logo, "fill=\"#3838F9\""), 2u);
    // With the 2 blue fills this makes 10, the same number as the paths counted above.
    EXPECT_EQ(count_of(logo, "fill=\"#18191B\""), 8u);
    // The last blue fill must come before the first near-black one, which rules out any mixing of
    // the two groups.
    EXPECT_LT(logo.rfind("#3838F9"), logo.find("#18191B"));
}

// Looks for the markup and CSS forms that would make the browser fetch something else or run a
// script, in both outcomes.
TEST(SignInPages, PagesAreSelfContained) {
    for (auto outcome : {SignInOutcome::success, SignInOutcome::failure}) {
        const std::string page = quarlent::render_sign_in_page(outcome);
        for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link", "<img", "<iframe"}) {
            EXPECT_EQ(page.find(outside), std::string::npos) << outside;
        }
        // A single carriage return would mean that line endings were converted somewhere, which
        // the byte-for-byte pages do not allow.
        EXPECT_EQ(page.find('\r'), std::string::npos);
        EXPECT_FALSE(page.ends_with("\n"));
    }
}

}  // namespace
