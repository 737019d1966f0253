// The credential-store operations: the entry's layout and limits, and the secret's limit, checked
// before the store is reached.

#include "framework/core/credential_store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using framework::CredentialEntry;
using framework::CredentialRemoval;
using framework::Result;

// A store that writes down what reaches it.
struct RecordingStore final : framework::CredentialStore {
    // Holds one string per call, in call order, so comparing the whole vector shows both what
    // reached the store and that nothing else did.
    std::vector<std::string> calls;
    Result<std::optional<std::string>> read(const CredentialEntry&) override {
        calls.push_back("read");
        return std::optional<std::string>("stored");
    }
    Result<void> write(const CredentialEntry&, std::string_view secret) override {
        // Notes the secret's length in bytes, not its text: 640 four-byte characters are recorded
        // as "write 2560".
        calls.push_back("write " + std::to_string(secret.size()));
        return {};
    }
    Result<CredentialRemoval> remove(const CredentialEntry&) override {
        calls.push_back("remove");
        return CredentialRemoval::no_entry;
    }
};

TEST(CredentialStore, AnEntryIsNamedAccountDotService) {
    auto entry = framework::credential_entry_open("com.quarlent.desktop", "https://app.quarlent.example/api");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->target_name, "https://app.quarlent.example/api.com.quarlent.desktop");
    EXPECT_EQ(entry->user_name, "https://app.quarlent.example/api");
    EXPECT_EQ(entry->target_alias, "");
    // Only presence and length are checked, so the wording of the comment can change without
    // touching this test.
    EXPECT_FALSE(entry->comment.empty());
    EXPECT_LE(entry->comment.size(), 256u);
}

TEST(CredentialStore, EntryLimits) {
    struct Case {
        const char* name;
        std::string service;
        std::string account;
        bool opens;
    };
    // The target name is account, dot, service, so 32,767 - 2 service bytes plus "." plus "a" make
    // exactly 32,767. The 514-byte user name gives a target name of only 516 bytes, so it is the
    // user name's own limit that refuses it. With both parts empty the dot alone is left.
    const std::vector<Case> cases = {
        {"user name of 513 bytes", "s", std::string(513, 'a'), true},
        {"user name of 514 bytes", "s", std::string(514, 'a'), false},
        {"target name of 32,767 bytes", std::string(32767 - 2, 's'), "a", true},
        {"target name of 32,768 bytes", std::string(32768 - 2, 's'), "a", false},
        {"empty service and account still name a target", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<bool>(framework::credential_entry_open(c.service, c.account)), c.opens);
    }
}

// 2,560 bytes of UTF-16 at most: 1,280 code units, a character outside the Basic Multilingual Plane
// taking two. A text over the limit never reaches the store.
TEST(CredentialStore, SecretsOverTheLimitNeverReachTheStore) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, 4 bytes, 2 code units
    auto repeat = [](const std::string& text, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += text;
        return out;
    };
    struct Case {
        const char* name;
        std::string secret;
        bool written;
    };
    // The limit counts UTF-16 units, not bytes or characters: 1,280 two-byte characters are 2,560
    // bytes of UTF-8 but 1,280 units and pass, while 1,279 ASCII characters and one emoji make
    // 1,279 + 2 = 1,281 units and fail. The last two rows are short and are refused for their
    // form.
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"1,280 ASCII characters", std::string(1280, 'a'), true},
        {"1,281 ASCII characters", std::string(1281, 'a'), false},
        {"640 characters outside the BMP", repeat(emoji, 640), true},
        {"641 characters outside the BMP", repeat(emoji, 641), false},
        {"1,279 ASCII characters and one outside the BMP", std::string(1279, 'a') + emoji, false},
        {"1,280 two-byte characters", repeat("\xC3\xA9", 1280), true},
        {"not UTF-8", "a\xFF", false},
        {"a lone surrogate", "\xED\xA0\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row keeps the calls of earlier rows out of the comparison.
        RecordingStore store;
        auto entry = framework::credential_entry_open("s", "a");
        ASSERT_TRUE(entry);
        EXPECT_EQ(static_cast<bool>(framework::credential_entry_set(store, *entry, c.secret)), c.written);
        EXPECT_EQ(store.calls, c.written ? std::vector<std::string>{"write " + std::to_string(c.secret.size())}
                                         : std::vector<std::string>{});
    }
}

TEST(CredentialStore, CountsUtf16CodeUnits) {
    EXPECT_EQ(framework::utf16_length(""), 0u);
    // The explicit length keeps the null byte inside the string; built from the literal alone, it
    // would end after "a".
    EXPECT_EQ(framework::utf16_length(std::string("a\0b", 3)), 3u);
    // Characters of two, three and four bytes count 1 + 1 + 2 = 4 units.
    EXPECT_EQ(framework::utf16_length("\xC3\xA9\xE2\x80\xA8\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(framework::utf16_length("\xC0\x80"), std::nullopt);  // over-long form
    EXPECT_EQ(framework::utf16_length("\xE2\x80"), std::nullopt);  // cut short
}

}  // namespace
