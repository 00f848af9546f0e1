/*
 * Reads, writes and deletes one text in the desktop keyring through libsecret's blocking calls,
 * matching items by service and account. The public methods forward to Impl, which gets the
 * service, searches or creates items, and turns a GError into a failure value. The first field of
 * a failure is true when the service could not be had, and false when a later step failed. Locked
 * items and a locked default keyring lead to failures instead of an unlock request. GLib results
 * pass into owning wrappers, so early returns need no cleanup of their own.
 */
#include "platform/secret_store.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>
#include <vector>

namespace zuvo::platform {

namespace {

// A D-Bus call to the Secret Service is a short local call; a daemon that
// hangs must not hold the session lock (and so the main thread) for long.
constexpr int kCallTimeoutMs = 10'000;
constexpr std::string_view kLocked = "the keyring holding it is locked";

// The generic-password schema that secret-tool also writes; items are matched
// by the two attributes alone, whatever schema name another writer used.
const SecretSchema* item_schema() {
  static const SecretSchema schema = [] {
    // Zeroed first: the null name after the two entries filled below ends the attribute list.
    SecretSchema s{};
    s.name = "org.freedesktop.Secret.Generic";
    s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

struct ObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct TableUnref {
  void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
using TablePtr = std::unique_ptr<GHashTable, TableUnref>;

struct ValueUnref {
  void operator()(SecretValue* v) const { secret_value_unref(v); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// The items a search answered, owned.
class ItemList {
 public:
  explicit ItemList(GList* list) : list_(list) {}
  // Drops one reference per item as well as the list nodes, so a copy of this object would release
  // them twice.
  ~ItemList() { g_list_free_full(list_, g_object_unref); }
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  // The pointers are borrowed: they hold only while this ItemList lives, so callers keep it in a
  // variable during their loops.
  std::vector<SecretItem*> items() const {
    std::vector<SecretItem*> out;
    for (GList* l = list_; l != nullptr; l = l->next) out.push_back(SECRET_ITEM(l->data));
    return out;
  }

 private:
  GList* list_;
};

std::string describe(GError* error) {
  if (error == nullptr) return "unknown failure";
  // Errors from the daemon carry a D-Bus name in front of the message; stripping edits the message
  // in place, before it is read below.
  if (g_dbus_error_is_remote_error(error)) g_dbus_error_strip_remote_error(error);
  return error->message != nullptr && *error->message != '\0' ? error->message : "unknown failure";
}

// The table borrows the key's strings, which outlive every call that uses it.
TablePtr item_attributes(const SecretItemKey& key) {
  // Created without free functions, so dropping the table leaves the strings alone; the casts only
  // satisfy the untyped parameters.
  TablePtr table(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(table.get(), const_cast<char*>("service"), const_cast<char*>(key.service.c_str()));
  g_hash_table_insert(table.get(), const_cast<char*>("account"), const_cast<char*>(key.account.c_str()));
  return table;
}

using Failure = SecretStoreFailure;

}  // namespace

// Holds the key and no connection: each operation asks for the service again.
class SecretItemStore::Impl {
 public:
  explicit Impl(SecretItemKey key) : key_(std::move(key)) {}

  // Three outcomes: the text, an empty optional when no item matches, or a Failure.
  std::variant<std::optional<std::string>, Failure> read() const {
    GError* raw = nullptr;
    auto service = connect(&raw);
    if (!service) return unavailable(raw);
    ErrorPtr error;
    auto found = search(service.get(), SECRET_SEARCH_LOAD_SECRETS, error);
    if (!found) return Failure{false, describe(error.get())};
    // Several copies can exist when another writer used another collection:
    // the newest unlocked one is the session.
    SecretItem* newest = nullptr;
    // A locked copy matters only when no unlocked one exists. With a locked item and unlocked ones
    // modified at 100 and 200, the one from 200 is read; with the locked item alone the answer is
    // a failure, so that it is not mistaken for nothing stored.
    bool locked = false;
    for (SecretItem* item : found->items()) {
      if (secret_item_get_locked(item)) {
        locked = true;
      } else if (newest == nullptr || secret_item_get_modified(item) > secret_item_get_modified(newest)) {
        newest = item;
      }
    }
    if (newest == nullptr) {
      if (locked) return Failure{false, std::string(kLocked)};
      return std::optional<std::string>();
    }
    ValuePtr value(secret_item_get_secret(newest));
    if (!value) return Failure{false, "the item's secret could not be loaded"};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    // Built with the explicit length, so zero bytes inside the secret survive.
    return std::optional<std::string>(std::string(bytes, length));
  }

  std::optional<Failure> write(const std::string& text) const {
    GError* raw = nullptr;
    auto service = connect(&raw);
    if (!service) return unavailable(raw);
    GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT,
                                                                             SECRET_COLLECTION_NONE, nullptr, &raw));
    ErrorPtr error(raw);
    if (error) return Failure{false, describe(error.get())};
    // No error and no collection means that the default alias points at nothing.
    if (!collection) return Failure{false, "there is no default keyring"};
    // Writing into a locked keyring would ask the user to unlock it while
    // the session lock is held; the caller gets the failure instead.
    if (secret_collection_get_locked(collection.get())) return Failure{false, "the default keyring is locked"};
    ValuePtr value(secret_value_new(text.data(), static_cast<gssize>(text.size()), "text/plain"));
    auto attributes = item_attributes(key_);
    raw = nullptr;
    // REPLACE overwrites an item with the same attributes in this collection; copies in other
    // collections are untouched by it, which is why remove_other_copies follows.
    GObjectPtr<SecretItem> item(secret_item_create_sync(collection.get(), item_schema(), attributes.get(),
                                                        key_.label.c_str(), value.get(), SECRET_ITEM_CREATE_REPLACE, nullptr,
                                                        &raw));
    error.reset(raw);
    if (!item) return Failure{false, describe(error.get())};
    remove_other_copies(service.get(), item.get());
    return std::nullopt;
  }

  std::optional<Failure> remove() const {
    GError* raw = nullptr;
    auto service = connect(&raw);
    if (!service) return unavailable(raw);
    ErrorPtr error;
    auto found = search(service.get(), SECRET_SEARCH_NONE, error);
    if (!found) return Failure{false, describe(error.get())};
    const auto items = found->items();
    // A locked copy cannot be deleted without a prompt: refuse before deleting any.
    for (SecretItem* item : items) {
      if (secret_item_get_locked(item)) return Failure{false, std::string(kLocked)};
    }
    // Stops at the first failed deletion, when earlier items are already gone. With no items the
    // loop does nothing and the removal counts as done.
    for (SecretItem* item : items) {
      raw = nullptr;
      if (!secret_item_delete_sync(item, nullptr, &raw)) {
        error.reset(raw);
        return Failure{false, describe(error.get())};
      }
    }
    return std::nullopt;
  }

 private:
  static GObjectPtr<SecretService> connect(GError** error) {
    GObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error));
    if (service) g_dbus_proxy_set_default_timeout(G_DBUS_PROXY(service.get()), kCallTimeoutMs);
    return service;
  }

  // Takes ownership of `raw`; a null one is described as "unknown failure".
  static Failure unavailable(GError* raw) {
    ErrorPtr error(raw);
    return Failure{true, describe(error.get())};
  }

  // Every matching item, locked ones included; never unlocks anything.
  std::unique_ptr<ItemList> search(SecretService* service, int extra_flags, ErrorPtr& error) const {
    auto attributes = item_attributes(key_);
    GError* raw = nullptr;
    // Without SECRET_SEARCH_ALL a search stops at one match, and read could not compare copies nor
    // remove delete them all.
    const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | extra_flags);
    GList* list = secret_service_search_sync(service, item_schema(), attributes.get(), flags, nullptr, &raw);
    // The error decides, not the list: an empty result is a null GList too, and becomes an empty
    // ItemList.
    if (raw != nullptr) {
      g_list_free_full(list, g_object_unref);
      error.reset(raw);
      return nullptr;
    }
    return std::make_unique<ItemList>(list);
  }

  // After a successful write, older copies elsewhere would only shadow it.
  void remove_other_copies(SecretService* service, SecretItem* kept) const {
    ErrorPtr error;
    auto found = search(service, SECRET_SEARCH_NONE, error);
    // The new text is already stored at this point, so a failed search or deletion here does not
    // turn the write into a failure.
    if (!found) return;
    // Compared by object path because the search may answer a different proxy object for the same
    // item; comparing pointers could then delete the item just written.
    const std::string kept_path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(kept));
    for (SecretItem* item : found->items()) {
      if (secret_item_get_locked(item) || kept_path == g_dbus_proxy_get_object_path(G_DBUS_PROXY(item))) continue;
      GError* raw = nullptr;
      secret_item_delete_sync(item, nullptr, &raw);
      ErrorPtr ignored(raw);
    }
  }

  SecretItemKey key_;
};

SecretItemStore::SecretItemStore(SecretItemKey key) : impl_(std::make_unique<Impl>(std::move(key))) {}
// Defined here, where Impl is complete, since destroying it needs the full type.
SecretItemStore::~SecretItemStore() = default;

std::variant<std::optional<std::string>, SecretStoreFailure> SecretItemStore::read() const { return impl_->read(); }
std::optional<SecretStoreFailure> SecretItemStore::write(const std::string& text) const { return impl_->write(text); }
std::optional<SecretStoreFailure> SecretItemStore::remove() const { return impl_->remove(); }

}  // namespace zuvo::platform
