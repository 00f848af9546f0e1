// The daily hexagram: the strict reading of "daily-hexagram.json" (cap,
// duplicate keys, versions, the line strings), the normalisation of a save,
// the two synchronous commands under the daily-hexagram lock with failures
// that lose nothing, and the analysis request against the loopback fake.
#include "divination/daily_hexagram.h"
#include "divination/daily_hexagram_commands.h"

#include "divination/hexagram_test_support.h"
#include "shell/page_json.h"
#include "support/file_size_limit.h"
#include "support/signed_in.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace zuvo::divination {
namespace {

namespace fs = std::filesystem;
using test::FakeReply;
using test::ok_reply;
using test_support::HexagramPage;

// Must stay above kStored, whose initialiser calls state_text() and so reads this string while the
// program starts.
const std::string kLines = R"(["yin","yang","yin","yang","yang","yin"])";

// A file or an input with `members` spliced in after the account texts.
std::string state_text(std::string_view date = "2026-12-18", std::string_view lines = kLines,
                       std::string_view version = "1", std::string_view extra = "") {
  // The keys are in alphabetical order without spaces, just as the state is dumped, so results can
  // be compared character by character. The date is put between quotes as it stands, while the
  // lines and the version are raw JSON, which lets a case pass a wrong type. Text in `extra` has
  // to bring its own trailing comma.
  std::string out = R"({"accountAnalysis":null,"accountInterpretation":null,"accountLocale":null,"accountName":null,)";
  out += extra;
  out += R"("dateKey":")" + std::string(date) + R"(","lines":)" + std::string(lines);
  out += R"(,"startTime":"2026-12-18T01:02:03.456Z","version":)" + std::string(version) + "}";
  return out;
}

// Both the usual file content and the normalised form that untidy but acceptable content is
// expected to become.
const std::string kStored = state_text();

std::string with_account_name(std::string_view value) {
  const std::string null_name = R"("accountName":null)";
  std::string text = kStored;
  // The value is raw JSON, so a text needs its own quotes and a bare 7 becomes a number.
  return text.replace(text.find(null_name), null_name.size(), R"("accountName":)" + std::string(value));
}

// A well-formed file of exactly `size` bytes: the padding sits in a key the reader ignores.
std::string padded_file(std::size_t size) {
  // Measures the text with an empty pad and then adds the difference in x's, one byte each. The
  // size must be at least that of the bare text, or the unsigned subtraction would wrap.
  const std::string bare = state_text("2026-12-18", kLines, "1", R"("pad":"",)");
  return state_text("2026-12-18", kLines, "1", R"("pad":")" + std::string(size - bare.size(), 'x') + R"(",)");
}

TEST(DailyHexagramFileTest, OnlyOneWholeRecordIsAState) {
  struct Case {
    const char* what;
    std::string content;
    std::string expected;  // the state's text, or "null"
  };
  // Versions 0 and 7 are accepted and become 1, while 300, -1, 1.0 and a text spoil the whole
  // record. An ignored key may hold six nested arrays but not eight. In the trimmed date, the
  // doubled backslash leaves a JSON escape that the parser turns into a tab. The 20 in the locale
  // case is the length of the replaced "accountLocale":null, so the rest of the record follows
  // unchanged.
  const std::vector<Case> cases = {
      {"the stored form", kStored, kStored},
      {"the cap exactly", padded_file(kDailyHexagramMaxBytes), kStored},
      {"one byte over the cap", padded_file(kDailyHexagramMaxBytes + 1), "null"},
      {"garbled", kStored.substr(0, kStored.size() - 3), "null"},
      {"trailing bytes", kStored + "{}", "null"},
      {"empty", "", "null"},
      {"not an object", "[" + kStored + "]", "null"},
      {"a key given twice", state_text("2026-12-18", kLines, "1", R"("dateKey":"2026-12-17",)"), "null"},
      {"an ignored key given twice", state_text("2026-12-18", kLines, "1", R"("x":1,"x":2,)"), "null"},
      {"a missing version",
       R"({"dateKey":"2026-12-18","lines":)" + kLines + R"(,"startTime":"2026-12-18T01:02:03.456Z"})", "null"},
      {"account texts may be missing",
       R"({"dateKey":"2026-12-18","lines":)" + kLines + R"(,"startTime":"2026-12-18T01:02:03.456Z","version":1})",
       kStored},
      {"version 7 is read as 1", state_text("2026-12-18", kLines, "7"), kStored},
      {"version 0 is read as 1", state_text("2026-12-18", kLines, "0"), kStored},
      {"version 300", state_text("2026-12-18", kLines, "300"), "null"},
      {"version -1", state_text("2026-12-18", kLines, "-1"), "null"},
      {"version 1.0", state_text("2026-12-18", kLines, "1.0"), "null"},
      {"version as text", state_text("2026-12-18", kLines, R"("1")"), "null"},
      {"five lines", state_text("2026-12-18", R"(["yin","yang","yin","yang","yang"])"), "null"},
      {"seven lines", state_text("2026-12-18", R"(["yin","yang","yin","yang","yang","yin","yin"])"), "null"},
      {"a capitalised Yang", state_text("2026-12-18", R"(["yin","Yang","yin","yang","yang","yin"])"), "null"},
      {"a spaced yin", state_text("2026-12-18", R"(["yin ","yang","yin","yang","yang","yin"])"), "null"},
      {"lines as numbers", state_text("2026-12-18", "[0,1,0,1,1,0]"), "null"},
      {"lines as a string", state_text("2026-12-18", R"("010110")"), "null"},
      {"an impossible date", state_text("2026-02-30"), "null"},
      {"a date before 1900", state_text("1899-12-31"), "null"},
      {"a spaced date is trimmed", state_text(" 2026-12-18\\t"), kStored},
      {"a start time without milliseconds",
       R"({"dateKey":"2026-12-18","lines":)" + kLines + R"(,"startTime":"2026-12-18T01:02:03Z","version":1})", "null"},
      {"an account text with NUL", with_account_name(R"("a\u0000b")"), "null"},
      {"an account text of 201", with_account_name("\"" + std::string(201, 'n') + "\""), "null"},
      {"an account text as a number", with_account_name("7"), "null"},
      {"an odd account locale is dropped",
       kStored.substr(0, kStored.find("\"accountLocale\":null")) + R"("accountLocale":"en_US")" +
           kStored.substr(kStored.find("\"accountLocale\":null") + 20),
       kStored},
      {"ignored keys a few levels deep", state_text("2026-12-18", kLines, "1", R"("x":[[[[[[]]]]]],)"), kStored},
      {"deep nesting", state_text("2026-12-18", kLines, "1", R"("x":[[[[[[[[]]]]]]]],)"), "null"},
  };
  for (const Case& c : cases) {
    auto state = daily_hexagram_state_from_content(c.content);
    // A refusal is written as "null", so one string comparison covers both outcomes. An accepted
    // state must match in full, which also shows that ignored keys are gone.
    EXPECT_EQ(state ? Json(*state).dump() : "null", c.expected) << c.what;
  }
}

TEST(DailyHexagramFileTest, SavingNormalisesTheStateOrRefusesIt) {
  // A null `member` marks a case that must be refused; `expected` is then the error code and not a
  // JSON value.
  struct Case {
    const char* what;
    Json changes;
    std::string expected;  // a member of the normalised state as JSON text, or the error
    const char* member;
  };
  const std::string over_name(201, 'n');
  // An odd locale is dropped and the save goes on, whereas a name of 201 characters or a control
  // character such as NUL refuses the whole state. The text with the NUL needs its explicit length
  // of 3, or it would end at the NUL. The C1 literal is split in two because a b right after \x85
  // would be read as one more hex digit.
  const std::vector<Case> cases = {
      {"a spaced locale is trimmed", {{"accountLocale", " en "}}, R"("en")", "accountLocale"},
      {"a locale with an underscore is dropped", {{"accountLocale", "en_US"}}, "null", "accountLocale"},
      {"zh-Hant stays", {{"accountLocale", "zh-Hant"}}, R"("zh-Hant")", "accountLocale"},
      {"a locale of 17 is dropped", {{"accountLocale", std::string(17, 'a')}}, "null", "accountLocale"},
      {"a blank locale is dropped", {{"accountLocale", "  "}}, "null", "accountLocale"},
      {"a blank account text is null", {{"accountAnalysis", " \n "}}, "null", "accountAnalysis"},
      {"backslash-n is a line feed", {{"accountInterpretation", " 一\\n二 "}}, R"("一\n二")", "accountInterpretation"},
      // Read back from the file, the trailing line feed would be trimmed away.
      {"a trailing backslash-n is trimmed", {{"accountAnalysis", " 解\\n"}}, R"("解")", "accountAnalysis"},
      {"tab and carriage return stay", {{"accountAnalysis", "a\tb\r\nc"}}, R"("a\tb\r\nc")", "accountAnalysis"},
      {"a name of 200", {{"accountName", std::string(200, 'n')}}, "\"" + std::string(200, 'n') + "\"", "accountName"},
      {"a name of 201 is refused, not cut", {{"accountName", over_name}}, "INVALID_DAILY_HEXAGRAM_STATE", nullptr},
      {"a NUL in an account text",
       {{"accountAnalysis", std::string("a\0b", 3)}},
       "INVALID_DAILY_HEXAGRAM_STATE",
       nullptr},
      {"a C1 control",
       {{"accountName",
         "a\xc2\x85"
         "b"}},
       "INVALID_DAILY_HEXAGRAM_STATE",
       nullptr},
      {"version 9 becomes 1", {{"version", 9}}, "1", "version"},
      {"a spaced date is trimmed", {{"dateKey", " 2026-12-18 "}}, R"("2026-12-18")", "dateKey"},
      {"five lines", {{"lines", {"yin", "yin", "yin", "yin", "yin"}}}, "INVALID_DAILY_HEXAGRAM_STATE", nullptr},
      {"a Yang", {{"lines", {"yin", "yin", "yin", "yin", "yin", "Yang"}}}, "INVALID_DAILY_HEXAGRAM_STATE", nullptr},
      {"a bad date", {{"dateKey", "2026-13-01"}}, "INVALID_DAILY_HEXAGRAM_STATE", nullptr},
      {"a spaced start time", {{"startTime", " 2026-12-18T01:02:03.456Z"}}, "INVALID_DAILY_HEXAGRAM_STATE", nullptr},
  };
  for (const Case& c : cases) {
    // A new page for each case means that the configuration folder does not exist yet, so the
    // check below that it is still absent proves that a refused save created nothing.
    HexagramPage page;
    Json input = Json::parse(kStored);
    for (const auto& [key, value] : c.changes.items()) input[key] = value;
    const std::string seen = page.call("save_daily_hexagram_state", {{"input", input}});
    const fs::path file = page.app.config_dir / "daily-hexagram.json";
    if (c.member == nullptr) {
      EXPECT_EQ(seen, c.expected) << c.what;
      EXPECT_FALSE(fs::exists(page.app.config_dir)) << c.what << ": nothing is written";
      continue;
    }
    // A successful reply is a JSON object and a failure a bare code, so the first character tells
    // them apart before the reply is parsed.
    ASSERT_TRUE(seen.starts_with("{")) << c.what << ": " << seen;
    EXPECT_EQ(Json::parse(seen)[c.member].dump(), c.expected) << c.what;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), seen) << c.what << ": the file is the reply";
  }
}

