// Semantic versions: major.minor.patch with optional pre-release and build parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::shell {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;
  std::string build;

  std::string to_string() const;
  static std::optional<SemanticVersion> parse(std::string_view text);
};

}  // namespace zuvo::shell
