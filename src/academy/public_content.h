// The request frame of the academy and news reading commands: a GET on the
// API origin without a session, in the user's language, 20 seconds, retried
// once like every GET, its body capped per command, and the envelope read
// strictly with fixed codes (the service's own message is never passed on).
// Also the cursor pages of the lists and the checks of what the page sends.
#pragma once

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuvo::academy {

// The codes a family of commands shares.
struct ContentFamily {
  std::string_view network_code;
  std::string_view invalid_code;
};

inline constexpr ContentFamily kAcademyFamily{"ACADEMY_NETWORK_ERROR", "ACADEMY_INVALID_RESPONSE"};
inline constexpr ContentFamily kNewsFamily{"NEWS_NETWORK_ERROR", "NEWS_INVALID_RESPONSE"};

inline constexpr std::size_t kListBodyCap = 2'097'152;
inline constexpr std::size_t kTextBodyCap = 524'288;

// One command's reading of its reply.
struct ContentEndpoint {
  std::string_view label;  // context label of the fixed sentences
  std::size_t cap;         // largest reply body
  std::string_view failed_code;
  ContentFamily family;
};

struct PublicContentRequest {
  std::string path;                                         // after the API origin, ids in decimal
  std::vector<std::pair<std::string, std::string>> query;  // in the order sent
  std::optional<std::string> locale;
  ContentEndpoint endpoint;
};

// The envelope's `data` (never null), or the command's error text.
Deferred<Json> fetch_public_content(const shell::AppHandle& app, PublicContentRequest request);

struct CursorPagination {
  bool has_more = false;
  std::optional<std::int64_t> last_id;
  std::optional<std::uint32_t> total;
};

// `pagination` of a list's `data`; the three values are taken as they come,
// each on its own (a missing or malformed one is false or null).
CursorPagination read_cursor_pagination(const Json& data);
// The pagination object itself, or null.
const Json* pagination_object(const Json& data);
bool pagination_has_more(const Json* pagination);
std::optional<std::uint32_t> pagination_total(const Json* pagination);

// An optional reply field: its value, or null.
template <class T>
Json nullable(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// A cursor page as the page receives it: items, hasMore, lastId, total.
template <class T>
struct DesktopCursorPage {
  std::vector<T> items;
  bool has_more = false;
  std::optional<std::int64_t> last_id;
  std::optional<std::uint32_t> total;
};

template <class T>
void to_json(Json& j, const DesktopCursorPage<T>& page) {
  j = Json::object();
  j["items"] = page.items;
  j["hasMore"] = page.has_more;
  j["lastId"] = nullable(page.last_id);
  j["total"] = nullable(page.total);
}

// Record ids and list cursors: 1 to 10,000,000.
inline constexpr std::int64_t kMaxContentId = 10'000'000;
bool valid_content_id(std::int64_t id);
bool valid_content_cursor(const std::optional<std::int64_t>& cursor);

// The list keyword: trimmed; more than 100 characters or a control character
// gives `invalid_code`. An absent keyword reads as empty (not sent).
Result<std::string> normalized_content_keyword(const std::optional<std::string>& keyword,
                                               std::string_view invalid_code);

// A book category key (at most 48 bytes of a-z and "_") and a news category
// slug (at most 64 bytes of a-z, 0-9 and "-"), both taken as sent, untrimmed.
bool valid_category_key(std::string_view key);
bool valid_category_slug(std::string_view slug);

// The array under the exact key `key` of an object, or null.
const Json* array_under(const Json& data, std::string_view key);

// The first `limit` items of `array` that `project` (item -> optional<T>)
// maps to a record, in order; the rest of the array is not looked at.
template <class T, class Project>
std::vector<T> first_projected(const Json& array, std::size_t limit, Project&& project) {
  std::vector<T> out;
  for (const Json& item : array) {
    if (out.size() >= limit) break;
    if (std::optional<T> record = project(item)) out.push_back(std::move(*record));
  }
  return out;
}

inline constexpr std::size_t kPageItems = 50;

// Readers of the projections, each given exactly one key.
// `json_i64` of the key, kept only from `min` to `max`.
std::optional<std::int64_t> bounded_i64(const Json& item, std::string_view key, std::int64_t min, std::int64_t max);
// True only for the JSON value true: "true" and 1 read as false.
bool json_boolean(const Json& item, std::string_view key);

}  // namespace zuvo::academy
