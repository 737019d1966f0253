#include "config/grants.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using config::CommandGrant;
using config::LabelPattern;
using config::ResolvedGrants;
using framework::Origin;
using framework::OriginKind;

const Origin app_origin{OriginKind::local, "app://localhost"};
const Origin app_script_origin{OriginKind::local, "http://quarlent-app.localhost"};
const Origin remote_site{OriginKind::remote, "https://attacker.example"};

// The 119 granted names, spelled out here (not taken from the code under test), in byte order.
const std::vector<std::string> expected_names = {
    "plugin:app|bundle_type", "plugin:app|framework_version", "plugin:app|identifier", "plugin:app|name",
    "plugin:app|register_listener", "plugin:app|remove_listener", "plugin:app|supports_multiple_windows",
    "plugin:app|version",
    "plugin:dialog|open", "plugin:dialog|save",
    "plugin:event|emit", "plugin:event|emit_to", "plugin:event|listen", "plugin:event|unlisten",
    "plugin:fs|read_file", "plugin:fs|stat", "plugin:fs|write_text_file",
    "plugin:image|from_bytes", "plugin:image|from_path", "plugin:image|new", "plugin:image|rgba",
    "plugin:image|size",
    "plugin:menu|append", "plugin:menu|create_default", "plugin:menu|get", "plugin:menu|insert",
    "plugin:menu|is_checked", "plugin:menu|is_enabled", "plugin:menu|items", "plugin:menu|new",
    "plugin:menu|popup", "plugin:menu|prepend", "plugin:menu|remove", "plugin:menu|remove_at",
    "plugin:menu|set_accelerator", "plugin:menu|set_as_app_menu", "plugin:menu|set_as_help_menu_for_nsapp",
    "plugin:menu|set_as_window_menu", "plugin:menu|set_as_windows_menu_for_nsapp", "plugin:menu|set_checked",
    "plugin:menu|set_enabled", "plugin:menu|set_icon", "plugin:menu|set_text", "plugin:menu|text",
    "plugin:notification|batch", "plugin:notification|cancel", "plugin:notification|check_permissions",
    "plugin:notification|create_channel", "plugin:notification|delete_channel", "plugin:notification|get_active",
    "plugin:notification|get_pending", "plugin:notification|is_permission_granted",
    "plugin:notification|list_channels", "plugin:notification|notify", "plugin:notification|permission_state",
    "plugin:notification|register_action_types", "plugin:notification|register_listener",
    "plugin:notification|remove_active", "plugin:notification|request_permission", "plugin:notification|show",
    "plugin:path|basename", "plugin:path|dirname", "plugin:path|extname", "plugin:path|is_absolute",
    "plugin:path|join", "plugin:path|normalize", "plugin:path|resolve", "plugin:path|resolve_directory",
    "plugin:process|restart",
    "plugin:resources|close",
    "plugin:tray|get_by_id", "plugin:tray|new", "plugin:tray|remove_by_id", "plugin:tray|set_icon",
    "plugin:tray|set_icon_as_template", "plugin:tray|set_icon_with_as_template", "plugin:tray|set_menu",
    "plugin:tray|set_show_menu_on_left_click", "plugin:tray|set_temp_dir_path", "plugin:tray|set_title",
    "plugin:tray|set_tooltip", "plugin:tray|set_visible",
    "plugin:updater|check", "plugin:updater|download", "plugin:updater|download_and_install",
    "plugin:updater|install",
    "plugin:webview|get_all_webviews", "plugin:webview|internal_toggle_devtools",
    "plugin:webview|webview_position", "plugin:webview|webview_size",
    "plugin:window|activity_name", "plugin:window|available_monitors", "plugin:window|current_monitor",
    "plugin:window|cursor_position", "plugin:window|get_all_windows", "plugin:window|inner_position",
    "plugin:window|inner_size", "plugin:window|internal_toggle_maximize", "plugin:window|is_always_on_top",
    "plugin:window|is_closable", "plugin:window|is_decorated", "plugin:window|is_enabled",
    "plugin:window|is_focused", "plugin:window|is_fullscreen", "plugin:window|is_maximizable",
    "plugin:window|is_maximized", "plugin:window|is_minimizable", "plugin:window|is_minimized",
    "plugin:window|is_resizable", "plugin:window|is_visible", "plugin:window|monitor_from_point",
    "plugin:window|outer_position", "plugin:window|outer_size", "plugin:window|primary_monitor",
    "plugin:window|scale_factor", "plugin:window|scene_identifier", "plugin:window|start_dragging",
    "plugin:window|theme", "plugin:window|title",
};

