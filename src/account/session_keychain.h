// The session's durable copy in the Secret Service (libsecret): one item with
// attributes service = the application identifier and account
// "access-token". There is no other place it is ever written to.
#pragma once

#include "account/session_store.h"

#include <memory>
#include <string_view>

namespace zuvo::account {

inline constexpr std::string_view kKeychainService = "org.ferulcade.native.app.zuvo";
inline constexpr std::string_view kKeychainAccount = "access-token";

// The store of the application. It connects on first use, never asks the
// user to unlock anything (a locked keyring is answered as a failure, so no
// prompt can hold a caller), and bounds each D-Bus call.
std::shared_ptr<SessionSecretStore> keychain_session_store();

}  // namespace zuvo::account
