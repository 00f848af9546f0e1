#include "platform/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace zuvo::platform {

namespace {

constexpr int kAttempts = 8;
// Marks a folder made here, locked from the start. A folder without it was
// made by a build that took no lock: young, it may be one still starting.
constexpr const char* kMarker = ".run";
constexpr int kUnmarkedGraceSeconds = 60;
constexpr std::size_t kRandomChars = 6;

bool is_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool matches(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kRandomChars || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size())) {
    if (!is_alnum(c)) return false;
  }
  return true;
}

// The folder `fd` is open on is still linked as `path`.
bool still_there(int fd, const char* path) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path, &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::vector<std::string> names_in(int dir) {
  std::vector<std::string> names;
  DIR* listing = ::fdopendir(::dup(dir));
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

// Files only: a folder inside was not put there by a run, and stays with its parent.
void empty_folder(int dir) {
  for (const std::string& name : names_in(dir)) ::unlinkat(dir, name.c_str(), 0);
}

}  // namespace

RunFolder::RunFolder(const std::filesystem::path& parent, std::string_view prefix) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      ::rmdir(pattern.c_str());
      return;
    }
    // A sweep of another run may have found the folder before the lock and
    // removed it: then another one. Where there are no locks, none is swept.
    if (::flock(fd, LOCK_EX) == 0 && !still_there(fd, pattern.c_str())) {
      ::close(fd);
      continue;
    }
    const int marker = ::openat(fd, kMarker, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (marker >= 0) ::close(marker);
    path_ = pattern;
    lock_ = fd;
    return;
  }
}

RunFolder::~RunFolder() {
  if (lock_ >= 0) ::close(lock_);
}

void RunFolder::remove() {
  if (path_.empty()) return;
  if (lock_ >= 0) empty_folder(lock_);
  ::rmdir(path_.c_str());
}

int remove_abandoned_run_folders(const std::filesystem::path& parent, std::string_view prefix,
                                 const std::function<bool(const std::filesystem::path&)>& in_use) {
  const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 0;
  int removed = 0;
  for (const std::string& name : names_in(dir)) {
    if (!matches(name, prefix)) continue;
    const int folder = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) continue;
    struct stat info {};
    struct stat marker {};
    // A lock we can take means the run that made the folder is gone.
    if (::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() && ::flock(folder, LOCK_EX | LOCK_NB) == 0 &&
        (::fstatat(folder, kMarker, &marker, AT_SYMLINK_NOFOLLOW) == 0 ||
         ::time(nullptr) - info.st_mtime >= kUnmarkedGraceSeconds) &&
        !(in_use && in_use(parent / name))) {
      empty_folder(folder);
      if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0) ++removed;
    }
    ::close(folder);
  }
  ::close(dir);
  return removed;
}

}  // namespace zuvo::platform
