/*
 * Converts the almanac state between JSON text and its record, and repairs what was read.
 * StateReader takes the parser's events one at a time and refuses the whole text at the first
 * event that does not fit; parse_desktop_almanac_state drives it and fetches the result with
 * take(). normalize_almanac_state is milder and drops single entries, so a wrong value may cost
 * one entry or the whole file, depending on which of the two catches it. Writing goes through the
 * to_json overloads.
 */
#include "calendar/almanac_state.h"

#include "service/input_checks.h"
#include "service/json_readers.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <utility>

namespace zuvo::calendar {

namespace {

// These values index both the name table below and the seen_top_ flags, so the enum and the table
// must keep the same order. ItemKey and kItemKeys are tied in the same way.
enum TopKey : int { kFavorites, kRecentQueries, kVersion, kTopKeyCount };
constexpr std::array<std::string_view, kTopKeyCount> kTopKeys = {"favorites", "recentQueries", "version"};

enum ItemKey : int { kActivityKey, kDateKey, kTimestamp, kType, kItemKeyCount };
constexpr std::array<std::string_view, kItemKeyCount> kItemKeys = {"activityKey", "dateKey", "timestamp", "type"};

// Not a valid index: note_key has to return before it uses key_ on a seen array.
constexpr int kUnknownKey = -1;
constexpr std::uint64_t kByteMax = 0xFF;

// Builds the state straight from the parser's events, so that a known key
// given twice is seen (a document tree would keep only one of them) and the
// values of unknown keys are skipped without being built.
class StateReader {
 public:
  // Returning false from a handler stops the parse. The lambda runs only under a known key, so a
  // null timestamp fails the text while a null under an unknown key passes.
  bool null() {
    return scalar([](Slot) { return false; });
  }
  bool boolean(bool) {
    return scalar([](Slot) { return false; });
  }
  // The parser reports integers without a minus sign through number_unsigned, so what arrives here
  // is negative, or -0. The test for v >= 0 keeps the cast from turning -1 into a huge number.
  bool number_integer(Json::number_integer_t v) {
    return scalar([&](Slot slot) { return v >= 0 && set_integer(slot, static_cast<std::uint64_t>(v)); });
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    return scalar([&](Slot slot) { return set_integer(slot, v); });
  }
  // Refused even for a whole value, so a version of 1.0 does not pass. An integer too large for 64
  // bits also arrives here, because the parser falls back to floating point.
  bool number_float(Json::number_float_t, const Json::string_t&) {
    return scalar([](Slot) { return false; });
  }
  bool string(Json::string_t& v) {
    return scalar([&](Slot slot) {
      if (slot.frame == Frame::Top) return false;  // no top-level key holds a text
      if (slot.key == kActivityKey) {
        element(slot.frame).activity_key = std::move(v);
        return true;
      }
      if (slot.key == kDateKey && slot.frame == Frame::Favorite) {
        state_.favorites.back().date_key = std::move(v);
        return true;
      }
      return false;
    });
  }
  bool binary(Json::binary_t&) { return false; }

  bool start_object(std::size_t) {
    if (frames_.empty()) return push(Frame::Top);
    switch (frames_.back()) {
      case Frame::Favorites:
        state_.favorites.emplace_back();
        // One flag array serves all elements in turn. Without the reset, the second favourite's
        // "activityKey" would count as a repeat and fail the file.
        seen_item_ = {};
        return push(Frame::Favorite);
      case Frame::Queries:
        state_.recent_queries.emplace_back();
        seen_item_ = {};
        return push(Frame::Query);
      default:
        return open_container();
    }
  }

  bool start_array(std::size_t) {
    if (frames_.empty()) return false;  // the document must be an object
    if (frames_.back() == Frame::Top && key_ == kFavorites) return push(Frame::Favorites);
    if (frames_.back() == Frame::Top && key_ == kRecentQueries) return push(Frame::Queries);
    return open_container();
  }

  // Missing keys can only be noticed once the object closes, so this is where completeness is
  // checked. Skipped objects pass without a check.
  bool end_object() {
    const Frame closed = frames_.back();
    frames_.pop_back();
    switch (closed) {
      case Frame::Top:
        return std::all_of(seen_top_.begin(), seen_top_.end(), [](bool seen) { return seen; });
      case Frame::Favorite:
        return seen_item_[kActivityKey] && seen_item_[kDateKey] && seen_item_[kTimestamp] && seen_item_[kType];
      case Frame::Query:
        return seen_item_[kActivityKey] && seen_item_[kTimestamp] && seen_item_[kType];
      default:
        return true;
    }
  }

  // key_ is not restored when a container closes. Inside an object the next event is a new key or
  // the end, and inside a list the frame alone decides, so the stale value is not used.
  bool end_array() {
    frames_.pop_back();
    return true;
  }

