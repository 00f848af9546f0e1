// The save checks of the four methods through the real dispatcher: each
// broken rule answers its code (or the argument error, for values outside
// their type), in the order the checks run, and nothing is sent.
#include "divination/liuyao_save.h"
#include "divination/qimen_record.h"
#include "divination_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo::divination {
namespace {

using namespace test_support;

Json line(const char* kind, bool moving, int value) {
  // Nothing is checked here, so a test can build a line that contradicts itself, such as "oldYin"
  // with value 1.
  return Json{{"kind", kind}, {"moving", moving}, {"value", value}};
}

Json six(const Json& lines_with_one_changed, std::size_t at, const Json& replacement) {
  // Works on a copy, so the shared base lines stay intact for the next case. The index counts from
  // zero and must name an existing line: `at` 1 replaces the second one.
  Json lines = lines_with_one_changed;
  lines[at] = replacement;
  return lines;
}

struct Case {
  const char* what;
  const char* command;
  Json input;
  std::string expected;  // a code, or "ok", or the start of the argument error
};

// A test hands its table to `run`, which sends the cases one after another through the same
// commands and then compares the number of POST requests with the number of cases marked "ok". The
// replies from `SetUp` don't depend on the input, so what a case answers is decided by the save
// checks alone.
class SaveChecksTest : public ::testing::Test {
 protected:
  // Every accepted input is sent once; a refused one sends nothing.
  void run(const std::vector<Case>& cases) {
    // Only the growth in requests is compared, so a second `run` in the same test would not count
    // the first one's saves.
    const std::size_t before = posts();
    std::size_t accepted = 0;
    for (const Case& c : cases) {
      // The comparison adds 1 for an accepted case and 0 for a refused one.
      accepted += c.expected == "ok";
      const Json args{{"input", c.input}, {"locale", "en"}};
      const std::string seen = commands_.call(c.command, args.dump());
      if (c.expected == "ok") {
        // `rfind` with position 0 can match only at the start, so this tests for a prefix: an
        // accepted save answers with a JSON object, a refused one with bare text.
        EXPECT_EQ(seen.rfind("{", 0), 0u) << c.what << ": " << seen;
      } else if (c.expected.rfind("invalid args", 0) == 0) {
        // Only the beginning is compared, which leaves the parser's own explanation after it free
        // to differ.
        EXPECT_EQ(seen.rfind(c.expected, 0), 0u) << c.what << ": " << seen;
      } else {
        EXPECT_EQ(seen, c.expected) << c.what;
      }
    }
    // This is a total over the whole table. The liuyao table has seven "ok" cases, so the service
    // must have seen seven new posts; a refused input that was sent anyway would make it eight.
    EXPECT_EQ(posts() - before, accepted);
  }

  std::size_t posts() {
    std::size_t n = 0;
    // Counts posts on every path, so a save sent to the wrong address is noticed too.
    for (const auto& r : commands_.fake().requests()) n += r.method == "POST";
    return n;
  }

  void SetUp() override {
    // Every accepted save is answered with the same stored record of its kind.
    const Json stored_liuyao = with(liuyao_item(1), {});
    commands_.fake().on("POST", "/v1/liuyao", test::FakeReply::json(200, envelope(stored_liuyao)));
    commands_.fake().on("POST", "/v1/meihua-yishu", test::FakeReply::json(200, envelope(meihua_item(1))));
    commands_.fake().on("POST", "/v1/qimen", test::FakeReply::json(200, envelope(qimen_item(1))));
    commands_.fake().on("POST", "/v1/xiao-liu-ren", test::FakeReply::json(200, envelope(xiao_liu_ren_item(1))));
  }

