#pragma once
// The App-script registry and the bodies of the two commands that use it.
// Thread: every caller (both commands and the scheme handler) runs on the main thread; the lock is
// there for the contract, not for contention, and is held for exactly one map operation.

#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace quarlent {

inline constexpr std::size_t max_app_script_bytes = 4 * 1024 * 1024;
inline constexpr std::size_t app_script_token_bytes = 16;  // 22 characters of URL-safe base64

inline constexpr std::string_view invalid_app_script_size_text = "Invalid executable App script size";
inline constexpr std::string_view app_script_registry_unavailable_text = "Executable App script registry unavailable";

// The registered App scripts, token to script text. Start-up places one in managed state and the
// scheme handler holds a second reference to the same instance.
class ExecutableAppScripts {
public:
    using Map = std::unordered_map<std::string, std::string>;

    // Runs one map operation under the lock and gives its result; nothing when the lock is broken.
    // An operation that throws breaks the lock for the rest of the run (the map may be half
    // changed), and counts as having found the lock broken.
    template <class Operation>
    auto locked(Operation&& operation) -> std::optional<std::invoke_result_t<Operation, Map&>> {
        std::lock_guard guard(mutex_);
        if (broken_) return std::nullopt;
        try {
            return operation(scripts_);
        } catch (...) {
            broken_ = true;
            return std::nullopt;
        }
    }

private:
    std::mutex mutex_;
    bool broken_ = false;  // guarded by mutex_
    Map scripts_;          // guarded by mutex_
};

// The answer to a registration: the script's token and the URL that serves it.
struct ScriptRegistration {
    std::string token;
    std::string url;

    // {"token": ..., "url": ...}, in that order.
    framework::Json to_json() const;
};

// "quarlent-app://localhost/<token>.js": where this platform's web view reaches a registered script.
std::string app_script_url(std::string_view token);

// Keeps the text under a fresh random token. Fails with invalid_app_script_size_text for an empty
// text or one over max_app_script_bytes (before anything else), or with
// app_script_registry_unavailable_text when the lock is broken.
framework::Result<ScriptRegistration> register_script(ExecutableAppScripts& scripts, const std::string& script);

// Forgets the script with this token (compared byte for byte); an unknown token changes nothing.
void release_script(ExecutableAppScripts& scripts, const std::string& token);

// A copy of the text stored under the key, or nothing (also when the lock is broken).
std::optional<std::string> find_script(ExecutableAppScripts& scripts, const std::string& key);

// The command bodies.
framework::Result<ScriptRegistration> desktop_register_executable_app_script(
    ExecutableAppScripts& scripts, const std::string& script);
void desktop_release_executable_app_script(ExecutableAppScripts& scripts, const std::string& token);

}  // namespace quarlent
