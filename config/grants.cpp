/*
 * Turns fixed tables of command names into the grants that decide a call and into a permission
 * catalogue describing the same commands. Both builders walk granted_namespaces, so a name added
 * to one of its tables reaches both results. Each command gets a local-only grant whose window
 * pattern goes through LabelPattern::parse. check_command_grant then takes a full command name,
 * consults the denied table first, and tests the origin and labels against each allowed grant,
 * using the glob matcher for the patterns. The tables are constant and the caller owns both
 * results, so the functions share no mutable state.
 */
#include "config/grants.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace config {

namespace {

// ---- the main capability, resolved -------------------------------------------------------------

// One namespace of granted commands: those that the facility's default set allows and those that
// the capability allows one by one. `catalogue_key` is the namespace's permission catalogue entry.
struct GrantedNamespace {
    std::string_view catalogue_key;
    std::string_view name;
    // Both spans view the static arrays below, so a row owns nothing. Either may be empty, and the
    // builders then pass over it. Only the names in this one are listed in the catalogue entry's
    // "default" set.
    std::span<const std::string_view> through_default_set;
    std::span<const std::string_view> one_by_one;
};

// The size is part of each table's type and has to follow its list. One name too many does not
// compile, but one too few leaves an empty last element, which the builders would turn into a
// grant for "plugin:app|".
constexpr std::array<std::string_view, 8> app_default = {
    "bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
    "framework_version", "version"};
constexpr std::array<std::string_view, 2> dialog_allowed = {"open", "save"};
constexpr std::array<std::string_view, 4> event_default = {"emit", "emit_to", "listen", "unlisten"};
constexpr std::array<std::string_view, 3> fs_allowed = {"read_file", "stat", "write_text_file"};
constexpr std::array<std::string_view, 5> image_default = {"from_bytes", "from_path", "new", "rgba", "size"};
constexpr std::array<std::string_view, 22> menu_default = {
    "append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
    "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_window_menu",
    "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text", "text"};
constexpr std::array<std::string_view, 16> notification_default = {
    "batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active", "get_pending",
    "is_permission_granted", "list_channels", "notify", "permission_state", "register_action_types",
    "register_listener", "remove_active", "request_permission", "show"};
constexpr std::array<std::string_view, 8> path_default = {
    "basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"};
constexpr std::array<std::string_view, 1> process_allowed = {"restart"};
constexpr std::array<std::string_view, 1> resources_default = {"close"};
constexpr std::array<std::string_view, 12> tray_default = {
    "get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
    "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"};
constexpr std::array<std::string_view, 4> updater_default = {"check", "download", "download_and_install", "install"};
constexpr std::array<std::string_view, 4> webview_default = {
    "get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"};
constexpr std::array<std::string_view, 28> window_default = {
    "activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
    "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
    "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable",
    "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
    "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"};
// Separate from window_default because it is allowed outside the default set: the command gets the
// same grant and the same pair of permissions, but "core:window" does not list it under "default".
constexpr std::array<std::string_view, 1> window_allowed = {"start_dragging"};

constexpr std::span<const std::string_view> none;

// For the core rows the first two columns differ, and they are not interchangeable: the "core:app"
// row fills the catalogue entry "core:app", while its commands are granted as "plugin:app|version"
// and so on.
const std::array<GrantedNamespace, 14> granted_namespaces = {{
    {"core:app", "app", app_default, none},
    {"dialog", "dialog", none, dialog_allowed},
    {"core:event", "event", event_default, none},
    {"fs", "fs", none, fs_allowed},
    {"core:image", "image", image_default, none},
    {"core:menu", "menu", menu_default, none},
    {"notification", "notification", notification_default, none},
    {"core:path", "path", path_default, none},
    {"process", "process", none, process_allowed},
    {"core:resources", "resources", resources_default, none},
    {"core:tray", "tray", tray_default, none},
    {"updater", "updater", updater_default, none},
    {"core:webview", "webview", webview_default, none},
    {"core:window", "window", window_default, window_allowed},
}};

// The catalogue entries whose default sets the "core" entry's default set gathers.
constexpr std::array<std::string_view, 9> core_entries = {
    "core:app", "core:event", "core:image", "core:menu", "core:path",
    "core:resources", "core:tray", "core:webview", "core:window"};

// ---- globs ---------------------------------------------------------------------------------------

// The byte length of the UTF-8 sequence that starts at text[at], so that "?" stands for one
// character of a non-ASCII label rather than one byte of it.
std::size_t character_length(std::string_view text, std::size_t at) {
    // The high bits of the first byte give the length: 0xC3 & 0xE0 is 0xC0, so 0xC3 0xA9 counts as
    // 2. A stray continuation byte such as 0xA9 fits none of the masks and counts as 1.
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0) length = 2;
    else if ((lead & 0xF0) == 0xE0) length = 3;
    else if ((lead & 0xF8) == 0xF0) length = 4;
    // The cap stops a sequence cut short by the end of the text from carrying the scan past it: a
    // lead byte for 3 with one byte left gives 1. With `at` inside the text the result is at least
    // 1, which the glob loop needs to make progress.
    return std::min(length, text.size() - at);
}

