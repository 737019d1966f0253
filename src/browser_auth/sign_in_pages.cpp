/*
 * Builds the complete HTML page for either sign-in outcome out of constant parts.
 * sign_in_page_text picks one of two sets of texts, and render_sign_in_page joins that set with
 * the shared style sheet and logo, in document order, into one string. The markup is the same for
 * both pages; only the texts, a class suffix and the icon differ. Nothing is kept between calls,
 * and each render returns a string of its own.
 */
#include "src/browser_auth/sign_in_pages.hpp"

namespace quarlent {

namespace {

// The page's only style sheet: tab-indented rules, beginning and ending with a line break.
constexpr std::string_view page_style =
    "\n"
    ":root {\n"
    "\tcolor-scheme: light;\n"
    "\tfont-family: Inter, -apple-system, BlinkMacSystemFont, \"Segoe UI\", sans-serif;\n"
    "}\n"
    "* {\n"
    "\tbox-sizing: border-box;\n"
    "}\n"
    "body {\n"
    "\tmargin: 0;\n"
    "\tmin-height: 100vh;\n"
    "\tdisplay: grid;\n"
    "\tplace-items: center;\n"
    "\tpadding: 24px;\n"
    "\tbackground: hsl(240 20% 97.1%);\n"
    "\tcolor: hsl(240 14.8% 10.6%);\n"
    "}\n"
    "main {\n"
    "\twidth: min(100%, 440px);\n"
    "}\n"
    ".brand {\n"
    "\tmargin-bottom: 64px;\n"
    "}\n"
    ".brand svg {\n"
    "\tdisplay: block;\n"
    "\twidth: 140px;\n"
    "\theight: auto;\n"
    "}\n"
    ".status-icon {\n"
    "\tdisplay: grid;\n"
    "\tplace-items: center;\n"
    "\twidth: 48px;\n"
    "\theight: 48px;\n"
    "\tborder-radius: 12px;\n"
    "\tbackground: hsl(168 71% 94.5%);\n"
    "\tcolor: hsl(166 87% 23.5%);\n"
    "}\n"
    ".status-icon svg {\n"
    "\twidth: 24px;\n"
    "\theight: 24px;\n"
    "}\n"
    ".status-icon.error {\n"
    "\tbackground: hsl(357 90% 95.9%);\n"
    "\tcolor: hsl(354 66% 41.2%);\n"
    "}\n"
    "h1 {\n"
    "\tmargin: 24px 0 12px;\n"
    "\tfont-size: clamp(28px, 5vw, 32px);\n"
    "\tline-height: 1.2;\n"
    "\tfont-weight: 600;\n"
    "\tletter-spacing: -0.035em;\n"
    "}\n"
    "p {\n"
    "\tmargin: 0;\n"
    "\tmax-width: 36ch;\n"
    "\tfont-size: 16px;\n"
    "\tline-height: 1.6;\n"
    "\tcolor: hsl(240 5.6% 35.3%);\n"
    "}\n"
    ".hint {\n"
    "\tmargin-top: 32px;\n"
    "\tpadding-top: 20px;\n"
    "\tborder-top: 1px solid hsl(240 10.6% 90.8%);\n"
    "\tfont-size: 14px;\n"
    "\tline-height: 1.5;\n"
    "}\n"
    "\n"
    "@media (max-width: 480px) {\n"
    "\t.brand {\n"
    "\t\tmargin-bottom: 48px;\n"
    "\t}\n"
    "}\n";

// The brand logo: the blue mark (a rounded square with a tail) and the name in near-black, one
// path per letter.
constexpr std::string_view brand_logo =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="680" height="200" viewBox="0 0 680 200" fill="none"><path fill="#3838F9" d="M68 20H132C158.51 20 180 41.49 180 68V132C180 158.51 158.51 180 132 180H68C41.49 180 20 158.51 20 132V68C20 41.49 41.49 20 68 20ZM76 50C61.64 50 50 61.64 50 76V124C50 138.36 61.64 150 76 150H124C138.36 150 150 138.36 150 124V76C150 61.64 138.36 50 124 50Z"/><path fill="#3838F9" d="M121.19 102.81L177.19 158.81L158.81 177.19L102.81 121.19Z"/><path fill="#18191B" d="M303.5 99.1C303.5 121.7 285.2 140 262.6 140C240 140 221.7 121.7 221.7 99.1C221.7 76.5 240 58.2 262.6 58.2C285.2 58.2 303.5 76.5 303.5 99.1ZM290.4 99.1C290.4 83.7 278 71.3 262.6 71.3C247.3 71.3 234.8 83.7 234.8 99.1C234.8 114.5 247.3 126.9 262.6 126.9C278 126.9 290.4 114.5 290.4 99.1ZM280.4 107.6L308.2 135.4L298.9 144.6L271.1 116.8Z"/><path fill="#18191B" d="M316.6 81.1H326.4C327.3 81.1 328.1 81.8 328.1 82.7V115.5C328.1 116.4 327.3 117.1 326.4 117.1H316.6C315.7 117.1 315 116.4 315 115.5V82.7C315 81.8 315.7 81.1 316.6 81.1ZM349.3 81.1H359.2C360.1 81.1 360.8 81.8 360.8 82.7V138.4C360.8 139.3 360.1 140 359.2 140H349.3C348.4 140 347.7 139.3 347.7 138.4V82.7C347.7 81.8 348.4 81.1 349.3 81.1ZM360.8 117.1C360.8 129.7 350.5 140 337.9 140C325.2 140 315 129.7 315 117.1L328.1 117.1C328.1 122.5 332.5 126.9 337.9 126.9C343.3 126.9 347.7 122.5 347.7 117.1Z"/><path fill="#18191B" d="M427.9 110.6C427.9 126.8 414.7 140 398.4 140C382.2 140 369 126.8 369 110.6C369 94.3 382.2 81.1 398.4 81.1C414.7 81.1 427.9 94.3 427.9 110.6ZM414.8 110.6C414.8 101.5 407.5 94.2 398.4 94.2C389.4 94.2 382.1 101.5 382.1 110.6C382.1 119.6 389.4 126.9 398.4 126.9C407.5 126.9 414.8 119.6 414.8 110.6ZM416.4 81.1H426.2C427.1 81.1 427.9 81.8 427.9 82.7V138.4C427.9 139.3 427.1 140 426.2 140H416.4C415.5 140 414.8 139.3 414.8 138.4V82.7C414.8 81.8 415.5 81.1 416.4 81.1Z"/><path fill="#18191B" d="M437.7 81.1H447.5C448.4 81.1 449.1 81.8 449.1 82.7V138.4C449.1 139.3 448.4 140 447.5 140H437.7C436.8 140 436.1 139.3 436.1 138.4V82.7C436.1 81.8 436.8 81.1 437.7 81.1ZM439.3 110.6C439.3 100 444.9 90.3 454 85C463.2 79.8 474.4 79.8 483.5 85L477 96.4C471.9 93.5 465.7 93.5 460.6 96.4C455.5 99.3 452.4 104.7 452.4 110.6Z"/><path fill="#18191B" d="M496.6 53.3H506.4C507.3 53.3 508 54 508 54.9V138.4C508 139.3 507.3 140 506.4 140H496.6C495.7 140 494.9 139.3 494.9 138.4V54.9C494.9 54 495.7 53.3 496.6 53.3Z"/><path fill="#18191B" d="M569.8 127.4C561.5 139.3 545.7 143.4 532.6 137C519.6 130.5 513.2 115.6 517.6 101.7C521.9 87.8 535.8 79.2 550.1 81.4C564.5 83.7 575.1 96 575.1 110.6L562 110.6C562 102.5 556.1 95.6 548.2 94.4C540.2 93.2 532.5 97.9 530.1 105.6C527.6 113.3 531.2 121.7 538.4 125.2C545.7 128.8 554.4 126.5 559.1 119.9ZM521.1 104.8H570.2C571.1 104.8 571.8 105.6 571.8 106.5V114.6C571.8 115.5 571.1 116.3 570.2 116.3H521.1C520.2 116.3 519.5 115.5 519.5 114.6V106.5C519.5 105.6 520.2 104.8 521.1 104.8Z"/><path fill="#18191B" d="M584.9 81.1H594.7C595.6 81.1 596.4 81.8 596.4 82.7V138.4C596.4 139.3 595.6 140 594.7 140H584.9C584 140 583.3 139.3 583.3 138.4V82.7C583.3 81.8 584 81.1 584.9 81.1ZM583.3 104C583.3 91.4 593.5 81.1 606.2 81.1C618.8 81.1 629.1 91.4 629.1 104L616 104C616 98.6 611.6 94.2 606.2 94.2C600.8 94.2 596.4 98.6 596.4 104ZM617.6 104H627.5C628.4 104 629.1 104.7 629.1 105.6V138.4C629.1 139.3 628.4 140 627.5 140H617.6C616.7 140 616 139.3 616 138.4V105.6C616 104.7 616.7 104 617.6 104Z"/><path fill="#18191B" d="M648.7 63.1H658.5C659.5 63.1 660.2 63.8 660.2 64.7V138.4C660.2 139.3 659.5 140 658.5 140H648.7C647.8 140 647.1 139.3 647.1 138.4V64.7C647.1 63.8 647.8 63.1 648.7 63.1ZM638.9 81.1H668.4C669.3 81.1 670 81.8 670 82.7V90.9C670 91.8 669.3 92.6 668.4 92.6H638.9C638 92.6 637.3 91.8 637.3 90.9V82.7C637.3 81.8 638 81.1 638.9 81.1Z"/></svg>)svg";

// The values fill SignInPageText by position: title, message, hint, class suffix, icon. All five
// are string views, so swapping two of them still compiles and shows up only on the page. The icon
// is a tick: it starts at 5,12, goes 4 right and 4 down to 9,16, then up to 19,6.
constexpr SignInPageText success_text = {
    "Continue in Quarlent",
    "The browser step is complete. Return to the desktop app to finish signing in.",
    "You can close this tab.",
    "",
    R"(<path d="m5 12 4 4L19 6"/>)",
};

// The suffix needs its leading space: appended to "status-icon" it gives the two classes
// "status-icon error", while without the space the single name "status-iconerror" would match
// neither style rule. The icon is an exclamation mark: a line from 12,7 down to 12,13, then a move
// to 12,17 and a stroke 0.01 long, which the round line caps turn into a dot.
constexpr SignInPageText failure_text = {
    "Sign-in link not recognized",
    "Return to Quarlent and start Google sign-in again.",
    "This tab can be closed.",
    " error",
    R"(<path d="M12 7v6m0 4h.01"/>)",
};

}  // namespace

