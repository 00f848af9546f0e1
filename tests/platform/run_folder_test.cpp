#include "platform/run_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::platform {
namespace {

namespace fs = std::filesystem;

class RunFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "run-folder-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The folder of a run killed with SIGKILL, a socket file left inside.
  fs::path folder_of_killed_run() {
    int pipe_ends[2];
    EXPECT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      RunFolder folder(dir_, "zuvo-media-");
      std::ofstream(folder.path() / "player.sock") << "";
      const std::string path = folder.path().string();
      (void)!::write(pipe_ends[1], path.data(), path.size());
      ::close(pipe_ends[1]);
      for (;;) ::pause();
    }
    ::close(pipe_ends[1]);
    std::string path;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
      path.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return path;
  }

  fs::path dir_;
};

TEST_F(RunFolderTest, MakesAPrivateFolderAndRemovesItWithItsFiles) {
  RunFolder folder(dir_, "zuvo-media-");
  ASSERT_FALSE(folder.path().empty());
  EXPECT_EQ(folder.path().parent_path(), dir_);
  EXPECT_EQ(folder.path().filename().string().size(), std::string("zuvo-media-XXXXXX").size());
  EXPECT_EQ(fs::status(folder.path()).permissions() & fs::perms::all, fs::perms::owner_all);
  std::ofstream(folder.path() / "player.sock") << "";
  folder.remove();
  EXPECT_TRUE(entries().empty());
}

TEST_F(RunFolderTest, RemovesTheFoldersOfDeadRunsOnly) {
  const fs::path dead = folder_of_killed_run();
  const fs::path dead_too = folder_of_killed_run();
  ASSERT_TRUE(fs::exists(dead / "player.sock"));
  std::optional<RunFolder> live(std::in_place, dir_, "zuvo-media-");  // held here, as by another live run
  std::ofstream(live->path() / "player.sock") << "";
  // Named alike but not a run's: a file, a symlink to a dead run's folder,
  // names of another length or with other characters.
  std::ofstream(dir_ / "zuvo-media-file01") << "";
  fs::create_directory(dir_ / "zuvo-media-1234567");
  fs::create_directory(dir_ / "zuvo-media-12.456");
  fs::create_directory(dir_ / "zuvo-other-123456");
  fs::create_directory_symlink(dead_too, dir_ / "zuvo-media-link01");
  // Another user's folder, where the test may make one.
  const bool as_root = ::geteuid() == 0;
  if (as_root) {
    fs::create_directory(dir_ / "zuvo-media-theirs");
    ASSERT_EQ(::chown((dir_ / "zuvo-media-theirs").c_str(), 65534, 65534), 0);
  }
  // A run that holds no lock but still answers (an earlier version).
  const fs::path unlocked_live = dir_ / "zuvo-media-oldrun";
  fs::create_directory(unlocked_live);

  std::vector<std::string> expected = entries();
  std::erase(expected, dead.filename().string());
  std::erase(expected, dead_too.filename().string());
  const int removed = remove_abandoned_run_folders(dir_, "zuvo-media-",
                                                   [&](const fs::path& folder) { return folder == unlocked_live; });
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(entries(), expected);
  EXPECT_TRUE(fs::exists(live->path() / "player.sock"));
  EXPECT_TRUE(fs::exists(unlocked_live));
  EXPECT_TRUE(fs::is_symlink(dir_ / "zuvo-media-link01"));
  EXPECT_FALSE(fs::exists(dir_ / "zuvo-media-link01"));

  // Once a run is gone, so is its folder. One of a build without locks that
  // no longer answers goes once it is old enough not to be one still starting.
  const fs::path was_live = live->path();
  live.reset();
  EXPECT_EQ(remove_abandoned_run_folders(dir_, "zuvo-media-"), 1);
  EXPECT_FALSE(fs::exists(was_live));
  EXPECT_TRUE(fs::exists(unlocked_live));
  fs::last_write_time(unlocked_live, fs::last_write_time(unlocked_live) - std::chrono::minutes(2));
  EXPECT_EQ(remove_abandoned_run_folders(dir_, "zuvo-media-"), 1);
  EXPECT_FALSE(fs::exists(unlocked_live));
}

}  // namespace
}  // namespace zuvo::platform
