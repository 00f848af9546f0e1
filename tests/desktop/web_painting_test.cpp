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
    dev_ = fs::temp_directory_path() / ("zuvo-dev-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dev_);
    fs::create_directories(dev_);
    const char* given = std::getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
    saved_ = given ? std::optional<std::string>(given) : std::nullopt;
    unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
  }
  void TearDown() override {
    fs::remove_all(dev_);
    if (saved_) {
      setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", saved_->c_str(), 1);
    } else {
      unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
    }
  }
  void touch(const fs::path& relative) {
    fs::create_directories((dev_ / relative).parent_path());
    std::ofstream(dev_ / relative).put('\0');
  }
  static const char* painting() { return std::getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING"); }

  fs::path dev_;
  std::optional<std::string> saved_;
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

TEST_F(WebPaintingTest, AsksForCpuPaintingOnlyWithoutAGpuAndNeverOverTheUsersChoice) {
  touch("dri/renderD128");
  choose_web_painting(dev_);
  EXPECT_EQ(painting(), nullptr);

  fs::remove_all(dev_ / "dri");
  choose_web_painting(dev_);
  ASSERT_NE(painting(), nullptr);
  EXPECT_STREQ(painting(), "1");

  setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "0", 1);
  choose_web_painting(dev_);
  EXPECT_STREQ(painting(), "0");
}

}  // namespace
}  // namespace zuvo::desktop