class DailyHexagramCommandsTest : public ::testing::Test {
 protected:
  fs::path file() const { return page_.app.config_dir / "daily-hexagram.json"; }

  // Writes the file without going through the commands, so a test can plant content that a save
  // would refuse or tidy.
  void put(const std::string& text) {
    fs::create_directories(page_.app.config_dir);
    std::ofstream(file(), std::ios::binary) << text;
  }

  // A file that cannot be opened reads as an empty string here, so comparing with a non-empty text
  // also proves that the file exists.
  std::string stored() const {
    std::ifstream in(file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(page_.app.config_dir)) names.push_back(entry.path().filename());
    return names;
  }

  // Has another date than kStored and a name, so a save that went through cannot be mistaken for
  // the earlier content.
  static Json today() {
    Json state = Json::parse(state_text("2026-12-19"));
    state["accountName"] = "地天泰";
    return state;
  }

  HexagramPage page_;
};

TEST_F(DailyHexagramCommandsTest, TheDrawSurvivesARestartAndReadingNeverRepairs) {
  EXPECT_EQ(page_.call("get_daily_hexagram_state", Json::object()), "null");
  EXPECT_FALSE(fs::exists(page_.app.config_dir)) << "reading creates nothing";

  const std::string saved = page_.call("save_daily_hexagram_state", {{"input", today()}});
  ASSERT_TRUE(saved.starts_with("{")) << saved;
  EXPECT_EQ(stored(), saved);
  {
    // A new process: fresh states over the same folder.
    shell::ManagedStates states;
    states.manage<shell::DesktopLocalState>();
    shell::HeadlessPlatform headless;
    const shell::CommandEnv env{page_.app, states, headless};
    test::PageCalls calls{env};
    EXPECT_EQ(test::seen_by_page(calls.answer("get_daily_hexagram_state", Json::object())), saved);
  }

  // An untidy file is answered normalised and left as it is.
  const std::string untidy = state_text(" 2026-12-18 ", kLines, "7");
  put(untidy);
  // The date is trimmed and version 7 becomes 1, which gives exactly kStored; the next check shows
  // that the tidied form is not written back.
  EXPECT_EQ(page_.call("get_daily_hexagram_state", Json::object()), kStored);
  EXPECT_EQ(stored(), untidy);
  put("garbage");
  // Content that cannot be read as a state is answered like no draw at all, not as an error, and
  // stays on disk.
  EXPECT_EQ(page_.call("get_daily_hexagram_state", Json::object()), "null");
  EXPECT_EQ(stored(), "garbage");
}