  bool key(Json::string_t& k) {
    if (frames_.back() == Frame::Top) return note_key(k, kTopKeys, seen_top_.data());
    if (frames_.back() == Frame::Favorite) return note_key(k, kItemKeys, seen_item_.data());
    if (frames_.back() == Frame::Query) {
      // A recent query has no date: its "dateKey" is an unknown key like any other.
      return k == kItemKeys[kDateKey] ? (key_ = kUnknownKey, true) : note_key(k, kItemKeys, seen_item_.data());
    }
    return true;  // inside a skipped value
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  // An empty frame stack also describes a reader that has seen nothing, hence the extra look at
  // the version flag. The state is moved out, so this is good for one call.
  std::optional<DesktopAlmanacState> take() {
    if (!frames_.empty() || !seen_top_[kVersion]) return std::nullopt;
    return std::move(state_);
  }

 private:
  // Skip marks a container under an unknown key. Containers nested in it push further Skip frames,
  // so that each end event pops its own start.
  enum class Frame { Top, Favorites, Queries, Favorite, Query, Skip };

  // Where a scalar value lands: the frame it is in and the key it is under.
  struct Slot {
    Frame frame;
    int key;
  };

  // The common gate for scalar events: assign is called only for a known key of the top object or
  // of a list element. In "favorites": [5] the number arrives in the Favorites frame and fails the
  // text.
  template <class Assign>
  bool scalar(Assign assign) {
    if (frames_.empty()) return false;  // the document must be an object
    switch (frames_.back()) {
      case Frame::Skip:
        return true;
      case Frame::Favorites:
      case Frame::Queries:
        return false;  // list elements are objects
      default:
        if (key_ == kUnknownKey) return true;
        return assign(Slot{frames_.back(), key_});
    }
  }

  bool set_integer(Slot slot, std::uint64_t v) {
    if (slot.frame == Frame::Top) {
      // Versions 0 to 255 are accepted and later set to 1 by the clean-up; 256 fails the whole
      // text.
      if (slot.key != kVersion || v > kByteMax) return false;
      state_.version = static_cast<std::uint8_t>(v);
      return true;
    }
    if (slot.key == kTimestamp) {
      element(slot.frame).timestamp = v;
      return true;
    }
    // A type of 7 passes here and costs only its own entry in the clean-up, while 300 does not fit
    // the field and fails the whole text.
    if (slot.key == kType && v <= kByteMax) {
      element(slot.frame).type = static_cast<std::uint8_t>(v);
      return true;
    }
    return false;
  }

  // The fields a favourite and a recent query share, of the element being read.
  struct ElementFields {
    std::string& activity_key;
    std::uint64_t& timestamp;
    std::uint8_t& type;
  };
  // The references point into the last element of a vector and dangle once that vector grows, so
  // use them within the current event.
  ElementFields element(Frame frame) {
    if (frame == Frame::Favorite) {
      auto& f = state_.favorites.back();
      return {f.activity_key, f.timestamp, f.type};
    }
    auto& q = state_.recent_queries.back();
    return {q.activity_key, q.timestamp, q.type};
  }

  // A container where no list was expected: only the value of an unknown key
  // (or something inside one) may be one.
  bool open_container() {
    const Frame frame = frames_.back();
    if (frame == Frame::Skip) return push(Frame::Skip);
    if ((frame == Frame::Top || frame == Frame::Favorite || frame == Frame::Query) && key_ == kUnknownKey) {
      return push(Frame::Skip);
    }
    return false;
  }

  bool push(Frame frame) {
    // Skipped containers count as well, which bounds frames_ however deeply an unknown value
    // nests.
    if (frames_.size() >= platform::kDefaultJsonDepth) return false;
    frames_.push_back(frame);
    return true;
  }

  template <std::size_t N>
  bool note_key(const std::string& k, const std::array<std::string_view, N>& keys, bool* seen) {
    const auto it = std::find(keys.begin(), keys.end(), k);
    key_ = it == keys.end() ? kUnknownKey : static_cast<int>(it - keys.begin());
    if (key_ == kUnknownKey) return true;
    if (seen[key_]) return false;  // a known key twice
    seen[key_] = true;
    return true;
  }

  DesktopAlmanacState state_;
  std::vector<Frame> frames_;
  int key_ = kUnknownKey;
  std::array<bool, kTopKeyCount> seen_top_{};
  std::array<bool, kItemKeyCount> seen_item_{};
};

// Newest first, equal timestamps in their stored order.
template <class Entry>
void sort_newest_first(std::vector<Entry>& entries) {
  // The comparison must stay strict: with >=, equal timestamps would break the ordering that
  // std::stable_sort requires.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.timestamp > b.timestamp; });
}

bool valid_type(std::uint8_t type) {
  return type <= 1;
}

}  // namespace

void to_json(Json& j, const AlmanacFavorite& f) {
  j = Json::object();
  j["activityKey"] = f.activity_key;
  j["dateKey"] = f.date_key;
  j["timestamp"] = f.timestamp;
  j["type"] = f.type;
}

void to_json(Json& j, const AlmanacRecentQuery& q) {
  j = Json::object();
  j["activityKey"] = q.activity_key;
  j["timestamp"] = q.timestamp;
  j["type"] = q.type;
}

void to_json(Json& j, const DesktopAlmanacState& state) {
  j = Json::object();
  // The list converts element by element through the to_json overload above, which is found
  // because it shares the element type's namespace.
  j["favorites"] = state.favorites;
  j["recentQueries"] = state.recent_queries;
  j["version"] = state.version;
}

void to_json(Json& j, const AlmanacFavoriteMutationSummary& summary) {
  j = Json::object();
  j["favorited"] = summary.favorited;
  j["state"] = summary.state;
}

Result<std::string> normalized_almanac_activity_key(std::string_view text) {
  const auto refused = [] { return fail(std::string(kInvalidAlmanacActivity)); };
  // Comes first because trimming and counting below work on UTF-8 characters.
  if (!service::is_valid_utf8(text)) return refused();
  const std::string_view key = service::trim_unicode_whitespace(text);
  // Counts characters, not bytes: 32 Chinese characters of three bytes each make 96 bytes and
  // still pass. White space alone trims to 0 and is refused.
  const std::size_t chars = service::code_point_count(key);
  if (chars == 0 || chars > kMaxAlmanacActivityChars) return refused();
  if (service::contains_control_character(key) || key.find_first_of("/\\") != std::string_view::npos) {
    return refused();
  }
  return std::string(key);
}

DesktopAlmanacState normalize_almanac_state(DesktopAlmanacState state) {
  auto& favorites = state.favorites;
  // Bad entries leave before the counting loop, so they cannot use up places under the cap.
  std::erase_if(favorites, [](const AlmanacFavorite& f) {
    return !valid_type(f.type) || !normalized_almanac_activity_key(f.activity_key) ||
           !service::normalized_prediction_date(f.date_key);
  });
  sort_newest_first(favorites);
  // The newest of each identity stays; texts compare byte for byte.
  std::set<std::tuple<std::string, std::string, std::uint8_t>> seen_favorites;
  std::vector<AlmanacFavorite> kept_favorites;
  for (AlmanacFavorite& f : favorites) {
    if (kept_favorites.size() == kMaxAlmanacFavorites) break;
    // emplace copies the texts into the set before push_back moves them out of f; the other order
    // would record empty texts as seen.
    if (seen_favorites.emplace(f.date_key, f.activity_key, f.type).second) kept_favorites.push_back(std::move(f));
  }
  favorites = std::move(kept_favorites);

  auto& queries = state.recent_queries;
  // Besides dropping bad entries, this guarantees a type of 0 or 1, which the per_type index below
  // relies on.
  std::erase_if(queries, [](const AlmanacRecentQuery& q) {
    return !valid_type(q.type) || !normalized_almanac_activity_key(q.activity_key);
  });
  sort_newest_first(queries);
  std::set<std::pair<std::string, std::uint8_t>> seen_queries;
  std::array<std::size_t, 2> per_type{};
  std::vector<AlmanacRecentQuery> kept_queries;
  for (AlmanacRecentQuery& q : queries) {
    if (!seen_queries.emplace(q.activity_key, q.type).second) continue;
    // Goes on instead of stopping, because a later query may belong to the other type: the tenth
    // of type 0 is dropped, yet a first of type 1 after it is kept. Repeats were skipped above and
    // do not count.
    if (++per_type[q.type] > kMaxAlmanacQueriesPerType) continue;
    kept_queries.push_back(std::move(q));
  }
  queries = std::move(kept_queries);

  state.version = kAlmanacVersion;
  return state;
}

std::optional<DesktopAlmanacState> parse_desktop_almanac_state(std::string_view text) {
  // The parser skips a leading byte-order mark; the file form has none.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  StateReader reader;
  try {
    // sax_parse is strict by default, so further text after the closing brace makes it return
    // false.
    if (!Json::sax_parse(text.begin(), text.end(), &reader)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return reader.take();
}

DesktopAlmanacState desktop_almanac_state_from_content(std::string_view content) {
  if (content.size() > kAlmanacMaxBytes) return DesktopAlmanacState{};
  auto parsed = parse_desktop_almanac_state(content);
  return parsed ? normalize_almanac_state(std::move(*parsed)) : DesktopAlmanacState{};
}

std::optional<std::string> serialize_desktop_almanac_state(const DesktopAlmanacState& state) {
  try {
    return Json(state).dump();  // compact; non-ASCII as it is
  } catch (const Json::exception&) {
    return std::nullopt;  // a text that is not UTF-8
  }
}

}  // namespace zuvo::calendar
