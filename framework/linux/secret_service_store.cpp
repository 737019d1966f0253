/*
 * Reads, writes and deletes credentials as Secret Service items through blocking libsecret calls.
 * Each operation opens its own service proxy. Reading and removing search by the attributes built
 * from the entry and refuse when a match is locked. Writing does not search: it settles on one
 * collection, checks that it is unlocked and stores under the same attributes and schema, which is
 * why the other two find the item again. GLib errors are turned into a failure that starts with
 * the step that went wrong.
 */
#include "framework/linux/secret_service_store.hpp"

#include "framework/linux/glib_handle.hpp"

#include <libsecret/secret.h>

#include <memory>

namespace framework {

namespace {

// The schema is static because callers get only its address. The entry with the null name ends the
// attribute list, and the zeros after it fill reserved fields. With SECRET_SCHEMA_NONE the schema
// name takes part in searches, so an item with equal attributes under another schema name is not
// found.
const SecretSchema* credential_schema() {
    static const SecretSchema schema = {
        SecretServiceStore::schema_name.data(),
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

using AttributesPtr = GHashTablePtr;

// Drops the list's reference to each item and then frees the nodes; g_list_free alone would leak
// the items.
void free_items(GList* list) { g_list_free_full(list, g_object_unref); }
using ItemListPtr = GHandle<GList, free_items>;

// libsecret keeps the secret in memory that it wipes when the value is freed.
using SecretValuePtr = GHandle<SecretValue, secret_value_unref>;

// The attributes point into `entry`, which must outlive the table.
AttributesPtr attributes_of(const CredentialEntry& entry) {
    // The table is made without destroy functions, so it frees neither keys nor values. That is
    // what permits the casts below: the keys are literals and the values stay the property of the
    // entry.
    AttributesPtr table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>("service"), const_cast<char*>(entry.service.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>("account"), const_cast<char*>(entry.account.c_str()));
    return table;
}

// Gives "search failed: <message>" when GLib set an error and just the step's text otherwise,
// since a null result can also come without an error.
Error failure(const char* what, const GErrorHolder& error) {
    return fail(std::string(what) + (error ? ": " + error.message() : std::string()));
}

// A connection to the service with an encrypted session for secrets, opened for each operation:
// the commands are rare, and nothing stale survives a restart of the service.
Result<GObjectPtr<SecretService>> open_service() {
    GErrorHolder error;
    // The call returns a reference that the caller owns, so it is adopted; retaining it would leak
    // one.
    auto service = GObjectPtr<SecretService>::adopt(
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
    if (!service) return failure("no Secret Service", error);
    return service;
}

// Every item that carries the entry's attributes, locked ones included, secrets loaded for the
// unlocked ones. Nothing is unlocked.
Result<ItemListPtr> find_items(SecretService* service, const CredentialEntry& entry, bool load_secrets) {
    auto attributes = attributes_of(entry);
    GErrorHolder error;
    // Without SECRET_SEARCH_ALL the service search returns a single match, and neither the choice
    // of the newest copy nor the removal of all copies would work. Combining the C enum values
    // gives an integer, hence the cast.
    auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL |
                                                (load_secrets ? SECRET_SEARCH_LOAD_SECRETS : SECRET_SEARCH_NONE));
    GList* items = secret_service_search_sync(service, credential_schema(), attributes.get(), flags, nullptr, error.out());
    // GLib's empty list is a null pointer, so a null result alone means "no match"; only the error
    // tells a failure.
    if (error) {
        g_list_free_full(items, g_object_unref);
        return failure("search failed", error);
    }
    return ItemListPtr(items);
}

bool any_locked(GList* items) {
    for (GList* at = items; at; at = at->next) {
        if (secret_item_get_locked(SECRET_ITEM(at->data))) return true;
    }
    return false;
}

}  // namespace

SecretServiceStore::SecretServiceStore(std::optional<std::string> collection_path)
    : collection_path_(std::move(collection_path)) {}

// Has three outcomes: a failure, a success with an empty optional when no item matches, and a
// success with the text.
Result<std::optional<std::string>> SecretServiceStore::read(const CredentialEntry& entry) {
    auto service = open_service();
    if (!service) return fail(service.error());
    auto items = find_items(service->get(), entry, true);
    if (!items) return fail(items.error());
    if (!*items) return std::optional<std::string>();
    // One locked match is enough to refuse, even beside unlocked ones: its secret is not loaded,
    // and it may be the newest copy.
    if (any_locked(items->get())) return fail("the credential is in a locked keyring");

    // Copies in several collections can only come from other programs; the newest is the last write.
    SecretItem* newest = nullptr;
    for (GList* at = items->get(); at; at = at->next) {
        auto* item = SECRET_ITEM(at->data);
        // The strict comparison keeps the earlier item on a tie: with times 100, 250, 250 the
        // second item is chosen.
        if (!newest || secret_item_get_modified(item) > secret_item_get_modified(newest)) newest = item;
    }
    // The getter returns a reference of its own, which the handle releases; it is null when the
    // item has no secret loaded.
    SecretValuePtr value(secret_item_get_secret(newest));
    if (!value) return fail("the secret could not be loaded");
    gsize length = 0;
    // The bytes belong to the value, so the view is valid only while the value lives; the result
    // is copied into a string before returning.
    const gchar* bytes = secret_value_get(value.get(), &length);
    std::string_view text(bytes ? bytes : "", bytes ? length : 0);
    if (!utf16_length(text)) return fail("the stored secret is not UTF-8 text");
    return std::optional<std::string>(std::string(text));
}

Result<void> SecretServiceStore::write(const CredentialEntry& entry, std::string_view secret) {
    auto service = open_service();
    if (!service) return fail(service.error());

    // The target collection must exist and be unlocked already: storing into a locked or missing
    // collection would make the service prompt the user.
    GErrorHolder error;
    GObjectPtr<SecretCollection> collection;
    if (collection_path_) {
        // The proxy lists its collections only after they have been loaded.
        if (!secret_service_load_collections_sync(service->get(), nullptr, error.out())) {
            return failure("no keyring to store in", error);
        }
        GList* collections = secret_service_get_collections(service->get());
        for (GList* at = collections; at; at = at->next) {
            if (*collection_path_ == g_dbus_proxy_get_object_path(G_DBUS_PROXY(at->data))) {
                // The collection takes its own reference because the list's references are dropped
                // after the loop. When no path matches, it stays null and the check below fails
                // without a GLib message.
                collection = GObjectPtr<SecretCollection>::retain(SECRET_COLLECTION(at->data));
            }
        }
        g_list_free_full(collections, g_object_unref);
    } else {
        collection = GObjectPtr<SecretCollection>::adopt(secret_collection_for_alias_sync(
            service->get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
    }
    if (!collection) return failure("no keyring to store in", error);
    if (secret_collection_get_locked(collection.get())) return fail("the keyring is locked");

    // The size is passed explicitly because a string view need not end in a zero byte.
    SecretValuePtr value(secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    auto attributes = attributes_of(entry);
    const std::string label = "Quarlent (" + entry.target_name + ")";
    const gchar* path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection.get()));
    // An item with the same attributes in this collection is updated, not duplicated. The path is
    // borrowed from the collection proxy, which must stay alive until the call returns.
    if (!secret_service_store_sync(service->get(), credential_schema(), attributes.get(), path, label.c_str(),
                                   value.get(), nullptr, error.out())) {
        return failure("store failed", error);
    }
    return {};
}

Result<CredentialRemoval> SecretServiceStore::remove(const CredentialEntry& entry) {
    auto service = open_service();
    if (!service) return fail(service.error());
    auto items = find_items(service->get(), entry, false);
    if (!items) return fail(items.error());
    if (!*items) return CredentialRemoval::no_entry;
    // Checked before the first deletion, so that a locked copy does not leave the removal half
    // done.
    if (any_locked(items->get())) return fail("the credential is in a locked keyring");
    for (GList* at = items->get(); at; at = at->next) {
        // A fresh holder for each item, as GLib expects an empty error on entry. A failure ends
        // the loop, and items deleted before it stay deleted.
        GErrorHolder error;
        if (!secret_item_delete_sync(SECRET_ITEM(at->data), nullptr, error.out())) return failure("delete failed", error);
    }
    return CredentialRemoval::removed;
}

// Built on the first call, without a collection path, so its writes go to the default collection.
CredentialStore& platform_credential_store() {
    static SecretServiceStore store;
    return store;
}

}  // namespace framework