TEST_F(DailyHexagramCommandsTest, AnInterruptedWriteLeavesThePreviousDayWhole) {
  put(kStored);
  {
    test::FileSizeLimit limit(64);  // the new file stops growing midway
    // The limit is lifted at the end of this block, so it covers the failing save and not the
    // checks after it.
    EXPECT_EQ(page_.call("save_daily_hexagram_state", {{"input", today()}}), "DAILY_HEXAGRAM_STATE_WRITE_FAILED");
  }
  EXPECT_EQ(stored(), kStored);
  // The failed save has to clean up after itself as well as keep the old file: one entry means
  // that no partly written file stays beside it.
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"daily-hexagram.json"}) << "no temporary file is left";
  EXPECT_EQ(page_.call("get_daily_hexagram_state", Json::object()), kStored);

  // A state whose text would pass the cap is refused whole: 300,000 characters of three bytes each.
  Json huge = today();
  std::string interpretation;
  for (int i = 0; i < 300'000; ++i) interpretation += "卦";
  huge["accountInterpretation"] = interpretation;
  // The answer is the write error and not INVALID_DAILY_HEXAGRAM_STATE: the long text passes the
  // checks on the state, and it is the size of the whole file, here over 900,000 bytes, that stops
  // it.
  EXPECT_EQ(page_.call("save_daily_hexagram_state", {{"input", huge}}), "DAILY_HEXAGRAM_STATE_WRITE_FAILED");
  EXPECT_EQ(stored(), kStored);
}

