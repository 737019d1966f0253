// The session store against the real Secret Service of the test session (tools/run-tests.sh starts
// gnome-keyring unlocked in a private D-Bus session). Each test files its credential under an
// account of its own, since the test processes share the keyring.

#include "src/browser_auth/session_store.hpp"

#include "framework/linux/glib_handle.hpp"
#include "framework/linux/secret_service_store.hpp"

#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using quarlent::SessionLocation;

// Repeats a whole text, which the std::string fill constructor cannot do for a character of
// several bytes. A count of 0 gives the empty text.
std::string repeat(const std::string& text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

// A store that writes down what reaches it, for the cases that must not reach the system.
struct RecordingStore final : framework::CredentialStore {
    // The operations in the order they arrive, each with its account; tokens are not written down.
    std::vector<std::string> calls;
    framework::Result<std::optional<std::string>> read(const framework::CredentialEntry& entry) override {
        calls.push_back("read " + entry.account);
        // Answers with an empty but present credential, which is a successful read and not the
        // same as nothing stored.
        return std::optional<std::string>();
    }
    framework::Result<void> write(const framework::CredentialEntry& entry, std::string_view) override {
        calls.push_back("write " + entry.account);
        return {};
    }
    framework::Result<framework::CredentialRemoval> remove(const framework::CredentialEntry& entry) override {
        calls.push_back("remove " + entry.account);
        return framework::CredentialRemoval::no_entry;
    }
};

// The helpers turn each outcome into one line of text, so that a test can compare success, null
// and failure in the same way. They all go through location(), which gives the same account
// throughout one test.
class SessionStore : public testing::Test {
protected:
    // An account of this test's own under the real service name.
    SessionLocation location(framework::CredentialStore& store = framework::platform_credential_store()) {
        // The test's name keeps tests apart, and the process id keeps apart two runs of the same
        // test. The location holds a pointer to the store, so a store passed in has to outlive it.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        return {&store, "com.quarlent.desktop",
                "https://app.quarlent.example/api/" + std::string(info->name()) + "-" + std::to_string(getpid())};
    }
    // Runs after a failed assertion as well, so no credential is left in the shared keyring.
    // Removing one that does not exist is a success, and the result is not needed.
    void TearDown() override { (void)quarlent::write_session(location(), std::nullopt); }

    // The prefix tells an empty credential, "text: ", from no credential, "null".
    std::string read_text() {
        auto read = quarlent::read_session(location());
        if (!read) return "failure: " + read.error();
        return *read ? "text: " + **read : "null";
    }
    std::string write(const std::optional<std::string>& token) {
        auto written = quarlent::write_session(location(), token);
        return written ? "null" : "failure: " + written.error();
    }
};

TEST_F(SessionStore, NothingStoredReadsNullAndDeletingNothingIsFine) {
    EXPECT_EQ(read_text(), "null");
    EXPECT_EQ(write(std::nullopt), "null");
    EXPECT_EQ(read_text(), "null");
}