ResolvedGrants resolved() {
    auto grants = config::resolve_main_capability();
    EXPECT_TRUE(grants.ok()) << grants.error();
    return grants.ok() ? std::move(*grants) : ResolvedGrants{};
}

bool granted(const ResolvedGrants& grants, const std::string& command, std::string_view window = "main",
             std::string_view webview = "main", const Origin& origin = app_origin) {
    return !config::check_command_grant(grants, command, window, webview, origin).empty();
}

LabelPattern pattern(std::string_view text) {
    auto parsed = LabelPattern::parse(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error();
    return *parsed;
}

TEST(MainCapability, ResolvesToExactlyThe119NamesInByteOrder) {
    auto grants = resolved();
    std::vector<std::string> names;
    for (const auto& [name, list] : grants.allowed) names.push_back(name);
    EXPECT_EQ(names.size(), 119u);
    EXPECT_EQ(names, expected_names);
    EXPECT_TRUE(grants.denied.empty());
    EXPECT_TRUE(grants.command_scopes.empty());
    EXPECT_TRUE(grants.global_scopes.empty());
    EXPECT_FALSE(grants.has_own_command_permissions);
}

TEST(MainCapability, SpansFourteenNamespacesWithTheirCounts) {
    std::map<std::string, int> counts;
    for (const auto& [name, list] : resolved().allowed) {
        ASSERT_TRUE(name.starts_with("plugin:"));
        counts[name.substr(7, name.find('|') - 7)]++;
    }
    const std::map<std::string, int> expected = {
        {"app", 8},        {"dialog", 2},  {"event", 4},         {"fs", 3},    {"image", 5},
        {"menu", 22},      {"notification", 16}, {"path", 8},    {"process", 1}, {"resources", 1},
        {"tray", 12},      {"updater", 4}, {"webview", 4},       {"window", 29},
    };
    EXPECT_EQ(counts, expected);
}

TEST(MainCapability, EveryGrantIsLocalToWindowMainWithoutWebviewPatternOrScope) {
    for (const auto& [name, list] : resolved().allowed) {
        SCOPED_TRACE(name);
        ASSERT_EQ(list.size(), 1u);
        const CommandGrant& grant = list.front();
        EXPECT_TRUE(std::holds_alternative<config::LocalContext>(grant.context));
        ASSERT_EQ(grant.window_patterns.size(), 1u);
        EXPECT_EQ(grant.window_patterns.front().text(), "main");
        EXPECT_TRUE(grant.webview_patterns.empty());
        EXPECT_FALSE(grant.scope.has_value());
    }
}

TEST(CheckCommandGrant, AdmitsEveryNameFromALocalOriginInWindowMain) {
    auto grants = resolved();
    for (const auto& name : expected_names) {
        SCOPED_TRACE(name);
        auto admitting = config::check_command_grant(grants, name, "main", "main", app_origin);
        ASSERT_EQ(admitting.size(), 1u);
        EXPECT_EQ(admitting.front(), &grants.allowed.find(name)->second.front());
        EXPECT_TRUE(granted(grants, name, "main", "main", app_script_origin));
        // The web view's own label plays no part when the window matches.
        EXPECT_TRUE(granted(grants, name, "main", "preview-frame"));
    }
}

TEST(CheckCommandGrant, RefusesNamesOutsideTheTable) {
    auto grants = resolved();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"file system read_dir", "plugin:fs|read_dir"},
        {"file system read_text_file", "plugin:fs|read_text_file"},
        {"file system write_file", "plugin:fs|write_file"},
        {"file system remove", "plugin:fs|remove"},
        {"dialog message", "plugin:dialog|message"},
        {"process exit", "plugin:process|exit"},
        {"window close", "plugin:window|close"},
        {"window set_title", "plugin:window|set_title"},
        {"unknown namespace", "plugin:shell|open"},
        {"no bar", "plugin:fs"},
        {"no bar, namespace and command run together", "plugin:fsread_file"},
        {"empty command", "plugin:fs|"},
        {"extra part after the command", "plugin:fs|read_file|x"},
        {"trailing space", "plugin:fs|read_file "},
        {"without prefix", "fs|read_file"},
        {"own command", "desktop_read_session"},
        {"empty", ""},
    };
    for (const auto& [why, name] : cases) {
        SCOPED_TRACE(why);
        EXPECT_FALSE(granted(grants, name));
    }
}

