/*
 * Pins down how desktop preferences are checked, serialised, read, written and changed by
 * commands, using exact texts and error codes. One custom record and its exact JSON text are the
 * shared baseline: tables of cases edit one piece of that text, run a read or a setter, and
 * compare the result with the same record after a small change. The fixture gives a test its own
 * temporary folder, so the file tests work on real files and also check what is left on disk. The
 * later tests send JSON arguments through the command dispatcher and compare the reply with the
 * stored file. Steps within a loop may share the file, so the order of rows matters where the loop
 * does not put a fresh one.
 */
#include "shell/preferences.h"

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/dispatcher.h"
#include "shell/preference_commands.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::shell {

// Googletest finds this by argument-dependent lookup, so it has to stay in zuvo::shell and outside
// the unnamed namespace below; otherwise a failed comparison would not print through it. A record
// with no JSON form, such as one with a NaN longitude, prints the fallback text instead of reading
// an empty optional.
void PrintTo(const DesktopPreferences& p, std::ostream* os) {
  *os << serialize_desktop_preferences(p).value_or("<not serialisable>");
}

namespace {

namespace fs = std::filesystem;

// A record with every field away from its default, and its exact file form.
DesktopPreferences custom_record() {
  // The values also have to pass the read rules, since many cases expect this record back
  // unchanged: width 400 lies within 260 to 520, the count 2 is below the limit of 3, and 121.5 is
  // a valid longitude for the enabled switch. The version is left at its default. A change here
  // needs the same change in kCustomText.
  DesktopPreferences p;
  p.bazi_inspector_collapsed = true;
  p.bazi_inspector_width = 400;
  p.bazi_is_mang_pai = true;
  p.bazi_late_zi_sect = true;
  p.bazi_reverse_zhu_order = true;
  p.bazi_show_liu_shi = true;
  p.bazi_show_shen_sha = false;
  p.bazi_show_tms_zhu = true;
  p.coin_code = "USD";
  p.divination_tool = "meihua";
  p.qimen_ding_ju_method = "zhirun";
  p.qimen_show_an_gan = true;
  p.qimen_true_solar_city = "Taipei";
  p.qimen_true_solar_enabled = true;
  p.qimen_true_solar_longitude = 121.5;
  p.profile_birthday_mutation_count = 2;
  p.profile_birthday_mutation_date = "2025-03-01";
  p.ziwei_day_divide = "current";
  return p;
}

// Written out by hand and not produced by the serialiser, so that a change in key order, spacing
// or number format shows up as a difference. The tables cut pieces out of it by text search, so a
// piece used there must first occur at the place it is meant for.
constexpr std::string_view kCustomText =
    R"({"baziInspectorCollapsed":true,"baziInspectorWidth":400,"baziIsMangPai":true,"baziLateZiSect":true,)"
    R"("baziReverseZhuOrder":true,"baziShowLiuShi":true,"baziShowShenSha":false,"baziShowTmsZhu":true,)"
    R"("coinCode":"USD","divinationTool":"meihua","qimenDingJuMethod":"zhirun","qimenShowAnGan":true,)"
    R"("qimenTrueSolarCity":"Taipei","qimenTrueSolarEnabled":true,"qimenTrueSolarLongitude":121.5,)"
    R"("profileBirthdayMutationCount":2,"profileBirthdayMutationDate":"2025-03-01","ziweiDayDivide":"current",)"
    R"("version":5})";

// An unset city is written as an empty text and an unset longitude as null; neither key is left
// out. The order and set of keys match kCustomText.
constexpr std::string_view kDefaultText =
    R"({"baziInspectorCollapsed":false,"baziInspectorWidth":326,"baziIsMangPai":false,"baziLateZiSect":false,)"
    R"("baziReverseZhuOrder":false,"baziShowLiuShi":false,"baziShowShenSha":true,"baziShowTmsZhu":false,)"
    R"("coinCode":"CLASSIC","divinationTool":"yijing","qimenDingJuMethod":"chaibu","qimenShowAnGan":false,)"
    R"("qimenTrueSolarCity":"","qimenTrueSolarEnabled":false,"qimenTrueSolarLongitude":null,)"
    R"("profileBirthdayMutationCount":0,"profileBirthdayMutationDate":"","ziweiDayDivide":"forward","version":5})";

// kCustomText with one piece of it replaced.
std::string custom_with(std::string_view from, std::string_view to) {
  // Replaces the first match and leaves later ones alone. For example, replacing "{" with "{" plus
  // an extra member inserts that member at the front of the object. An empty piece matches at
  // position 0, so replacing it with an empty text returns the record unchanged.
  std::string text(kCustomText);
  const auto at = text.find(from);
  // A mistyped piece has to fail the test here. Otherwise the text would come back unedited, and a
  // case that expects the custom record as stored would pass without having tested its input.
  if (at == std::string::npos) {
    ADD_FAILURE() << "not in the custom record: " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

// The count is in pieces, not bytes: 180 copies of a four-byte character make 720 bytes. This is
// what lets the city cases tell a limit on characters from a limit on bytes. Zero copies give an
// empty string.
std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

using test::FileSizeLimit;

// Runs the task on the calling thread before spawn returns. The dispatch helper depends on this,
// because its reply callback writes to a local variable that is gone once the helper has returned.
class InlineRunner : public TaskRunner {
 public:
  void spawn(std::function<void()> task) override { task(); }
};

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the trailing X characters in place, so it needs a writable string, and
    // the finished name is then read back from the same buffer.
    std::string pattern = (fs::temp_directory_path() / "preferences-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // The folder is named here but not created. A test therefore starts with no configuration
    // folder at all, which the missing-file cases rely on; put() creates it when a file is wanted.
    app_.config_dir = root_ / "config" / "org.ferulcade.native.app.zuvo";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path file() const { return app_.config_dir / "preferences.json"; }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the bytes are written out before the code under test opens the file.
  void put(std::string_view text) {
    fs::create_directories(app_.config_dir);
    std::ofstream(file(), std::ios::binary) << text;
  }
  // Keeps an absent file (nullopt) apart from an empty one (an empty string). The tests for
  // refused commands need the difference to show that no file was created.
  std::optional<std::string> stored() const {
    std::ifstream in(file(), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Lists the whole folder, so that a temporary file left behind by a failed write would be seen
  // next to preferences.json.
  std::vector<std::string> config_entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(app_.config_dir)) names.push_back(e.path().filename().string());
    return names;
  }

  // Runs a command through the application's registry, as the page does.
  Reply dispatch(std::string name, std::string_view args) {
    InlineRunner runner;
    Dispatcher dispatcher(application_commands(), env_, runner);
    std::optional<Reply> reply;
    // Arguments are given as JSON text and parsed first; value() on text that does not parse is a
    // mistake in the test itself. The callback holds a reference to the local reply, which
    // InlineRunner keeps valid by finishing the task before dispatch_command returns.
    Invocation inv{std::move(name), platform::parse_json(args).value(), [&](Reply r) { reply = std::move(r); }, {}};
    EXPECT_TRUE(dispatcher.dispatch_command(std::move(inv)));
    // Without an answer the caller gets a failure reply, so a lost reply shows up as a failed
    // check and not as a read of an empty optional.
    return reply.value_or(Reply::failure("no reply"));
  }

  fs::path root_;
  AppHandle app_{{}, "https://api.example.test", {}};
  ManagedStates states_;
  HeadlessPlatform platform_;
  // Declared after the members it is built from, because members are constructed in the order of
  // their declaration. SetUp and some tests assign app_.config_dir after this object exists and
  // expect commands to use the new folder, so it has to refer to app_ and not to a copy.
  CommandEnv env_{app_, states_, platform_};
};

using Change = std::function<void(DesktopPreferences&)>;
// Marks the cases where the edited file must still read as the unmodified custom record. It is a
// callable that does nothing, not an empty std::function, so it can be called like the others.
const Change kAsStored = [](DesktopPreferences&) {};

// ---- the file form ----------------------------------------------------------

TEST(PreferencesFormTest, WritesTheFixedKeyOrderCompactly) {
  // Comparing whole strings fixes the key order, the absence of spaces and the place of the
  // version at the end, none of which a comparison of parsed values would notice.
  EXPECT_EQ(serialize_desktop_preferences(DesktopPreferences{}), std::string(kDefaultText));
  EXPECT_EQ(kDefaultText.size(), 488u);
  EXPECT_EQ(serialize_desktop_preferences(custom_record()), std::string(kCustomText));
}

TEST(PreferencesFormTest, NumbersAndTextsRoundTripByteForByte) {
  struct Case {
    double longitude;
    const char* written;
  };
  // Whole numbers are written without a fraction, 120.0 as 120, but negative zero keeps one as
  // -0.0. Small values take an exponent of at least two digits, so 1e-7 becomes 1e-07. The last
  // row needs 17 significant digits to come back as the same double.
  const Case longitudes[] = {
      {121.5, "121.5"},         {120.0, "120"}, {-180.0, "-180"},
      {180.0, "180"},           {0.1, "0.1"},   {1e-7, "1e-07"},
      {116.39748, "116.39748"}, {-0.0, "-0.0"}, {179.99999999999997, "179.99999999999997"},
  };
  for (const Case& c : longitudes) {
    DesktopPreferences p = custom_record();
    p.qimen_true_solar_longitude = c.longitude;
    const auto text = serialize_desktop_preferences(p);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, custom_with("121.5", c.written));
    EXPECT_EQ(Json(p).dump(), *text) << "the reply form is the file form";
    const auto back = parse_desktop_preferences(*text);
    ASSERT_TRUE(back.has_value()) << *text;
    // Compares bit patterns because -0.0 == 0.0 is true: a round trip that lost the sign of zero
    // would pass an ordinary comparison.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*back->qimen_true_solar_longitude),
              std::bit_cast<std::uint64_t>(c.longitude));
    EXPECT_EQ(serialize_desktop_preferences(*back), text);
  }

  struct TextCase {
    const char* city;
    const char* written;
  };
  // Quotes and backslashes are escaped, while the slash, the byte 0x7F and characters outside
  // ASCII are written as they are. The literals mix raw and ordinary strings because a hex escape
  // is not interpreted inside a raw one.
  const TextCase cities[] = {
      {"Tai\"pei\\", R"("Tai\"pei\\")"},
      {"a/b", R"("a/b")"},
      {"\xE5\x8F\xB0\xE5\x8C\x97 \xF0\x9F\x98\x80", "\"\xE5\x8F\xB0\xE5\x8C\x97 \xF0\x9F\x98\x80\""},
      // The writer stores what it is given; control characters take the standard escapes.
      {"\x01\t\n\x7F", R"("\u0001\t\n)"
                       "\x7F\""},
  };
  for (const TextCase& c : cities) {
    DesktopPreferences p = custom_record();
    p.qimen_true_solar_city = c.city;
    const auto text = serialize_desktop_preferences(p);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, custom_with("\"Taipei\"", c.written));
    // The parse gives back even control characters here, whereas the reading test expects a city
    // with a tab inside to become empty. The field checks thus belong to read_desktop_preferences,
    // and parse_desktop_preferences alone does not guarantee a record that satisfies them.
    EXPECT_EQ(parse_desktop_preferences(*text), p);
  }
}