TEST_F(DailyHexagramCommandsTest, MalformedInputIsRefusedAndWritesNothing) {
  put(kStored);
  struct Case {
    const char* what;
    Json input;
    const char* code;  // the whole error, or the argument error's start
  };
  Json missing = Json::parse(kStored);
  missing.erase("startTime");
  Json account_number = Json::parse(kStored);
  account_number["accountName"] = 7;
  // Two stages refuse input. A missing member, a wrong type or a version such as 256 or 1.5 fails
  // while the argument is read and names `input`. Six lines with one "Yang" have the right types,
  // so they get as far as the state's own check and its code.
  const std::vector<Case> cases = {
      {"a missing start time", missing, "invalid args `input` for command `save_daily_hexagram_state`: "},
      {"version 256", Json::parse(state_text("2026-12-18", kLines, "256")), "invalid args `input`"},
      {"version 1.5", Json::parse(state_text("2026-12-18", kLines, "1.5")), "invalid args `input`"},
      {"an account text as a number", account_number, "invalid args `input`"},
      {"lines of numbers", Json::parse(state_text("2026-12-18", "[0,1,0,1,1,0]")), "invalid args `input`"},
      {"a list in place of the record", Json::array({1, 2}), "invalid args `input`"},
      {"a text in place of the record", "state", "invalid args `input`"},
      {"six Yang", Json::parse(state_text("2026-12-18", R"(["Yang","yang","yang","yang","yang","yang"])")),
       "INVALID_DAILY_HEXAGRAM_STATE"},
  };
  for (const Case& c : cases) {
    const std::string seen = page_.call("save_daily_hexagram_state", {{"input", c.input}});
    // Just the start is compared, because an argument error goes on with details after the part
    // given in the table.
    EXPECT_TRUE(seen.starts_with(c.code)) << c.what << ": " << seen;
    EXPECT_EQ(stored(), kStored) << c.what;
  }
  EXPECT_TRUE(page_.call("save_daily_hexagram_state", Json::object()).starts_with("invalid args `input`"));

  // A key given twice never reaches the command: the page's message is refused whole.
  const std::string twice = R"({"cmd":"save_daily_hexagram_state","args":{"input":)" +
                            state_text("2026-12-19", kLines, "1", R"("dateKey":"2026-12-20",)") + "}}";
  std::string error;
  // The duplicate has to be tested on the message's text, since a Json object built in the test
  // cannot hold one key twice.
  EXPECT_FALSE(shell::parse_page_json(twice, &error));
  EXPECT_EQ(error, R"(duplicate key "dateKey")");
  // The same message with the date given once is accepted, so the duplicate alone caused the
  // refusal above.
  EXPECT_TRUE(shell::parse_page_json(R"({"cmd":"save_daily_hexagram_state","args":{"input":)" + kStored + "}}"));
  EXPECT_EQ(stored(), kStored);
}

