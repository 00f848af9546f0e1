// The almanac state: the strict reading of "almanac.json" (cap, duplicate
// keys, integer ranges, trailing bytes), its clean-up, the written form, the
// four commands under the almanac lock, and failures that must lose nothing.
#include "calendar/almanac_state.h"
#include "calendar/almanac_commands.h"

#include "calendar/calendar_test_support.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zuvo::calendar {
namespace {

namespace fs = std::filesystem;
using test_support::CalendarPage;
using test_support::seen_by_page;

// The same instant in seconds and in milliseconds. The test clock runs 789 ms past it, so a stamp
// equal to kNowMs shows that the part below one second was cut off.
constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::uint64_t kNowMs = 1'700'000'000'000;

// Compared byte for byte with replies and with the file, so key order and the absence of spaces
// both matter here.
constexpr std::string_view kEmptyFile = R"({"favorites":[],"recentQueries":[],"version":1})";

// Appended piece by piece: GCC 12 at -O3 misreads a literal plus a temporary
// string as an overlapping copy (-Wrestrict).
std::string numbered(std::string_view prefix, std::uint64_t i) {
  std::string out(prefix);
  out += std::to_string(i);
  return out;
}

std::string favorite_json(std::string_view key, std::string_view date, std::string_view timestamp,
                          std::string_view type) {
  return R"({"activityKey":")" + std::string(key) + R"(","dateKey":")" + std::string(date) + R"(","timestamp":)" +
         std::string(timestamp) + R"(,"type":)" + std::string(type) + "}";
}

// Same pasting rules as favorite_json, but with no "dateKey", because a recent query is identified
// by key and type alone.
std::string query_json(std::string_view key, std::string_view timestamp, std::string_view type) {
  return R"({"activityKey":")" + std::string(key) + R"(","timestamp":)" + std::string(timestamp) + R"(,"type":)" +
         std::string(type) + "}";
}

// Builds the file text from ready-made elements, which are not checked, so a list may hold a bare
// 1 in place of an object. The version is raw text too: "1.0", "null" or a quoted "1" go in as
// they are.
std::string state_json(const std::vector<std::string>& favorites, const std::vector<std::string>& queries,
                       std::string_view version = "1") {
  const auto list = [](const std::vector<std::string>& items) {
    std::string out = "[";
    // The comma goes before each element except the first, so an empty list gives [] and two items
    // give [a,b].
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
  };
  return R"({"favorites":)" + list(favorites) + R"(,"recentQueries":)" + list(queries) + R"(,"version":)" +
         std::string(version) + "}";
}

// The JSON twin of one_favorite_state(). Change the values in one and the other must follow, or
// the cases that expect a successful read will fail.
const std::string kOneFavorite = favorite_json("嫁娶", "2025-03-01", "1000", "0");
const std::string kOneQuery = query_json("出行", "2000", "1");

// A well-formed file of exactly `size` bytes: the padding sits in a key the reader ignores.
std::string padded_file(std::size_t size) {
  // The size must be at least head plus tail. The subtraction below is unsigned, so a smaller size
  // would wrap round to a huge padding length.
  const std::string head = R"({"pad":")";
  const std::string tail = R"(","favorites":[)" + kOneFavorite + R"(],"recentQueries":[],"version":1})";
  return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

// nested(3) gives [[[]]]: brackets that balance, so the text is valid JSON and depth is the one
// thing that can get it refused.
std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// What the reader must return for a file holding kOneFavorite and no queries. The version is left
// at its default, which is why files with version 7 or 255 also compare equal to it.
DesktopAlmanacState one_favorite_state() {
  DesktopAlmanacState state;
  state.favorites.push_back({"嫁娶", "2025-03-01", 1000, 0});
  return state;
}

