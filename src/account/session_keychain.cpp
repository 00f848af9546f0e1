/*
 * Adapts one platform secret item, under a fixed service and account, to the SessionSecretStore
 * interface, turning each platform failure into the interface's own type.
 */
#include "account/session_keychain.h"

#include "platform/secret_store.h"

#include <string>
#include <utility>
#include <variant>

namespace zuvo::account {

using namespace service;

namespace {

using Failure = SessionSecretStore::Failure;

// The unavailable flag travels apart from the description because the session code picks its error
// prefix by it.
Failure session_failure(platform::SecretStoreFailure f) { return Failure{f.unavailable, std::move(f.description)}; }

class KeychainStore final : public SessionSecretStore {
 public:
  KeychainStore()
      : item_(platform::SecretItemKey{std::string(kKeychainService), std::string(kKeychainAccount),
                                      "Tevrando Desktop session"}) {}

  std::variant<std::optional<std::string>, Failure> read() override {
    auto r = item_.read();
    if (auto* failure = std::get_if<platform::SecretStoreFailure>(&r)) return session_failure(std::move(*failure));
    // A missing item passes through as an empty optional, not a failure; the session code answers
    // it as "AUTH_REQUIRED".
    return std::get<std::optional<std::string>>(std::move(r));
  }

  // Here and in remove() an empty optional means success, whereas in read() it means no item.
  std::optional<Failure> write(const std::string& text) override {
    if (auto failure = item_.write(text)) return session_failure(std::move(*failure));
    return std::nullopt;
  }

  std::optional<Failure> remove() override {
    if (auto failure = item_.remove()) return session_failure(std::move(*failure));
    return std::nullopt;
  }

 private:
  platform::SecretItemStore item_;
};

}  // namespace

std::shared_ptr<SessionSecretStore> keychain_session_store() { return std::make_shared<KeychainStore>(); }

}  // namespace zuvo::account