TEST_F(DailyHexagramCommandsTest, LockPathAndFileFailuresAnswerTheirCodes) {
  put(kStored);
  // An exception that leaves the holder passes through to the caller and makes this lock unusable
  // from then on, so both commands below answer UNAVAILABLE although the file is in order.
  EXPECT_THROW(
      (void)page_.local().with_daily_hexagram([]() -> Result<NoReply> { throw std::runtime_error("holder failed"); }),
      std::runtime_error);
  EXPECT_EQ(page_.call("get_daily_hexagram_state", Json::object()), "DAILY_HEXAGRAM_STATE_UNAVAILABLE");
  EXPECT_EQ(page_.call("save_daily_hexagram_state", {{"input", today()}}), "DAILY_HEXAGRAM_STATE_UNAVAILABLE");
  // A bad state is refused before the lock is asked for.
  Json bad = today();
  bad["lines"] = Json::array();
  // With the lock already unusable, getting the state's error here proves that the check comes
  // first.
  EXPECT_EQ(page_.call("save_daily_hexagram_state", {{"input", bad}}), "INVALID_DAILY_HEXAGRAM_STATE");
  EXPECT_EQ(stored(), kStored);
  // The almanac's lock beside it is separate.
  EXPECT_TRUE(page_.local().with_almanac([]() -> Result<NoReply> { return NoReply{}; }).ok());

  // The page's own lock stays unusable after the exception above, so the path and file cases need
  // a fresh local state.
  shell::DesktopLocalState local;
  // An empty path and a relative one both count as having no configuration folder.
  for (const fs::path& folder : {fs::path(), fs::path("relative/folder")}) {
    const shell::AppHandle nowhere{folder, page_.app.api_origin, {}};
    auto got = get_daily_hexagram_state_in(nowhere, local);
    EXPECT_EQ(got.ok() ? "ok" : got.error(), "DAILY_HEXAGRAM_STATE_PATH_UNAVAILABLE");
    // A default state is not valid, and its error wins over the missing path. The valid state
    // below gets past that check and then meets the path error.
    auto saved = save_daily_hexagram_state_in(nowhere, local, DesktopDailyHexagramState{});
    EXPECT_EQ(saved.ok() ? "ok" : saved.error(), "INVALID_DAILY_HEXAGRAM_STATE") << "the state first";
    auto state = daily_hexagram_state_from_content(kStored);
    ASSERT_TRUE(state);
    saved = save_daily_hexagram_state_in(nowhere, local, *state);
    EXPECT_EQ(saved.ok() ? "ok" : saved.error(), "DAILY_HEXAGRAM_STATE_PATH_UNAVAILABLE");
  }

  const auto state = *daily_hexagram_state_from_content(kStored);
  // A folder in the file's place cannot be read, nor replaced.
  const shell::AppHandle app{page_.config.path() / "folder-in-place", page_.app.api_origin, {}};
  // Creates a directory under the file's own name, so the path exists but holds nothing that can
  // be read as a file.
  fs::create_directories(app.config_dir / "daily-hexagram.json");
  auto got = get_daily_hexagram_state_in(app, local);
  // Differs from a file that is simply absent, which is answered with null: a path that exists but
  // cannot be read is an error.
  EXPECT_EQ(got.ok() ? "ok" : got.error(), "DAILY_HEXAGRAM_STATE_READ_FAILED");
  auto saved = save_daily_hexagram_state_in(app, local, state);
  EXPECT_EQ(saved.ok() ? "ok" : saved.error(), "DAILY_HEXAGRAM_STATE_WRITE_FAILED");

  // A file where the configuration folder should be.
  std::ofstream(page_.config.path() / "file-in-place") << "x";
  const shell::AppHandle blocked{page_.config.path() / "file-in-place", page_.app.api_origin, {}};
  // The parent of the file is itself a plain file here. That too is a failed read and not a
  // missing draw, although no such file exists.
  got = get_daily_hexagram_state_in(blocked, local);
  EXPECT_EQ(got.ok() ? "ok" : got.error(), "DAILY_HEXAGRAM_STATE_READ_FAILED");
  saved = save_daily_hexagram_state_in(blocked, local, state);
  EXPECT_EQ(saved.ok() ? "ok" : saved.error(), "DAILY_HEXAGRAM_STATE_WRITE_FAILED");

  // Missing folders on the way are created.
  const shell::AppHandle deep{page_.config.path() / "a" / "b", page_.app.api_origin, {}};
  // Neither "a" nor "b" exists beforehand, so the save has to create more than the last folder.
  saved = save_daily_hexagram_state_in(deep, local, state);
  EXPECT_TRUE(saved.ok());
  EXPECT_TRUE(fs::exists(deep.config_dir / "daily-hexagram.json"));
}