// JSON has no spelling for infinity or NaN, and its text must be valid Unicode, which the byte
// 0xFF can never be part of in UTF-8. The serialiser has to answer with no value so that a write
// can fail before it replaces a good file.
TEST(PreferencesFormTest, RecordsWithoutAJsonFormAreNotSerialised) {
  DesktopPreferences bad_text = custom_record();
  bad_text.qimen_true_solar_city = "Tai\xFFpei";
  DesktopPreferences infinite = custom_record();
  infinite.qimen_true_solar_longitude = std::numeric_limits<double>::infinity();
  DesktopPreferences nan = custom_record();
  nan.qimen_true_solar_longitude = std::nan("");
  for (const auto& p : {bad_text, infinite, nan}) EXPECT_FALSE(serialize_desktop_preferences(p).has_value());
}

// ---- field checks -----------------------------------------------------------

TEST(PreferenceChecksTest, AcceptTrimmedListedValuesAndAnswerTheirCodes) {
  using Check = Result<std::string> (*)(std::string_view);
  // The checks share one signature, so a single table can drive them through a function pointer.
  // The result column has two meanings, chosen by the ok flag: the normalised text on success, the
  // bare error code on failure.
  struct Case {
    Check check;
    std::string input;
    const char* result;  // the normalised text, or the error code
    bool ok;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";
  // Trimming comes first and covers U+0085, U+00A0 and U+3000 as well as ASCII space; the same
  // characters inside a value are kept or refused by its own rule. Coin codes ignore case, the
  // other lists do not. Dates check the ranges of year, month and day separately, so 2024-02-30
  // passes. Some literals are split because a hex escape would otherwise take in a following
  // letter such as the e of eur.
  const Case cases[] = {
      {normalized_coin_code, " usd ", "USD", true},
      {normalized_coin_code, "Classic", "CLASSIC", true},
      {normalized_coin_code,
       "\xE3\x80\x80"
       "eur\xC2\xA0",
       "EUR", true},
      {normalized_coin_code, "tWd\n", "TWD", true},
      {normalized_coin_code, "BTC", "INVALID_COIN_CODE", false},
      {normalized_coin_code, "", "INVALID_COIN_CODE", false},
      {normalized_coin_code, "U SD", "INVALID_COIN_CODE", false},
      {normalized_coin_code, "\xEF\xBD\x95sd", "INVALID_COIN_CODE", false},  // full-width u
      {normalized_divination_tool, " meihua\t", "meihua", true},
      {normalized_divination_tool, "xiaoliuren", "xiaoliuren", true},
      {normalized_divination_tool, "Yijing", "INVALID_DIVINATION_TOOL", false},
      {normalized_divination_tool, "", "INVALID_DIVINATION_TOOL", false},
      {normalized_qimen_ding_ju_method, "zhirun ", "zhirun", true},
      {normalized_qimen_ding_ju_method, "CHAIBU", "INVALID_QIMEN_DING_JU_METHOD", false},
      {normalized_ziwei_day_divide,
       "\xC2\x85"
       "current",
       "current", true},
      {normalized_ziwei_day_divide, "backward", "INVALID_ZIWEI_DAY_DIVIDE", false},
      {normalized_qimen_true_solar_city, "", "", true},
      {normalized_qimen_true_solar_city, " \xE3\x80\x80 ", "", true},
      {normalized_qimen_true_solar_city, "\xC2\x85Taipei\xE3\x80\x80", "Taipei", true},
      {normalized_qimen_true_solar_city, "New\xC2\xA0York", "New\xC2\xA0York", true},
      {normalized_qimen_true_solar_city, repeat(emoji, 180), "", true},  // result checked below
      {normalized_qimen_true_solar_city, repeat("a", 181), "INVALID_QIMEN_TRUE_SOLAR_CITY", false},
      {normalized_qimen_true_solar_city, "Tai\tpei", "INVALID_QIMEN_TRUE_SOLAR_CITY", false},
      {normalized_qimen_true_solar_city, "Tai\xC2\x85pei", "INVALID_QIMEN_TRUE_SOLAR_CITY", false},
      {normalized_qimen_true_solar_city, "Tai\x7Fpei", "INVALID_QIMEN_TRUE_SOLAR_CITY", false},
      {normalized_qimen_true_solar_city, "Tai\xC2\x9Fpei", "INVALID_QIMEN_TRUE_SOLAR_CITY", false},
      {normalized_qimen_true_solar_city, "Tai\xFFpei", "INVALID_QIMEN_TRUE_SOLAR_CITY", false},
      {normalized_qimen_true_solar_city, "\xED\xA0\x80", "INVALID_QIMEN_TRUE_SOLAR_CITY", false},  // surrogate
      {normalized_preference_date, "2000-01-01", "2000-01-01", true},
      {normalized_preference_date, "2200-12-31", "2200-12-31", true},
      {normalized_preference_date, "2024-02-30", "2024-02-30", true},
      {normalized_preference_date, " 2025-03-01\n", "2025-03-01", true},
      {normalized_preference_date, "1999-12-31", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "2201-01-01", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "2024-13-01", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "2024-00-10", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "2024-01-32", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "2024-01-00", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "2025-3-1", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "2024-1-01", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "2024-01-011", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "2024/01/01", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "+024-01-01", "INVALID_PREFERENCE_DATE", false},
      {normalized_preference_date, "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x94-01-01", "INVALID_PREFERENCE_DATE",
       false},
      {normalized_preference_date, "", "INVALID_PREFERENCE_DATE", false},
  };
  for (const Case& c : cases) {
    const auto result = c.check(c.input);
    // Must stop the test on a mismatch: the branches below take error() from a failure and value()
    // from a success, and would ask the wrong one if the outcome differed from the table.
    ASSERT_EQ(result.ok(), c.ok) << c.input;
    if (!c.ok) {
      EXPECT_EQ(result.error(), c.result) << c.input;
    } else if (c.input == repeat(emoji, 180)) {
      // The expected text of this row is 720 generated bytes, which the const char* column cannot
      // own, so the table leaves it empty and the result is compared with the input. Acceptance of
      // 180 characters in 720 bytes shows that the limit counts characters.
      EXPECT_EQ(result.value(), c.input);
    } else {
      EXPECT_EQ(result.value(), c.result) << c.input;
    }
  }
}

// ---- reading ------------------------------------------------------------------

TEST_F(PreferencesTest, ReadsEachFieldByItsRule) {
  // Two kinds of damage are told apart. Broken JSON, a missing required key, a repeated known key
  // or a value of the wrong type drops the whole file to the defaults. A value of the right type
  // that fails its own check is repaired alone, and the other fields keep what the file says.
  struct Case {
    const char* label;
    std::string content;
    std::optional<Change> change;  // applied to the custom record; nullopt: the defaults
  };
  // Width shows the split: 9999 is clamped to 520, but 70000, 326.5 and even 400.0 give the
  // defaults for the whole record. Unknown keys may repeat and nest; the deep case has 63 arrays
  // inside the object, 64 levels in all. The garbled row passes its length of 16 because it
  // contains NUL bytes, at which a plain literal would end. The cap rows pad with spaces, so that
  // size alone decides.
  const Case cases[] = {
      // The file as a whole.
      {"custom record", std::string(kCustomText), kAsStored},
      {"empty file", "", std::nullopt},
      {"only white space", " \n\t\r", std::nullopt},
      {"surrounding JSON white space", " \r\n\t" + std::string(kCustomText) + "\n ", kAsStored},
      {"empty object", "{}", std::nullopt},
      {"only the required keys", R"({"version":9,"coinCode":"eur"})", Change([](DesktopPreferences& p) {
         // Changes start from the custom record, so this one first returns to the defaults. Only
         // version and coinCode are required: the other keys may be absent, "eur" is still
         // normalised to EUR, and the version 9 of the file does not carry over into the expected
         // record.
         p = DesktopPreferences{};
         p.coin_code = "EUR";
       })},
      {"without version", custom_with(R"(,"version":5)", ""), std::nullopt},
      {"without coinCode", custom_with(R"("coinCode":"USD",)", ""), std::nullopt},
      {"byte-order mark", "\xEF\xBB\xBF" + std::string(kCustomText), std::nullopt},
      {"text after the object", std::string(kCustomText) + "x", std::nullopt},
      {"second object", std::string(kCustomText) + "{}", std::nullopt},
      {"array at the top", "[" + std::string(kCustomText) + "]", std::nullopt},
      {"text at the top", R"("USD")", std::nullopt},
      {"comment", "/**/" + std::string(kCustomText), std::nullopt},
      {"cut short", std::string(kCustomText.substr(0, 200)), std::nullopt},
      {"garbled bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), std::nullopt},
      {"malformed UTF-8 in a text", custom_with("Taipei", "Tai\xFFpei"), std::nullopt},
      {"lone surrogate escape", custom_with("Taipei", R"(\ud800)"), std::nullopt},
      {"record key twice", custom_with(R"("version":5)", R"("version":5,"coinCode":"EUR")"), std::nullopt},
      {"record key twice, same value", custom_with(R"("version":5)", R"("version":5,"version":5)"), std::nullopt},
      {"unknown keys skipped, nested and repeated",
       custom_with("{", R"({"extra":{"coinCode":"EUR","coinCode":1,"a":[1,{"b":null}]},"extra":"again",)"), kAsStored},
      {"deeply nested skipped value", custom_with("{", "{\"deep\":" + repeat("[", 63) + repeat("]", 63) + ","),
       kAsStored},

      {"record key holding an object", custom_with(R"("coinCode":"USD")", R"("coinCode":{"a":1})"), std::nullopt},
      // version
      {"version 1", custom_with(R"("version":5)", R"("version":1)"), kAsStored},
      {"version 0", custom_with(R"("version":5)", R"("version":0)"), kAsStored},
      {"version 255", custom_with(R"("version":5)", R"("version":255)"), kAsStored},
      {"version 256", custom_with(R"("version":5)", R"("version":256)"), std::nullopt},
      {"version -1", custom_with(R"("version":5)", R"("version":-1)"), std::nullopt},
      {"version as text", custom_with(R"("version":5)", R"("version":"5")"), std::nullopt},
      {"version null", custom_with(R"("version":5)", R"("version":null)"), std::nullopt},
      // width
      {"width 100", custom_with(":400", ":100"), Change([](DesktopPreferences& p) { p.bazi_inspector_width = 260; })},
      {"width 0", custom_with(":400", ":0"), Change([](DesktopPreferences& p) { p.bazi_inspector_width = 260; })},
      {"width 9999", custom_with(":400", ":9999"), Change([](DesktopPreferences& p) { p.bazi_inspector_width = 520; })},
      {"width 65535", custom_with(":400", ":65535"),
       Change([](DesktopPreferences& p) { p.bazi_inspector_width = 520; })},
      {"width 70000", custom_with(":400", ":70000"), std::nullopt},
      {"width 326.5", custom_with(":400", ":326.5"), std::nullopt},
      {"width 400.0", custom_with(":400", ":400.0"), std::nullopt},
      {"width 4e2", custom_with(":400", ":4e2"), std::nullopt},
      {"width -1", custom_with(":400", ":-1"), std::nullopt},
      {"width as text", custom_with(":400", ":\"400\""), std::nullopt},
      // booleans
      {"flag null", custom_with(R"("baziIsMangPai":true)", R"("baziIsMangPai":null)"), std::nullopt},
      {"flag as 1", custom_with(R"("baziIsMangPai":true)", R"("baziIsMangPai":1)"), std::nullopt},
      {"flag as text", custom_with(R"("baziIsMangPai":true)", R"("baziIsMangPai":"true")"), std::nullopt},
      // texts
      {"coin usd spaced", custom_with(R"("USD")", R"(" usd ")"), kAsStored},
      {"coin unlisted", custom_with(R"("USD")", R"("XYZ")"),
       Change([](DesktopPreferences& p) { p.coin_code = "CLASSIC"; })},
      {"coin null", custom_with(R"("USD")", "null"), std::nullopt},
      {"tool with case changed", custom_with(R"("meihua")", R"("Meihua")"),
       Change([](DesktopPreferences& p) { p.divination_tool = "yijing"; })},
      {"tool spaced", custom_with(R"("meihua")", R"("\tmeihua\u3000")"), kAsStored},
      {"tool as number", custom_with(R"("meihua")", "1"), std::nullopt},
      {"ding ju unlisted", custom_with(R"("zhirun")", R"("ZHIRUN")"),
       Change([](DesktopPreferences& p) { p.qimen_ding_ju_method = "chaibu"; })},
      {"ziwei unlisted", custom_with(R"("current")", R"("Current")"),
       Change([](DesktopPreferences& p) { p.ziwei_day_divide = "forward"; })},
      {"city of 181 letters", custom_with("Taipei", repeat("a", 181)),
       Change([](DesktopPreferences& p) { p.qimen_true_solar_city = ""; })},
      {"city of 180 four-byte characters", custom_with("Taipei", repeat("\xF0\x9F\x98\x80", 180)),
       Change([](DesktopPreferences& p) { p.qimen_true_solar_city = repeat("\xF0\x9F\x98\x80", 180); })},
      {"city with a tab inside", custom_with("Taipei", R"(Tai\tpei)"),
       Change([](DesktopPreferences& p) { p.qimen_true_solar_city = ""; })},
      {"city with U+0085 inside", custom_with("Taipei", R"(Tai\u0085pei)"),
       Change([](DesktopPreferences& p) { p.qimen_true_solar_city = ""; })},
      {"city with U+0085 and U+3000 around", custom_with("Taipei", R"(\u0085Taipei\u3000)"), kAsStored},
      // longitude and its switch
      {"longitude 180", custom_with("121.5", "180"),
       Change([](DesktopPreferences& p) { p.qimen_true_solar_longitude = 180.0; })},
      {"longitude -180", custom_with("121.5", "-180"),
       Change([](DesktopPreferences& p) { p.qimen_true_solar_longitude = -180.0; })},
      {"longitude 180.5", custom_with("121.5", "180.5"), Change([](DesktopPreferences& p) {
         // An out-of-range longitude is dropped, not clamped to 180 as a width would be, and the
         // switch goes off with it, since the record may not have the switch on without a
         // longitude. The setter refuses that same combination.
         p.qimen_true_solar_longitude.reset();
         p.qimen_true_solar_enabled = false;
       })},
      {"longitude -1e300", custom_with("121.5", "-1e300"), Change([](DesktopPreferences& p) {
         // Still a finite double, so the range check handles it like 180.5 and the rest of the
         // record survives. In contrast 1e400 does not fit a double, and the whole file then reads
         // as defaults.
         p.qimen_true_solar_longitude.reset();
         p.qimen_true_solar_enabled = false;
       })},
      {"longitude null with the switch on", custom_with("121.5", "null"), Change([](DesktopPreferences& p) {
         // null is a valid way to write an unset longitude, so the record is kept and just the
         // switch is corrected. An empty city has no such effect: the switch depends on the
         // longitude alone.
         p.qimen_true_solar_longitude.reset();
         p.qimen_true_solar_enabled = false;
       })},
      {"longitude with an empty city keeps the switch", custom_with("\"Taipei\"", "\"\""),
       Change([](DesktopPreferences& p) { p.qimen_true_solar_city = ""; })},
      {"longitude beyond a double", custom_with("121.5", "1e400"), std::nullopt},
      {"longitude as text", custom_with("121.5", "\"121.5\""), std::nullopt},
      // birthday counter
      {"count 7 with a date", custom_with(R"("profileBirthdayMutationCount":2)", R"("profileBirthdayMutationCount":7)"),
       Change([](DesktopPreferences& p) { p.profile_birthday_mutation_count = 3; })},
      {"count 300", custom_with(R"("profileBirthdayMutationCount":2)", R"("profileBirthdayMutationCount":300)"),
       std::nullopt},
      {"count with an empty date", custom_with(R"("2025-03-01")", R"("")"), Change([](DesktopPreferences& p) {
         // The count belongs to the stored date, so without a date it goes back to 0. With a valid
         // date, a count of 7 is reduced to the limit of 3 instead.
         p.profile_birthday_mutation_count = 0;
         p.profile_birthday_mutation_date = "";
       })},
      {"count with an invalid date", custom_with(R"("2025-03-01")", R"("2025-3-1")"), Change([](DesktopPreferences& p) {
         // "2025-3-1" is a text but not a zero-padded date, so date and count are cleared together
         // as for an empty date.
         p.profile_birthday_mutation_count = 0;
         p.profile_birthday_mutation_date = "";
       })},
      {"date spaced", custom_with(R"("2025-03-01")", R"(" 2025-03-01 ")"), kAsStored},
      // size cap
      {"exactly at the cap", std::string(kCustomText) + std::string(kPreferencesMaxBytes - kCustomText.size(), ' '),
       kAsStored},
      {"one byte over the cap",
       std::string(kCustomText) + std::string(kPreferencesMaxBytes + 1 - kCustomText.size(), ' '), std::nullopt},
  };
  for (const Case& c : cases) {
    put(c.content);
    DesktopPreferences expected;
    // Tests whether the optional holds a change, not what the change does. kAsStored therefore
    // selects the custom record, while nullopt leaves the expected record at its defaults.
    if (c.change) {
      expected = custom_record();
      (*c.change)(expected);
    }
    const auto read = read_desktop_preferences(app_);
    // Damaged content is still a successful read. The failure path is for a file that cannot be
    // read at all, which a separate test covers.
    ASSERT_TRUE(read.ok()) << c.label << ": " << read.error();
    EXPECT_EQ(*read, expected) << c.label;
    EXPECT_EQ(stored(), c.content) << c.label << ": reading must not write";
  }
}

TEST_F(PreferencesTest, AMissingFileReadsAsDefaultsAndCreatesNothing) {
  const auto read = get_desktop_preferences(env_);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, DesktopPreferences{});
  // Looks at the parent of the application's folder, so creating just an empty folder during a
  // read would fail the test too.
  EXPECT_FALSE(fs::exists(root_ / "config"));
}

// Several arguments here are invalid on purpose, such as BTC and the longitude 500. The read error
// is expected all the same, which fixes the order: these setters read the file before they check
// their values. Storing defaults plus one change over a file that could not be read would lose the
// user's settings.
TEST_F(PreferencesTest, AFileThatCannotBeReadFailsEveryCommand) {
  // A function and not a fixed list, because the commands have to run again after the next
  // obstacle is in place.
  const auto every_command = [&] {
    return std::vector<std::pair<const char*, Result<DesktopPreferences>>>{
        {"get", get_desktop_preferences(env_)},
        {"coin", set_desktop_coin_code(env_, "BTC")},
        {"tool", set_desktop_divination_tool(env_, "BAD")},
        {"ziwei", set_desktop_ziwei_day_divide(env_, "current")},
        {"bazi", set_desktop_bazi_preferences(env_, true, true, true, true, true, true)},
        {"inspector", set_desktop_bazi_inspector_preferences(env_, true, 300)},
        {"qimen", set_desktop_qimen_preferences(env_, "BAD", true, true, "", 500.0)},
        {"birthday", record_desktop_profile_birthday_mutation(env_, "2025-03-01")},
    };
  };
  struct Case {
    const char* label;
    std::function<void()> arrange;
  };
  // Opening a FIFO for reading normally blocks until a writer appears, so a read that did so would
  // hang this test instead of failing it. With a plain file where a folder should be, the system
  // reports ENOTDIR and not ENOENT, which must not be taken for a missing file.
  const Case cases[] = {
      {"a directory in its place", [&] { fs::create_directories(file()); }},
      {"a FIFO in its place",
       [&] {
         fs::create_directories(app_.config_dir);
         // ASSERT_EQ returns from the lambda alone, so after a failed mkfifo the loop still goes
         // on to run the commands.
         ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
       }},
      // Not an absent folder: reading it as defaults would let a setter
      // answer as if it had stored something.
      {"a file in place of the folder",
       [&] {
         fs::create_directories(app_.config_dir.parent_path());
         std::ofstream(app_.config_dir) << "not a folder";
       }},
      {"a file in place of the folder's parent", [&] { std::ofstream(root_ / "config") << "not a folder"; }},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ / "config");
    c.arrange();
    for (const auto& [name, result] : every_command()) {
      ASSERT_FALSE(result.ok()) << c.label << ": " << name;
      EXPECT_EQ(result.error(), "PREFERENCES_READ_FAILED") << c.label << ": " << name;
    }
    // The date check comes before the read.
    const auto bad_date = record_desktop_profile_birthday_mutation(env_, "2025-3-1");
    ASSERT_FALSE(bad_date.ok());
    EXPECT_EQ(bad_date.error(), "INVALID_PREFERENCE_DATE") << c.label;
    // True just when a real folder holds a regular preferences file. The first two obstacles leave
    // a folder with something else at that path, the last two leave no folder, so the condition
    // could hold only if a command had replaced the obstacle.
    EXPECT_FALSE(fs::is_directory(app_.config_dir) && fs::is_regular_file(file())) << c.label << ": nothing written";
  }
}

