/*
 * Keeps App scripts in memory under random tokens and builds the URL that serves each one.
 * Registration, release and lookup all reach the map through scripts.locked, whose empty result
 * means a broken lock: registration reports it as an error, release ignores it and lookup treats
 * it as not found.
 */
#include "src/executable_app_script/executable_app_scripts.hpp"

#include "framework/core/platform.hpp"
#include "framework/core/random_bytes.hpp"
#include "src/executable_app_script/script_protocol.hpp"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace quarlent {

namespace {

// 16 bytes from the system's cryptographic source, as URL-safe base64 without padding.
std::string make_token() { return framework::random_base64url(app_script_token_bytes); }

}  // namespace

framework::Json ScriptRegistration::to_json() const {
    framework::Json object = framework::Json::object();
    object["token"] = token;
    object["url"] = url;
    return object;
}

std::string app_script_url(std::string_view token) {
    // The scheme handler strips the same ".js" to get the token back, so both places must change
    // together.
    return framework::private_scheme_url(app_script_scheme, std::string(token) + ".js");
}

framework::Result<ScriptRegistration> register_script(ExecutableAppScripts& scripts, const std::string& script) {
    // The size counts bytes, not characters: exactly 4194304 are accepted, one more is refused.
    if (script.empty() || script.size() > max_app_script_bytes) {
        return framework::fail(std::string(invalid_app_script_size_text));
    }
    std::string token = make_token();
    auto stored = scripts.locked([&](ExecutableAppScripts::Map& map) {
        map.insert_or_assign(token, script);
        // The value carries no information; locked wraps the operation's result in an optional,
        // which can't hold void.
        return true;
    });
    if (!stored) return framework::fail(std::string(app_script_registry_unavailable_text));
    // Must be built before the return statement moves the token away.
    std::string url = app_script_url(token);
    return ScriptRegistration{std::move(token), std::move(url)};
}

void release_script(ExecutableAppScripts& scripts, const std::string& token) {
    (void)scripts.locked([&](ExecutableAppScripts::Map& map) { return map.erase(token); });
}

std::optional<std::string> find_script(ExecutableAppScripts& scripts, const std::string& key) {
    auto found = scripts.locked([&](ExecutableAppScripts::Map& map) -> std::optional<std::string> {
        auto entry = map.find(key);
        if (entry == map.end()) return std::nullopt;
        // Copies the text while the lock is held, so a later release can't affect the caller.
        return entry->second;
    });
    // The outer optional is empty for a broken lock, the inner one for an unknown key.
    return found ? std::move(*found) : std::nullopt;
}

framework::Result<ScriptRegistration> desktop_register_executable_app_script(ExecutableAppScripts& scripts,
                                                                            const std::string& script) {
    return register_script(scripts, script);
}

void desktop_release_executable_app_script(ExecutableAppScripts& scripts, const std::string& token) {
    release_script(scripts, token);
}

}  // namespace quarlent
