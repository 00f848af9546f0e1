// What the notification command tests share: the shared signed-in fixtures
// with this folder's token.
#pragma once

#include "support/page_view.h"
#include "support/signed_in.h"

#include <string>

namespace zuvo::messages::test_support {

inline const std::string kToken = "messages.session-token-0123456789";
inline const std::string kOtherToken = "messages.other-session-token-9876543210";

struct Session : test::MemorySession {
  explicit Session(bool signed_in = true) : test::MemorySession(kToken, signed_in) {}
};

using Service = test::ServiceApp;
using test::seen_by_page;

inline test::FakeReply ok(const std::string& data) {
  return test::ok_reply(data);
}

}  // namespace zuvo::messages::test_support
