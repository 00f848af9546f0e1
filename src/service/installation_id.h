// The per-installation identifier sent as x-client-installation-id: a UUID
// kept in "installation-id" in the configuration folder and cached for the
// run once it has been read from or written to that file.
#pragma once

#include "shell/result.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::service {

inline constexpr std::string_view kInstallationIdFile = "installation-id";
inline constexpr std::string_view kInstallationIdUnavailable = "INSTALLATION_ID_UNAVAILABLE";

// The lower-case hyphenated UUID a text holds (white space around it and
// upper case allowed), or nothing; braced, URN and unhyphenated forms are refused.
std::optional<std::string> normalized_installation_id(std::string_view text);

// A new random (version 4) UUID in lower-case hyphenated form.
std::string random_installation_id();

// One lock over the cached id, held for the whole resolution, file access
// included, so concurrent first requests make only one id.
class InstallationIdStore {
 public:
  // The id, or "INSTALLATION_ID_UNAVAILABLE". Only an id that is on disk (read
  // or written) is answered and cached; a failure is retried on the next call.
  Result<std::string> resolve(const std::filesystem::path& config_dir);

 private:
  Result<std::string> resolve_locked(const std::filesystem::path& config_dir);

  std::mutex mutex_;
  std::optional<std::string> cached_;
  bool broken_ = false;  // an earlier resolution failed unexpectedly while holding the lock
};

// The process-wide store behind the common request headers.
InstallationIdStore& installation_id_store();

}  // namespace zuvo::service
