#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cerrno>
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
  std::vector<std::string> entries() const { return entries(dir_); }
  static std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Temporaries of `name` in the folder.
  std::vector<std::string> temporaries_of(std::string_view name) const {
    std::vector<std::string> found;
    const std::string prefix = "." + std::string(name) + ".tmp-";
    for (const std::string& entry : entries()) {
      if (entry.starts_with(prefix)) found.push_back(entry);
    }
    return found;
  }

  // A child writing `target` over and over, stopped by the caller with a signal.
  static pid_t start_writer(const fs::path& target, const std::string& content) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (;;) write_file_atomically(target, content);
    }
    return pid;
  }

  // Waits until a write of `name` is under way: a temporary not among `earlier`.
  bool wait_mid_write(std::string_view name, const std::vector<std::string>& earlier = {}) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const std::string& temporary : temporaries_of(name)) {
        if (std::find(earlier.begin(), earlier.end(), temporary) == earlier.end()) return true;
      }
      ::usleep(50);
    }
    return false;
  }

  // Whether another process holds the lock a writer takes on its temporary.
  bool locked_by_another(const std::string& name) const {
    const int fd = ::open((dir_ / name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // also lets go of the lock if this process got it
    return locked;
  }

  static void kill_and_reap(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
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

TEST_F(AtomicFileTest, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
  // The file kept in another folder (a synced or dotfiles one), reached
  // straight, by a relative link, or through a second link.
  const fs::path kept = dir_ / "kept";
  fs::create_directory(kept);
  const fs::path real = kept / "preferences.json";
  const fs::path config = dir_ / "config";
  fs::create_directory(config);
  fs::create_symlink(real, config / "absolute.json");
  fs::create_symlink("../kept/preferences.json", config / "relative.json");
  fs::create_symlink(config / "absolute.json", config / "chained.json");
  struct Case {
    const char* link;
    fs::path leads_to;
  };
  const Case cases[] = {{"absolute.json", real},
                        {"relative.json", "../kept/preferences.json"},
                        {"chained.json", config / "absolute.json"}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    put(real, "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string content = "new " + std::to_string(++round);
    std::string error;
    ASSERT_TRUE(write_file_atomically(config / c.link, content, &error)) << error;
    EXPECT_EQ(contents(real), content);
    EXPECT_TRUE(fs::is_symlink(config / c.link));
    EXPECT_EQ(fs::read_symlink(config / c.link), c.leads_to);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(kept), std::vector<std::string>{"preferences.json"});
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 3);
}

TEST_F(AtomicFileTest, ALinkToNothingOrToAFolderIsRefusedAndStays) {
  const fs::path folder = dir_ / "folder";
  fs::create_directory(folder);
  put(folder / "inside", "x");
  fs::create_symlink(dir_ / "gone.json", dir_ / "dangling.json");
  fs::create_symlink(folder, dir_ / "to-folder.json");
  fs::create_symlink(dir_ / "loop-b.json", dir_ / "loop-a.json");
  fs::create_symlink(dir_ / "loop-a.json", dir_ / "loop-b.json");
  const std::vector<std::string> before = entries();
  for (const char* link : {"dangling.json", "to-folder.json", "loop-a.json"}) {
    SCOPED_TRACE(link);
    const fs::path leads_to = fs::read_symlink(dir_ / link);
    std::string error;
    EXPECT_FALSE(write_file_atomically(dir_ / link, std::string_view("content"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_symlink(dir_ / link));
    EXPECT_EQ(fs::read_symlink(dir_ / link), leads_to);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(contents(folder / "inside"), "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  }
}

TEST_F(AtomicFileTest, AbandonedTemporariesBesideALinkedFileAreSweptThere) {
  const fs::path kept = dir_ / "kept";
  fs::create_directory(kept);
  const fs::path config = dir_ / "config";
  fs::create_directory(config);
  put(kept / "almanac.json", "old");
  fs::create_symlink(kept / "almanac.json", config / "almanac.json");
  fs::create_symlink(dir_ / "gone.json", config / "dangling.json");  // leads nowhere: nothing to sweep
  // Another file's leftover in the kept folder is not ours to take: only the linked file's go.
  const std::string others = ".notes.txt.tmp-0123456789ab";
  put(kept / others, "theirs");
  put(kept / ".almanac.json.tmp-00000000dead", "killed");
  put(kept / ".almanac.json.tmp-0000000000ff", "held");
  const int held = ::open((kept / ".almanac.json.tmp-0000000000ff").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(write_file_atomically(config / "almanac.json", std::string_view("new")));
  EXPECT_EQ(contents(kept / "almanac.json"), "new");
  EXPECT_EQ(entries(kept), (std::vector<std::string>{".almanac.json.tmp-0000000000ff", others, "almanac.json"}));

  // The start-up sweep of the configuration folder follows the link too.
  put(kept / ".almanac.json.tmp-000000000bad", "killed");
  sweep_abandoned_temporaries(config);
  EXPECT_EQ(entries(kept), (std::vector<std::string>{".almanac.json.tmp-0000000000ff", others, "almanac.json"}));
  ::close(held);
  sweep_abandoned_temporaries(config);
  EXPECT_EQ(entries(kept), (std::vector<std::string>{others, "almanac.json"}));
  EXPECT_TRUE(fs::is_symlink(config / "almanac.json"));
  EXPECT_TRUE(fs::is_symlink(config / "dangling.json"));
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

TEST_F(AtomicFileTest, WritesKilledMidWriteLeaveNothingOnceTheNextWriteIsDone) {
  const fs::path target = dir_ / "preferences.json";
  // Large enough that a write takes a while, so the kill lands inside one.
  const std::string content(1 << 20, 'x');
  int left_behind = 0;
  for (int round = 0; round < 300; ++round) {
    const pid_t writer = start_writer(target, content);
    ASSERT_GT(writer, 0);
    // Earlier rounds' temporaries stay until the child sweeps them: wait for its own.
    ASSERT_TRUE(wait_mid_write("preferences.json", temporaries_of("preferences.json")));
    kill_and_reap(writer);
    left_behind += temporaries_of("preferences.json").empty() ? 0 : 1;
  }
  // The fault this guards against needs kills that really left temporaries.
  EXPECT_GT(left_behind, 0);

  std::string error;
  ASSERT_TRUE(write_file_atomically(target, std::string_view("{}"), &error)) << error;
  EXPECT_EQ(entries(), std::vector<std::string>{"preferences.json"});
  EXPECT_EQ(contents(target), "{}");
}

TEST_F(AtomicFileTest, ALiveWritersTemporarySurvivesOtherWritesAndTheStartUpSweep) {
  const fs::path target = dir_ / "almanac.json";
  const std::string content(1 << 20, 'y');
  const pid_t writer = start_writer(target, content);
  ASSERT_GT(writer, 0);
  ASSERT_TRUE(wait_mid_write("almanac.json"));
  // Frozen mid-write: a live writer holding its temporary. A writer stopped
  // between creating its temporary and locking it holds nothing yet (the sweep
  // may take that one; the writer then starts another): let it run a little more.
  std::vector<std::string> held;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    ::kill(writer, SIGSTOP);
    held = temporaries_of("almanac.json");
    if (held.size() == 1 && locked_by_another(held.front())) break;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the writer never held its temporary";
    ::kill(writer, SIGCONT);
    ::usleep(50);
  }

  EXPECT_TRUE(write_file_atomically(target, std::string_view("mine")));
  sweep_abandoned_temporaries(dir_);
  EXPECT_EQ(temporaries_of("almanac.json"), held);
  EXPECT_EQ(contents(target), "mine");

  // Once its writer is gone, the temporary is fair game.
  kill_and_reap(writer);
  sweep_abandoned_temporaries(dir_);
  EXPECT_EQ(entries(), std::vector<std::string>{"almanac.json"});
}

TEST_F(AtomicFileTest, SweepsOnlyAbandonedTemporariesOfThisFile) {
  const fs::path target = dir_ / "data.json";
  // A killed writer's leftovers of this file and of another one, names that
  // only look alike, and a temporary this process holds locked.
  const std::vector<std::string> others{".data.json.tmp-0123456789a", ".data.json.tmp-0123456789AB",
                                        ".data.json.tmp-0123456789abc", "data.json.tmp-0123456789ab",
                                        ".other.json.tmp-0123456789ab"};
  for (const std::string& name : others) put(dir_ / name, "keep");
  put(dir_ / ".data.json.tmp-00000000dead", "dead");
  fs::create_directory(dir_ / ".data.json.tmp-0000000000d1");
  put(dir_ / ".data.json.tmp-0000000000ff", "held");
  const int held = ::open((dir_ / ".data.json.tmp-0000000000ff").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(write_file_atomically(target, std::string_view("new")));
  std::vector<std::string> expected = others;
  expected.insert(expected.end(), {".data.json.tmp-0000000000d1", ".data.json.tmp-0000000000ff", "data.json"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(), expected);

  // The start-up sweep takes every file's leftovers, still never a held one.
  sweep_abandoned_temporaries(dir_);
  std::erase(expected, ".other.json.tmp-0123456789ab");
  EXPECT_EQ(entries(), expected);
  ::close(held);
  sweep_abandoned_temporaries(dir_);
  std::erase(expected, ".data.json.tmp-0000000000ff");
  EXPECT_EQ(entries(), expected);
}

}  // namespace
}  // namespace zuvo::platform
