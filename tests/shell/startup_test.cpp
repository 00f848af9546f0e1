#include "shell/assets.h"
#include "shell/context.h"
#include "shell/local_state.h"
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>
#include <string>

namespace zuvo::shell {
namespace {

TEST(StartupTest, ContextIsBuiltOnANamedThreadWithAnEightMebibyteStack) {
  std::size_t stack = 0;
  char name[32] = {};
  const ApplicationContext context = build_context_on_thread([&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    pthread_getname_np(pthread_self(), name, sizeof name);
    return build_application_context(embedded_frontend_assets());
  });
  EXPECT_GE(stack, 8u * 1024 * 1024);
  EXPECT_STREQ(name, "app-context");
  EXPECT_EQ(context.configuration.identifier, "org.ferulcade.native.app.zuvo");
  EXPECT_EQ(context.configuration.version.to_string(), "1.0.2");
  EXPECT_EQ(context.assets, &embedded_frontend_assets());
}

TEST(StartupDeathTest, AFailingContextBuilderEndsTheProcessWith101) {
  EXPECT_EXIT(build_context_on_thread([]() -> ApplicationContext { throw std::runtime_error("bad constant"); }),
              ::testing::ExitedWithCode(kStartupFailureStatus),
              "generated application context failed during creation: bad constant");
}

TEST(ContextTest, PoliciesAreTheElevenDirectivesInOrder) {
  const ApplicationContext context = build_application_context(embedded_frontend_assets());
  EXPECT_EQ(context.configuration.security.production_policy,
            "default-src 'self'; connect-src 'self' ipc: http://ipc.localhost; "
            "img-src 'self' asset: data: https://docs.tevrando.com; "
            "media-src 'self' asset: blob: zuvo-media: http://zuvo-media.localhost; font-src 'self' data:; "
            "style-src 'self' 'unsafe-inline'; script-src 'self'; object-src 'none'; frame-src 'none'; "
            "base-uri 'self'; form-action 'none'");
  const std::string& dev = context.configuration.security.development_policy;
  EXPECT_NE(dev.find("connect-src 'self' ipc: http://ipc.localhost http://localhost:1430 ws://localhost:1430;"),
            std::string::npos);
  EXPECT_NE(dev.find("script-src 'self' 'unsafe-eval';"), std::string::npos);
  const WindowSettings& window = context.configuration.main_window;
  EXPECT_EQ(window.title, "Tevrando \u00b7 Metaphysics Workspace");
  EXPECT_EQ(std::make_pair(window.width, window.height), std::make_pair(1440, 900));
  EXPECT_EQ(std::make_pair(window.min_width, window.min_height), std::make_pair(1080, 720));
}

TEST(ContextTest, WindowIconIsAnOpaqueSquareWithTransparentCorners) {
  const WindowIcon icon = draw_default_window_icon();
  auto alpha = [&](int x, int y) { return icon.rgba[static_cast<std::size_t>((y * WindowIcon::kSize + x) * 4 + 3)]; };
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
  EXPECT_EQ(alpha(16, 2), 255);
  EXPECT_EQ(alpha(16, 16), 255);
}

TEST(LocalStateTest, AFailedHolderMakesOnlyItsOwnLockUnavailable) {
  DesktopLocalState state;
  auto read = [] { return Result<int>(7); };
  EXPECT_EQ(*state.with_almanac(read), 7);

  EXPECT_THROW(state.with_almanac([]() -> Result<int> { throw std::runtime_error("crashed mid-write"); }),
               std::runtime_error);
  for (int attempt = 0; attempt < 2; ++attempt) {
    Result<int> after = state.with_almanac(read);
    ASSERT_FALSE(after.ok());
    EXPECT_EQ(after.error(), "ALMANAC_STATE_UNAVAILABLE");
  }
  EXPECT_EQ(*state.with_daily_hexagram(read), 7);

  EXPECT_THROW(state.with_daily_hexagram([]() -> Result<int> { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(state.with_daily_hexagram(read).error(), "DAILY_HEXAGRAM_STATE_UNAVAILABLE");
}

TEST(LocalStateTest, AnErrorResultDoesNotPoisonTheLock) {
  DesktopLocalState state;
  EXPECT_FALSE(state.with_almanac([] { return Result<int>(fail("INVALID_ALMANAC_TYPE")); }).ok());
  EXPECT_TRUE(state.with_almanac([] { return Result<int>(1); }).ok());
}

}  // namespace
}  // namespace zuvo::shell