// A relative folder is refused like an empty one, because it would be resolved against whatever
// working directory the process has. The check after the loop looks in that directory for a folder
// created by mistake. Here the path error also comes out for a valid date, since the path is
// needed once the date has passed.
TEST_F(PreferencesTest, AnUnknownConfigurationFolderFailsReadAndWrite) {
  for (const fs::path& dir : {fs::path(), fs::path("relative/config")}) {
    app_.config_dir = dir;
    for (const auto& result : {get_desktop_preferences(env_), set_desktop_coin_code(env_, "USD"),
                               record_desktop_profile_birthday_mutation(env_, "2025-03-01")}) {
      ASSERT_FALSE(result.ok()) << dir;
      EXPECT_EQ(result.error(), "PREFERENCES_PATH_UNAVAILABLE") << dir;
    }
    EXPECT_EQ(write_desktop_preferences(app_, DesktopPreferences{}).error(), "PREFERENCES_PATH_UNAVAILABLE");
  }
  EXPECT_FALSE(fs::exists("relative"));
}

// ---- writing --------------------------------------------------------------------

TEST_F(PreferencesTest, AFailedWriteKeepsTheOldFileAndAnswersTheError) {
  put(kCustomText);
  {
    // The record is far longer than 16 bytes, so the new file cannot be written in full. The inner
    // block ends the lifetime of the limit before the checks that follow.
    FileSizeLimit limit(16);
    const auto result = set_desktop_coin_code(env_, "EUR");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "PREFERENCES_WRITE_FAILED");
  }
  EXPECT_EQ(stored(), std::string(kCustomText));
  // A single entry means that the failed attempt left no partial or temporary file beside the old
  // one.
  EXPECT_EQ(config_entries(), std::vector<std::string>{"preferences.json"});

  DesktopPreferences unwritable = custom_record();
  unwritable.qimen_true_solar_city = "Tai\xFFpei";
  EXPECT_EQ(write_desktop_preferences(app_, unwritable).error(), "PREFERENCES_WRITE_FAILED");
  // The city alone is as large as the cap, so with the keys around it the text must exceed it. The
  // write has to refuse this, since a file over the cap would read back as the defaults and the
  // settings would be lost.
  DesktopPreferences oversized = custom_record();
  oversized.qimen_true_solar_city = std::string(kPreferencesMaxBytes, 'a');
  EXPECT_EQ(write_desktop_preferences(app_, oversized).error(), "PREFERENCES_WRITE_FAILED");
  EXPECT_EQ(stored(), std::string(kCustomText));
  EXPECT_EQ(config_entries(), std::vector<std::string>{"preferences.json"});
}