// Whole-text glob with "*" and "?", by the usual single-backtrack scan: on a mismatch after a "*",
// let that "*" take one more character and retry from there.
bool glob_matches(std::string_view pattern, std::string_view text) {
    constexpr auto no_star = std::string_view::npos;
    std::size_t p = 0, t = 0, star = no_star, star_text = 0;
    while (t < text.size()) {
        // Both wildcards are tested before the literal comparison, so a "*" or "?" in the pattern
        // keeps its meaning even when the text holds that same character.
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            t += character_length(text, t);
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first takes nothing. Its position and the text position are remembered for
            // a retry, and a later star overwrites them, since only the latest one ever has to
            // grow.
            star = p++;
            star_text = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != no_star) {
            // Example: "m*n" against "main". After "m" the star starts at text 1; "a" and then "i"
            // differ from "n", so star_text moves to 2 and then 3, where "n" matches and both ends
            // are reached. A pattern used up before the text also comes here.
            p = star + 1;
            star_text += character_length(text, star_text);
            t = star_text;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up, and trailing stars, which may stand for nothing, are skipped. Anything
    // left needs a character: "main*" matches "main", but "main?" does not.
    return p == pattern.size();
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool is_label_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
}

// A grant covers one kind of origin only: a local grant refuses every remote origin, and a remote
// grant refuses local ones before its URL pattern is looked at.
bool context_matches(const GrantContext& context, const framework::Origin& origin) {
    if (std::holds_alternative<LocalContext>(context)) return origin.kind == framework::OriginKind::local;
    return origin.kind == framework::OriginKind::remote &&
           std::get<RemoteContext>(context).url_pattern.matches(origin.url);
}

// An empty list matches no label, so it never means "any". A grant with neither window nor webview
// patterns therefore admits nothing.
bool any_matches(const std::vector<LabelPattern>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const LabelPattern& p) { return p.matches(label); });
}

// "allow-" or "deny-" and the command name with every "_" written as "-".
std::string permission_identifier(std::string_view action, std::string_view command) {
    // Replacement starts after the action, so only the command part is rewritten: "allow" and
    // "read_file" give "allow-read-file".
    std::string identifier = std::string(action) + "-" + std::string(command);
    std::replace(identifier.begin() + static_cast<std::ptrdiff_t>(action.size()), identifier.end(), '_', '-');
    return identifier;
}

}  // namespace

framework::Result<LabelPattern> LabelPattern::parse(std::string_view pattern) {
    if (pattern.empty()) return framework::fail("empty label pattern");
    for (char c : pattern) {
        if (!is_label_char(c) && c != '*' && c != '?') {
            // The loop sees single bytes, so quoting one byte of a multi-byte character would put
            // broken UTF-8 into the message. Only printable ASCII is shown as itself.
            std::string shown = (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f)
                                    ? std::string("'") + c + "'"
                                    : "a byte outside ASCII letters, digits and -/:_";
            return framework::fail("unexpected character " + shown +
                                   " in label pattern (allowed: ASCII letters, digits, -, /, :, _, * and ?)");
        }
    }
    return LabelPattern(std::string(pattern));
}

bool LabelPattern::matches(std::string_view label) const { return glob_matches(text_, label); }