TEST(AlmanacFileTest, ReadsOnlyExactlyOneStateAndAnyDeviationIsTheDefault) {
  // A refused file and an empty one both read as this state. The cases therefore carry a favourite
  // or a query wherever they can, so that wrongly accepting the file would give a different
  // result.
  const DesktopAlmanacState kDefault;
  struct Case {
    const char* what;
    std::string content;
    DesktopAlmanacState expected;
  };
  // Two kinds of failure are kept apart. A value that does not fit its field, such as type 256 or
  // timestamp 18446744073709551616 (2^64), refuses the whole file. Type 2 fits its field and is
  // dropped later by the clean-up, so the other favourite survives. The 40-byte cut ends just
  // after the d of "dateKey": 30 bytes of opening text, 6 for the two characters of the key, then
  // 4 more.
  const Case cases[] = {
      {"the written form", state_json({kOneFavorite}, {}), one_favorite_state()},
      {"white space around the value", " \r\n\t" + state_json({kOneFavorite}, {}) + " \t\r\n", one_favorite_state()},
      {"exactly the cap", padded_file(kAlmanacMaxBytes), one_favorite_state()},
      {"one byte over the cap", padded_file(kAlmanacMaxBytes + 1), kDefault},
      {"empty", "", kDefault},
      {"not an object", "[]", kDefault},
      {"null", "null", kDefault},
      {"a byte-order mark first", "\xEF\xBB\xBF" + state_json({kOneFavorite}, {}), kDefault},
      {"garbage after the value", state_json({kOneFavorite}, {}) + "x", kDefault},
      {"a second value after it", state_json({kOneFavorite}, {}) + "{}", kDefault},
      {"a form feed after it", state_json({kOneFavorite}, {}) + "\f", kDefault},
      {"cut short", state_json({kOneFavorite}, {}).substr(0, 40), kDefault},
      {"version missing", R"({"favorites":[)" + kOneFavorite + R"(],"recentQueries":[]})", kDefault},
      {"favourites missing", R"({"recentQueries":[)" + kOneQuery + R"(],"version":1})", kDefault},
      {"version 7 is read", state_json({kOneFavorite}, {}, "7"), one_favorite_state()},
      {"version 255", state_json({kOneFavorite}, {}, "255"), one_favorite_state()},
      {"version 256", state_json({kOneFavorite}, {}, "256"), kDefault},
      {"version -1", state_json({kOneFavorite}, {}, "-1"), kDefault},
      {"version 1.0", state_json({kOneFavorite}, {}, "1.0"), kDefault},
      {"version as text", state_json({kOneFavorite}, {}, "\"1\""), kDefault},
      {"version null", state_json({kOneFavorite}, {}, "null"), kDefault},
      {"a known top-level key twice",
       R"({"favorites":[)" + kOneFavorite + R"(],"favorites":[],"recentQueries":[],"version":1})", kDefault},
      {"a known element key twice",
       state_json({R"({"activityKey":"a","dateKey":"2025-03-01","timestamp":1,"type":0,"type":0})"}, {}), kDefault},
      {"an unknown key twice is ignored",
       R"({"x":1,"x":[{"y":2}],"favorites":[)" + kOneFavorite + R"(],"recentQueries":[],"version":1})",
       one_favorite_state()},
      {"a negative timestamp", state_json({favorite_json("嫁娶", "2025-03-01", "-1000", "0")}, {}), kDefault},
      {"a fractional timestamp", state_json({favorite_json("嫁娶", "2025-03-01", "1000.5", "0")}, {}), kDefault},
      {"a timestamp with an exponent", state_json({favorite_json("嫁娶", "2025-03-01", "1e3", "0")}, {}), kDefault},
      {"a timestamp past 2^64-1", state_json({favorite_json("嫁娶", "2025-03-01", "18446744073709551616", "0")}, {}),
       kDefault},
      {"a timestamp as text", state_json({favorite_json("嫁娶", "2025-03-01", "\"1000\"", "0")}, {}), kDefault},
      {"type 256", state_json({favorite_json("嫁娶", "2025-03-01", "1000", "256")}, {}), kDefault},
      {"type 2 drops only that favourite",
       state_json({kOneFavorite, favorite_json("出行", "2025-03-01", "2000", "2")}, {}), one_favorite_state()},
      {"a favourite without its date", state_json({kOneFavorite, R"({"activityKey":"a","timestamp":1,"type":0})"}, {}),
       kDefault},
      {"a query without its timestamp", state_json({}, {R"({"activityKey":"a","type":0})"}), kDefault},
      {"a null activity key",
       state_json({kOneFavorite, R"({"activityKey":null,"dateKey":"2025-03-01","timestamp":1,"type":0})"}, {}),
       kDefault},
      {"favourites as an object", R"({"favorites":{},"recentQueries":[)" + kOneQuery + R"(],"version":1})", kDefault},
      {"favourites as a text", R"({"favorites":"[]","recentQueries":[)" + kOneQuery + R"(],"version":1})", kDefault},
      {"an element that is not an object", state_json({kOneFavorite, "1"}, {}), kDefault},
      {"a text that is not UTF-8", state_json({favorite_json("\xFF", "2025-03-01", "1000", "0")}, {}), kDefault},
      {"a lone surrogate escape", state_json({favorite_json("\\ud800", "2025-03-01", "1000", "0")}, {}), kDefault},
      {"deep unknown value",
       R"({"x":)" + nested(60) + R"(,"favorites":[)" + kOneFavorite + R"(],"recentQueries":[],"version":1})",
       one_favorite_state()},
      {"unknown value nested past the cap",
       R"({"x":)" + nested(100) + R"(,"favorites":[)" + kOneFavorite + R"(],"recentQueries":[],"version":1})",
       kDefault},
  };
  for (const Case& c : cases) {
    // The label is printed on failure, since the contents of many cases look alike. EXPECT rather
    // than ASSERT lets the remaining cases still run.
    EXPECT_EQ(desktop_almanac_state_from_content(c.content), c.expected) << c.what;
  }

  // A recent query's own keys: a stray "dateKey" is an unknown key there.
  const auto read = desktop_almanac_state_from_content(
      state_json({}, {R"({"activityKey":"出行","dateKey":{"a":[1]},"timestamp":5000,"type":1})"}));
  // ASSERT stops the test here if the list is empty, because the next line indexes it. The stray
  // "dateKey" holds an object, which would refuse the file if it were read as a favourite's date.
  ASSERT_EQ(read.recent_queries.size(), 1u);
  EXPECT_EQ(read.recent_queries[0], (AlmanacRecentQuery{"出行", 5000, 1}));
}

