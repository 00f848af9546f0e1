/*
 * Tests how the web view's painting is chosen, using a made-up device folder and two environment
 * variables. has_gpu_device looks for a GPU in the folder it is given, and choose_web_painting
 * sets the unset variables to "1" when there is none. The fixture clears both variables before
 * each test and restores them afterwards, so the user's own environment does not sway the results.
 */
#include "desktop/web_painting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::desktop {
namespace {

namespace fs = std::filesystem;

class WebPaintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test runs going on side by side out of each other's
    // folder.
    dev_ = fs::temp_directory_path() / ("zuvo-dev-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dev_);
    fs::create_directories(dev_);
    for (const char* name : kVariables) {
      const char* given = std::getenv(name);
      // Copied into a string because the pointer from getenv may not outlive a later change to the
      // environment; nullopt keeps unset apart from empty.
      saved_.emplace_back(given ? std::optional<std::string>(given) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    fs::remove_all(dev_);
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      // saved_ was filled in the order of kVariables, so one index serves both.
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }
  void touch(const fs::path& relative) {
    fs::create_directories((dev_ / relative).parent_path());
    std::ofstream(dev_ / relative).put('\0');
  }
  static constexpr const char* kVariables[] = {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "WEBKIT_DISABLE_COMPOSITING_MODE"};
  // What the two variables hold (nullptr when unset).
  static std::vector<const char*> chosen() { return {std::getenv(kVariables[0]), std::getenv(kVariables[1])}; }

  fs::path dev_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(WebPaintingTest, FindsAGpuByItsRenderNodeOrNvidiaControlDevice) {
  struct Case {
    std::vector<std::string> files;
    bool gpu;
  };
  const std::vector<Case> cases = {
      {{}, false},
      {{"dri/card0"}, false},  // a display controller alone draws nothing
      {{"dri/card0", "dri/renderD128"}, true},
      {{"dri/renderD129"}, true},
      {{"nvidiactl"}, true},
  };
  for (const auto& c : cases) {
    fs::remove_all(dev_);
    fs::create_directories(dev_);
    for (const auto& f : c.files) touch(f);
    EXPECT_EQ(has_gpu_device(dev_), c.gpu) << ::testing::PrintToString(c.files);
  }
  EXPECT_FALSE(has_gpu_device(dev_ / "missing"));
}

TEST_F(WebPaintingTest, AsksForCpuPaintingWithoutCompositingOnlyWithoutAGpuAndNeverOverTheUsersChoice) {
  touch("dri/renderD128");
  choose_web_painting(dev_);
  // This compares pointers, which works for nullptr alone; set values are compared as text below.
  EXPECT_EQ(chosen(), (std::vector<const char*>{nullptr, nullptr}));

  fs::remove_all(dev_ / "dri");
  choose_web_painting(dev_);
  ASSERT_NE(chosen()[0], nullptr);
  ASSERT_NE(chosen()[1], nullptr);
  EXPECT_STREQ(chosen()[0], "1");
  EXPECT_STREQ(chosen()[1], "1");

  // Each variable the user set keeps its value; the other is still chosen.
  setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "0", 1);
  // The call before left this at "1", so it must be cleared to show that it is chosen anew.
  unsetenv("WEBKIT_DISABLE_COMPOSITING_MODE");
  choose_web_painting(dev_);
  EXPECT_STREQ(chosen()[0], "0");
  ASSERT_NE(chosen()[1], nullptr);
  EXPECT_STREQ(chosen()[1], "1");

  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "0", 1);
  choose_web_painting(dev_);
  EXPECT_STREQ(chosen()[1], "0");
}

}  // namespace
}  // namespace zuvo::desktop
