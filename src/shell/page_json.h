// Reading the JSON text of the page's messages (and of the test driver's
// arguments, which stand in for them). The page writes each message with
// JSON.stringify, which never repeats a key, so a text that does was not
// written by the page: it is refused whole, never read with one of its
// values silently dropped, and no argument reader sees a value the page's
// object did not hold.
#pragma once

#include "platform/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace zuvo::shell {

inline std::optional<Json> parse_page_json(std::string_view text, std::string* error = nullptr) {
  return platform::parse_json(text, {.max_depth = platform::kDefaultJsonDepth, .reject_duplicate_keys = true}, error);
}

}  // namespace zuvo::shell
