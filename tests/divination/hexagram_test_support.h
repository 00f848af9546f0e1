// What the hexagram tests share: the application's managed states (the
// session on an in-memory keychain, the local-file locks), a configuration
// folder of their own, the loopback fake service standing in for both the
// API and the documentation host, the page's way of calling a command, and
// small pictures of each kind.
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
#include <string_view>
#include <utility>

namespace zuvo::divination::test_support {

inline const std::string kHexagramToken = "hexagram.session-token-0123456789";

struct HexagramPage {
  HexagramPage() {
    app.docs_origin = fake.origin();
    states.manage<account::AuthState>(account::AuthState::Options{store, {}, {}});
    states.manage<shell::DesktopLocalState>();
  }

  account::AuthState& auth() { return states.get<account::AuthState>(); }
  shell::DesktopLocalState& local() { return states.get<shell::DesktopLocalState>(); }

  void sign_in() { ASSERT_TRUE(account::replace_session(auth(), kHexagramToken, 3600).ok()); }

  // The command's answer as the page sees it: its JSON text or its error text.
  std::string call(const std::string& name, Json args) {
    return test::seen_by_page(calls.answer(name, std::move(args)));
  }

  test::TempDir config;
  test::FakeService fake;
  shell::AppHandle app{config.path() / "org.ferulcade.native.app.zuvo", fake.origin(), {}};
  std::shared_ptr<account::MemorySessionStore> store = std::make_shared<account::MemorySessionStore>();
  shell::ManagedStates states;
  shell::HeadlessPlatform headless;
  shell::CommandEnv env{app, states, headless};
  test::PageCalls calls{env};
};

inline std::string bytes_of(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A 1 x 1 lossless WebP.
inline const std::string kTinyWebp =
    bytes_of({'R', 'I', 'F', 'F',  0x1a, 0, 0, 0,    'W',  'E',  'B',  'P',  'V',  'P',  '8',  'L',  0x0d,
              0,   0,   0,   0x2f, 0,    0, 0, 0x10, 0x07, 0x10, 0x11, 0x11, 0x88, 0x88, 0xfe, 0x07, 0});
// The PNG signature and the start of a header chunk; the check reads no further.
inline const std::string kPngStart =
    bytes_of({0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 'I', 'H', 'D', 'R'});
inline const std::string kJpegStart = bytes_of({0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F'});

}  // namespace zuvo::divination::test_support
