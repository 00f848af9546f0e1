// Reading a small local file whole, without ever reading much more than its
// size cap: a file grown huge (or a FIFO, or a device) in its place costs a
// few bytes, not memory or a hang.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace zuvo::platform {

struct CappedFileRead {
  enum class Status {
    Content,  // `bytes` holds the file, or its first cap + 1 bytes
    Missing,  // no such file (or no such folder on the way)
    Failed,   // there but not readable: permissions, not a regular file, an I/O error
  };
  Status status = Status::Missing;
  std::string bytes;
  bool over_cap = false;  // the file holds more than the cap
  // With Missing: a file stands where a folder of the path should be (ENOTDIR),
  // for callers that must not take that for an absent file.
  bool folder_is_file = false;
  // With Failed: the path opened but names a folder, FIFO or device, not a file.
  bool not_regular = false;
};

// Opens non-blocking and reads at most `max_bytes` + 1 bytes of a regular file.
CappedFileRead read_file_capped(const std::filesystem::path& path, std::size_t max_bytes);

}  // namespace zuvo::platform
