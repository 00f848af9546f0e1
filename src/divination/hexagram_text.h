// Texts of the hexagram material: the service writes line breaks as the two
// characters backslash and "n", and the daily hexagram's stored account
// texts follow one optional-text rule.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::divination {

inline constexpr std::string_view kInvalidDailyHexagramState = "INVALID_DAILY_HEXAGRAM_STATE";

// Every backslash-"n" pair replaced by a line feed.
std::string with_line_feeds(std::string_view text);

// The alias text reader (first alias present decides; trimmed; a number as
// its text; absent when blank or over `max_chars`) with line feeds restored.
std::optional<std::string> hexagram_text(const Json& value, std::initializer_list<std::string_view> keys,
                                         std::size_t max_chars);

// Absent stays absent. Otherwise trimmed, line feeds restored, and absent
// when that leaves nothing; kept when at most `max_chars` characters with no
// control character but tab, line feed and carriage return; anything else is
// "INVALID_DAILY_HEXAGRAM_STATE" (never cut).
Result<std::optional<std::string>> normalized_optional_hexagram_text(const std::optional<std::string>& text,
                                                                     std::size_t max_chars);

}  // namespace zuvo::divination