// Each row writes over the credential that the row before left, so a refused write shows that the
// earlier credential stayed.
TEST_F(SessionStore, WritesThenReadsBackOrRefusesAndKeepsTheEarlierCredential) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // 4 bytes, 2 UTF-16 code units
    // Holds characters of one, two, three and four bytes besides the quotes and the backslash, so
    // a change of encoding or escaping on the way would show.
    const std::string mixed = "tok.\"quoted\"\\ \xC3\xA9\xE2\x80\xA8\xC2\xA0" + emoji + "=/+";
    struct Case {
        const char* name;
        std::optional<std::string> token;
        std::string answer;
        std::string read_after;
    };
    // Two limits meet here. The token check allows 4,096 bytes, and the store allows 1,280 UTF-16
    // code units. 640 emoji are 2,560 bytes and exactly 1,280 units, so they fit; 641 are 2,564
    // bytes and 1,282 units, so only the store refuses; 1,025 are 4,100 bytes, so the check
    // already refuses. The different messages show which limit was hit.
    const std::vector<Case> cases = {
        {"the empty text is stored as such, not as null", "", "null", "text: "},
        {"a token", "first-token", "null", "text: first-token"},
        {"1,280 ASCII characters", std::string(1280, 'a'), "null", "text: " + std::string(1280, 'a')},
        {"1,281 ASCII characters pass the check but not the store", std::string(1281, 'b'),
         "failure: Could not save session to native credential storage", "text: " + std::string(1280, 'a')},
        {"4,096 bytes pass the check but not the store", std::string(4096, 'c'),
         "failure: Could not save session to native credential storage", "text: " + std::string(1280, 'a')},
        {"4,097 bytes are no session token", std::string(4097, 'd'), "failure: Invalid session",
         "text: " + std::string(1280, 'a')},
        {"640 characters outside the BMP fill the store", repeat(emoji, 640), "null", "text: " + repeat(emoji, 640)},
        {"641 characters outside the BMP", repeat(emoji, 641),
         "failure: Could not save session to native credential storage", "text: " + repeat(emoji, 640)},
        {"1,025 characters outside the BMP are 4,100 bytes", repeat(emoji, 1025), "failure: Invalid session",
         "text: " + repeat(emoji, 640)},
        {"a tab", "a\tb", "failure: Invalid session", "text: " + repeat(emoji, 640)},
        {"a line feed", "a\nb", "failure: Invalid session", "text: " + repeat(emoji, 640)},
        {"U+0000", std::string("a\0b", 3), "failure: Invalid session", "text: " + repeat(emoji, 640)},
        {"U+007F", "a\x7F" "b", "failure: Invalid session", "text: " + repeat(emoji, 640)},
        {"U+0085", "a\xC2\x85" "b", "failure: Invalid session", "text: " + repeat(emoji, 640)},
        {"U+009F", "a\xC2\x9F" "b", "failure: Invalid session", "text: " + repeat(emoji, 640)},
        {"U+00A0 passes", "a\xC2\xA0" "b", "null", "text: a\xC2\xA0" "b"},
        {"U+2028 passes", "a\xE2\x80\xA8" "b", "null", "text: a\xE2\x80\xA8" "b"},
        {"quotes, backslash and non-ASCII come back byte for byte", mixed, "null", "text: " + mixed},
        {"null removes the credential", std::nullopt, "null", "null"},
        {"null again with nothing stored", std::nullopt, "null", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The write has to come first: the read after it shows either the new credential or, after
        // a refusal, the one from an earlier row.
        EXPECT_EQ(write(c.token), c.answer);
        EXPECT_EQ(read_text(), c.read_after);
    }
}

// Refused tokens are refused before anything reaches the store.
TEST_F(SessionStore, InvalidTokensNeverReachTheStore) {
    // One token for each kind of refusal: one byte too long, an ASCII control, and U+0080, the
    // first of the two-byte controls.
    for (const std::string& token : {std::string(4097, 'a'), std::string("a\tb"), std::string("\xC2\x80")}) {
        RecordingStore store;
        auto written = quarlent::write_session(location(store), token);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), "Invalid session");
        EXPECT_TRUE(store.calls.empty());
    }
}

// A built-in URL that fails its check, or an entry the store cannot take, answers before the token is
// looked at and before the store is reached.
TEST_F(SessionStore, AnEntryThatCannotBeOpenedAnswersFirst) {
    struct Case {
        const char* api_url;
        const char* message;
    };
    // This is a valid HTTPS URL of 629 characters, so it passes the URL check and fails only as an
    // entry for the store. The table keeps a pointer into this string, so the string has to be
    // declared before it and stay unchanged.
    const std::string long_account = "https://app.quarlent.example/" + std::string(600, 'p');
    const std::vector<Case> cases = {
        {"not a url", "Desktop URL is not configured"},
        {"https://", "Desktop URL is not configured"},
        {"http://app.quarlent.example/api", "Desktop URL must use HTTPS"},
        {"https://app.quarlent.example/api?", "Desktop URL must use HTTPS"},
        {long_account.c_str(), "Could not access native credential storage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.api_url);
        RecordingStore store;
        SessionLocation place{&store, "com.quarlent.desktop", c.api_url};
        auto read = quarlent::read_session(place);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.message);
        // A good token, a bad one and a removal must all give the message that the read gave. The
        // bad one would otherwise answer "Invalid session", which shows that the location is
        // checked first.
        for (const std::optional<std::string>& token :
             {std::optional<std::string>("ok"), std::optional<std::string>("bad\t"), std::optional<std::string>()}) {
            auto written = quarlent::write_session(place, token);
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error(), c.message);
        }
        EXPECT_TRUE(store.calls.empty());
    }
}

