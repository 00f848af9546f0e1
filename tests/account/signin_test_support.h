// What the sign-in tests share: an AuthState on the in-memory keychain with a
// fixed clock, and the page's view of a command's answer.
#pragma once

#include "platform/json.h"
#include "account/session_memory_store.h"
#include "account/session_store.h"
#include "shell/local_state.h"
#include "shell/command_env.h"
#include "shell/result.h"
#include "support/page_view.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace zuvo::account::signin_test {

inline constexpr std::int64_t kNow = 1'700'000'000;

struct Harness {
  std::shared_ptr<MemorySessionStore> store = std::make_shared<MemorySessionStore>();
  AuthState state{AuthState::Options{
      store, [] { return std::chrono::system_clock::time_point(std::chrono::seconds(kNow)); }, {}}};
};

using test::seen_by_page;

// The application's managed states with the memory keychain in place of the real one.
struct PageStates {
  explicit PageStates(std::shared_ptr<MemorySessionStore> store) {
    states.manage<AuthState>(AuthState::Options{std::move(store), {}, {}});
    states.manage<shell::DesktopLocalState>();
  }
  shell::ManagedStates states;
};

}  // namespace zuvo::account::signin_test