// The quote, the backslash and the non-ASCII city pass through escaping and back. Writing the
// record just read must give the same bytes, so that repeated load and save cycles do not slowly
// alter the file.
TEST_F(PreferencesTest, WritesTheRecordAsGivenAndReadsItBackUnchanged) {
  DesktopPreferences p = custom_record();
  p.qimen_true_solar_longitude = 116.39748;
  p.qimen_true_solar_city = "Tai\"pei\\ \xE5\x8F\xB0\xE5\x8C\x97";
  ASSERT_TRUE(write_desktop_preferences(app_, p).ok());
  const std::string first = stored().value();
  const auto read = read_desktop_preferences(app_);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, p);
  ASSERT_TRUE(write_desktop_preferences(app_, *read).ok());
  EXPECT_EQ(stored(), first);
}

// ---- commands -------------------------------------------------------------------

TEST_F(PreferencesTest, RefusedValuesAnswerTheBareCodeAndWriteNothing) {
  struct Case {
    const char* label;
    std::function<Result<DesktopPreferences>()> call;
    const char* code;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Some rows break several rules at once to fix which code wins. With longitude 200.0, method
  // "nope" and a city of 181 letters, the longitude is reported; with a bad method and a bad city,
  // the method is. The longitude is checked even when the switch is off. The codes are compared
  // exactly, so no text may be added to them.
  const Case cases[] = {
      {"coin BTC", [&] { return set_desktop_coin_code(env_, "BTC"); }, "INVALID_COIN_CODE"},
      {"coin empty", [&] { return set_desktop_coin_code(env_, " "); }, "INVALID_COIN_CODE"},
      {"tool with case changed", [&] { return set_desktop_divination_tool(env_, "Yijing"); },
       "INVALID_DIVINATION_TOOL"},
      {"ziwei unlisted", [&] { return set_desktop_ziwei_day_divide(env_, "Forward"); }, "INVALID_ZIWEI_DAY_DIVIDE"},
      {"longitude 180.5 with the switch off",
       [&] { return set_desktop_qimen_preferences(env_, "chaibu", false, false, "", 180.5); },
       "INVALID_QIMEN_TRUE_SOLAR_LONGITUDE"},
      {"longitude -180.5", [&] { return set_desktop_qimen_preferences(env_, "chaibu", false, true, "", -180.5); },
       "INVALID_QIMEN_TRUE_SOLAR_LONGITUDE"},
      {"longitude infinite", [&] { return set_desktop_qimen_preferences(env_, "chaibu", false, true, "", inf); },
       "INVALID_QIMEN_TRUE_SOLAR_LONGITUDE"},
      {"longitude not a number",
       [&] { return set_desktop_qimen_preferences(env_, "chaibu", false, true, "", std::nan("")); },
       "INVALID_QIMEN_TRUE_SOLAR_LONGITUDE"},
      {"bad longitude before bad method",
       [&] { return set_desktop_qimen_preferences(env_, "nope", false, false, repeat("a", 181), 200.0); },
       "INVALID_QIMEN_TRUE_SOLAR_LONGITUDE"},
      {"switch on without longitude",
       [&] { return set_desktop_qimen_preferences(env_, "chaibu", false, true, "Taipei", std::nullopt); },
       "QIMEN_TRUE_SOLAR_LOCATION_REQUIRED"},
      {"bad method before bad city",
       [&] { return set_desktop_qimen_preferences(env_, "Chaibu", false, false, "a\tb", std::nullopt); },
       "INVALID_QIMEN_DING_JU_METHOD"},
      {"city too long",
       [&] { return set_desktop_qimen_preferences(env_, "zhirun", false, true, repeat("a", 181), 120.0); },
       "INVALID_QIMEN_TRUE_SOLAR_CITY"},
      {"city with a control character",
       [&] { return set_desktop_qimen_preferences(env_, "zhirun", false, false, "Tai\x01pei", std::nullopt); },
       "INVALID_QIMEN_TRUE_SOLAR_CITY"},
      {"date not padded", [&] { return record_desktop_profile_birthday_mutation(env_, "2025-3-1"); },
       "INVALID_PREFERENCE_DATE"},
  };
  // Against a stored record, then against no file at all (which must stay absent).
  for (const std::optional<std::string_view> before : {std::optional(kCustomText), std::optional<std::string_view>()}) {
    // Starting over makes the second round run with neither file nor folder. Within a round the
    // file is not rewritten between rows, as a refused call must leave it as it was.
    fs::remove_all(root_ / "config");
    if (before) put(*before);
    for (const Case& c : cases) {
      const auto result = c.call();
      ASSERT_FALSE(result.ok()) << c.label;
      EXPECT_EQ(result.error(), c.code) << c.label;
      EXPECT_EQ(stored(), before ? std::optional<std::string>(*before) : std::nullopt) << c.label;
    }
  }
}

// Rows start from the same stored record, so the expected change names just what differs from it.
// Comparing the whole record also catches a setter that disturbs fields it does not own.
TEST_F(PreferencesTest, SettersStoreTheirFieldsAndAnswerTheStoredRecord) {
  struct Case {
    const char* label;
    std::function<Result<DesktopPreferences>()> call;
    Change change;  // applied to the custom record
  };
  const Case cases[] = {
      {"coin spaced lower case", [&] { return set_desktop_coin_code(env_, " usd "); }, kAsStored},
      {"coin CLASSIC", [&] { return set_desktop_coin_code(env_, "classic"); },
       [](DesktopPreferences& p) { p.coin_code = "CLASSIC"; }},
      {"tool", [&] { return set_desktop_divination_tool(env_, "\xE3\x80\x80liuyao"); },
       [](DesktopPreferences& p) { p.divination_tool = "liuyao"; }},
      {"ziwei", [&] { return set_desktop_ziwei_day_divide(env_, " forward "); },
       [](DesktopPreferences& p) { p.ziwei_day_divide = "forward"; }},
      {"bazi flags", [&] { return set_desktop_bazi_preferences(env_, false, true, false, true, true, false); },
       [](DesktopPreferences& p) {
         // The setter takes six plain bools in this order, and the compiler cannot notice if two
         // are swapped. The mixed values help: exchanging a true with a false changes the stored
         // record.
         p.bazi_is_mang_pai = false;
         p.bazi_late_zi_sect = true;
         p.bazi_reverse_zhu_order = false;
         p.bazi_show_liu_shi = true;
         p.bazi_show_shen_sha = true;
         p.bazi_show_tms_zhu = false;
       }},
      {"qimen longitude 180", [&] { return set_desktop_qimen_preferences(env_, " chaibu", false, true, "", 180.0); },
       [](DesktopPreferences& p) {
         // The switch is on with an empty city, which is allowed because the longitude is present.
         // 180.0 itself is accepted; the refused cases start at 180.5. The expected switch needs
         // no line, as the custom record already has it on.
         p.qimen_ding_ju_method = "chaibu";
         p.qimen_show_an_gan = false;
         p.qimen_true_solar_city = "";
         p.qimen_true_solar_longitude = 180.0;
       }},
      {"qimen longitude -180 with a city",
       [&] { return set_desktop_qimen_preferences(env_, "zhirun", true, true, " Lhasa\n", -180.0); },
       [](DesktopPreferences& p) {
         p.qimen_true_solar_city = "Lhasa";
         p.qimen_true_solar_longitude = -180.0;
       }},
      {"qimen switch off keeps a given longitude",
       [&] { return set_desktop_qimen_preferences(env_, "zhirun", true, false, "Taipei", 121.5); },
       [](DesktopPreferences& p) { p.qimen_true_solar_enabled = false; }},
      {"qimen switch off without longitude clears it",
       [&] { return set_desktop_qimen_preferences(env_, "zhirun", true, false, "Taipei", std::nullopt); },
       [](DesktopPreferences& p) {
         // An omitted longitude means unset, not unchanged: the stored 121.5 is removed. With the
         // switch off and 121.5 passed in, the row above keeps the value.
         p.qimen_true_solar_enabled = false;
         p.qimen_true_solar_longitude.reset();
       }},
      {"birthday on the stored date", [&] { return record_desktop_profile_birthday_mutation(env_, "2025-03-01"); },
       [](DesktopPreferences& p) { p.profile_birthday_mutation_count = 3; }},
      {"birthday on another date", [&] { return record_desktop_profile_birthday_mutation(env_, " 2025-03-02 "); },
       [](DesktopPreferences& p) {
         // A new date starts its own count at 1, replacing the 2 kept for the old date; the record
         // has room for one date.
         p.profile_birthday_mutation_date = "2025-03-02";
         p.profile_birthday_mutation_count = 1;
       }},
  };
  for (const Case& c : cases) {
    put(kCustomText);
    DesktopPreferences expected = custom_record();
    c.change(expected);
    const auto result = c.call();
    ASSERT_TRUE(result.ok()) << c.label << ": " << result.error();
    EXPECT_EQ(*result, expected) << c.label;
    EXPECT_EQ(stored(), serialize_desktop_preferences(expected)) << c.label;
  }
}

TEST_F(PreferencesTest, TheInspectorWidthIsClampedNeverRefused) {
  // The parameter is 16 bits wide, so the table goes from 0 to 65535 and tests both sides of the
  // limits 260 and 520. The first call creates the file and the later ones change it. The
  // collapsed flag is derived from the parity of the width, so it varies: 260 sends true and 333
  // sends false.
  const std::pair<std::uint16_t, std::uint16_t> widths[] = {{0, 260},   {259, 260}, {260, 260},  {333, 333},
                                                            {520, 520}, {521, 520}, {65535, 520}};
  for (const auto& [sent, kept] : widths) {
    const auto result = set_desktop_bazi_inspector_preferences(env_, sent % 2 == 0, sent);
    ASSERT_TRUE(result.ok()) << sent;
    EXPECT_EQ(result->bazi_inspector_width, kept) << sent;
    EXPECT_EQ(result->bazi_inspector_collapsed, sent % 2 == 0) << sent;
    EXPECT_EQ(get_desktop_preferences(env_)->bazi_inspector_width, kept) << sent;
  }
}

// A setter rewrites the whole record, so repairs made while reading become permanent with the next
// change. A file with the tool "Meihua" is stored with "yijing" after a change of coin, and a
// garbled file is replaced by the defaults plus that coin.
TEST_F(PreferencesTest, ASetterStartsFromWhatTheReadMadeOfTheFile) {
  struct Case {
    const char* label;
    std::optional<std::string> before;  // nullopt: no file
    Change read_as;                     // what the read gives, from the defaults
  };
  const Case cases[] = {
      {"no file", std::nullopt, [](DesktopPreferences&) {}},
      {"garbled file", "\x01\x02garbage", [](DesktopPreferences&) {}},
      {"a field its check refuses", custom_with(R"("meihua")", R"("Meihua")"),
       [](DesktopPreferences& p) {
         p = custom_record();
         p.divination_tool = "yijing";
       }},
      {"an old version", custom_with(R"("version":5)", R"("version":2)"),
       [](DesktopPreferences& p) { p = custom_record(); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ / "config");
    if (c.before) put(*c.before);
    DesktopPreferences expected;
    c.read_as(expected);
    expected.coin_code = "EUR";
    const auto result = set_desktop_coin_code(env_, "eur");
    ASSERT_TRUE(result.ok()) << c.label << ": " << result.error();
    EXPECT_EQ(*result, expected) << c.label;
    // An older version is accepted on reading but not kept: the stored version 2 becomes 5 with
    // the first change.
    EXPECT_EQ(result->version, 5) << c.label;
    EXPECT_EQ(stored(), serialize_desktop_preferences(expected)) << c.label;
  }
}

TEST_F(PreferencesTest, TheBirthdayCounterAllowsThreeChangesPerDateKey) {
  struct Step {
    const char* date_key;
    int count;  // -1: refused with the limit code
    const char* stored_date;
  };
  // The steps share one file and depend on their order. A fourth change on the same date is
  // refused, also when the date has spaces around it, since it is trimmed before the comparison.
  // Just the latest date is remembered, so returning to 2025-03-01 after one change on 2025-03-02
  // starts again at 1. An earlier date such as 2024-12-31 resets the count as well.
  const Step steps[] = {
      {"2025-03-01", 1, "2025-03-01"},  {"2025-03-01", 2, "2025-03-01"},     {"2025-03-01", 3, "2025-03-01"},
      {"2025-03-01", -1, "2025-03-01"}, {" 2025-03-01\t", -1, "2025-03-01"}, {"2025-03-02", 1, "2025-03-02"},
      {"2025-03-01", 1, "2025-03-01"},  {"2024-12-31", 1, "2024-12-31"},
  };
  for (const Step& s : steps) {
    // Taken before the call so that a refusal can be checked against the exact bytes. On the first
    // step there is no file yet and this is nullopt.
    const std::optional<std::string> before = stored();
    const auto result = record_desktop_profile_birthday_mutation(env_, s.date_key);
    if (s.count < 0) {
      ASSERT_FALSE(result.ok()) << s.date_key;
      EXPECT_EQ(result.error(), "PROFILE_BIRTHDAY_MODIFY_LIMIT");
      EXPECT_EQ(stored(), before) << "a refused change writes nothing";
    } else {
      ASSERT_TRUE(result.ok()) << s.date_key << ": " << result.error();
      EXPECT_EQ(result->profile_birthday_mutation_count, s.count) << s.date_key;
    }
    const auto now = get_desktop_preferences(env_);
    EXPECT_EQ(now->profile_birthday_mutation_date, s.stored_date) << s.date_key;
    // A refused step leaves the full count of 3 in place, so the limit stays in force for that
    // date.
    EXPECT_EQ(now->profile_birthday_mutation_count, s.count < 0 ? 3 : s.count) << s.date_key;
  }
}

// ---- through the command table ------------------------------------------------

TEST_F(PreferencesTest, EveryCommandAnswersTheRecordInTheFileOrder) {
  struct Case {
    const char* command;
    const char* args;
    const char* from;  // the piece of the custom record that the command changes
    const char* to;
  };
  // The get command changes nothing; its two empty pieces make custom_with return the record as it
  // is. The other rows replace neighbouring keys as one piece, so the pieces have to follow the
  // file order, not the order of the arguments.
  const Case cases[] = {
      {"get_desktop_preferences", "{}", "", ""},
      {"set_desktop_bazi_inspector_preferences", R"({"collapsed":false,"width":300})",
       R"("baziInspectorCollapsed":true,"baziInspectorWidth":400)",
       R"("baziInspectorCollapsed":false,"baziInspectorWidth":300)"},
      {"set_desktop_bazi_preferences",
       R"({"isMangPai":false,"lateZiSect":false,"reverseZhuOrder":false,"showLiuShi":false,"showShenSha":true,)"
       R"("showTmsZhu":false})",
       R"("baziIsMangPai":true,"baziLateZiSect":true,"baziReverseZhuOrder":true,"baziShowLiuShi":true,)"
       R"("baziShowShenSha":false,"baziShowTmsZhu":true)",
       R"("baziIsMangPai":false,"baziLateZiSect":false,"baziReverseZhuOrder":false,"baziShowLiuShi":false,)"
       R"("baziShowShenSha":true,"baziShowTmsZhu":false)"},
      {"set_desktop_coin_code", R"({"coinCode":"jpy"})", R"("coinCode":"USD")", R"("coinCode":"JPY")"},
      {"set_desktop_divination_tool", R"({"divinationTool":"liuyao"})", R"("divinationTool":"meihua")",
       R"("divinationTool":"liuyao")"},
      {"set_desktop_qimen_preferences",
       R"({"dingJuMethod":"chaibu","showAnGan":false,"trueSolarEnabled":true,"trueSolarCity":"Lhasa",)"
       R"("trueSolarLongitude":91.25})",
       R"("qimenDingJuMethod":"zhirun","qimenShowAnGan":true,"qimenTrueSolarCity":"Taipei",)"
       R"("qimenTrueSolarEnabled":true,"qimenTrueSolarLongitude":121.5)",
       R"("qimenDingJuMethod":"chaibu","qimenShowAnGan":false,"qimenTrueSolarCity":"Lhasa",)"
       R"("qimenTrueSolarEnabled":true,"qimenTrueSolarLongitude":91.25)"},
      {"set_desktop_ziwei_day_divide", R"({"ziweiDayDivide":"forward"})", R"("ziweiDayDivide":"current")",
       R"("ziweiDayDivide":"forward")"},
      {"record_desktop_profile_birthday_mutation", R"({"dateKey":"2025-03-02"})",
       R"("profileBirthdayMutationCount":2,"profileBirthdayMutationDate":"2025-03-01")",
       R"("profileBirthdayMutationCount":1,"profileBirthdayMutationDate":"2025-03-02")"},
  };
  for (const Case& c : cases) {
    put(kCustomText);
    const Reply reply = dispatch(c.command, c.args);
    ASSERT_TRUE(reply.ok) << c.command << ": " << reply.error();
    const std::string expected = custom_with(c.from, c.to);
    // Compared as text, so that key order and number format count as well. Reply and file are both
    // checked against the same expected string.
    EXPECT_EQ(reply.value_text(), expected) << c.command;
    EXPECT_EQ(stored(), expected) << c.command;
  }

  // The reply writes the longitude exactly as the file does.
  const std::pair<const char*, const char*> longitudes[] = {
      {"180", "180"},
      {"-120.0", "-120"},
      {"120.5", "120.5"},
      {"-0.0", "-0.0"},
      {"1e-7", "1e-07"},
      {"0.0001", "1e-04"},
      // The JSON library's own formatter writes one digit more for this one.
      {"-29.844402343320098", "-29.8444023433201"},
  };
  // The sent spelling is not preserved: the number is parsed to a double and written anew, so
  // -120.0 becomes -120 and 0.0001 becomes the shorter 1e-04. Checking reply and file side by side
  // shows that both use the same number format.
  for (const auto& [sent, written] : longitudes) {
    put(kCustomText);
    const Reply reply = dispatch("set_desktop_qimen_preferences",
                                 std::string(R"({"dingJuMethod":"zhirun","showAnGan":true,"trueSolarEnabled":true,)"
                                             R"("trueSolarCity":"Taipei","trueSolarLongitude":)") +
                                     sent + "}");
    ASSERT_TRUE(reply.ok) << sent << ": " << reply.error();
    EXPECT_EQ(reply.value_text(), custom_with("121.5", written)) << sent;
    EXPECT_EQ(stored(), custom_with("121.5", written)) << sent;
  }
}

// Arguments of the wrong type or range are refused before the command's own rules apply. Width
// 65535 would reach the command and be clamped, but 65536 does not fit the parameter and fails
// here. A missing key is reported like a bad value, under the name of that key.
TEST_F(PreferencesTest, TheCommandTableReadsArgumentsBeforeAnythingIsTouched) {
  put(kCustomText);
  struct Case {
    const char* command;
    const char* args;
    const char* key;  // the argument named in the error
  };
  const Case cases[] = {
      {"set_desktop_bazi_inspector_preferences", R"({"collapsed":true,"width":-1})", "width"},
      {"set_desktop_bazi_inspector_preferences", R"({"collapsed":true,"width":65536})", "width"},
      {"set_desktop_bazi_inspector_preferences", R"({"collapsed":true,"width":326.5})", "width"},
      {"set_desktop_bazi_inspector_preferences", R"({"collapsed":"true","width":300})", "collapsed"},
      {"set_desktop_bazi_preferences",
       R"({"isMangPai":true,"lateZiSect":true,"reverseZhuOrder":true,"showLiuShi":true,"showShenSha":true})",
       "showTmsZhu"},
      {"set_desktop_coin_code", R"({"coin":"USD"})", "coinCode"},
      {"set_desktop_qimen_preferences",
       R"({"dingJuMethod":"chaibu","showAnGan":true,"trueSolarEnabled":true,"trueSolarCity":"",)"
       R"("trueSolarLongitude":"120"})",
       "trueSolarLongitude"},
      {"record_desktop_profile_birthday_mutation", R"({"dateKey":20250301})", "dateKey"},
  };
  for (const Case& c : cases) {
    const Reply reply = dispatch(c.command, c.args);
    ASSERT_FALSE(reply.ok) << c.command << " " << c.args;
    // Just the beginning of the message is fixed: the argument name and the command name. The
    // reason after the colon is left open, so its wording may change.
    const std::string prefix = std::string("invalid args `") + c.key + "` for command `" + c.command + "`: ";
    EXPECT_EQ(reply.error().substr(0, prefix.size()), prefix);
    EXPECT_EQ(stored(), std::string(kCustomText)) << c.command << " " << c.args;
  }

  const Reply reply = dispatch("set_desktop_qimen_preferences",
                               R"({"dingJuMethod":"chaibu","showAnGan":false,"trueSolarEnabled":false,)"
                               R"("trueSolarCity":"","trueSolarLongitude":null})");
  ASSERT_TRUE(reply.ok) << reply.error();
  // An unset longitude appears in the reply as an explicit null. The 19 members expected below are
  // the 18 preference fields plus the version, so leaving the key out would fail there too.
  EXPECT_TRUE(reply.value["qimenTrueSolarLongitude"].is_null());
  EXPECT_EQ(reply.value["qimenDingJuMethod"], "chaibu");
  EXPECT_EQ(reply.value.size(), 19u);
  // The reply carries the same values as the file it wrote.
  EXPECT_EQ(platform::parse_json(stored().value()).value(), reply.value);
}

}  // namespace
}  // namespace zuvo::shell
