#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <random>
#include <system_error>

namespace zuvo::platform {

namespace {

// Keeps the temporary name within NAME_MAX however long the target's name is.
constexpr std::size_t kMaxStemBytes = 200;
constexpr int kNameAttempts = 16;

bool set_error(std::string* error, std::string_view what, int code) {
  if (error) *error = std::string(what) + ": " + std::generic_category().message(code);
  return false;
}

std::string temporary_name(const std::string& target_name, std::mt19937_64& random) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Appended piece by piece: GCC 12 at -O3 misreads the inlined
  // concatenation of temporaries as an overlapping copy (-Wrestrict).
  std::string name;
  name.reserve(kMaxStemBytes + 18);
  name += '.';
  name.append(target_name, 0, std::min(target_name.size(), kMaxStemBytes));
  name += ".tmp-";
  auto bits = random();
  for (int i = 0; i < 12; ++i, bits >>= 4) name += kHex[bits & 0xf];
  return name;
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

bool write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return set_error(error, "no file name", EINVAL);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

  // A replaced file keeps its mode; one we could not open for writing is refused.
  mode_t mode = 0;
  bool replacing = false;
  struct stat existing {};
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

  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temp = folder / temporary_name(name, random);
    // 0666 lets the umask give a new file the user's default permissions.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return set_error(error, "cannot create temporary file", errno);
  }
  if (fd < 0) return set_error(error, "cannot create temporary file", EEXIST);

  auto abandon = [&](std::string_view what, int code) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return set_error(error, what, code);
  };
  if (replacing && ::fchmod(fd, mode) != 0) return abandon("cannot set permissions", errno);
  if (!write_all(fd, bytes)) return abandon("cannot write", errno);
  if (::fsync(fd) != 0) return abandon("cannot flush", errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("cannot close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace target", errno);

  // Makes the rename itself durable; the new content is already in place, so
  // a folder that cannot be synced does not fail the write.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace zuvo::platform
