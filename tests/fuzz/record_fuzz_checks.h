// What the record fuzz targets share: a broken promise stops the run, and
// the text rule every record projection keeps (not empty, trimmed, within
// its character limit).
#pragma once

#include "platform/json.h"
#include "service/json_readers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::fuzz {

inline void require(bool condition) {
  if (!condition) std::abort();
}

inline bool text_within(const std::string& text, std::size_t max_chars) {
  return !text.empty() && service::code_point_count(text) <= max_chars &&
         service::trim_unicode_whitespace(text).size() == text.size();
}

inline bool optional_within(const std::optional<std::string>& text, std::size_t max_chars) {
  return !text || text_within(*text, max_chars);
}

// The fuzzer's bytes as a service reply; nothing when they are no JSON.
inline std::optional<Json> reply_of(const std::uint8_t* data, std::size_t size) {
  return service::parse_service_json(std::string_view(reinterpret_cast<const char*>(data), size));
}

}  // namespace zuvo::fuzz