TEST(AlmanacFileTest, TimestampsCoverTheWholeUnsignedRangeAndTheWrittenFormIsCompact) {
  DesktopAlmanacState state;
  // The largest 64-bit unsigned value. It does not fit a signed 64-bit integer or a double
  // exactly, so a detour through either type would change the digits in the text below.
  state.favorites.push_back({"祭祀", "2200-12-31", 18446744073709551615ull, 1});
  state.recent_queries.push_back({"开市", 0, 0});
  const std::string text = serialize_desktop_almanac_state(state).value();
  EXPECT_EQ(text,
            R"({"favorites":[{"activityKey":"祭祀","dateKey":"2200-12-31","timestamp":18446744073709551615,"type":1}],)"
            R"("recentQueries":[{"activityKey":"开市","timestamp":0,"type":0}],"version":1})");
  EXPECT_EQ(desktop_almanac_state_from_content(text), state);

  // 0xC3 opens a two-byte UTF-8 sequence that never finishes. The serializer must report this as
  // an empty optional, not as an exception or as altered text.
  state.favorites[0].activity_key = "\xC3";
  EXPECT_EQ(serialize_desktop_almanac_state(state), std::nullopt);
}

// Identity is the stored key, date and type together, compared without trimming. That is why the
// spaced key counts as a separate favourite from the plain one.
TEST(AlmanacFileTest, CleanUpDropsBadEntriesOrdersNewestFirstAndKeepsTheNewestOfEachIdentity) {
  DesktopAlmanacState state;
  state.version = 7;
  // Every entry that must be dropped as invalid carries 9000, the highest timestamp. If one
  // slipped through it would sort to the front and break the comparison at once.
  state.favorites = {
      {"嫁娶", "2025-03-01", 1000, 0},    // older twin of the next
      {"嫁娶", "2025-03-01", 5000, 0},    // kept
      {" 嫁娶 ", "2025-03-01", 4000, 0},  // spaced key: another favourite, kept as stored
      {"嫁娶", "2025-03-01", 3000, 1},    // other type: another favourite
      {"出行", "2025-02-29", 9000, 0},    // no such date
      {"出行", "1899-12-31", 9000, 0},    // before the range
      {"出行", " 2025-03-02 ", 2000, 0},  // spaced date: valid, kept as stored
      {"a/b", "2025-03-01", 9000, 0},     // separator
      {"", "2025-03-01", 9000, 0},        // blank
      {"出行", "2025-03-03", 9000, 2},    // bad type
      {"安床", "2025-03-04", 6000, 0},    // equal timestamps keep their stored order
      {"安床", "2025-03-05", 6000, 0},   {"安床", "2025-03-04", 6000, 0},  // an equal-time twin later in the file goes
  };
  const DesktopAlmanacState cleaned = normalize_almanac_state(state);
  // The order is 6000, 6000, 5000, 4000, 3000, 2000. The two entries at 6000 stay in file order,
  // so the sort has to be stable. The 1000 entry is missing because its twin at 5000 won, and the
  // third 6000 entry because its twin came first.
  const std::vector<AlmanacFavorite> expected = {
      {"安床", "2025-03-04", 6000, 0},   {"安床", "2025-03-05", 6000, 0}, {"嫁娶", "2025-03-01", 5000, 0},
      {" 嫁娶 ", "2025-03-01", 4000, 0}, {"嫁娶", "2025-03-01", 3000, 1}, {"出行", " 2025-03-02 ", 2000, 0},
  };
  EXPECT_EQ(cleaned.favorites, expected);
  EXPECT_EQ(cleaned.version, 1);

  // At most 100 favourites, the newest; at most nine queries of each type.
  DesktopAlmanacState full;
  // Timestamps run from 0 to 100, stored oldest first. Keeping the newest 100 drops k0, so the
  // front is 100 and the back is 1.
  for (std::uint64_t i = 0; i < 101; ++i) full.favorites.push_back({numbered("k", i), "2025-03-01", i, 0});
  for (std::uint64_t i = 0; i < 12; ++i) {
    // Both types reuse the keys q0 to q11, so the cap and the twin check must treat the types
    // separately. Each type keeps its newest nine, q3 to q11: 203 to 211 for type 1 and 103 to 111
    // for type 0.
    full.recent_queries.push_back({numbered("q", i), 100 + i, 0});
    full.recent_queries.push_back({numbered("q", i), 200 + i, 1});
  }
  full.recent_queries.push_back({"q11", 50, 1});  // an older twin
  const DesktopAlmanacState capped = normalize_almanac_state(full);
  ASSERT_EQ(capped.favorites.size(), 100u);
  EXPECT_EQ(capped.favorites.front().timestamp, 100u);
  EXPECT_EQ(capped.favorites.back().timestamp, 1u);
  ASSERT_EQ(capped.recent_queries.size(), 18u);
  EXPECT_EQ(capped.recent_queries.front(), (AlmanacRecentQuery{"q11", 211, 1}));
  // Index 9 is where type 0 begins, after the nine type 1 queries with their higher timestamps.
  // The q11 of type 1 stamped 50 lost to the one at 211.
  EXPECT_EQ(capped.recent_queries[9], (AlmanacRecentQuery{"q11", 111, 0}));
  EXPECT_EQ(capped.recent_queries.back(), (AlmanacRecentQuery{"q3", 103, 0}));
}

