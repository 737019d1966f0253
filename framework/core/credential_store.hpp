#pragma once
// The operating system's credential store, reached through four operations: open an entry (no
// system call), read its secret, write it, delete it. The limits of the most constrained platform
// store are checked here, before any system call, so that the program behaves alike everywhere: a
// secret takes at most 2,560 bytes as UTF-16 (1,280 code units).
// Thread: the operations hold no state of their own; a backend states its own thread rules.

#include "framework/core/result.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

inline constexpr std::size_t credential_user_name_limit = 513;        // UTF-8 bytes
inline constexpr std::size_t credential_target_name_limit = 32767;    // UTF-8 bytes, not empty
inline constexpr std::size_t credential_target_alias_limit = 256;     // UTF-8 bytes
inline constexpr std::size_t credential_comment_limit = 256;          // UTF-8 bytes
inline constexpr std::size_t credential_secret_limit_utf16_bytes = 2560;

// What names one stored credential. The target name ("<account>.<service>") is the key by which
// a store finds it; the rest is written with it.
struct CredentialEntry {
    std::string service;
    std::string account;
    std::string target_name;
    std::string user_name;
    std::string target_alias;
    std::string comment;
};

enum class CredentialRemoval { removed, no_entry };

// A platform's store. Failures carry a short description for diagnosis; callers show their own
// text. A secret never appears in a failure text.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The stored secret, or none when no credential exists.
    virtual Result<std::optional<std::string>> read(const CredentialEntry& entry) = 0;
    // Replaces the whole credential. The secret is valid UTF-8 within the limit.
    virtual Result<void> write(const CredentialEntry& entry, std::string_view secret) = 0;
    virtual Result<CredentialRemoval> remove(const CredentialEntry& entry) = 0;
};

// Builds the entry for a service and an account and checks the limits; no system call.
Result<CredentialEntry> credential_entry_open(std::string_view service, std::string_view account);
// The stored text, none for no entry, or a failure.
Result<std::optional<std::string>> credential_entry_get(CredentialStore& store, const CredentialEntry& entry);
// Refuses, before writing anything, a text that is not UTF-8 or takes more than 2,560 bytes as
// UTF-16; otherwise writes it.
Result<void> credential_entry_set(CredentialStore& store, const CredentialEntry& entry, std::string_view secret);
Result<CredentialRemoval> credential_entry_delete(CredentialStore& store, const CredentialEntry& entry);

// The number of UTF-16 code units of valid UTF-8 text, or none when the text is not valid UTF-8.
std::optional<std::size_t> utf16_length(std::string_view utf8);

// The store of the platform the program runs on (the Secret Service on Linux).
CredentialStore& platform_credential_store();

}  // namespace framework
