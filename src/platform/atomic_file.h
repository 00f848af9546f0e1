// Whole-file replacement for local files: readers see the old content or the
// new one, never a part, and a failed write leaves the old file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zuvo::platform {

// Writes `bytes` to a new file beside `path` (".<name>.tmp-" and 12 hex
// digits, locked while it fills), flushes it to disk and renames it over
// `path`. The parent folder must exist. A file being replaced keeps its
// permission bits, and one we may not write is refused as an in-place write
// would be. Where `path` is a symbolic link, the file it leads to is written
// that way and the link stays; a link to nothing or to a folder is refused.
// False with a short description in `*error` on failure; the temporary file
// is then gone and `path` untouched. Each write first removes the
// temporaries of the file it replaces that killed writers left (unlocked ones).
bool write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           std::string* error = nullptr);

inline bool write_file_atomically(const std::filesystem::path& path, std::string_view text,
                                  std::string* error = nullptr) {
  return write_file_atomically(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

// Removes every temporary in `folder` that a killed writer left: the
// unlocked ones of this user; a live writer's, in this process or another,
// stays. For a link in `folder`, the temporaries of the file it leads to go
// as well, in that file's folder. For start-up, when earlier runs may have
// died mid-write.
void sweep_abandoned_temporaries(const std::filesystem::path& folder);

}  // namespace zuvo::platform