  // GoogleTest builds a new fixture object for each test, so neither requests nor replies carry
  // over from one test to the next.
  RecordCommands commands_;
};

TEST_F(SaveChecksTest, LiuyaoInputRulesAnswerTheirCodes) {
  const Json base = liuyao_input();
  const Json lines = base["lines"];
  // A value that doesn't fit the argument's type is refused before the rule checks and names the
  // command instead of giving a code. So base number 0 answers INVALID_LIUYAO_INPUT, while 300
  // answers this text.
  const std::string arg_error = "invalid args `input` for command `save_liuyao_record`";
  const std::vector<Case> cases = {
      {"valid", "save_liuyao_record", base, "ok"},
      {"time with spaces around", "save_liuyao_record", with(base, {{"qikeTime", " 2024-03-01T08:30:00.000Z "}}), "ok"},
      {"23-character time", "save_liuyao_record", with(base, {{"qikeTime", "2024-03-01T08:30:00.00Z"}}),
       "INVALID_LIUYAO_QIKE_TIME"},
      {"offset instead of Z", "save_liuyao_record", with(base, {{"qikeTime", "2024-03-01T08:30:00.000+00:00"}}),
       "INVALID_LIUYAO_QIKE_TIME"},
      {"29 February 2023", "save_liuyao_record", with(base, {{"qikeTime", "2023-02-29T08:30:00.000Z"}}),
       "INVALID_LIUYAO_QIKE_TIME"},
      {"year 1799", "save_liuyao_record", with(base, {{"qikeTime", "1799-12-31T23:59:59.999Z"}}),
       "INVALID_LIUYAO_QIKE_TIME"},
      {"time wins over method", "save_liuyao_record", with(base, {{"qikeTime", "x"}, {"method", 0}}),
       "INVALID_LIUYAO_QIKE_TIME"},
      {"method 4", "save_liuyao_record", with(base, {{"method", 4}}), "INVALID_LIUYAO_INPUT"},
      {"unknown category", "save_liuyao_record", with(base, {{"categoryKey", "Wealth"}}), "INVALID_LIUYAO_INPUT"},
      {"matter of 300", "save_liuyao_record", with(base, {{"matter", std::string(300, 'm')}}), "ok"},
      {"matter of 301", "save_liuyao_record", with(base, {{"matter", std::string(301, 'm')}}),
       "INVALID_LIUYAO_INPUT"},
      {"matter with a line break", "save_liuyao_record", with(base, {{"matter", "a\r\nb"}}), "ok"},
      {"matter of white space", "save_liuyao_record", with(base, {{"matter", " \u3000 "}}), "INVALID_LIUYAO_INPUT"},
      {"category name with a line break", "save_liuyao_record", with(base, {{"categoryName", "a\nb"}}),
       "INVALID_LIUYAO_INPUT"},
      {"empty changed name", "save_liuyao_record", with(base, {{"changedName", ""}}), "INVALID_LIUYAO_INPUT"},
      {"user message with a tab", "save_liuyao_record", with(base, {{"userMessage", "a\tb"}}), "ok"},
      {"base number 0", "save_liuyao_record", with(base, {{"baseNumber", 0}}), "INVALID_LIUYAO_INPUT"},
      {"five lines", "save_liuyao_record", with(base, {{"lines", Json(lines.begin(), lines.end() - 1)}}),
       "INVALID_LIUYAO_INPUT"},
      {"lower-case kind", "save_liuyao_record", with(base, {{"lines", six(lines, 1, line("oldyin", true, 0))}}),
       "INVALID_LIUYAO_LINES"},
      {"oldYin with value 1", "save_liuyao_record", with(base, {{"lines", six(lines, 1, line("oldYin", true, 1))}}),
       "INVALID_LIUYAO_LINES"},
      {"kind padded with spaces", "save_liuyao_record",
       with(base, {{"lines", six(lines, 1, line(" oldYin ", true, 0))}}), "ok"},
      {"base pattern with a trailing space", "save_liuyao_record", with(base, {{"baseBinary", "011001 "}}),
       "INVALID_LIUYAO_HEXAGRAM"},
      {"changed pattern equal to base", "save_liuyao_record", with(base, {{"changedBinary", "011001"}}),
       "INVALID_LIUYAO_HEXAGRAM"},
      {"method 2 without numbers", "save_liuyao_record", with(base, {{"method", 2}}), "INVALID_LIUYAO_NUMBERS"},
      {"method 2 with 0", "save_liuyao_record", with(base, {{"method", 2}, {"numbers", {1, 0, 5}}}),
       "INVALID_LIUYAO_NUMBERS"},
      {"method 2 with 1000", "save_liuyao_record", with(base, {{"method", 2}, {"numbers", {1, 1000, 5}}}),
       "INVALID_LIUYAO_NUMBERS"},
      {"method 1 with numbers", "save_liuyao_record", with(base, {{"numbers", {1, 2, 3}}}),
       "INVALID_LIUYAO_NUMBERS"},
      {"method 2 with numbers", "save_liuyao_record", with(base, {{"method", 2}, {"numbers", {1, 999, 500}}}), "ok"},
      {"four numbers", "save_liuyao_record", with(base, {{"numbers", {1, 2, 3, 4}}}), arg_error},
      {"base number 300", "save_liuyao_record", with(base, {{"baseNumber", 300}}), arg_error},
      {"missing user message", "save_liuyao_record", with(base, {{"userMessage", "<remove>"}}), arg_error},
  };
  run(cases);
}

TEST_F(SaveChecksTest, MeihuaInputRulesFollowTheMethod) {
  const Json time = meihua_input();
  // Using 1 and 999 makes the plain "numbers method" case prove both ends of the range; the cases
  // with 0 and 1000 step just outside it.
  const Json numbers = with(time, {{"method", 2}, {"number1", 1}, {"number2", 999}, {"useTimeForYao", true}});
  // The padded trigram shows that spaces are trimmed, and 6 is the highest moving line accepted,
  // next to the refused 7.
  const Json manual = with(time, {{"method", 3}, {"upperGua", " qian "}, {"lowerGua", "kun"}, {"movingYao", 6}});
  const std::string arg_error = "invalid args `input` for command `save_meihua_record`";
  // Each method accepts only its own members. Null counts as not given, so the time method passes
  // with a null trigram, but an empty text counts as given and is refused. Number 1000 reaches the
  // range rule and answers a code, while 65536 is already an argument error. A bad time answers
  // the LIUYAO code here as well, and does so before the method is looked at.
  const std::vector<Case> cases = {
      {"time method", "save_meihua_record", time, "ok"},
      {"time method using the hour", "save_meihua_record", with(time, {{"useTimeForYao", true}}),
       "INVALID_MEIHUA_INPUT"},
      {"time method with an empty trigram", "save_meihua_record", with(time, {{"lowerGua", ""}}),
       "INVALID_MEIHUA_INPUT"},
      {"time method with null members", "save_meihua_record", with(time, {{"lowerGua", nullptr}, {"number1", nullptr}}),
       "ok"},
      {"numbers method", "save_meihua_record", numbers, "ok"},
      {"number 0", "save_meihua_record", with(numbers, {{"number1", 0}}), "INVALID_MEIHUA_INPUT"},
      {"number 1000", "save_meihua_record", with(numbers, {{"number2", 1000}}), "INVALID_MEIHUA_INPUT"},
      {"missing second number", "save_meihua_record", with(numbers, {{"number2", "<remove>"}}),
       "INVALID_MEIHUA_INPUT"},
      {"numbers with a moving line", "save_meihua_record", with(numbers, {{"movingYao", 2}}), "INVALID_MEIHUA_INPUT"},
      {"manual method", "save_meihua_record", manual, "ok"},
      {"moving line 7", "save_meihua_record", with(manual, {{"movingYao", 7}}), "INVALID_MEIHUA_INPUT"},
      {"capital trigram", "save_meihua_record", with(manual, {{"upperGua", "Qian"}}), "INVALID_MEIHUA_INPUT"},
      {"manual with a number", "save_meihua_record", with(manual, {{"number1", 5}}), "INVALID_MEIHUA_INPUT"},
      {"method 4", "save_meihua_record", with(time, {{"method", 4}}), "INVALID_MEIHUA_INPUT"},
      {"bad time wins", "save_meihua_record", with(time, {{"method", 4}, {"qikeTime", "2301-01-01T00:00:00.000Z"}}),
       "INVALID_LIUYAO_QIKE_TIME"},
      {"result with a line feed", "save_meihua_record", with(time, {{"result", "a\nb"}}), "INVALID_MEIHUA_INPUT"},
      {"result of 255", "save_meihua_record", with(time, {{"result", std::string(255, 'r')}}), "ok"},
      {"result of 256", "save_meihua_record", with(time, {{"result", std::string(256, 'r')}}), "INVALID_MEIHUA_INPUT"},
      {"number 65536", "save_meihua_record", with(numbers, {{"number1", 65536}}), arg_error},
      {"method 256", "save_meihua_record", with(time, {{"method", 256}}), arg_error},
  };
  run(cases);
}

TEST_F(SaveChecksTest, XiaoLiuRenHeartNumberFollowsTheMethod) {
  const Json heart = xiao_liu_ren_input();
  // The time method must have no heart number. Null satisfies that, just as leaving the member out
  // does in the record save test.
  const Json time = with(heart, {{"method", 2}, {"heartNumber", nullptr}});
  const std::string arg_error = "invalid args `input` for command `save_xiao_liu_ren_record`";
  // Not const, because the loops below add the heart number cases before the one `run`.
  std::vector<Case> cases = {
      {"time method", "save_xiao_liu_ren_record", time, "ok"},
      {"time method with a heart number", "save_xiao_liu_ren_record", with(time, {{"heartNumber", 357}}),
       "INVALID_XIAOLIU_INPUT"},
      {"missing heart number", "save_xiao_liu_ren_record", with(heart, {{"heartNumber", "<remove>"}}),
       "INVALID_XIAOLIU_INPUT"},
      {"method 3", "save_xiao_liu_ren_record", with(heart, {{"method", 3}}), "INVALID_XIAOLIU_INPUT"},
      {"bad time wins", "save_xiao_liu_ren_record", with(heart, {{"method", 0}, {"qikeTime", "2024-02-30T00:00:00.000Z"}}),
       "INVALID_LIUYAO_QIKE_TIME"},
      {"matter with a line feed", "save_xiao_liu_ren_record", with(heart, {{"matter", "a\nb"}}), "ok"},
      {"result with a tab", "save_xiao_liu_ren_record", with(heart, {{"result", "a\tb"}}), "INVALID_XIAOLIU_INPUT"},
      {"category with spaces", "save_xiao_liu_ren_record", with(heart, {{"categoryKey", " travel "}}), "ok"},
      {"heart number 70000", "save_xiao_liu_ren_record", with(heart, {{"heartNumber", 70000}}), arg_error},
  };
  for (int n : {111, 357, 999}) cases.push_back({"valid heart", "save_xiao_liu_ren_record", with(heart, {{"heartNumber", n}}), "ok"});
  // 120 and 305 lie between 111 and 999 but contain a zero, so a range check alone would let them
  // through. 110 and 1000 sit just outside the two ends.
  for (int n : {110, 120, 305, 1000}) {
    cases.push_back({"invalid heart", "save_xiao_liu_ren_record", with(heart, {{"heartNumber", n}}), "INVALID_XIAOLIU_INPUT"});
  }
  run(cases);
}

TEST_F(SaveChecksTest, QimenChartAndInputRules) {
  const Json base = qimen_input();
  // A chart whose compact JSON is exactly `bytes` long.
  auto pan_of = [](std::size_t bytes) {
    Json pan = sample_pan();
    pan["fill"] = "";
    // Measured with the empty `fill` in place, so its key, quotes and comma are already counted.
    // Each 'x' then adds exactly one byte: a chart of 200 bytes needs 261,944 of them to reach
    // 262,144. `bytes` must not be below this size, or the unsigned subtraction wraps around.
    const std::size_t size = pan.dump().size();
    pan["fill"] = std::string(bytes - size, 'x');
    return pan;
  };
  Json deep = Json::object();
  // Each pass wraps the previous value in one more object, so 40 passes leave 41 objects inside
  // one another, the innermost empty. The chart stays small, so it is refused for its depth and
  // not for its size.
  for (int i = 0; i < 40; ++i) deep = Json{{"n", deep}};
  const std::string arg_error = "invalid args `input` for command `save_qimen_record`";
  // A null chart reaches the chart check and answers INVALID_QIMEN_PAN, while a missing one is an
  // argument error. The order is time, then chart, then the other members, as the two "wins over"
  // cases show. The size limit is inclusive: a chart of exactly `kMaxQimenPanBytes` passes and one
  // byte more fails. `purpose` is compared whole after trimming, so 综合运 is refused although it
  // begins with an accepted value.
  const std::vector<Case> cases = {
      {"valid", "save_qimen_record", base, "ok"},
      {"bad time wins over the chart", "save_qimen_record", with(base, {{"divineAt", "x"}, {"pan", Json::object()}}),
       "INVALID_LIUYAO_QIKE_TIME"},
      {"empty chart", "save_qimen_record", with(base, {{"pan", Json::object()}}), "INVALID_QIMEN_PAN"},
      {"chart wins over purpose", "save_qimen_record", with(base, {{"pan", nullptr}, {"purpose", "x"}}),
       "INVALID_QIMEN_PAN"},
      {"juShu a number", "save_qimen_record", with(base, {{"pan", with(sample_pan(), {{"juShu", 3}})}}),
       "INVALID_QIMEN_PAN"},
      {"jiuGongAnalysis a list", "save_qimen_record",
       with(base, {{"pan", with(sample_pan(), {{"jiuGongAnalysis", Json::array()}})}}), "INVALID_QIMEN_PAN"},
      {"chart of 262,144 bytes", "save_qimen_record", with(base, {{"pan", pan_of(kMaxQimenPanBytes)}}), "ok"},
      {"chart of 262,145 bytes", "save_qimen_record", with(base, {{"pan", pan_of(kMaxQimenPanBytes + 1)}}),
       "INVALID_QIMEN_PAN"},
      {"chart nested 40 deep", "save_qimen_record", with(base, {{"pan", with(sample_pan(), {{"deep", deep}})}}),
       "INVALID_QIMEN_PAN"},
      {"purpose with spaces", "save_qimen_record", with(base, {{"purpose", " 综合 "}}), "ok"},
      {"purpose 综合运", "save_qimen_record", with(base, {{"purpose", "综合运"}}), "INVALID_QIMEN_INPUT"},
      {"client ref of 64", "save_qimen_record", with(base, {{"clientRef", std::string(64, 'a')}}), "ok"},
      {"client ref of 65", "save_qimen_record", with(base, {{"clientRef", std::string(65, 'a')}}),
       "INVALID_QIMEN_INPUT"},
      {"client ref with a space", "save_qimen_record", with(base, {{"clientRef", "a b"}}), "INVALID_QIMEN_INPUT"},
      {"late zi sect 3", "save_qimen_record", with(base, {{"lateZiSect", 3}}), "INVALID_QIMEN_INPUT"},
      {"matter with a bell", "save_qimen_record", with(base, {{"matter", "a\u0007"}}), "INVALID_QIMEN_INPUT"},
      {"late zi sect 256", "save_qimen_record", with(base, {{"lateZiSect", 256}}), arg_error},
      {"missing chart", "save_qimen_record", with(base, {{"pan", "<remove>"}}), arg_error},
  };
  run(cases);
}

}  // namespace
}  // namespace zuvo::divination
