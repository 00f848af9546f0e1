// What the calendar tests share: the application's managed states (the
// session on an in-memory keychain), a configuration folder of their own, the
// loopback fake service, and the page's way of calling a command by name.
#pragma once

#include "account/session_memory_store.h"
#include "account/session_store.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/local_state.h"
#include "shell/platform_services.h"
#include "support/fake_service.h"
#include "support/page_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace zuvo::calendar::test_support {

inline const std::string kToken = "calendar.session-token-0123456789";

struct CalendarPage {
  CalendarPage() {
    states.manage<account::AuthState>(account::AuthState::Options{store, {}, {}});
    states.manage<shell::DesktopLocalState>();
  }

  account::AuthState& auth() { return states.get<account::AuthState>(); }
  shell::DesktopLocalState& local() { return states.get<shell::DesktopLocalState>(); }

  void sign_in() { ASSERT_TRUE(account::replace_session(auth(), kToken, 3600).ok()); }

  // Calls a command by name through the application's dispatcher, as the page does.
  shell::Reply call(const std::string& name, Json args) { return calls.answer(name, std::move(args)); }

  test::TempDir config;
  test::FakeService fake;
  shell::AppHandle app{config.path() / "org.ferulcade.native.app.zuvo", fake.origin(), {}};
  std::shared_ptr<account::MemorySessionStore> store = std::make_shared<account::MemorySessionStore>();
  shell::ManagedStates states;
  shell::HeadlessPlatform headless;
  shell::CommandEnv env{app, states, headless};
  test::PageCalls calls{env};
};

using test::seen_by_page;

}  // namespace zuvo::calendar::test_support
