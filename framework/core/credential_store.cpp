/*
 * Builds credential entries and passes them to a platform's store, refusing oversized values
 * first. An entry is measured once, when it is opened; reading, writing and deleting take it as it
 * is, so one filled in by hand skips those limits. The secret is checked on writing alone, by
 * counting the UTF-16 units it would need.
 */
#include "framework/core/credential_store.hpp"

namespace framework {

namespace {

// Names the component that wrote a credential; informational, never read.
constexpr std::string_view credential_comment = "quarlent credential store 1";

}  // namespace

// Walks the text one sequence at a time and counts a sequence only after all its bytes are
// checked. Sequences of 1, 2, 3 and 4 bytes, 10 bytes in all, give 1 + 1 + 1 + 2 = 5 units; empty
// text gives 0.
std::optional<std::size_t> utf16_length(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t at = 0;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    // The bounds test comes first, so a sequence cut off at the end of the text counts as invalid
    // instead of being read past the end.
    auto continuation = [&](std::size_t i, unsigned char low, unsigned char high) {
        return i < utf8.size() && byte(i) >= low && byte(i) <= high;
    };
    while (at < utf8.size()) {
        const unsigned char lead = byte(at);
        if (lead < 0x80) {
            at += 1;
            units += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF && continuation(at + 1, 0x80, 0xBF)) {
            // Leads C0 and C1 could start only overlong forms of ASCII, so the accepted range
            // begins at C2.
            at += 2;
            units += 1;
        } else if (lead >= 0xE0 && lead <= 0xEF &&
                   continuation(at + 1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) &&
                   continuation(at + 2, 0x80, 0xBF)) {
            // After E0 the second byte starts at A0, which shuts out overlong forms; after ED it
            // stops at 9F, which shuts out the surrogates U+D800 to U+DFFF.
            at += 3;
            units += 1;
        } else if (lead >= 0xF0 && lead <= 0xF4 &&
                   continuation(at + 1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) &&
                   continuation(at + 2, 0x80, 0xBF) && continuation(at + 3, 0x80, 0xBF)) {
            // After F0 the second byte starts at 90, so the value is at least U+10000; after F4 it
            // stops at 8F, so the value is at most U+10FFFF.
            at += 4;
            units += 2;  // a surrogate pair
        } else {
            return std::nullopt;
        }
    }
    return units;
}

Result<CredentialEntry> credential_entry_open(std::string_view service, std::string_view account) {
    CredentialEntry entry;
    entry.service = std::string(service);
    entry.account = std::string(account);
    entry.target_name = entry.account + "." + entry.service;
    entry.user_name = entry.account;
    entry.comment = std::string(credential_comment);
    // The limits are inclusive: a user name of 513 bytes passes and one of 514 fails.
    if (entry.user_name.size() > credential_user_name_limit) return fail("user name too long");
    if (entry.target_name.empty() || entry.target_name.size() > credential_target_name_limit) {
        return fail("target name empty or too long");
    }
    if (entry.target_alias.size() > credential_target_alias_limit) return fail("target alias too long");
    if (entry.comment.size() > credential_comment_limit) return fail("comment too long");
    return entry;
}

Result<std::optional<std::string>> credential_entry_get(CredentialStore& store, const CredentialEntry& entry) {
    return store.read(entry);
}

Result<void> credential_entry_set(CredentialStore& store, const CredentialEntry& entry, std::string_view secret) {
    auto units = utf16_length(secret);
    if (!units) return fail("secret is not valid UTF-8");
    // Each unit takes two bytes, so 1,280 units pass and 1,281 fail, whatever the UTF-8 size:
    // 1,280 characters of three bytes each pass with 3,840 bytes.
    if (*units * 2 > credential_secret_limit_utf16_bytes) return fail("secret too long");
    return store.write(entry, secret);
}

Result<CredentialRemoval> credential_entry_delete(CredentialStore& store, const CredentialEntry& entry) {
    return store.remove(entry);
}

}  // namespace framework
