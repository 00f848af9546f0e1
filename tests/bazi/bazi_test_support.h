// What the bazi command tests share: a signed-in AuthState on the in-memory
// keychain and the loopback fake service with an app pointed at it.
#pragma once

#include "platform/json.h"
#include "support/page_view.h"
#include "support/signed_in.h"

#include <string>
#include <string_view>

namespace zuvo::bazi::test_support {

inline const std::string kToken = "bazi.session-token-0123456789";

// A session (or none) on an in-memory keychain.
struct Session : test::MemorySession {
  explicit Session(bool signed_in = true) : MemorySession(kToken, signed_in) {}
};

using Service = test::ServiceApp;

using test::seen_by_page;

// The text of a JSON document as a reply writes it (keys in its order).
inline std::string json_text(std::string_view json) {
  return Json::parse(json).dump();
}

}  // namespace zuvo::bazi::test_support
