#include "platform/config_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zuvo::platform {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets) one variable for the scope of a case, then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ConfigDirTest, AnUnsetEmptyOrRelativeVariableFallsBackUnderHome) {
  struct Folder {
    const char* variable;
    const char* under_home;
    std::function<fs::path(std::string_view)> dir;
  };
  const Folder folders[] = {
      {"XDG_CONFIG_HOME", ".config", app_config_dir},
      {"XDG_DATA_HOME", ".local/share", app_data_dir},
      {"XDG_CACHE_HOME", ".cache", app_cache_dir},
  };
  struct Case {
    std::optional<std::string> value;
    bool used;  // the value itself, or the folder under $HOME
  };
  const Case cases[] = {
      {"/srv/user/xdg", true}, {"/", true},      {std::nullopt, false}, {"", false},
      {"relative", false},     {"./xdg", false}, {"~/xdg", false},      {"../xdg", false},
  };
  const ScopedEnv home("HOME", "/home/someone");
  for (const Folder& folder : folders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(folder.variable) + "=" + c.value.value_or("(unset)"));
      const ScopedEnv set(folder.variable, c.value);
      const fs::path expected =
          (c.used ? fs::path(*c.value) : fs::path("/home/someone") / folder.under_home) / "org.example.app";
      EXPECT_EQ(folder.dir("org.example.app"), expected);
    }
  }
}

TEST(ConfigDirTest, OnlyTheRelativeVariablesLeaveTheEnvironment) {
  const ScopedEnv config("XDG_CONFIG_HOME", "config");
  const ScopedEnv data("XDG_DATA_HOME", "/srv/user/data");
  const ScopedEnv cache("XDG_CACHE_HOME", "");
  const ScopedEnv state("XDG_STATE_HOME", "./state");
  const ScopedEnv dirs("XDG_DATA_DIRS", "relative:/usr/share");  // a search list, not a folder of the user's
  drop_relative_base_dirs();
  EXPECT_EQ(std::getenv("XDG_CONFIG_HOME"), nullptr);
  EXPECT_STREQ(std::getenv("XDG_DATA_HOME"), "/srv/user/data");
  EXPECT_EQ(std::getenv("XDG_CACHE_HOME"), nullptr);
  EXPECT_EQ(std::getenv("XDG_STATE_HOME"), nullptr);
  EXPECT_STREQ(std::getenv("XDG_DATA_DIRS"), "relative:/usr/share");
}

}  // namespace
}  // namespace zuvo::platform
