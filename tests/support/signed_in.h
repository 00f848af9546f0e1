// What every remote command test starts from: a session (or none) held on
// the in-memory keychain, the loopback fake service with an app pointed at
// it, and the service's success envelope.
#pragma once

#include "account/session_memory_store.h"
#include "account/session_store.h"
#include "shell/command_env.h"
#include "support/fake_service.h"

#include <memory>
#include <optional>
#include <string>

namespace zuvo::test {

struct MemorySession {
  std::shared_ptr<account::MemorySessionStore> store = std::make_shared<account::MemorySessionStore>();
  account::AuthState state{account::AuthState::Options{store, {}, {}}};

  explicit MemorySession(const std::string& token, bool signed_in = true) {
    if (signed_in) store->set_contents(account::stored_session_json(account::StoredSession{std::nullopt, token, 1}));
  }
};

struct ServiceApp {
  TempDir config;
  FakeService fake;
  shell::AppHandle app{config.path(), fake.origin(), {}};
};

// A 200 answer with `error` 0 around `data` (JSON text).
inline FakeReply ok_reply(const std::string& data) {
  return FakeReply::json(200, R"({"error":0,"data":)" + data + "}");
}

}  // namespace zuvo::test