// Scheme and host are put in lower case and the default port 443 is dropped, so different
// spellings of one URL lead to the same credential.
TEST_F(SessionStore, TheAccountIsTheUrlInItsSerialisedForm) {
    RecordingStore store;
    SessionLocation place{&store, "com.quarlent.desktop", "HTTPS://App.Quarlent.Example:443/api"};
    ASSERT_TRUE(quarlent::read_session(place));
    EXPECT_EQ(store.calls, std::vector<std::string>{"read https://app.quarlent.example/api"});
}

// What another program sees in the keyring: one item with the service and account attributes,
// labelled with the program's name and the credential's target name, the token as its secret.
TEST_F(SessionStore, TheCredentialIsOneLabelledItem) {
    ASSERT_EQ(write("layout-token"), "null");
    const SessionLocation place = location();
    // The text can be used as it stands because it is already in serialised form: its scheme and
    // host are in lower case, and the capitals of the test's name are in the path, where they are
    // kept.
    const std::string account = place.api_url;
    // With SECRET_SCHEMA_NONE the search also matches the schema's name, so the item is found only
    // if it was stored under that same name. The entry with a null name ends the attribute list.
    const SecretSchema schema = {framework::SecretServiceStore::schema_name.data(),
                                 SECRET_SCHEMA_NONE,
                                 {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    GError* error = nullptr;
    // Secrets travel over a session with the service, so one is opened here. The call returns a
    // reference of the caller's own, which adopt takes over.
    auto service = framework::GObjectPtr<SecretService>::adopt(
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
    ASSERT_TRUE(service) << (error ? error->message : "");
    GHashTable* attributes =
        secret_attributes_build(&schema, "service", "com.quarlent.desktop", "account", account.c_str(), nullptr);
    // SECRET_SEARCH_ALL is what gives the count below its meaning, since without it the search
    // stops at the first match. SECRET_SEARCH_LOAD_SECRETS is needed because an item's secret is
    // otherwise not loaded.
    GList* items = secret_service_search_sync(service.get(), &schema, attributes,
                                              static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
                                              nullptr, &error);
    g_hash_table_unref(attributes);
    // Fatal, because an empty result is a null list and the next line dereferences it.
    ASSERT_EQ(g_list_length(items), 1u);
    auto* item = SECRET_ITEM(items->data);
    framework::GCharPtr label(secret_item_get_label(item));
    EXPECT_EQ(std::string(label.get()), "Quarlent (" + account + ".com.quarlent.desktop)");
    // Returns a reference of its own, released below apart from the items, which belong to the
    // list.
    SecretValue* value = secret_item_get_secret(item);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(secret_value_get_text(value), "layout-token");
    secret_value_unref(value);
    g_list_free_full(items, g_object_unref);
}

// With no Secret Service on the bus every command answers its failure text, and the credential
// stored before is there again once the service is back.
TEST_F(SessionStore, AMissingKeyringAnswersTheFailureTextsAndLosesNothing) {
    ASSERT_EQ(write("kept-token"), "null");
    // libsecret reads this name on every connection; nothing owns it.
    setenv("SECRET_SERVICE_BUS_NAME", "com.quarlent.test.NoSecretService", 1);
    EXPECT_EQ(read_text(), "failure: Could not read native credential storage");
    EXPECT_EQ(write("other-token"), "failure: Could not save session to native credential storage");
    EXPECT_EQ(write(std::nullopt), "failure: Could not remove session from native credential storage");
    // Has to come before the last read and before TearDown, which both need the real service. The
    // checks above do not end the test when they fail, so this line is reached after a mismatch
    // too.
    unsetenv("SECRET_SERVICE_BUS_NAME");
    EXPECT_EQ(read_text(), "text: kept-token");
}

// ---- a locked keyring ---------------------------------------------------------------------------

// gnome-keyring's own interface creates and unlocks a collection with a password and no prompt.
class LockedCollection {
public:
    // The order is fixed: the connection comes first, then the session, whose path goes into every
    // password, then the collection. Failures are thrown, because a constructor cannot use a fatal
    // test assertion.
    LockedCollection() {
        GError* error = nullptr;
        bus_ = framework::GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
        if (!bus_) throw std::runtime_error("no session bus");
        // The "plain" algorithm means that secrets cross the bus unencrypted, so the opening
        // argument is an empty string and no key has to be agreed on.
        GVariant* opened = call("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
                                g_variant_new("(sv)", "plain", g_variant_new_string("")));
        const gchar* session = nullptr;
        // The & in the format lends a pointer into the reply, so the path is copied before the
        // reply is released.
        g_variant_get(opened, "(v&o)", nullptr, &session);
        session_ = session;
        g_variant_unref(opened);

        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Collection.Label",
                              g_variant_new_string(("quarlent test " + std::to_string(getpid())).c_str()));
        // Building the parameters also uses up the properties builder, so it needs no clearing of
        // its own.
        GVariant* created = call("/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                                 "CreateWithMasterPassword", g_variant_new("(a{sv}@(oayays))", &properties, password()));
        const gchar* path = nullptr;
        g_variant_get(created, "(&o)", &path);
        path_ = path;
        g_variant_unref(created);
    }
    // Deletes the whole collection, and with it whatever a failed test left inside.
    ~LockedCollection() { g_variant_unref(call(path_.c_str(), "org.freedesktop.Secret.Collection", "Delete", nullptr)); }

    const std::string& path() const { return path_; }

    void lock() {
        // The ^ao format reads the array up to its null pointer.
        const gchar* paths[] = {path_.c_str(), nullptr};
        g_variant_unref(call("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
                             g_variant_new("(^ao)", paths)));
    }
    // Works only with the password the collection was created with, which is why both calls take
    // it from password().
    void unlock() {
        g_variant_unref(call("/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                             "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", path_.c_str(), password())));
    }

private:
    // Builds a secret in the Secret Service's form: session path, algorithm parameters, value and
    // content type. The parameters are empty because a plain session has none. The result is a
    // floating reference, which the surrounding g_variant_new takes over.
    GVariant* password() {
        GVariant* empty = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1);
        GVariant* secret = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "test", 4, 1);
        return g_variant_new("(o@ay@ays)", session_.c_str(), empty, secret, "text/plain");
    }
    // Sends one method call to the keyring and waits up to 10,000 milliseconds. Floating
    // parameters are taken over by the call, and null stands for a method without arguments. The
    // reply belongs to the caller, who has to unref it, and a failure is thrown with the method's
    // name in front.
    GVariant* call(const char* path, const char* interface, const char* method, GVariant* parameters) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(bus_.get(), "org.freedesktop.secrets", path, interface, method,
                                                      parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
        if (!reply) {
            // The message is copied first, since it belongs to the error that is freed on the next
            // line.
            std::string message = error ? error->message : "no reply";
            if (error) g_error_free(error);
            throw std::runtime_error(std::string(method) + ": " + message);
        }
        return reply;
    }

    framework::GObjectPtr<GDBusConnection> bus_;
    std::string session_;
    std::string path_;
};

TEST_F(SessionStore, ALockedKeyringAnswersTheFailureTextsAndLosesNothing) {
    LockedCollection collection;
    // The store works on the private collection, so locking it leaves the keyring that other test
    // processes share open.
    framework::SecretServiceStore store(collection.path());
    const SessionLocation place = location(store);
    // The daemon can list a new collection a moment after creating it; wait for it to take items.
    auto first = quarlent::write_session(place, std::string("kept-token"));
    // Up to 50 further tries with 100 milliseconds before each, so about five seconds of waiting
    // at most, plus the time of the writes themselves.
    for (int attempt = 0; !first && attempt < 50; ++attempt) {
        g_usleep(100 * 1000);
        first = quarlent::write_session(place, std::string("kept-token"));
    }
    ASSERT_TRUE(first) << first.error();
    collection.lock();

    // A locked keyring must answer with a failure and not with null, which would look like nothing
    // stored.
    auto read = quarlent::read_session(place);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "Could not read native credential storage");
    auto written = quarlent::write_session(place, std::string("other-token"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "Could not save session to native credential storage");
    auto removed = quarlent::write_session(place, std::nullopt);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error(), "Could not remove session from native credential storage");

    collection.unlock();
    // Neither the refused write nor the refused removal may have changed anything, so the first
    // token is expected here.
    read = quarlent::read_session(place);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, std::optional<std::string>("kept-token"));
    // TearDown clears only the account in the default store, so the credential in this collection
    // is removed here.
    EXPECT_TRUE(quarlent::write_session(place, std::nullopt));
}

// ---- the checks on their own ----------------------------------------------------------------------

TEST(DesktopUrl, AcceptsHttpsOriginsAndRefusesTheRest) {
    struct Case {
        const char* text;
        const char* outcome;  // the serialised URL or the message
    };
    // The two messages mark two stages. Text that does not parse as a URL, such as a missing host
    // or port 99999, above the maximum of 65535, is "not configured". A URL that parses but has
    // another scheme, a user or password, a query or a fragment gets the HTTPS message. An empty
    // query or fragment counts as present, so a lone ? or # is enough.
    const std::vector<Case> cases = {
        {"https://app.quarlent.example", "https://app.quarlent.example/"},
        {"https://app.quarlent.example/api", "https://app.quarlent.example/api"},
        {"HTTPS://APP.quarlent.example:8443/api", "https://app.quarlent.example:8443/api"},
        {"https://app.quarlent.example:443", "https://app.quarlent.example/"},
        {"", "Desktop URL is not configured"},
        {"app.quarlent.example", "Desktop URL is not configured"},
        {"https://", "Desktop URL is not configured"},
        {"https://exa mple.com", "Desktop URL is not configured"},
        {"https://app.quarlent.example:99999", "Desktop URL is not configured"},
        {"http://app.quarlent.example", "Desktop URL must use HTTPS"},
        {"ftp://app.quarlent.example", "Desktop URL must use HTTPS"},
        {"mailto:someone@quarlent.example", "Desktop URL must use HTTPS"},
        {"https://user@app.quarlent.example", "Desktop URL must use HTTPS"},
        {"https://:secret@app.quarlent.example", "Desktop URL must use HTTPS"},
        {"https://app.quarlent.example/?", "Desktop URL must use HTTPS"},
        {"https://app.quarlent.example/?a=1", "Desktop URL must use HTTPS"},
        {"https://app.quarlent.example/#", "Desktop URL must use HTTPS"},
        {"https://app.quarlent.example/#top", "Desktop URL must use HTTPS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = quarlent::parse_desktop_url(c.text);
        // Success and failure are folded into one text, so one column of the table serves for
        // both.
        EXPECT_EQ(url ? url->serialize() : url.error(), c.outcome);
    }
}

TEST(DesktopUrl, TheBuiltInUrlsPass) {
    auto base = quarlent::parse_desktop_url(QUARLENT_WEB_ORIGIN);
    ASSERT_TRUE(base) << base.error();
    // Serialising gives a URL without a path the path "/". The comparison therefore also requires
    // the built-in origin to be in serialised form already, with no slash at its end.
    EXPECT_EQ(base->serialize(), std::string(QUARLENT_WEB_ORIGIN) + "/");
    // The path is joined on by the compiler, which works only while QUARLENT_WEB_ORIGIN is a
    // string literal.
    auto api = quarlent::parse_desktop_url(QUARLENT_WEB_ORIGIN "/api");
    ASSERT_TRUE(api) << api.error();
    EXPECT_EQ(api->serialize(), std::string(QUARLENT_WEB_ORIGIN) + "/api");
}

}  // namespace
