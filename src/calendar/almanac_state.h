// The almanac's local state: favourites (an activity marked suitable or
// unsuitable on a date) and the date finder's recent activity queries, kept in
// "almanac.json" in the configuration folder and never sent to the service.
// This header is the record, its clean-up and its file form; the file access
// and the commands are in almanac_commands.h.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::calendar {

inline constexpr std::string_view kAlmanacFileName = "almanac.json";
// Reading and writing both stop at this size; a larger file is never parsed.
inline constexpr std::size_t kAlmanacMaxBytes = 131'072;
inline constexpr std::uint8_t kAlmanacVersion = 1;
inline constexpr std::size_t kMaxAlmanacFavorites = 100;
// Recent queries kept per type (suitable, unsuitable).
inline constexpr std::size_t kMaxAlmanacQueriesPerType = 9;
inline constexpr std::size_t kMaxAlmanacActivityChars = 32;

inline constexpr std::string_view kInvalidAlmanacActivity = "INVALID_ALMANAC_ACTIVITY";
inline constexpr std::string_view kInvalidAlmanacType = "INVALID_ALMANAC_TYPE";

// `type`: 0 suitable (宜), 1 unsuitable (忌); other values are dropped by the
// clean-up. Timestamps are milliseconds since 1970 at whole seconds.
struct AlmanacFavorite {
  std::string activity_key;
  std::string date_key;
  std::uint64_t timestamp = 0;
  std::uint8_t type = 0;

  bool operator==(const AlmanacFavorite&) const = default;
};

struct AlmanacRecentQuery {
  std::string activity_key;
  std::uint64_t timestamp = 0;
  std::uint8_t type = 0;

  bool operator==(const AlmanacRecentQuery&) const = default;
};

// Default construction gives the default state: empty lists, version 1.
struct DesktopAlmanacState {
  std::vector<AlmanacFavorite> favorites;          // newest first
  std::vector<AlmanacRecentQuery> recent_queries;  // newest first
  std::uint8_t version = kAlmanacVersion;

  bool operator==(const DesktopAlmanacState&) const = default;
};

struct AlmanacFavoriteMutationSummary {
  bool favorited = false;  // true: the call added the favourite; false: it removed it
  DesktopAlmanacState state;
};

// The reply form, which is also the file form: keys in field order.
void to_json(Json& j, const AlmanacFavorite& favorite);
void to_json(Json& j, const AlmanacRecentQuery& query);
void to_json(Json& j, const DesktopAlmanacState& state);
void to_json(Json& j, const AlmanacFavoriteMutationSummary& summary);

// The trimmed key: 1 to 32 characters, none of them a control character, "/"
// or "\"; else "INVALID_ALMANAC_ACTIVITY".
Result<std::string> normalized_almanac_activity_key(std::string_view text);

// Drops entries with a bad key, date or type, orders each list newest first
// (stable), keeps the newest of each identity, caps the favourites at 100 and
// the queries at 9 per type, and sets version 1. Kept entries keep their
// texts exactly as stored.
DesktopAlmanacState normalize_almanac_state(DesktopAlmanacState state);

// The strict reading of file content, before clean-up: nullopt unless it is
// exactly one state object (every known key present once, integers within
// their types, nothing but JSON white space after the value).
std::optional<DesktopAlmanacState> parse_desktop_almanac_state(std::string_view text);

// What file content reads as: the default state when it is over the cap or
// does not parse, else the parsed state cleaned up.
DesktopAlmanacState desktop_almanac_state_from_content(std::string_view content);

// The compact file form; nullopt when a text is not valid UTF-8.
std::optional<std::string> serialize_desktop_almanac_state(const DesktopAlmanacState& state);

}  // namespace zuvo::calendar
