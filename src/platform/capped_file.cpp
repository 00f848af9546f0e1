/*
 * Opens the path once, checks what was opened, and reads into a buffer one byte larger than the
 * cap, while Descriptor closes the file on every way out.
 */
#include "platform/capped_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace zuvo::platform {

namespace {

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

CappedFileRead read_file_capped(const std::filesystem::path& path, std::size_t max_bytes) {
  using Status = CappedFileRead::Status;
  CappedFileRead out;
  // Non-blocking, so that a FIFO in the file's place cannot hang the caller.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (file.fd < 0) {
    // ENOTDIR: a file stands where a folder of the path should be.
    const int error = errno;
    out.status = error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Failed;
    out.folder_is_file = error == ENOTDIR;
    return out;
  }
  // Asks the descriptor, not the path, so the check and the reads concern the same file even if
  // the path is replaced meanwhile.
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    out.status = Status::Failed;
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.status = Status::Failed;
    out.not_regular = true;
    return out;
  }
  // With a cap of 10, a file of 10 bytes leaves the eleventh unfilled; a longer one fills it and
  // sets over_cap.
  out.bytes.resize(max_bytes + 1);
  std::size_t filled = 0;
  while (filled < out.bytes.size()) {
    const ssize_t n = ::read(file.fd, out.bytes.data() + filled, out.bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.status = Status::Failed;
      out.bytes.clear();
      return out;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  out.bytes.resize(filled);
  out.over_cap = filled > max_bytes;
  out.status = Status::Content;
  return out;
}

}  // namespace zuvo::platform