TEST(AlmanacFileTest, ActivityKeysAreTrimmedShortAndPlain) {
  std::string chinese32;
  // Thirty-two characters of three bytes each make 96 bytes, so the limit counts characters and
  // not bytes. One more character is refused.
  for (int i = 0; i < 32; ++i) chinese32 += "宜";
  struct Case {
    std::string text;
    std::optional<std::string> key;
  };
  // The trimming must cover the full-width space U+3000 as well as ASCII blanks. Separators and
  // control characters inside the key, including U+0085 and 0x7F, refuse it instead of being
  // removed.
  const Case cases[] = {
      {"  嫁娶\u3000", "嫁娶"},   {chinese32, chinese32},  {chinese32 + "宜", std::nullopt}, {"   ", std::nullopt},
      {"", std::nullopt},         {"a/b", std::nullopt},   {"a\\b", std::nullopt},           {"a\tb", std::nullopt},
      {"a\u0085b", std::nullopt}, {"a\x7F", std::nullopt}, {"\xFF", std::nullopt},
  };
  for (const Case& c : cases) {
    auto key = normalized_almanac_activity_key(c.text);
    if (c.key) {
      // Value and error are folded into one string, so a mismatch prints the error code or key
      // that actually came back.
      EXPECT_EQ(key.ok() ? key.value() : key.error(), *c.key) << c.text;
    } else {
      EXPECT_EQ(key.ok() ? key.value() : key.error(), "INVALID_ALMANAC_ACTIVITY") << c.text;
    }
  }
}

// ---- the commands -------------------------------------------------------------------