TEST(CheckCommandGrant, IsCaseSensitiveInEveryLetterOfEveryName) {
    auto grants = resolved();
    for (const auto& name : expected_names) {
        // Each letter in turn in the other case, and the namespace in capitals.
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (!std::isalpha(static_cast<unsigned char>(name[i]))) continue;
            std::string variant = name;
            variant[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(variant[i])));
            SCOPED_TRACE(variant);
            EXPECT_FALSE(granted(grants, variant));
        }
        std::string capitals = name;
        for (std::size_t i = 7; i < capitals.find('|'); ++i) {
            capitals[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitals[i])));
        }
        EXPECT_FALSE(granted(grants, capitals)) << capitals;
    }
}

TEST(CheckCommandGrant, RefusesRemoteOriginsAndOtherWindows) {
    auto grants = resolved();
    const std::string name = "plugin:fs|read_file";
    EXPECT_TRUE(granted(grants, name));
    EXPECT_FALSE(granted(grants, name, "main", "main", remote_site));
    EXPECT_FALSE(granted(grants, name, "main", "main", Origin{OriginKind::remote, "null"}));
    // A remote origin whose URL looks like the app's is still remote: the kind decides.
    EXPECT_FALSE(granted(grants, name, "main", "main", Origin{OriginKind::remote, "app://localhost"}));
    for (const char* window : {"Main", "MAIN", "main2", "mai", "main ", " main", "", "other"}) {
        SCOPED_TRACE(window);
        EXPECT_FALSE(granted(grants, name, window, "main"));
    }
}

TEST(CheckCommandGrant, AdmitsThroughAWebviewPatternWhenTheWindowDoesNotMatch) {
    ResolvedGrants grants;
    CommandGrant grant;
    grant.window_patterns.push_back(pattern("main"));
    grant.webview_patterns.push_back(pattern("panel-*"));
    grants.allowed["plugin:fs|stat"].push_back(std::move(grant));

    EXPECT_TRUE(granted(grants, "plugin:fs|stat", "settings", "panel-left"));
    EXPECT_TRUE(granted(grants, "plugin:fs|stat", "main", "other"));
    EXPECT_FALSE(granted(grants, "plugin:fs|stat", "settings", "other"));
    EXPECT_FALSE(granted(grants, "plugin:fs|stat", "settings", "panel-left", remote_site));
}

TEST(CheckCommandGrant, DeniedWinsOverAnyAllowingGrant) {
    auto grants = resolved();
    ASSERT_TRUE(granted(grants, "plugin:process|restart"));
    CommandGrant denial;
    denial.window_patterns.push_back(pattern("nothing-matches-this"));
    grants.denied["plugin:process|restart"].push_back(std::move(denial));
    EXPECT_FALSE(granted(grants, "plugin:process|restart"));
    EXPECT_TRUE(granted(grants, "plugin:fs|stat"));
}

TEST(CheckCommandGrant, GivesEveryAdmittingGrantInStoredOrder) {
    ResolvedGrants grants;
    auto& list = grants.allowed["plugin:fs|stat"];
    for (const char* window : {"ma*", "other", "m?in"}) {
        CommandGrant grant;
        grant.window_patterns.push_back(pattern(window));
        grant.scope = list.size();
        list.push_back(std::move(grant));
    }
    auto admitting = config::check_command_grant(grants, "plugin:fs|stat", "main", "x", app_origin);
    ASSERT_EQ(admitting.size(), 2u);
    EXPECT_EQ(admitting[0]->scope, 0u);
    EXPECT_EQ(admitting[1]->scope, 2u);
}

