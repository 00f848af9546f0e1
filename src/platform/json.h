// JSON reading for everything that comes from outside the process: a nesting
// cap keeps hostile input from exhausting memory or the stack of a later walk.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo {

using Json = nlohmann::json;

namespace platform {

inline constexpr std::size_t kDefaultJsonDepth = 64;

struct JsonReadOptions {
  std::size_t max_depth = kDefaultJsonDepth;
  bool reject_duplicate_keys = false;
};

// The parsed value, or nullopt with a short description in `error`.
std::optional<Json> parse_json(std::string_view text, const JsonReadOptions& options = {},
                               std::string* error = nullptr);

}  // namespace platform
}  // namespace zuvo
