// The four saves against the fake service: the request bodies byte for byte
// (keys sorted, compact), the stored record read back, and how a refused or
// failed save answers.
#include "divination_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo::divination {
namespace {

using namespace test_support;
using test::FakeReply;

// The body the service received for the one save a test makes.
std::string saved_body(RecordCommands& commands, const char* path) {
  const auto sent = commands.fake().requests("POST", path);
  if (sent.size() == 1) return sent.front().body;
  // Any other count comes back as a text such as "0 requests" or "2 requests". It can't equal an
  // expected body, so the comparison in the test fails and shows the count.
  std::string note = std::to_string(sent.size());
  note += " requests";
  return note;
}

// What the service would keep of a save body, as it sends the record back.
Json stored_from(const std::string& body, std::int64_t id) {
  Json item = Json::parse(body);
  // A save body has neither an id nor a status, so both are added here. Callers pass the id they
  // also use in the report path and in `recordId`, such as 31 in the liuyao test.
  item["id"] = id;
  item["status"] = 0;
  return item;
}

constexpr const char* kYaos =
    R"([{"coinDescription":"2背1字","description":"少阳","isMoving":false,"type":"youngYang","value":1},)"
    R"({"coinDescription":"0背3字","description":"老阴","isMoving":true,"type":"oldYin","value":0},)"
    R"({"coinDescription":"1背2字","description":"少阴","isMoving":false,"type":"youngYin","value":0},)"
    R"({"coinDescription":"3背0字","description":"老阳","isMoving":true,"type":"oldYang","value":1},)"
    R"({"coinDescription":"2背1字","description":"少阳","isMoving":false,"type":"youngYang","value":1},)"
    R"({"coinDescription":"1背2字","description":"少阴","isMoving":false,"type":"youngYin","value":0}])";

TEST(RecordSaveTest, LiuyaoBodyIsSortedCompactAndReadsBackTheSameCast) {
  RecordCommands commands;
  commands.fake().on("POST", "/v1/liuyao", FakeReply::json(200, envelope(liuyao_item(31))));
  // Method 2 requires numbers, and 1 and 999 are the ends of their accepted range. The space and
  // the line feed around the matter must be gone from both copies of it in the body.
  Json input = liuyao_input();
  input["method"] = 2;
  input["numbers"] = {1, 999, 500};
  input["matter"] = " 换工作是否顺利\n";
  const Json reply = commands.call_json("save_liuyao_record", Json{{"input", input}, {"locale", "en"}}.dump());
  ASSERT_TRUE(reply.is_object()) << reply.dump();

  const std::string result =
      R"({"bianBinary":"010011","bianHexagramName":"水泽节","bianHexagramNumber":60,"binary":"011001",)"
      R"("hexagramName":"山水蒙","hexagramNumber":4,"lowerGua":"坎","movingYao":[2,4],"upperGua":"艮","yaos":)" +
      std::string(kYaos) + "}";
  // `Json(result).dump()` wraps the object text as a JSON string and escapes its inner quotes,
  // because `result` is sent as text while `yaoResults` holds the same lines as a real array.
  // Inside `extraData` the method and the numbers are texts; the outer `method` stays a number.
  const std::string expected =
      R"({"categoryName":"事业","extraData":{"category":"career","dateTime":"2024-03-01T08:30:00.000Z",)"
      R"("heartNumber":"","matter":"换工作是否顺利","method":"2","number1":"1","number2":"999","number3":"500",)"
      R"("schemaVersion":1,"source":"zuvo-desktop","useTimeForYao":false,"yaoResults":)" +
      std::string(kYaos) + R"(},"matter":"换工作是否顺利","method":2,"qikeTime":"2024-03-01T08:30:00.000Z","result":)" +
      Json(result).dump() + R"(,"userMessage":"本卦山水蒙，变卦水泽节"})";
  const std::string body = saved_body(commands, "/v1/liuyao");
  EXPECT_EQ(body, expected);

  // Registered only now because the answer is built from the body just sent: the reader is tested
  // on what the writer wrote, so the two can't drift apart unnoticed.
  commands.fake().on("GET", "/v1/liuyao/report/31", FakeReply::json(200, envelope(stored_from(body, 31))));
  const Json record = commands.call_json("get_liuyao_record", R"({"recordId":31})");
  ASSERT_TRUE(record.is_object()) << record.dump();
  EXPECT_EQ(record["lines"], Json::parse(kSampleLines));
  EXPECT_EQ(record["numbers"], Json::parse("[1,999,500]"));
  EXPECT_EQ(record["categoryKey"], "career");
  EXPECT_EQ(record["categoryName"], "事业");
  EXPECT_EQ(record["method"], 2);
}

TEST(RecordSaveTest, MeihuaBodyCarriesTheCastingDetailsAsTexts) {
  RecordCommands commands;
  commands.fake().on("POST", "/v1/meihua-yishu", FakeReply::json(200, envelope(meihua_item(8))));
  Json input = meihua_input();
  input["method"] = 2;
  input["number1"] = 12;
  input["number2"] = 345;
  input["useTimeForYao"] = true;
  const Json reply = commands.call_json("save_meihua_record", Json{{"input", input}}.dump());
  ASSERT_TRUE(reply.is_object()) << reply.dump();
  EXPECT_FALSE(reply.contains("answerContent"));
  const std::string body = saved_body(commands, "/v1/meihua-yishu");
  // Members the method doesn't use go out as empty texts, neither null nor left out, and numbers
  // go out as texts, while `useTimeForYao` stays a boolean. `categoryName` holds the key here,
  // unlike in the liuyao body.
  EXPECT_EQ(body,
            R"({"categoryName":"wealth","extraData":{"category":"wealth","dateTime":"2024-03-01T08:30:00.000Z",)"
            R"("lowerGua":"","matter":"求财","method":"2","movingYao":"","number1":"12","number2":"345",)"
            R"("upperGua":"","useTimeForYao":true},"matter":"求财","method":2,)"
            R"("qikeTime":"2024-03-01T08:30:00.000Z","result":"天火同人 之 乾为天"})");

  commands.fake().on("GET", "/v1/meihua-yishu/report/8", FakeReply::json(200, envelope(stored_from(body, 8))));
  const Json record = commands.call_json("get_meihua_record", R"({"recordId":8})");
  EXPECT_EQ(record["number1"], 12);
  EXPECT_EQ(record["number2"], 345);
  // The empty texts in the stored body come back as null, so an unused member reads as absent.
  EXPECT_EQ(record["movingYao"], nullptr);
  EXPECT_EQ(record["lowerGua"], nullptr);
  EXPECT_EQ(record["useTimeForYao"], true);
  EXPECT_EQ(record["categoryKey"], "wealth");
}

TEST(RecordSaveTest, XiaoLiuRenAndQimenBodies) {
  struct Case {
    const char* command;
    const char* path;
    Json input;
    Json stored;
    std::string body;
  };
  Json manual_trimmed = qimen_input();
  manual_trimmed["purpose"] = " 综合 ";
  manual_trimmed["categoryKey"] = " career ";
  // The second case removes `heartNumber`, yet the body still has the member, as null. The qimen
  // body sends the time as `divineAt` and the chart as a nested object, not as text.
  const std::vector<Case> cases = {
      {"save_xiao_liu_ren_record", "/v1/xiao-liu-ren", xiao_liu_ren_input(), xiao_liu_ren_item(2),
       R"({"categoryName":"travel","heartNumber":357,"matter":"出行","method":1,)"
       R"("qikeTime":"2024-03-01T08:30:00.000Z","result":"大安 留连 速喜"})"},
      {"save_xiao_liu_ren_record", "/v1/xiao-liu-ren", [] {
         Json in = xiao_liu_ren_input();
         in["method"] = 2;
         in.erase("heartNumber");
         return in;
       }(),
       xiao_liu_ren_item(2),
       R"({"categoryName":"travel","heartNumber":null,"matter":"出行","method":2,)"
       R"("qikeTime":"2024-03-01T08:30:00.000Z","result":"大安 留连 速喜"})"},
      {"save_qimen_record", "/v1/qimen", manual_trimmed, qimen_item(3),
       R"({"category":"career","clientRef":"qm-1","divineAt":"2024-03-01T08:30:00.000Z","lateZiSect":1,)"
       R"("matter":"问事业","pan":{"basicInfo":{"method":"时家"},"jiuGongAnalysis":{},"juShu":{"number":"3"},)"
       R"("siZhu":{"year":"甲辰"}},"purpose":"综合"})"},
  };
  for (const Case& c : cases) {
    // New commands for each case keep `saved_body` at one request, as two of the cases post to the
    // same path.
    RecordCommands commands;
    Json stored = c.stored;
    // Planted in the service's reply so that the check below proves the member is dropped from the
    // answer.
    stored["answerContent"] = "kept back";
    commands.fake().on("POST", c.path, FakeReply::json(200, envelope(stored)));
    const Json reply = commands.call_json(c.command, Json{{"input", c.input}}.dump());
    ASSERT_TRUE(reply.is_object()) << c.command << ": " << reply.dump();
    EXPECT_FALSE(reply.contains("answerContent")) << c.command;
    EXPECT_EQ(saved_body(commands, c.path), c.body) << c.command;
  }
}

TEST(RecordSaveTest, RefusedAndFailedSavesAnswerOnceWithTheirRule) {
  struct Case {
    const char* what;
    const char* command;
    const char* path;
    Json input;
    FakeReply reply;
    std::string expected;
  };
  // One text serves two opposite rules: liuyao replaces a refusal of this length by its own code,
  // while meihua hands it on unchanged.
  const std::string long_message(241, 'm');
  // A non-zero `error` under HTTP 200 is a refusal, and its message is passed on untrimmed;
  // without a message the method's own code answers. HTTP 500 without a JSON message gives a text
  // that names the status. Null data, or a stored record with id 0, is an invalid response
  // although the status is 200.
  const std::vector<Case> cases = {
      {"liuyao refusal of 241 characters", "save_liuyao_record", "/v1/liuyao", liuyao_input(),
       FakeReply::json(200, R"({"error":3,"message":")" + long_message + "\"}"), "LIUYAO_SAVE_FAILED"},
      {"liuyao refusal with spaces", "save_liuyao_record", "/v1/liuyao", liuyao_input(),
       FakeReply::json(200, R"({"error":3,"message":" 次数不足 "})"), " 次数不足 "},
      {"liuyao stored record unusable", "save_liuyao_record", "/v1/liuyao", liuyao_input(),
       FakeReply::json(200, envelope(Json{{"id", 0}})), "LIUYAO_SAVE_INVALID_RESPONSE"},
      {"liuyao HTTP 500 with a message", "save_liuyao_record", "/v1/liuyao", liuyao_input(),
       FakeReply::json(500, R"({"error":1,"message":"维护中"})"), "维护中"},
      {"liuyao HTTP 500 without one", "save_liuyao_record", "/v1/liuyao", liuyao_input(),
       FakeReply::text(500, "<html></html>", "text/html"), "六爻保存暂不可用（500）"},
      {"meihua refusal passed through whatever its length", "save_meihua_record", "/v1/meihua-yishu",
       meihua_input(), FakeReply::json(200, R"({"error":3,"message":")" + long_message + "\"}"), long_message},
      {"qimen refusal without a message", "save_qimen_record", "/v1/qimen", qimen_input(),
       FakeReply::json(200, R"({"error":3})"), "QIMEN_SAVE_FAILED"},
      {"xiao liu ren data null", "save_xiao_liu_ren_record", "/v1/xiao-liu-ren", xiao_liu_ren_input(),
       FakeReply::json(200, R"({"error":0,"data":null})"), "XIAOLIU_SAVE_INVALID_RESPONSE"},
      {"xiao liu ren dropped connection", "save_xiao_liu_ren_record", "/v1/xiao-liu-ren", xiao_liu_ren_input(),
       FakeReply::dropped(), "XIAOLIU_SAVE_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    RecordCommands commands;
    commands.fake().on("POST", c.path, c.reply);
    EXPECT_EQ(commands.call(c.command, Json{{"input", c.input}}.dump()), c.expected) << c.what;
    // One request even after HTTP 500 or a dropped connection: a repeated save could store the
    // same record twice.
    EXPECT_EQ(commands.fake().requests("POST", c.path).size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace zuvo::divination
