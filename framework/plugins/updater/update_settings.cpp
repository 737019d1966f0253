/*
 * Turns the updater's JSON entry into UpdateFeedSettings, or stops at the first value that breaks
 * a rule and returns a text about it. read_update_feed_settings drives the work: it reads the
 * transport switches first, since one of them decides which endpoint URLs pass, then the
 * endpoints, the public key and the Windows section. Members are looked up through member, which
 * separates three outcomes: a failure, a null pointer for an absent key, and a pointer into the
 * caller's JSON.
 */
#include "framework/plugins/updater/update_settings.hpp"

#include "config/http_url.hpp"
#include "framework/bridge/arguments.hpp"

#include <algorithm>
#include <optional>

namespace framework::updater {

namespace {

std::string wrong_type(std::string_view key, const Json& value, std::string_view expected) {
    return "invalid type for `" + std::string(key) + "`: " + describe_json_value(value) + ", expected " +
           std::string(expected);
}

// The member under either spelling of a key, or nullptr. Both spellings at once are refused, as a
// key given twice would be.
Result<const Json*> member(const Json& object, std::string_view name, std::string_view other_spelling = {}) {
    auto first = object.find(std::string(name));
    // With no second spelling given, the end iterator stands in, so the duplicate test below
    // cannot fire.
    auto second = other_spelling.empty() ? object.end() : object.find(std::string(other_spelling));
    if (first != object.end() && second != object.end()) return fail("duplicate field `" + std::string(name) + "`");
    // The pointer leads into the object itself, so it is valid just as long as the caller's JSON
    // stays alive and unchanged.
    if (first != object.end()) return &*first;
    if (second != object.end()) return &*second;
    // Absence is a success holding a null pointer; callers therefore test the Result first and the
    // pointer second.
    return static_cast<const Json*>(nullptr);
}

// An absent switch and a null one both read as false, while a text such as "true" or a number is
// refused rather than converted.
Result<bool> read_switch(const Json& object, std::string_view name, std::string_view other_spelling) {
    auto value = member(object, name, other_spelling);
    if (!value) return fail(value.error());
    if (!*value || (*value)->is_null()) return false;
    if (!(*value)->is_boolean()) return fail(wrong_type(name, **value, "a boolean"));
    return (*value)->get<bool>();
}

Result<std::vector<std::string>> read_texts(const Json& value, std::string_view name) {
    if (!value.is_array()) return fail(wrong_type(name, value, "a list of texts"));
    std::vector<std::string> texts;
    for (const Json& item : value) {
        // One item of another type refuses the whole list; an empty array is accepted and gives an
        // empty list.
        if (!item.is_string()) return fail(wrong_type(name, item, "a text"));
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// A URL parser percent-encodes braces in a path; the strict parser refuses them, so they are
// encoded first, which keeps the "{{target}}" variables of an endpoint usable.
std::string encode_braces(std::string_view text) {
    std::string encoded;
    for (char c : text) {
        // "{{target}}" leaves here as "%7B%7Btarget%7D%7D", the form that expand_endpoint replaces
        // first.
        if (c == '{') {
            encoded += "%7B";
        } else if (c == '}') {
            encoded += "%7D";
        } else {
            encoded += c;
        }
    }
    return encoded;
}

// The scheme of an absolute URL, lower case, or none when the text does not begin with one.
std::optional<std::string> scheme_of(std::string_view text) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = text[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other)) return std::nullopt;
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

Result<std::string> read_endpoint(std::string_view text, bool insecure_allowed) {
    auto scheme = scheme_of(text);
    if (!insecure_allowed && scheme && *scheme != "https") return fail(std::string(insecure_endpoint_text));
    auto url = config::HttpUrl::parse(encode_braces(text));
    if (!url) return fail("invalid updater endpoint `" + std::string(text) + "`: " + url.error());
    // Repeats the rule on the scheme the parser found, which covers text that parses although
    // scheme_of saw no scheme in it.
    if (!insecure_allowed && url->scheme != "https") return fail(std::string(insecure_endpoint_text));
    return url->to_string();
}

Result<InstallMode> read_install_mode(const Json& value) {
    if (value.is_string()) {
        // The match is exact and case-sensitive: "Quiet" drops through to the same failure as a
        // number would.
        const auto& text = value.get_ref<const std::string&>();
        if (text == "basicUi") return InstallMode::basic_ui;
        if (text == "quiet") return InstallMode::quiet;
        if (text == "passive") return InstallMode::passive;
    }
    return fail("invalid value for `installMode`: " + describe_json_value(value) +
                ", expected one of `basicUi`, `quiet`, `passive`");
}

Result<WindowsInstallSettings> read_windows_settings(const Json& value) {
    WindowsInstallSettings windows;
    // Null counts as an absent section and gives the defaults: passive mode and no extra
    // arguments.
    if (value.is_null()) return windows;
    if (!value.is_object()) return fail(wrong_type("windows", value, "an object"));
    auto mode = member(value, "installMode", "install-mode");
    if (!mode) return fail(mode.error());
    if (*mode && !(*mode)->is_null()) {
        auto read = read_install_mode(**mode);
        if (!read) return fail(read.error());
        windows.install_mode = *read;
    }
    auto args = member(value, "installerArgs", "installer-args");
    if (!args) return fail(args.error());
    if (*args && !(*args)->is_null()) {
        auto read = read_texts(**args, "installerArgs");
        if (!read) return fail(read.error());
        windows.installer_args = std::move(*read);
    }
    return windows;
}

}  // namespace

Result<UpdateFeedSettings> read_update_feed_settings(const Json* entry) {
    if (!entry) return fail("the updater has no settings: the plug-in map has no `updater` entry");
    if (!entry->is_object()) return fail(wrong_type("updater", *entry, "an object"));
    UpdateFeedSettings settings;

    // The switches first: the transport switch decides how the endpoints are read.
    struct Switch {
        // Both spellings of a switch and the field it sets, as a pointer to member, so that one
        // loop can read them all.
        std::string_view name, other;
        bool UpdateFeedSettings::*field;
    };
    for (const Switch& item : {Switch{"dangerousInsecureTransportProtocol", "dangerous-insecure-transport-protocol",
                                      &UpdateFeedSettings::dangerous_insecure_transport_protocol},
                               Switch{"dangerousAcceptInvalidCerts", "dangerous-accept-invalid-certs",
                                      &UpdateFeedSettings::dangerous_accept_invalid_certs},
                               Switch{"dangerousAcceptInvalidHostnames", "dangerous-accept-invalid-hostnames",
                                      &UpdateFeedSettings::dangerous_accept_invalid_hostnames}}) {
        auto value = read_switch(*entry, item.name, item.other);
        if (!value) return fail(value.error());
        settings.*item.field = *value;
    }

    auto endpoints = member(*entry, "endpoints");
    if (!endpoints) return fail(endpoints.error());
    // Absent or null endpoints are accepted and leave the list empty; check_for_update refuses an
    // empty list when a check is made.
    if (*endpoints && !(*endpoints)->is_null()) {
        auto texts = read_texts(**endpoints, "endpoints");
        if (!texts) return fail(texts.error());
        for (const auto& text : *texts) {
            auto endpoint = read_endpoint(text, settings.dangerous_insecure_transport_protocol);
            if (!endpoint) return fail(endpoint.error());
            settings.endpoints.push_back(std::move(*endpoint));
        }
    }

    auto pubkey = member(*entry, "pubkey");
    if (!pubkey) return fail(pubkey.error());
    // This member is required. Null is a present value here, so it fails as a wrong type and not
    // as a missing field. The key is not decoded here; download_update hands it to
    // verify_minisign.
    if (!*pubkey) return fail("missing field `pubkey`");
    if (!(*pubkey)->is_string()) return fail(wrong_type("pubkey", **pubkey, "a text"));
    settings.pubkey = (*pubkey)->get<std::string>();

    auto windows = member(*entry, "windows");
    if (!windows) return fail(windows.error());
    if (*windows) {
        auto read = read_windows_settings(**windows);
        if (!read) return fail(read.error());
        settings.windows = std::move(*read);
    }
    return settings;
}

}  // namespace framework::updater
