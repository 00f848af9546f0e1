// The four record projections over the shapes and faults of server items:
// what makes an item no record, what only empties a field, and the keys of
// each record in their order.
#include "divination/liuyao_record.h"
#include "divination/meihua_record.h"
#include "divination/qimen_record.h"
#include "divination/record_checks.h"
#include "divination/xiao_liu_ren_record.h"
#include "divination_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::divination {
namespace {

using namespace test_support;

// Turns a record into its JSON text, so one comparison covers values, key names and their order.
// The marker cannot be mistaken for a record, as a record's text starts with a brace.
template <class Record>
std::string seen(const std::optional<Record>& record) {
  return record ? Json(*record).dump() : "<none>";
}

// Six lines in the service form the liuyao save writes.
Json service_lines() {
  // Renames kind to type and moving to isMoving and keeps the value. Reading these lines back must
  // therefore give kSampleLines again, which the test of the line shapes relies on.
  Json lines = Json::array();
  for (const Json& line : Json::parse(kSampleLines)) {
    lines.push_back(Json{{"type", line["kind"]}, {"isMoving", line["moving"]}, {"value", line["value"]}});
  }
  return lines;
}

// Each row changes one thing in a valid item, so a failure points at a single rule.
TEST(LiuyaoProjectionTest, RequiredFieldsDecideWhetherAnItemIsARecord) {
  struct Case {
    const char* what;
    Json changes;
    std::optional<std::int64_t> status;  // none: no record
  };
  // A status of 3 is folded into 2, while 4 and -3 cost the whole record. The id may be decimal
  // text, but a method of 1.0 is refused as a fraction. The alias qike_time is read when qikeTime
  // is missing; a qikeTime that is present but null still decides, and the item is lost. The text
  // "<remove>" takes the key out of the item.
  const Case cases[] = {
      {"plain", Json::object(), 0},
      {"status 3 reads as done", {{"status", 3}}, 2},
      {"status 4", {{"status", 4}}, std::nullopt},
      {"status -3", {{"status", -3}}, std::nullopt},
      {"method 0", {{"method", 0}}, std::nullopt},
      {"method 4", {{"method", 4}}, std::nullopt},
      {"method as a fraction", {{"method", 1.0}}, std::nullopt},
      {"id 0", {{"id", 0}}, std::nullopt},
      {"id as decimal text", {{"id", "17"}}, 0},
      {"blank matter", {{"matter", "  "}}, std::nullopt},
      {"matter of 301 characters", {{"matter", std::string(301, 'a')}}, std::nullopt},
      {"qike_time alias", {{"qikeTime", "<remove>"}, {"qike_time", "t"}}, 0},
      {"qikeTime null decides", {{"qikeTime", nullptr}, {"qike_time", "t"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto record = public_liuyao_record(with(liuyao_item(17), c.changes), false);
    // The expected status also says whether a record is expected, so presence is compared first
    // and the value is read only when there is one.
    ASSERT_EQ(record.has_value(), c.status.has_value()) << c.what;
    if (record) {
      EXPECT_EQ(record->status, *c.status) << c.what;
    }
  }
  // Something that is not an object is no record, even when the answer is asked for.
  EXPECT_FALSE(public_liuyao_record(Json::array(), true));
}

// The lines may sit in the result or in the extra data, under several names and as an object or as
// JSON text. The rows fix which place wins and which faults let the search go on.
TEST(LiuyaoProjectionTest, LinesComeFromTheFirstShapeThatHoldsThem) {
  const Json six = service_lines();
  Json five = six;
  // One line short of a full hexagram, to show that a list of the wrong length is not passed over.
  five.erase(five.size() - 1);
  // The inner object is dumped and wrapped again, giving a JSON string that itself holds JSON.
  const Json result_text = Json(Json{{"yaos", six}}.dump());
  struct Case {
    const char* what;
    Json changes;
    bool lines;
  };
  // A result that cannot be parsed or is too long sends the search on to the extra data. A list
  // under yaos ends the search even with five entries, so the six lines under cast are not used;
  // yaos as text is no list, and the search goes on to cast. Forty nested brackets are harmless to
  // the record and simply give no lines.
  const Case cases[] = {
      {"result text with yaos", {{"result", result_text}}, true},
      {"result object with yaoResults", {{"result", {{"yaoResults", six}}}}, true},
      {"result text that does not parse, lines in extraData",
       {{"result", "{broken"}, {"extraData", {{"yao_results", six}}}}, true},
      {"result text over 200,000 bytes, lines in extra_data",
       {{"result", std::string(200'001, ' ')}, {"extra_data", {{"lines", six}}}}, true},
      {"five yaos end the search", {{"result", {{"yaos", five}, {"cast", {{"lines", six}}}}}}, false},
      {"yaos as text falls through to cast", {{"result", {{"yaos", "x"}, {"cast", {{"lines", six}}}}}}, true},
      {"result nested deeper than a cast", {{"result", std::string(40, '[') + std::string(40, ']')}}, false},
      {"no lines anywhere", Json::object(), false},
  };
  for (const Case& c : cases) {
    auto record = public_liuyao_record(with(liuyao_item(3), c.changes), false);
    // Unusable lines never cost the record in these rows; they only leave the field empty.
    ASSERT_TRUE(record) << c.what;
    EXPECT_EQ(record->lines.has_value(), c.lines) << c.what;
    if (record->lines) {
      // Whatever the source shape, the lines come out with the names kind, moving and value.
      EXPECT_EQ(Json(*record->lines), Json::parse(kSampleLines)) << c.what;
    }
  }
}

// A line is taken whole or not at all: one unusable member, or members that contradict each other,
// refuse it.
TEST(LiuyaoProjectionTest, ReadsEachLineShapeAndRefusesMismatchedOnes) {
  struct Case {
    const char* what;
    const char* line;
    std::optional<LiuyaoLineInput> expected;
  };
  // The kind is trimmed but its case must match, and moving may be a boolean or the number 0 or 1,
  // but not text. A null under moving hides a valid isMoving. The value has to fit the kind, so
  // oldYin with 1 is refused. The value 256 must not be cut to eight bits, since that would give
  // 0, which is a valid youngYin.
  const Case cases[] = {
      {"type, isMoving 1, value text", R"({"type":" oldYang ","isMoving":1,"value":"1"})",
       LiuyaoLineInput{"oldYang", true, 1}},
      {"kind, moving, value", R"({"kind":"youngYin","moving":false,"value":0})", LiuyaoLineInput{"youngYin", false, 0}},
      {"is_moving 0", R"({"kind":"youngYang","is_moving":0,"value":1})", LiuyaoLineInput{"youngYang", false, 1}},
      {"moving as text", R"({"kind":"oldYang","isMoving":"true","value":1})", std::nullopt},
      {"no moving key", R"({"kind":"oldYang","value":1})", std::nullopt},
      {"moving null decides", R"({"kind":"oldYang","moving":null,"isMoving":true,"value":1})", std::nullopt},
      {"oldYin with value 1", R"({"kind":"oldYin","moving":true,"value":1})", std::nullopt},
      {"lower-case kind", R"({"kind":"oldyang","moving":true,"value":1})", std::nullopt},
      {"value 256", R"({"kind":"youngYin","moving":false,"value":256})", std::nullopt},
      {"not an object", R"(["youngYin",false,0])", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(liuyao_line_from_json(Json::parse(c.line)), c.expected) << c.what;
}

TEST(LiuyaoProjectionTest, CategoryNumbersAndAnswerAreOptional) {
  // Mixes usable and unusable extras: the category "Wealth" is not a known key because of its
  // capital, "12" is a number given as text, and the category name has spaces to trim.
  const Json item = with(liuyao_item(8), {{"extraData", {{"category", "Wealth"}, {"number1", "12"}, {"number2", 7},
                                                          {"number3", 999}}},
                                          {"answerContent", nullptr},
                                          {"categoryName", " 财运 "}});
  auto with_content = public_liuyao_record(item, true);
  ASSERT_TRUE(with_content);
  // With the answer asked for, a null answer stays in the record as a null member. The unknown
  // category turns to null, and the three numbers become the list 12, 7, 999.
  EXPECT_EQ(seen(with_content),
            R"({"answerContent":null,"categoryKey":null,"categoryName":"财运","createdAt":null,)"
            R"("estimatedEndTime":null,"id":8,"lines":null,"matter":"换工作","method":1,"numbers":[12,7,999],)"
            R"("qikeTime":"2024-03-01T08:30:00.000Z","status":0,"updatedAt":null})");
  // The same item without content has no answer at all, which differs from the null above.
  EXPECT_FALSE(public_liuyao_record(item, false)->answer_content);

  struct Case {
    const char* what;
    Json extra;
    std::optional<std::string> category;
    bool numbers;
  };
  // The numbers stand or fall together: 1, 1 and 1000 give no list, and neither does a third
  // number that is 0 or empty. The first row shows categoryKey being read from the extra data as
  // another name for category.
  const Case cases[] = {
      {"categoryKey alone", {{"categoryKey", "health"}}, "health", false},
      {"number3 of 1000", {{"number1", 1}, {"number2", 1}, {"number3", 1000}}, std::nullopt, false},
      {"number3 of 0", {{"number1", 1}, {"number2", 1}, {"number3", 0}}, std::nullopt, false},
      {"number3 empty", {{"number1", 1}, {"number2", 1}, {"number3", ""}}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    auto record = public_liuyao_record(with(liuyao_item(8), {{"extraData", c.extra}}), false);
    ASSERT_TRUE(record) << c.what;
    EXPECT_EQ(record->category_key, c.category) << c.what;
    EXPECT_EQ(record->numbers.has_value(), c.numbers) << c.what;
    // A missing category name is an empty string and not null, unlike the category key beside it.
    EXPECT_EQ(record->category_name, "") << c.what;
  }
}

TEST(RecordAnswerTest, AnswerIsKeptUpToFourMebibytesOfCompactJson) {
  // The limit is measured on the JSON text, so the two quotation marks around a plain string count
  // toward it.
  const std::size_t quotes = 2;
  // Together with the quotes this is exactly the limit and must pass; the value below is one byte
  // longer and must not.
  const Json fits{{"answer_content", std::string(kMaxAnswerBytes - quotes, 'a')}};
  const Json over{{"answer_content", std::string(kMaxAnswerBytes - quotes + 1, 'a')}};
  EXPECT_TRUE(bounded_liuyao_answer(fits, true));
  EXPECT_FALSE(bounded_liuyao_answer(over, true));
  // Without content the answer is left out even when it would fit.
  EXPECT_FALSE(bounded_liuyao_answer(fits, false));
  EXPECT_FALSE(bounded_liuyao_answer(Json{{"answerContent", "x"}, {"nothing", 1}}, false));
}

// The details may come as an object or as its JSON text, and both forms have to lead to the same
// record.
TEST(MeihuaProjectionTest, DetailsAreReadFromAnObjectOrItsText) {
  // The numbers are given as text, as an entry form would hold them. A moving line of "6" is read
  // as 6, and the empty number fields turn to null instead of 0.
  const Json details{{"category", "wealth"}, {"dateTime", "2024-03-01T08:30:00.000Z"}, {"lowerGua", "kun"},
                     {"matter", "求财"},      {"method", "3"},                         {"movingYao", "6"},
                     {"number1", ""},         {"number2", ""},                         {"upperGua", "qian"},
                     {"useTimeForYao", false}};
  const Json base = with(meihua_item(4), {{"method", 3}});
  const std::string as_object = seen(public_meihua_record(with(base, {{"extraData", details}}), false));
  EXPECT_EQ(as_object,
            R"({"categoryKey":"wealth","createdAt":null,"estimatedEndTime":null,"id":4,"lowerGua":"kun",)"
            R"("matter":"求财","method":3,"movingYao":6,"number1":null,"number2":null,)"
            R"("qikeTime":"2024-03-01T08:30:00.000Z","result":"天火同人","status":0,"updatedAt":null,)"
            R"("upperGua":"qian","useTimeForYao":false})");
  // Dumping the same details and comparing with the first result shows that the text form loses
  // nothing.
  EXPECT_EQ(seen(public_meihua_record(with(base, {{"extraData", details.dump()}}), false)), as_object);

  struct Case {
    const char* what;
    Json changes;
    const char* expected;  // categoryKey, movingYao, number1, upperGua, useTimeForYao
  };
  // The long text is 32,767 spaces and "{}", so 32,769 bytes, one over 32 KiB; it would parse, and
  // is refused for its length alone. A category in the details that is unknown still hides
  // categoryName, while a blank one does not. In the same way an unusable extraData hides a good
  // extra_data. The flag must be a real boolean: the text "true" reads as false.
  const Case cases[] = {
      {"details text over 32 KiB",
       {{"categoryName", "health"}, {"extraData", Json(std::string(32'769 - 2, ' ') + "{}")}},
       R"(["health",null,null,null,false])"},
      {"text numbers out of range and a text flag",
       {{"extra_data", {{"movingYao", "7"}, {"number1", "0"}, {"useTimeForYao", "true"}}}},
       R"([null,null,null,null,false])"},
      {"unknown details category wins over categoryName",
       {{"categoryName", "health"}, {"extraData", {{"category", "Wealth"}}}}, R"([null,null,null,null,false])"},
      {"blank details category falls back", {{"categoryName", "health"}, {"extraData", {{"category", " "}}}},
       R"(["health",null,null,null,false])"},
      {"unusable extraData hides extra_data",
       {{"extraData", 5}, {"extra_data", {{"upperGua", "qian"}}}}, R"([null,null,null,null,false])"},
      {"capitalised trigram and a boolean flag", {{"extraData", {{"upperGua", "Qian"}, {"useTimeForYao", true},
                                                                 {"number1", 12}}}},
       R"([null,null,12,null,true])"},
  };
  for (const Case& c : cases) {
    auto record = public_meihua_record(with(meihua_item(4), c.changes), false);
    ASSERT_TRUE(record) << c.what;
    // Picks the five optional fields into one list, so a row can state them in a short text; an
    // empty field shows as null.
    const Json picked = Json::array({json_or_null(record->category_key), json_or_null(record->moving_yao),
                                     json_or_null(record->number1), json_or_null(record->upper_gua),
                                     record->use_time_for_yao});
    EXPECT_EQ(picked.dump(), c.expected) << c.what;
  }
}

TEST(MethodProjectionTest, ItemsBreakingARequiredRuleAreNoRecord) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing. Each one turns
    // its family's record into JSON, which gives three unrelated record types one signature and
    // lets them share a table.
    std::optional<Json> (*project)(const Json&);
    Json item;
    bool record;
  };
  auto meihua = [](const Json& i) -> std::optional<Json> {
    auto r = public_meihua_record(i, true);
    return r ? std::optional<Json>(Json(*r)) : std::nullopt;
  };
  auto xlr = [](const Json& i) -> std::optional<Json> {
    auto r = public_xiao_liu_ren_record(i, true);
    return r ? std::optional<Json>(Json(*r)) : std::nullopt;
  };
  auto qimen = [](const Json& i) -> std::optional<Json> {
    auto r = public_qimen_record(i, true);
    return r ? std::optional<Json>(Json(*r)) : std::nullopt;
  };
  Json big_pan = sample_pan();
  // The filler alone is as long as the limit, so the chart's other members and the quotation marks
  // are sure to push it over.
  big_pan["fill"] = std::string(kMaxQimenPanBytes, 'x');
  // The rows name what costs the record; an unknown category does not. Status 3 is refused here,
  // although liuyao folds it into 2. For xiao liu ren the heart number is required with method 1,
  // where 205 or a missing value costs the record and the text "246" is accepted.
  const Case cases[] = {
      {"meihua method 4", meihua, with(meihua_item(1), {{"method", 4}}), false},
      {"meihua status 3", meihua, with(meihua_item(1), {{"status", 3}}), false},
      {"meihua id 0", meihua, with(meihua_item(0), {}), false},
      {"meihua no result", meihua, with(meihua_item(1), {{"result", "<remove>"}}), false},
      {"meihua result of 256", meihua, with(meihua_item(1), {{"result", std::string(256, 'r')}}), false},
      {"xiao liu ren method 3", xlr, with(xiao_liu_ren_item(1), {{"method", 3}}), false},
      {"xiao liu ren status -3", xlr, with(xiao_liu_ren_item(1), {{"status", -3}}), false},
      {"xiao liu ren matter of 301", xlr, with(xiao_liu_ren_item(1), {{"matter", std::string(301, 'm')}}), false},
      {"xiao liu ren method 1 heart as text", xlr,
       with(xiao_liu_ren_item(1), {{"method", 1}, {"heartNumber", "246"}}), true},
      {"xiao liu ren method 1 heart 205", xlr, with(xiao_liu_ren_item(1), {{"method", 1}, {"heartNumber", 205}}),
       false},
      {"xiao liu ren method 1 without heart", xlr, with(xiao_liu_ren_item(1), {{"method", 1}}), false},
      {"xiao liu ren unknown category", xlr, with(xiao_liu_ren_item(1), {{"categoryName", "money"}}), true},
      {"qimen plain", qimen, qimen_item(1), true},
      {"qimen pan without siZhu", qimen, with(qimen_item(1), {{"pan", with(sample_pan(), {{"siZhu", "<remove>"}})}}),
       false},
      {"qimen pan over 256 KiB", qimen, with(qimen_item(1), {{"pan", big_pan}}), false},
      {"qimen status 3", qimen, with(qimen_item(1), {{"status", 3}}), false},
      {"qimen id 0", qimen, qimen_item(0), false},
      {"qimen client_ref with a full stop", qimen, with(qimen_item(1), {{"clientRef", "a.b"}}), false},
      {"qimen lateZiSect 3", qimen, with(qimen_item(1), {{"lateZiSect", 3}}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.project(c.item).has_value(), c.record) << c.what;

  // The sample item uses method 2, for which the heart number is optional: the same 205 that
  // refuses a method 1 record only empties the field here.
  auto heart = public_xiao_liu_ren_record(with(xiao_liu_ren_item(2), {{"heart_number", 205}}), false);
  ASSERT_TRUE(heart);
  EXPECT_FALSE(heart->heart_number);
  // Under method 1 the text "246" is not just accepted but stored as a number.
  EXPECT_EQ(public_xiao_liu_ren_record(with(xiao_liu_ren_item(2), {{"method", 1}, {"heartNumber", "246"}}), false)
                ->heart_number,
            246);
}

TEST(QimenProjectionTest, OptionalFieldsBecomeNullAndTheAnswerIsLeftOutWithoutContent) {
  // The purpose is not one the reader accepts, the category is a known key, and the answer is
  // given under its snake-case name.
  const Json item = with(qimen_item(6), {{"purpose", "综合运"}, {"category", "career"}, {"answer_content", "x"}});
  // An unusable purpose stays as a null member, but the answer's key is missing altogether when
  // content is not asked for. The chart is passed through unchanged, so its own dump is set into
  // the expected text.
  EXPECT_EQ(seen(public_qimen_record(item, false)),
            R"({"categoryKey":"career","clientRef":"qm-1","createdAt":null,)"
            R"("divineAt":"2024-03-01T08:30:00.000Z","estimatedEndTime":null,"id":6,"lateZiSect":1,)"
            R"("matter":"问事业","pan":)" +
                sample_pan().dump() + R"(,"purpose":null,"status":0,"updatedAt":null})");
  // The same item with content shows that the answer above was left out by choice and not because
  // it could not be read.
  EXPECT_EQ(public_qimen_record(item, true)->answer_content, Json("x"));
}

TEST(XiaoLiuRenProjectionTest, KeysStandInTheirOrder) {
  // The answer is an object here, to show that it is kept as structured JSON and not turned into
  // text. The creation time uses its snake-case name and must come out under the camel-case one.
  const Json item = with(xiao_liu_ren_item(9), {{"answerContent", {{"text", "吉"}}}, {"created_at", "c"},
                                                {"categoryName", "travel"}});
  // The heart number was not given and method 2 does not need it, so it stands as null. The known
  // categoryName "travel" comes out as the category key.
  EXPECT_EQ(seen(public_xiao_liu_ren_record(item, true)),
            R"({"answerContent":{"text":"吉"},"categoryKey":"travel","createdAt":"c","estimatedEndTime":null,)"
            R"("heartNumber":null,"id":9,"matter":"出行","method":2,"qikeTime":"2024-03-01T08:30:00.000Z",)"
            R"("result":"大安","status":0,"updatedAt":null})");
}

}  // namespace
}  // namespace zuvo::divination