// ---- the analysis -------------------------------------------------------------

TEST(DailyHexagramAnalysisTest, TheLinesAreCheckedBeforeTheSessionOrTheNetwork) {
  HexagramPage page;  // signed out
  // Five digits, seven digits, a digit other than 0 and 1, a space, nothing, and six full-width
  // digits. The last are six characters but 18 bytes in UTF-8, and they are not the ASCII digits.
  // The page is signed out, so this code in place of AUTH_REQUIRED shows that the lines are
  // checked first.
  for (const char* lines : {"01011", "0101101", "010112", "01 110", "", "０１０１１０"}) {
    EXPECT_EQ(page.call("get_daily_hexagram_analysis", {{"yinYangString", lines}}), "INVALID_DAILY_HEXAGRAM_LINES")
        << lines;
  }
  EXPECT_EQ(page.call("get_daily_hexagram_analysis", {{"yinYangString", "010110"}}), "AUTH_REQUIRED");
  // Covers the whole test: neither the bad lines nor the good ones without a session sent
  // anything.
  EXPECT_TRUE(page.fake.requests().empty());
}

TEST(DailyHexagramAnalysisTest, TheRequestCarriesTheSessionAndTheLinesOnce) {
  HexagramPage page;
  page.sign_in();
  // The reply mixes forms on purpose of the check below: the number comes as text under a
  // snake-case key and the id as a number, yet the page gets 11 and "42". The analysis holds a
  // backslash and an n, which become a line feed, and its outer spaces go. The unknown key `extra`
  // is not passed on.
  page.fake.on("POST", "/v1/hexagram/getDailyAnalysis",
               ok_reply(R"({"hexagram_number":"11","analysis":" 泰\\n通 ","answer_content":"解","name":"地天泰",)"
                        R"("id":42,"extra":true})"));
  EXPECT_EQ(page.call("get_daily_hexagram_analysis", {{"yinYangString", "111000"}, {"locale", "ko"}}),
            R"({"analysis":"泰\n通","answerContent":"解","fullName":"地天泰","hexagramNumber":11,"id":"42"})");
  const auto seen = page.fake.requests("POST", "/v1/hexagram/getDailyAnalysis");
  ASSERT_EQ(seen.size(), 1u);
  // The locale is not part of the body; it travels in the x-custom-lang header checked below.
  EXPECT_EQ(seen[0].body, R"({"yinYangString":"111000"})");
  EXPECT_EQ(seen[0].header("authorization"), "Bearer " + test_support::kHexagramToken);
  EXPECT_EQ(seen[0].header("x-custom-lang"), "ko");
  EXPECT_EQ(seen[0].header("content-type"), "application/json");
}

