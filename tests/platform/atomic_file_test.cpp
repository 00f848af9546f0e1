#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"

#include <sys/resource.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zuvo::platform {
namespace {

namespace fs = std::filesystem;

using test::FileSizeLimit;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "atomic-file-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void put(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }
  // Every entry of the folder, so a leftover temporary file shows up.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(AtomicFileTest, CreatesOrReplacesTheWholeFile) {
  const fs::path target = dir_ / "data.json";
  const std::vector<std::uint8_t> bytes{0, 1, 0xFF, '\n', 0};
  std::string error;
  ASSERT_TRUE(write_file_atomically(target, bytes, &error)) << error;
  EXPECT_EQ(contents(target), std::string("\0\1\xFF\n\0", 5));

  ASSERT_TRUE(write_file_atomically(target, std::string_view("short"), &error)) << error;
  EXPECT_EQ(contents(target), "short");
  ASSERT_TRUE(write_file_atomically(target, std::string_view(), &error)) << error;
  EXPECT_EQ(contents(target), "");
  EXPECT_EQ(entries(), std::vector<std::string>{"data.json"});
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissions) {
  const fs::path target = dir_ / "kept.txt";
  put(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(write_file_atomically(target, std::string_view("new")));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileTest, ReplacesASymlinkItselfNeverTheFileItPointsTo) {
  const fs::path elsewhere = dir_ / "elsewhere.txt";
  const fs::path target = dir_ / "link.txt";
  put(elsewhere, "untouched");
  fs::create_symlink(elsewhere, target);
  ASSERT_TRUE(write_file_atomically(target, std::string_view("mine")));
  EXPECT_EQ(contents(elsewhere), "untouched");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(contents(target), "mine");
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path target = dir_ / "data.json";
  const fs::path folder_in_place = dir_ / "folder";
  fs::create_directory(folder_in_place);
  put(folder_in_place / "inside", "x");
  put(target, "old content");

  struct Case {
    const char* label;
    fs::path path;
    rlim_t size_limit;  // RLIM_INFINITY: no limit
  };
  const Case cases[] = {
      {"disk refuses the bytes", target, 4},
      {"disk refuses any byte", target, 0},
      {"a directory in the target's place", folder_in_place, RLIM_INFINITY},
      {"missing parent folder", dir_ / "missing" / "data.json", RLIM_INFINITY},
      {"no file name", dir_ / "", RLIM_INFINITY},
  };
  for (const Case& c : cases) {
    std::string error;
    bool written = false;
    {
      FileSizeLimit limit(c.size_limit);
      written = write_file_atomically(c.path, std::string_view("a new and longer content"), &error);
    }
    EXPECT_FALSE(written) << c.label;
    EXPECT_FALSE(error.empty()) << c.label;
    EXPECT_EQ(contents(target), "old content") << c.label;
    EXPECT_EQ(contents(folder_in_place / "inside"), "x") << c.label;
    EXPECT_EQ(entries(), (std::vector<std::string>{"data.json", "folder"})) << c.label;
  }
}

}  // namespace
}  // namespace zuvo::platform
