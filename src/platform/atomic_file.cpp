#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

namespace zuvo::platform {

namespace {

// Keeps the temporary name within NAME_MAX however long the target's name is.
constexpr std::size_t kMaxStemBytes = 200;
constexpr int kNameAttempts = 16;
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempHexDigits = 12;

bool set_error(std::string* error, std::string_view what, int code) {
  if (error) *error = std::string(what) + ": " + std::generic_category().message(code);
  return false;
}

// ".<name>.tmp-": what every temporary of `target_name` starts with.
std::string temporary_prefix(const std::string& target_name) {
  // Appended piece by piece: GCC 12 at -O3 misreads the inlined
  // concatenation of temporaries as an overlapping copy (-Wrestrict).
  std::string prefix;
  prefix.reserve(kMaxStemBytes + kTempMark.size() + kTempHexDigits + 1);
  prefix += '.';
  prefix.append(target_name, 0, std::min(target_name.size(), kMaxStemBytes));
  prefix += kTempMark;
  return prefix;
}

std::string temporary_name(const std::string& target_name, std::mt19937_64& random) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = temporary_prefix(target_name);
  auto bits = random();
  for (std::size_t i = 0; i < kTempHexDigits; ++i, bits >>= 4) name += kHex[bits & 0xf];
  return name;
}

bool is_lower_hex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A name the writer could have given a temporary: "." stem ".tmp-" and 12 hex digits.
bool looks_temporary(std::string_view name) {
  if (name.size() < 1 + kTempMark.size() + kTempHexDigits || name.front() != '.') return false;
  const std::string_view tail = name.substr(name.size() - kTempHexDigits);
  const std::string_view mark = name.substr(name.size() - kTempHexDigits - kTempMark.size(), kTempMark.size());
  return mark == kTempMark && is_lower_hex(tail);
}

// Same file as the one `fd` is open on, still linked under `name` in `dir`.
bool still_named(int dir, const char* name, int fd) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes `name` in `dir` when it is a regular file of this user that no
// live writer holds: a writer keeps its temporary locked until the rename,
// so a lock we can take means its writer is gone.
void remove_if_abandoned(int dir, const char* name) {
  int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::openat(dir, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(dir, name, fd)) {
    ::unlinkat(dir, name, 0);
  }
  ::close(fd);  // drops the lock
}

bool is_link(int dir, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_LNK;
  struct stat info {};
  return ::fstatat(dir, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// Removes the abandoned temporaries in `folder`: of every file, or only of the
// file whose prefix is given. `links`, when given, collects the symbolic links found.
void sweep(const std::filesystem::path& folder, const std::string* prefix, std::vector<std::string>* links = nullptr) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  DIR* listing = ::fdopendir(::dup(dir));
  if (listing != nullptr) {
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
      const std::string_view name(entry->d_name);
      if (links != nullptr && is_link(dir, *entry)) links->emplace_back(name);
      if (!looks_temporary(name)) continue;
      if (prefix != nullptr && (name.size() != prefix->size() + kTempHexDigits || !name.starts_with(*prefix))) continue;
      names.emplace_back(name);
    }
    ::closedir(listing);
    for (const std::string& name : names) remove_if_abandoned(dir, name.c_str());
  }
  ::close(dir);
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool write_file_atomically(const std::filesystem::path& given, std::span<const std::uint8_t> bytes,
                           std::string* error) {
  if (const std::string name = given.filename().string(); name.empty() || name == "." || name == "..") {
    return set_error(error, "no file name", EINVAL);
  }
  // A link (to a file kept in another folder, say) stays a link: the file it
  // leads to is replaced, from a temporary beside that file so the rename stays
  // within one file system. A link that leads nowhere is refused.
  std::filesystem::path path = given;
  struct stat existing {};
  if (::lstat(given.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
    std::error_code failed;
    path = std::filesystem::canonical(given, failed);  // through every link on the way
    if (failed) return set_error(error, "cannot follow the link", failed.value());
  }
  const std::string name = path.filename().string();
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

  // A replaced file keeps its mode; one we could not open for writing is refused.
  mode_t mode = 0;
  bool replacing = false;
  if (::lstat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return set_error(error, "target is a directory", EISDIR);
    if (S_ISREG(existing.st_mode)) {
      if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return set_error(error, "target is not writable", errno);
      }
      mode = existing.st_mode & 07777;
      replacing = true;
    }
  } else if (errno != ENOENT) {
    return set_error(error, "cannot inspect target", errno);
  }

  // What killed writers left behind; the temporaries of live ones stay locked.
  const std::string prefix = temporary_prefix(name);
  sweep(folder, &prefix);

  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temp = folder / temporary_name(name, random);
    // 0666 lets the umask give a new file the user's default permissions.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return set_error(error, "cannot create temporary file", errno);
    if (fd < 0) continue;
    // Held until the rename, so no sweep takes the file while it fills. A
    // sweep may have taken it between the open and the lock: then another name.
    // Where the file system has no locks, nothing is swept and writes go on.
    if (::flock(fd, LOCK_EX) == 0 && !still_named(AT_FDCWD, temp.c_str(), fd)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return set_error(error, "cannot create temporary file", EEXIST);

  // `lock` shares the open file (and its lock) with `fd`, so closing `fd`
  // still reports a failed flush while the lock lasts until the rename.
  int lock = -1;
  auto abandon = [&](std::string_view what, int code) {
    ::unlink(temp.c_str());
    if (fd >= 0) ::close(fd);
    if (lock >= 0) ::close(lock);
    return set_error(error, what, code);
  };
  if (replacing && ::fchmod(fd, mode) != 0) return abandon("cannot set permissions", errno);
  if (!write_all(fd, bytes)) return abandon("cannot write", errno);
  if (::fsync(fd) != 0) return abandon("cannot flush", errno);
  lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (lock < 0) return abandon("cannot close", errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("cannot close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace target", errno);
  ::close(lock);

  // Makes the rename itself durable; the new content is already in place, so
  // a folder that cannot be synced does not fail the write.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void sweep_abandoned_temporaries(const std::filesystem::path& folder) {
  std::vector<std::string> links;
  sweep(folder, nullptr, &links);
  // A linked file's temporaries live beside the file it leads to; in that
  // folder only the ones of that file are taken.
  for (const std::string& link : links) {
    std::error_code failed;
    const std::filesystem::path target = std::filesystem::canonical(folder / link, failed);
    struct stat info {};
    if (failed || ::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const std::string prefix = temporary_prefix(target.filename().string());
    sweep(target.parent_path(), &prefix);
  }
}

}  // namespace zuvo::platform