TEST(DailyHexagramAnalysisTest, RepliesAreReadDefensively) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string expected;
  };
  std::vector<Case> cases;
  // A hexagram number is enough for a result; texts that the reply leaves out reach the page as
  // empty strings, not as null.
  cases.push_back({"only a name", ok_reply(R"({"hexagramNumber":1,"name":"乾"})"),
                   R"({"analysis":"","answerContent":"","fullName":"乾","hexagramNumber":1,"id":""})"});
  cases.push_back({"fullName before name", ok_reply(R"({"hexagramNumber":1,"fullName":"乾为天","name":"乾"})"),
                   R"({"analysis":"","answerContent":"","fullName":"乾为天","hexagramNumber":1,"id":""})"});
  // At 129 characters the id is dropped to an empty string and not cut, and the rest of the reply
  // still counts.
  cases.push_back({"an id over 128", ok_reply(R"({"hexagramNumber":1,"id":")" + std::string(129, 'i') + R"("})"),
                   R"({"analysis":"","answerContent":"","fullName":"","hexagramNumber":1,"id":""})"});
  // There are 64 hexagrams, so 65 and 0 lie just outside the range. Unlike the texts, a number
  // that is missing or out of range makes the whole reply invalid.
  cases.push_back({"number 65", ok_reply(R"({"hexagramNumber":65})"), "DAILY_HEXAGRAM_ANALYSIS_INVALID_RESPONSE"});
  cases.push_back(
      {"number 65 as text", ok_reply(R"({"hexagram_number":"65"})"), "DAILY_HEXAGRAM_ANALYSIS_INVALID_RESPONSE"});
  cases.push_back({"number 0", ok_reply(R"({"hexagramNumber":0})"), "DAILY_HEXAGRAM_ANALYSIS_INVALID_RESPONSE"});
  cases.push_back({"no number", ok_reply(R"({"name":"乾"})"), "DAILY_HEXAGRAM_ANALYSIS_INVALID_RESPONSE"});
  cases.push_back({"null data", ok_reply("null"), "DAILY_HEXAGRAM_ANALYSIS_INVALID_RESPONSE"});
  cases.push_back({"no data", FakeReply::json(200, R"({"error":0})"), "DAILY_HEXAGRAM_ANALYSIS_INVALID_RESPONSE"});
  // The reply has HTTP status 200 but a non-zero `error`. The service's message is shown to the
  // page as it is; without one, the next case falls back to a code.
  cases.push_back({"refused", FakeReply::json(200, R"({"error":3,"message":"泓贝不足"})"), "泓贝不足"});
  cases.push_back(
      {"refused without a message", FakeReply::json(200, R"({"error":3})"), "DAILY_HEXAGRAM_ANALYSIS_FAILED"});
  cases.push_back({"a server error is not repeated", FakeReply::json(503, "{}"), "每日一卦解析暂不可用（503）"});
  cases.push_back({"an expired session", FakeReply::json(401, "{}"), "AUTH_EXPIRED"});
  cases.push_back({"no answer", FakeReply::dropped(), "DAILY_HEXAGRAM_ANALYSIS_NETWORK_ERROR"});
  // The letters alone are 4 × 1024 × 1024 = 4,194,304 bytes, so the JSON around them takes the
  // body just over the limit.
  cases.push_back({"a body over 4 MiB",
                   ok_reply(R"({"hexagramNumber":1,"analysis":")" + std::string(4'194'304, 'a') + R"("})"),
                   "每日一卦解析返回内容异常"});
  for (Case& c : cases) {
    // A new page and fake for each case, so the count of requests starts at zero and an expired
    // session does not carry over to the next case.
    HexagramPage page;
    page.sign_in();
    page.fake.on("POST", "/v1/hexagram/getDailyAnalysis", std::move(c.reply));
    EXPECT_EQ(page.call("get_daily_hexagram_analysis", {{"yinYangString", "000000"}}), c.expected) << c.what;
    // Holds for the failures too: after a 503 or a dropped connection the request is not sent
    // again.
    EXPECT_EQ(page.fake.requests().size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace zuvo::divination
