// What the account command tests share: a signed-in AuthState on the
// in-memory keychain with a clock the test moves, the loopback fake service
// with an app pointed at it, and the page's view of an answer.
#pragma once

#include "account/session_memory_store.h"
#include "account/session_store.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"
#include "support/fake_service.h"
#include "support/page_view.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zuvo::account::account_test {

inline const std::string kToken = "account.session-token-0123456789";
inline const std::string kOtherToken = "other.session-token-abcdefghij";
inline constexpr std::int64_t kStart = 1'700'000'000;
inline constexpr std::string_view kUserInfo = "/v1/users/get_user_info";

// A session (or none) on an in-memory keychain; `now` is the state's clock.
struct Session {
  std::shared_ptr<MemorySessionStore> store = std::make_shared<MemorySessionStore>();
  std::shared_ptr<std::atomic<std::int64_t>> now = std::make_shared<std::atomic<std::int64_t>>(kStart);
  AuthState state{AuthState::Options{
      store, [clock = now] { return std::chrono::system_clock::time_point(std::chrono::seconds(clock->load())); },
      {}}};

  explicit Session(bool signed_in = true) {
    if (signed_in) store->set_contents(stored_session_json(StoredSession{std::nullopt, kToken, 1}));
  }
};

struct Service {
  explicit Service(test::FakeService::Mode mode = test::FakeService::Plain) : fake(mode) {
    app.config_dir = config.path();
    app.api_origin = fake.origin();
    if (mode == test::FakeService::Tls) app.ca_file = fake.ca_file();
  }
  test::TempDir config;
  test::FakeService fake;
  shell::AppHandle app;
};

// The application's commands by name, as the page calls them, with the
// session's keychain behind the managed AuthState.
class AccountPage {
 public:
  AccountPage(const shell::AppHandle& app, const Session& session, shell::PlatformServices& platform)
      : env_{app, states_, platform}, calls_(env_) {
    states_.manage<AuthState>(AuthState::Options{session.store, {}, {}});
  }

  shell::Reply call(const std::string& name, Json args) { return calls_.answer(name, std::move(args)); }

 private:
  shell::ManagedStates states_;
  shell::CommandEnv env_;
  test::PageCalls calls_;
};

using test::seen_by_page;

// The service's success envelope around a user record.
inline std::string user_reply(std::string_view user) {
  return R"({"error":0,"data":)" + std::string(user) + "}";
}

}  // namespace zuvo::account::account_test