framework::Result<UrlPattern> UrlPattern::parse(std::string_view pattern) {
    if (pattern.empty()) return framework::fail("empty URL pattern");
    for (char c : pattern) {
        // Bytes from 0x80 up are accepted here, unlike in a label pattern. The cast matters: where
        // char is signed, such a byte would be negative and fail the comparison with 0x20.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return framework::fail("space or control character in URL pattern");
    }
    return UrlPattern(std::string(pattern));
}

bool UrlPattern::matches(std::string_view url) const { return glob_matches(text_, url); }

// The result has only its allowed table filled; denied commands and scopes stay empty. The first
// pattern that fails to parse ends the whole build, so a caller never receives a partial set of
// grants.
framework::Result<ResolvedGrants> resolve_main_capability() {
    constexpr std::string_view window_pattern = "main";
    ResolvedGrants grants;
    for (const auto& space : granted_namespaces) {
        for (auto commands : {space.through_default_set, space.one_by_one}) {
            for (auto command : commands) {
                std::string name = "plugin:" + std::string(space.name) + "|" + std::string(command);
                // Parsed afresh for each command because the pattern is moved into that command's
                // grant below.
                auto pattern = LabelPattern::parse(window_pattern);
                if (!pattern) {
                    return framework::fail("window pattern " + in_quotes(window_pattern) + " of the grant of " + name +
                                           " is not a label pattern: " + pattern.error());
                }
                CommandGrant grant;
                grant.context = LocalContext{};
                grant.window_patterns.push_back(std::move(*pattern));
                // A name that occurred twice would gain a second grant rather than replace the
                // first. webview_patterns stays empty, so admission rests on the window label
                // alone.
                grants.allowed[name].push_back(std::move(grant));
            }
        }
    }
    return grants;
}

PermissionCatalogue make_permission_catalogue() {
    PermissionCatalogue catalogue;
    for (const auto& space : granted_namespaces) {
        // The reference stays valid while further entries are added, because std::map does not
        // move its elements.
        CatalogueEntry& entry = catalogue.entries[std::string(space.catalogue_key)];
        for (auto commands : {space.through_default_set, space.one_by_one}) {
            for (auto command : commands) {
                for (std::string_view action : {"allow", "deny"}) {
                    Permission permission;
                    permission.identifier = permission_identifier(action, command);
                    (action == "allow" ? permission.allow : permission.deny).emplace_back(command);
                    // The key is passed as an lvalue and copied into the pair's first member
                    // before the second member takes over the permission, so the move does not
                    // empty it.
                    entry.permissions.emplace(permission.identifier, std::move(permission));
                }
            }
        }
        // Entries without default commands ("dialog", "fs", "process") keep default_set unset,
        // which differs from having an empty set.
        if (!space.through_default_set.empty()) {
            PermissionSet set{"default", {}};
            for (auto command : space.through_default_set) set.permissions.push_back(permission_identifier("allow", command));
            entry.default_set = std::move(set);
        }
    }
    // "core" has no row of its own, so its entry is created here, with a default set but no
    // permissions. Its members name sets of other entries, such as "core:app:default", where the
    // set name follows the last colon.
    PermissionSet core_default{"default", {}};
    for (auto key : core_entries) core_default.permissions.push_back(std::string(key) + ":default");
    catalogue.entries["core"].default_set = std::move(core_default);
    return catalogue;
}

// The returned pointers stay valid only while `grants` lives and its vectors are unchanged, so it
// must not be a temporary whose result is kept.
std::vector<const CommandGrant*> check_command_grant(const ResolvedGrants& grants, std::string_view command,
                                                     std::string_view window_label, std::string_view webview_label,
                                                     const framework::Origin& origin) {
    std::vector<const CommandGrant*> admitting;
    // The presence of the name is enough: the contexts and patterns of a denied entry are not
    // examined, so a denial holds for every window, web view and origin.
    if (grants.denied.find(command) != grants.denied.end()) return admitting;
    auto found = grants.allowed.find(command);
    if (found == grants.allowed.end()) return admitting;
    for (const CommandGrant& grant : found->second) {
        if (!context_matches(grant.context, origin)) continue;
        // One matching label is enough. With the window pattern "main", any web view inside the
        // window "main" is admitted, whatever its own label; the window "Main" is not.
        if (any_matches(grant.webview_patterns, webview_label) || any_matches(grant.window_patterns, window_label)) {
            admitting.push_back(&grant);
        }
    }
    return admitting;
}

}  // namespace config