class AlmanacCommandsTest : public ::testing::Test {
 protected:
  fs::path file() const { return page_.app.config_dir / "almanac.json"; }
  // Creates the folder first, because a fresh page has none. Tests that check that nothing was
  // created must not call this before that check.
  void put(std::string_view text) {
    fs::create_directories(page_.app.config_dir);
    std::ofstream(file(), std::ios::binary) << text;
  }
  // An empty optional means the file could not be opened, while an empty file gives an empty
  // string. Binary mode keeps the bytes as written for exact comparison.
  std::optional<std::string> stored() const {
    std::ifstream in(file(), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Directory order is unspecified, so compare the result as a list only when one name is
  // expected. It throws if the folder does not exist.
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(page_.app.config_dir)) names.push_back(e.path().filename().string());
    return names;
  }

  // Commands with a clock the test sets; counts its readings.
  AlmanacContext context() {
    // The clock reads now_ at the moment it is called, so a test can move now_ between commands.
    // It captures this fixture, so a context must not outlive the test.
    return AlmanacContext{page_.app, page_.local(), [this] {
                            ++clock_reads_;
                            return now_;
                          }};
  }

  CalendarPage page_;
  std::chrono::system_clock::time_point now_ =
      std::chrono::system_clock::time_point(std::chrono::seconds(kNow) + std::chrono::milliseconds(789));
  // Counts readings made through context(). Commands sent with page_.call do not use this clock
  // and leave the count unchanged.
  int clock_reads_ = 0;
};

TEST_F(AlmanacCommandsTest, ToggleAddsThenRemovesAndTheFileHoldsTheCleanedState) {
  const shell::Reply added =
      page_.call("toggle_almanac_favorite", {{"activityKey", " 嫁娶 "}, {"dateKey", " 2025-03-01"}, {"type", 0}});
  ASSERT_TRUE(added.ok) << added.value;
  EXPECT_EQ(added.value["favorited"], true);
  const Json& favorite = added.value["state"]["favorites"][0];
  EXPECT_EQ(favorite["activityKey"], "嫁娶");
  EXPECT_EQ(favorite["dateKey"], "2025-03-01");
  // This call goes through the page and not the test clock, so the exact time is unknown and just
  // the whole-second rule can be checked.
  EXPECT_EQ(favorite["timestamp"].get<std::uint64_t>() % 1000, 0u) << "whole seconds";
  EXPECT_EQ(stored(), added.value["state"].dump()) << "the reply is what the file holds";

  // Sends the key and date without the spaces used before. It matches because the first call
  // stored the trimmed forms; had it stored the raw ones, this would add a second favourite.
  const shell::Reply removed =
      page_.call("toggle_almanac_favorite", {{"activityKey", "嫁娶"}, {"dateKey", "2025-03-01"}, {"type", 0}});
  ASSERT_TRUE(removed.ok) << removed.value;
  EXPECT_EQ(removed.value.dump(), R"({"favorited":false,"state":)" + std::string(kEmptyFile) + "}");
  EXPECT_EQ(stored(), std::string(kEmptyFile));
}

