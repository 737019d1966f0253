#pragma once
// The compiled-in command grants: which stock commands ("plugin:<namespace>|<command>")
// the page may call, from which window and web view and from which origin, and the one decision
// the command bridge asks of them.
// Thread: built once by generate_context on context_creation_thread; afterwards only read, from
// any thread, without a lock (nothing writes them).

#include "framework/core/invoke.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace config {

// The one capability that the security settings name; resolved at build time into ResolvedGrants.
inline constexpr std::string_view main_capability = "main-capability";

// A glob over a whole label, case-sensitive: "*" stands for any run of characters (none included),
// "?" for exactly one; every other character stands for itself. A pattern is made of the
// characters of a window or web-view label (ASCII letters, digits, "-", "/", ":" and "_") and the
// two wildcards; anything else, and an empty pattern, is refused.
class LabelPattern {
public:
    // The failure text states what is wrong; it does not repeat the input, so a caller names it.
    static framework::Result<LabelPattern> parse(std::string_view pattern);
    bool matches(std::string_view label) const;
    const std::string& text() const { return text_; }

private:
    explicit LabelPattern(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// The URL pattern of a remote grant: a glob, as LabelPattern, over the whole origin URL as the
// request named it (for example "https://*.example.com"). No grant of this program is remote.
class UrlPattern {
public:
    static framework::Result<UrlPattern> parse(std::string_view pattern);
    bool matches(std::string_view url) const;
    const std::string& text() const { return text_; }

private:
    explicit UrlPattern(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

struct LocalContext {};
struct RemoteContext {
    UrlPattern url_pattern;
};
// The origins a grant admits: local ones (the app origin and the shell's private schemes), or
// remote ones whose URL the pattern accepts.
using GrantContext = std::variant<LocalContext, RemoteContext>;

// One grant of one command.
struct CommandGrant {
    GrantContext context = LocalContext{};
    std::vector<LabelPattern> window_patterns;   // against the label of the calling web view's window
    std::vector<LabelPattern> webview_patterns;  // against the calling web view's own label
    std::optional<std::uint64_t> scope;          // a key of ResolvedGrants::command_scopes
};

// Two lists whose entries the facility that reads them defines (for the file system: paths).
struct GrantScope {
    std::vector<framework::Json> allow;
    std::vector<framework::Json> deny;
};

// Command name, compared byte for byte, to its grants in stored order. The transparent comparator
// lets a look-up take a string_view; the order is that of std::string (byte-wise).
using GrantTable = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

struct ResolvedGrants {
    GrantTable allowed;
    GrantTable denied;  // refused whenever called, whatever `allowed` says
    std::map<std::uint64_t, GrantScope> command_scopes;
    std::map<std::string, GrantScope, std::less<>> global_scopes;  // by namespace
    bool has_own_command_permissions = false;
};

// The stock facilities' permission catalogue. The full catalogue holds 520 permissions and 151
// named sets of "fs"; no decision reads it (the bridge decides from ResolvedGrants alone), so this
// holds only what the main capability draws on: for each granted command an "allow-" and a "deny-"
// permission, and the default sets that the capability names.
struct Permission {
    std::string identifier;             // "allow-read-file"
    std::vector<std::string> allow;     // command names it allows ("read_file")
    std::vector<std::string> deny;      // command names it denies
};

struct PermissionSet {
    std::string identifier;                // "default"
    std::vector<std::string> permissions;  // identifiers in this entry, or "<entry>:<set>" of another
};

struct CatalogueEntry {
    std::map<std::string, Permission, std::less<>> permissions;  // by identifier
    std::optional<PermissionSet> default_set;
};

struct PermissionCatalogue {
    // 15 entries: "core", "core:app", ..., "core:window", "dialog", "fs", "notification",
    // "process", "updater". A "core:" entry governs the namespace of its name without the prefix.
    std::map<std::string, CatalogueEntry, std::less<>> entries;
};

// The shell's access authority: the grants that the bridge decides by and the catalogue that it
// keeps beside them.
struct AccessAuthority {
    ResolvedGrants grants;
    PermissionCatalogue catalogue;
};

// The main capability resolved: 119 stock commands in 14 namespaces, each with one grant {local,
// window pattern "main"}. Fails only if a label pattern does not parse; the text names the pattern,
// the command and the parse error.
framework::Result<ResolvedGrants> resolve_main_capability();

// The catalogue (see PermissionCatalogue).
PermissionCatalogue make_permission_catalogue();

// The grants of `command` that admit a call from the web view `webview_label` in the window
// `window_label` with origin `origin`, in stored order; empty means the call is not granted.
// The pointers refer into `grants`.
std::vector<const CommandGrant*> check_command_grant(const ResolvedGrants& grants, std::string_view command,
                                                     std::string_view window_label, std::string_view webview_label,
                                                     const framework::Origin& origin);

}  // namespace config
