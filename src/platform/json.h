// JSON for the app: objects keep their keys in insertion order, so a reply
// carries its keys in the order its builder wrote them. Reading everything that
// comes from outside has a nesting cap, so hostile input cannot exhaust memory
// or the stack of a later walk.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo {

using Json = nlohmann::ordered_json;

namespace platform {

inline constexpr std::size_t kDefaultJsonDepth = 64;

struct JsonReadOptions {
  std::size_t max_depth = kDefaultJsonDepth;
  bool reject_duplicate_keys = false;
};

// The parsed value, or nullopt with a short description in `error`.
std::optional<Json> parse_json(std::string_view text, const JsonReadOptions& options = {},
                               std::string* error = nullptr);

// Appends `value`'s compact text to `out`, as dump(-1, ' ', false, replace)
// would write it: bytes that are not UTF-8 become U+FFFD instead of throwing.
void append_json_text(std::string& out, const Json& value);

// Compact text with the keys of every object, at any depth, in byte order: the
// form of request bodies and stored records, whatever order they were built in.
// Throws Json::exception on text that is not UTF-8, as dump() does.
std::string sorted_json_text(const Json& value);

}  // namespace platform
}  // namespace zuvo