TEST_F(AlmanacCommandsTest, ChangesStampWholeSecondsAndKeepTheCaps) {
  std::vector<std::string> favorites;
  // Fills the favourites to their cap with times 10000 to 10099, so one more toggle must push out
  // k0.
  for (int i = 0; i < 100; ++i) {
    favorites.push_back(favorite_json(numbered("k", i), "2025-03-01", std::to_string(10'000 + i), "0"));
  }
  std::vector<std::string> queries;
  // Nine type 0 queries at 100 to 108, the cap for one type, plus a type 1 query that shares the
  // key q1 and is older than all of them. A cap that ignored type would drop that one first.
  for (int i = 0; i < 9; ++i) queries.push_back(query_json(numbered("q", i), std::to_string(100 + i), "0"));
  queries.push_back(query_json("q1", "50", "1"));
  put(state_json(favorites, queries));

  auto toggled = toggle_almanac_favorite_in(context(), "新", "2025-03-01", 1);
  ASSERT_TRUE(toggled.ok()) << toggled.error();
  EXPECT_TRUE(toggled->favorited);
  ASSERT_EQ(toggled->state.favorites.size(), 100u);
  EXPECT_EQ(toggled->state.favorites.front(), (AlmanacFavorite{"新", "2025-03-01", kNowMs, 1}));
  EXPECT_EQ(toggled->state.favorites.back().activity_key, "k1") << "the oldest, k0, went";

  // A tenth type-0 query drops the oldest of its type and leaves type 1 alone.
  auto recorded = record_almanac_query_in(context(), "开市", 0);
  ASSERT_TRUE(recorded.ok()) << recorded.error();
  // A reference into recorded, which is assigned again further down, so q must be used before that
  // point.
  const auto& q = recorded->recent_queries;
  ASSERT_EQ(q.size(), 10u);
  EXPECT_EQ(q.front(), (AlmanacRecentQuery{"开市", kNowMs, 0}));
  // After the new query come q8 down to q1 at indexes 1 to 8. q0, stamped 100, was the oldest of
  // type 0 and went.
  EXPECT_EQ(q[8].activity_key, "q1");
  EXPECT_EQ(q.back(), (AlmanacRecentQuery{"q1", 50, 1}));

  // An existing key and type moves to the front with the new time.
  now_ += std::chrono::seconds(5);
  recorded = record_almanac_query_in(context(), " q4 ", 0);
  ASSERT_TRUE(recorded.ok()) << recorded.error();
  // The spaces round q4 were trimmed before matching, so the old entry was replaced. The size
  // staying at 10 shows that no second one was added and nothing else was dropped.
  EXPECT_EQ(recorded->recent_queries.front(), (AlmanacRecentQuery{"q4", kNowMs + 5000, 0}));
  EXPECT_EQ(recorded->recent_queries.size(), 10u);
  EXPECT_EQ(desktop_almanac_state_from_content(stored().value()), recorded.value());
}

TEST_F(AlmanacCommandsTest, ReadingNeverWritesAndClearingKeepsTheQueries) {
  // No file: the default state, and still no file.
  auto state = get_desktop_almanac_state_in(context());
  ASSERT_TRUE(state.ok());
  EXPECT_EQ(state.value(), DesktopAlmanacState{});
  // Reading must not even create the folder, let alone the file.
  EXPECT_FALSE(fs::exists(page_.app.config_dir));

  // Untidy in two ways: the favourite is stored twice and the version is 7. The reply below has it
  // once with version 1, while the file keeps its bytes.
  const std::string untidy = state_json({kOneFavorite, kOneFavorite}, {query_json("出行", "7000", "1")}, "7");
  put(untidy);
  const shell::Reply got = page_.call("get_desktop_almanac_state", Json::object());
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(got.value.dump(),
            R"({"favorites":[)" + kOneFavorite +
                R"(],"recentQueries":[{"activityKey":"出行","timestamp":7000,"type":1}],"version":1})");
  EXPECT_EQ(stored(), untidy) << "cleaned in the reply only";
  EXPECT_EQ(clock_reads_, 0);

  const shell::Reply cleared = page_.call("clear_almanac_favorites", Json::object());
  ASSERT_TRUE(cleared.ok);
  EXPECT_EQ(stored(), cleared.value.dump());
  EXPECT_EQ(cleared.value.dump(),
            R"({"favorites":[],"recentQueries":[{"activityKey":"出行","timestamp":7000,"type":1}],"version":1})");

  // Clearing with no file at all creates it.
  fs::remove_all(page_.app.config_dir);
  // The whole folder was just removed, so the write has to create the folder as well as the file.
  EXPECT_EQ(seen_by_page(page_.call("clear_almanac_favorites", Json::object())), kEmptyFile);
  EXPECT_EQ(stored(), std::string(kEmptyFile));
}

TEST_F(AlmanacCommandsTest, BadArgumentsAnswerBeforeTheClockTheLockOrTheFile) {
  // With the lock poisoned, any answer other than the argument's code would show it was taken.
  EXPECT_THROW((void)page_.local().with_almanac([]() -> Result<NoReply> { throw std::runtime_error("holder failed"); }),
               std::runtime_error);
  std::string key33;
  for (int i = 0; i < 33; ++i) key33 += "忌";
  struct Case {
    std::string key;
    std::string date;
    std::uint8_t type;
    std::string code;
  };
  // Rows with several bad arguments fix the order of the checks: key, then date, then type. "a/b"
  // with date "bad" and type 9 answers for the key, and "1899-12-31" with type 9 answers for the
  // date.
  const Case cases[] = {
      {key33, "2025-03-01", 0, "INVALID_ALMANAC_ACTIVITY"},
      {"a/b", "bad", 9, "INVALID_ALMANAC_ACTIVITY"},
      {"\t", "2025-03-01", 0, "INVALID_ALMANAC_ACTIVITY"},
      {"嫁娶", "2025-02-29", 0, "INVALID_PREDICTION_NOTE_DATE"},
      {"嫁娶", "1899-12-31", 9, "INVALID_PREDICTION_NOTE_DATE"},
      {"嫁娶", "2025-3-1", 0, "INVALID_PREDICTION_NOTE_DATE"},
      {"嫁娶", "2025-03-01", 2, "INVALID_ALMANAC_TYPE"},
      {"嫁娶", "2025-03-01", 255, "INVALID_ALMANAC_TYPE"},
  };
  for (const Case& c : cases) {
    auto toggled = toggle_almanac_favorite_in(context(), c.key, c.date, c.type);
    EXPECT_EQ(toggled.ok() ? "ok" : toggled.error(), c.code) << c.key << " " << c.date;
  }
  // The rows whose fault is in the key or the type. Recording a query takes no date, so the date
  // rows would be accepted as far as the lock.
  for (const Case& c : {cases[0], cases[2], cases[6]}) {
    auto recorded = record_almanac_query_in(context(), c.key, c.type);
    EXPECT_EQ(recorded.ok() ? "ok" : recorded.error(), c.code) << c.key;
  }
  EXPECT_EQ(clock_reads_, 0);
  EXPECT_FALSE(fs::exists(page_.app.config_dir));

  // Valid arguments then meet the poisoned lock, after the clock.
  auto toggled = toggle_almanac_favorite_in(context(), "嫁娶", "2025-03-01", 1);
  EXPECT_EQ(toggled.ok() ? "ok" : toggled.error(), "ALMANAC_STATE_UNAVAILABLE");
  // One reading, although the command failed at the lock: the time is taken before the lock is
  // entered.
  EXPECT_EQ(clock_reads_, 1);
}

TEST_F(AlmanacCommandsTest, APoisonedLockAnswersItsCodeForEveryCommandUntilRestart) {
  put(state_json({kOneFavorite}, {}));
  EXPECT_THROW((void)page_.local().with_almanac([]() -> Result<NoReply> { throw std::runtime_error("holder failed"); }),
               std::runtime_error);
  const std::pair<const char*, Json> calls[] = {
      {"get_desktop_almanac_state", Json::object()},
      {"clear_almanac_favorites", Json::object()},
      {"record_almanac_query", {{"activityKey", "出行"}, {"type", 1}}},
      {"toggle_almanac_favorite", {{"activityKey", "出行"}, {"dateKey", "2025-03-01"}, {"type", 1}}},
  };
  for (const auto& [name, args] : calls) {
    EXPECT_EQ(seen_by_page(page_.call(name, args)), "ALMANAC_STATE_UNAVAILABLE") << name;
  }
  // The failed clear, record and toggle must leave the file exactly as it was put.
  EXPECT_EQ(stored(), state_json({kOneFavorite}, {}));
  // The daily-hexagram lock beside it is separate.
  EXPECT_TRUE(page_.local().with_daily_hexagram([]() -> Result<NoReply> { return NoReply{}; }).ok());
}

TEST_F(AlmanacCommandsTest, TheDispatcherRefusesMistypedArguments) {
  struct Case {
    const char* command;
    Json args;
    const char* key;
  };
  // 256, -1 and 0.5 cannot be held in the 8-bit type argument, so they are refused while the
  // arguments are being read and never get as far as INVALID_ALMANAC_TYPE. The last column names
  // the argument the message must blame.
  const Case cases[] = {
      {"toggle_almanac_favorite", {{"activityKey", "嫁娶"}, {"dateKey", "2025-03-01"}, {"type", 256}}, "type"},
      {"toggle_almanac_favorite", {{"activityKey", "嫁娶"}, {"dateKey", "2025-03-01"}, {"type", -1}}, "type"},
      {"toggle_almanac_favorite", {{"activityKey", "嫁娶"}, {"dateKey", "2025-03-01"}, {"type", 0.5}}, "type"},
      {"toggle_almanac_favorite", {{"activityKey", "嫁娶"}, {"type", 0}}, "dateKey"},
      {"record_almanac_query", {{"activityKey", 7}, {"type", 0}}, "activityKey"},
      {"record_almanac_query", {{"activityKey", "嫁娶"}}, "type"},
  };
  for (const Case& c : cases) {
    const std::string error = seen_by_page(page_.call(c.command, c.args));
    const std::string prefix = std::string("invalid args `") + c.key + "` for command `" + c.command + "`: ";
    // Compares the start of the message up to the colon and space; the explanation after it is
    // left free to change.
    EXPECT_EQ(error.substr(0, prefix.size()), prefix) << error;
  }
  EXPECT_FALSE(fs::exists(page_.app.config_dir));
}

TEST_F(AlmanacCommandsTest, AFailedWriteKeepsThePreviousFileWhole) {
  const std::string before = state_json({kOneFavorite}, {});
  put(before);
  {
    // Even the empty state takes 47 bytes, so both the toggle and the clear must run into this
    // limit. The limit object lives in this block alone, so the oversized write further down is
    // refused because of the cap and not because of this.
    test::FileSizeLimit limit(16);  // the new file cannot grow past 16 bytes
    auto toggled = toggle_almanac_favorite_in(context(), "出行", "2025-03-02", 0);
    EXPECT_EQ(toggled.ok() ? "ok" : toggled.error(), "ALMANAC_STATE_WRITE_FAILED");
    auto cleared = clear_almanac_favorites_in(context());
    EXPECT_EQ(cleared.ok() ? "ok" : cleared.error(), "ALMANAC_STATE_WRITE_FAILED");
  }
  EXPECT_EQ(stored(), before);
  // The exact list also proves that a half-written file under another name was cleaned up.
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"almanac.json"}) << "no temporary file is left";

  // A state whose text would pass the cap is refused whole.
  DesktopAlmanacState huge;
  // The key alone fills the cap, so the JSON round it takes the text past it. The state goes
  // straight to the writer, because a command would already refuse a key this long.
  huge.favorites.push_back({std::string(kAlmanacMaxBytes, 'x'), "2025-03-01", 1, 0});
  auto written = write_desktop_almanac_state(page_.app, huge);
  EXPECT_EQ(written.ok() ? "ok" : written.error(), "ALMANAC_STATE_WRITE_FAILED");
  EXPECT_EQ(stored(), before);
}

TEST_F(AlmanacCommandsTest, PathReadAndClockFailuresAnswerTheirCodes) {
  // A folder in the file's place cannot be read (nor replaced).
  fs::create_directories(file());
  EXPECT_EQ(seen_by_page(page_.call("get_desktop_almanac_state", Json::object())), "ALMANAC_STATE_READ_FAILED");
  // Recording reads the old state before writing, so it reports the read failure and not a write
  // failure.
  EXPECT_EQ(seen_by_page(page_.call("record_almanac_query", {{"activityKey", "出行"}, {"type", 1}})),
            "ALMANAC_STATE_READ_FAILED");
  fs::remove(file());

  // A file where the folder (or the folder above it, as when XDG_CONFIG_HOME
  // names a file) should be: the state cannot be read, which is not an empty one.
  for (const fs::path& blocked : {page_.app.config_dir, page_.app.config_dir.parent_path()}) {
    // Clears what the previous round left, so the blocking file can be created at either level.
    // The folder above the blocked path is then made again.
    fs::remove_all(page_.app.config_dir.parent_path());
    fs::create_directories(blocked.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command runs.
    std::ofstream(blocked) << "x";
    EXPECT_EQ(seen_by_page(page_.call("get_desktop_almanac_state", Json::object())), "ALMANAC_STATE_READ_FAILED")
        << blocked;
    EXPECT_EQ(seen_by_page(page_.call("clear_almanac_favorites", Json::object())), "ALMANAC_STATE_READ_FAILED")
        << blocked;
    // Must go before the next folder is created: in the last round this file stands where the
    // parent folder belongs, and create_directories would fail on it.
    fs::remove(blocked);
  }
  fs::create_directories(page_.app.config_dir);

  for (const fs::path& dir : {fs::path(), fs::path("relative/config")}) {
    const shell::AppHandle app{dir, page_.app.api_origin, {}};
    // The context has an empty clock, which is enough because reading the state takes no time
    // stamp.
    auto read = get_desktop_almanac_state_in(AlmanacContext{app, page_.local(), {}});
    EXPECT_EQ(read.ok() ? "ok" : read.error(), "ALMANAC_STATE_PATH_UNAVAILABLE") << dir;
  }

  // One second before the epoch cannot be expressed as an unsigned timestamp, so the command must
  // answer an error instead of wrapping to a huge number.
  now_ = std::chrono::system_clock::time_point(std::chrono::seconds(-1));
  auto recorded = record_almanac_query_in(context(), "出行", 1);
  EXPECT_EQ(recorded.ok() ? "ok" : recorded.error(), "系统时间不可用");
  EXPECT_EQ(almanac_timestamp(std::chrono::system_clock::time_point(std::chrono::seconds(kNow))).value(), kNowMs);
}

}  // namespace
}  // namespace zuvo::calendar
