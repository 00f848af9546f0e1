// One generic-password item in the Secret Service (libsecret), found by its
// "service" and "account" attributes. Never prompts: a locked keyring is
// answered as a failure, so no caller can be held by a dialog; each D-Bus
// call is bounded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace zuvo::platform {

struct SecretItemKey {
  std::string service;
  std::string account;
  std::string label;  // shown by keyring managers
};

struct SecretStoreFailure {
  bool unavailable = false;  // the Secret Service itself could not be reached
  std::string description;   // the store's own words; never holds the secret
};

class SecretItemStore {
 public:
  explicit SecretItemStore(SecretItemKey key);
  ~SecretItemStore();
  SecretItemStore(const SecretItemStore&) = delete;
  SecretItemStore& operator=(const SecretItemStore&) = delete;

  // The newest unlocked copy's text, nothing when there is no item, or why
  // it cannot be read.
  std::variant<std::optional<std::string>, SecretStoreFailure> read() const;
  // Creates or replaces the item in the default collection and removes
  // older copies elsewhere; a failure leaves the old item as it was.
  std::optional<SecretStoreFailure> write(const std::string& text) const;
  // Deletes every copy; a missing item counts as deleted. Refuses before
  // deleting anything when a copy is locked.
  std::optional<SecretStoreFailure> remove() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zuvo::platform