TEST(CheckCommandGrant, MatchesARemoteGrantByItsUrlPattern) {
    ResolvedGrants grants;
    CommandGrant grant;
    auto url = config::UrlPattern::parse("https://*.quarlent.example");
    ASSERT_TRUE(url.ok()) << url.error();
    grant.context = config::RemoteContext{*url};
    grant.window_patterns.push_back(pattern("main"));
    grants.allowed["plugin:app|version"].push_back(std::move(grant));

    EXPECT_TRUE(granted(grants, "plugin:app|version", "main", "main", {OriginKind::remote, "https://a.quarlent.example"}));
    EXPECT_FALSE(granted(grants, "plugin:app|version", "main", "main", {OriginKind::remote, "https://quarlent.example"}));
    EXPECT_FALSE(granted(grants, "plugin:app|version", "main", "main", {OriginKind::remote, "http://a.quarlent.example"}));
    // A remote grant does not admit a local origin.
    EXPECT_FALSE(granted(grants, "plugin:app|version", "main", "main", app_origin));
}

TEST(LabelPattern, MatchesTheWholeLabelCaseSensitively) {
    struct Row {
        const char* pattern;
        const char* label;
        bool matches;
    };
    const std::vector<Row> rows = {
        {"main", "main", true},      {"main", "Main", false},       {"main", "main2", false},
        {"main", "mai", false},      {"main", "xmain", false},      {"main", "", false},
        {"*", "", true},             {"*", "anything", true},       {"ma*", "ma", true},
        {"ma*", "main", true},       {"ma*", "Main", false},        {"*n", "main", true},
        {"*n", "mainx", false},      {"m?in", "main", true},        {"m?in", "min", false},
        {"?", "\xC3\xA9", true},     {"??", "\xC3\xA9", false},     {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},  {"*-panel", "left-panel", true}, {"*a*", "bbb", false},
        {"preview/*:tab_?", "preview/x:tab_1", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.pattern) + " against " + row.label);
        EXPECT_EQ(pattern(row.pattern).matches(row.label), row.matches);
    }
}

TEST(LabelPattern, RefusesPatternsThatAreNotMadeOfLabelCharacters) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"", "empty label pattern"},
        {"ma in", "unexpected character ' ' in label pattern (allowed: ASCII letters, digits, -, /, :, _, * and ?)"},
        {"[main]", "unexpected character '[' in label pattern (allowed: ASCII letters, digits, -, /, :, _, * and ?)"},
        {"m\xC3\xA4in",
         "unexpected character a byte outside ASCII letters, digits and -/:_ in label pattern (allowed: ASCII "
         "letters, digits, -, /, :, _, * and ?)"},
    };
    for (const auto& [text, message] : rows) {
        SCOPED_TRACE(text);
        auto parsed = LabelPattern::parse(text);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error(), message);
    }
}

TEST(PermissionCatalogue, HasTheFifteenEntriesAndAnAllowAndDenyForEachGrantedCommand) {
    auto catalogue = config::make_permission_catalogue();
    std::vector<std::string> keys;
    for (const auto& [key, entry] : catalogue.entries) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu",
                                              "core:path", "core:resources", "core:tray", "core:webview",
                                              "core:window", "dialog", "fs", "notification", "process",
                                              "updater"}));
    std::size_t permissions = 0;
    for (const auto& [key, entry] : catalogue.entries) permissions += entry.permissions.size();
    EXPECT_EQ(permissions, 2u * 119u);

    const auto& fs = catalogue.entries.at("fs");
    ASSERT_TRUE(fs.permissions.contains("allow-read-file"));
    EXPECT_EQ(fs.permissions.at("allow-read-file").allow, std::vector<std::string>{"read_file"});
    EXPECT_EQ(fs.permissions.at("deny-write-text-file").deny, std::vector<std::string>{"write_text_file"});

    const auto& core = catalogue.entries.at("core");
    ASSERT_TRUE(core.default_set.has_value());
    EXPECT_EQ(core.default_set->permissions,
              (std::vector<std::string>{"core:app:default", "core:event:default", "core:image:default",
                                        "core:menu:default", "core:path:default", "core:resources:default",
                                        "core:tray:default", "core:webview:default", "core:window:default"}));
    // start_dragging is granted one by one, not through the window's default set.
    const auto& window_default = catalogue.entries.at("core:window").default_set->permissions;
    EXPECT_EQ(window_default.size(), 28u);
    EXPECT_EQ(std::count(window_default.begin(), window_default.end(), "allow-start-dragging"), 0);
    EXPECT_EQ(std::count(window_default.begin(), window_default.end(), "allow-internal-toggle-maximize"), 1);
    EXPECT_TRUE(catalogue.entries.at("core:window").permissions.contains("allow-start-dragging"));
}

}  // namespace