// The view points at a constant with static storage, so it stays valid for the whole run.
std::string_view sign_in_page_style() { return page_style; }

// The drawing states a size of 680 by 200, but the style sheet's ".brand svg" rule overrides it:
// 140 px wide with automatic height comes to about 41 px.
std::string_view sign_in_brand_logo() { return brand_logo; }

// Any outcome but success gets the failure texts, so an enumerator added later would show the
// failure page until it is handled here. The reference is to a constant and may be kept.
const SignInPageText& sign_in_page_text(SignInOutcome outcome) {
    return outcome == SignInOutcome::success ? success_text : failure_text;
}

// Appends the page strictly from top to bottom. Several elements are opened in one line and closed
// in a later one, so the lines can't be reordered on their own.
std::string render_sign_in_page(SignInOutcome outcome) {
    const SignInPageText& text = sign_in_page_text(outcome);
    // The values are fixed texts of this file, so they go in unescaped.
    std::string page;
    // This is only a starting capacity that saves repeated growth. A longer logo or style sheet
    // makes the string reallocate but doesn't cut the page short.
    page.reserve(6144);
    // The doctype has to come first in the output, as browsers otherwise use quirks mode and may
    // lay the page out differently.
    page += "<!doctype html>\n";
    page += "<html lang=\"en\">\n";
    page += "<head>\n";
    // Browsers look for this declaration within the first 1024 bytes. It stands ahead of the
    // title, whose middle dot is the page's only non-ASCII character.
    page += "  <meta charset=\"utf-8\">\n";
    // Without this, phones lay the page out on a wide virtual screen and the style sheet's rule
    // for at most 480 px would not apply.
    page += "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "  <title>";
    page += text.title;
    // The space after the second escape also ends it, since a hex digit in that place would be
    // read as part of the escape. The success page's title becomes "Continue in Quarlent ·
    // Quarlent".
    page += " \xC2\xB7 Quarlent</title>\n";  // U+00B7 MIDDLE DOT in UTF-8
    page += "  <style>";
    // Style content is raw text to the browser: character references are not decoded, and the
    // first closing style tag ends it, so the sheet must not contain one.
    page += page_style;
    page += "</style>\n";
    page += "</head>\n";
    page += "<body>\n";
    page += "  <main>\n";
    // The role and label give the logo a spoken name, as the drawing itself has no title.
    page += "    <div class=\"brand\" role=\"img\" aria-label=\"Quarlent\">";
    page += brand_logo;
    page += "</div>\n";
    // The class attribute is left open here so that the suffix lands inside the quotes; the line
    // after the suffix closes it.
    page += "    <div class=\"status-icon";
    page += text.icon_class_suffix;
    page += "\" aria-hidden=\"true\">\n";
    // The stroke takes the text colour of the surrounding box, so the error class recolours the
    // icon along with the background. The 24-unit view box is shown at 24 px, which makes the
    // stroke 2 px wide.
    page += "      <svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" "
            "stroke-linecap=\"round\" stroke-linejoin=\"round\">";
    // This is a whole path element and not just its coordinates, so escaping it would show markup
    // as text instead of an icon.
    page += text.icon_path;
    page += "</svg>\n";
    page += "    </div>\n";
    page += "    <h1>";
    page += text.title;
    page += "</h1>\n";
    page += "    <p>";
    page += text.message;
    page += "</p>\n";
    // The hint is also a paragraph, but the class rule outranks the plain "p" rule, so its 14 px
    // size and 32 px top margin win.
    page += "    <p class=\"hint\">";
    page += text.hint;
    page += "</p>\n";
    page += "  </main>\n";
    page += "</body>\n";
    page += "</html>";
    return page;
}

}  // namespace quarlent
