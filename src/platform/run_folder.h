// Temporary folders that belong to one running process. The process holds a
// lock on its folder for as long as it lives, so a later run tells the
// folders that dead runs left behind from those of live ones.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace zuvo::platform {

class RunFolder {
 public:
  // Creates `parent`/<prefix>XXXXXX, mode 0700, and locks it; an empty path
  // when it cannot be made.
  RunFolder(const std::filesystem::path& parent, std::string_view prefix);
  // Unlocks the folder without removing it.
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Removes the files in the folder and the folder itself.
  void remove();

 private:
  std::filesystem::path path_;
  int lock_ = -1;
};

// Removes the folders `parent`/<prefix>XXXXXX of this user that no live run
// holds, with the files in them, except where `in_use` says a run without a
// lock still works in one; such a folder made less than a minute ago stays
// too, as its run may still be starting. Another user's folders and
// anything else named alike stay. Answers how many were removed.
int remove_abandoned_run_folders(const std::filesystem::path& parent, std::string_view prefix,
                                 const std::function<bool(const std::filesystem::path&)>& in_use = {});

}  // namespace zuvo::platform
