// The ziwei report commands against the loopback fake service: the report
// request and the palace reading (session first, then the input), the
// progress and result reads, the paged list, and then all eleven chart
// report commands reached by name through the application's registry.
#include "reports/bazi_report_requests.h"
#include "reports/chart_report_lists.h"
#include "reports/chart_report_reads.h"
#include "reports/report_requests.h"
#include "reports/ziwei_report_requests.h"

#include "reports_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace zuvo::reports {
namespace {

using namespace test_support;

// Paths the fake service answers, matched by method and path. The 57 in the progress and result
// paths is the report id the tests pass as an argument, so a changed id must change in both
// places.
constexpr const char* kGenerate = "/v1/ziwei/generateReport";
constexpr const char* kPalace = "/v1/ziwei/palaceReading";
constexpr const char* kProgress = "/v1/ziwei/progress/57";
constexpr const char* kResult = "/v1/ziwei/getReport/57";
constexpr const char* kList = "/v1/ziwei/getReportsByType";

// Birth data as the page hands it over, with spaces left around the name so that the sent body
// shows the trimming. 29 February is a real date here because 2000 divides by 400, so the date
// check lets it through.
Json page_birth_info() {
  return Json{{"day", 29},       {"dayDivide", "forward"}, {"gender", "male"}, {"hour", 23}, {"isUnknownTime", true},
              {"longitude", 121.5}, {"month", 2},          {"name", " 赵六 "},   {"year", 2000}};
}
// The same birth data as it must appear inside a request body: keys in alphabetical order and the
// name trimmed. It is compared character by character, so any change to page_birth_info has to be
// repeated here.
const std::string kSentBirthInfo =
    R"({"day":29,"dayDivide":"forward","gender":"male","hour":23,"isUnknownTime":true,"longitude":121.5,"month":2,)"
    R"("name":"赵六","year":2000})";

// Builds a valid request for one month's report; "2025-3" is the year-month form this report type
// needs. The spaces around the divide and the index are there to be trimmed. With with_birth false
// the birthInfo key is absent altogether, not null.
Json page_generate(std::int64_t bazi_id, bool with_birth = true) {
  Json in{{"baziId", bazi_id}, {"dayDivide", " current "}, {"reportIndex", " 2025-3 "},
          {"reportType", "ziwei_liuyue_analysis"}};
  if (with_birth) in["birthInfo"] = page_birth_info();
  return in;
}

// GoogleTest builds a new fixture for every test, so the fake's list of received requests starts
// empty and the request counts below hold whatever order the tests run in. Each helper returns
// what the page would see, either the result as JSON text or the error text, so success and
// failure are checked with the same comparison.
class ZiweiReportCommandsTest : public ::testing::Test {
 protected:
  Service service_;
  Session session_;

  // A null state means the signed-in session_; a test passes another state to try a signed-out
  // user. The fixed locale "ja" is what the language header check later looks for.
  std::string generate(const Json& input, account::AuthState* state = nullptr) {
    return seen_by_page(generate_ziwei_report_state(service_.app, state ? *state : session_.state,
                                                    from_page<ZiweiGenerateReportInput>(input), "ja"));
  }
  // Passes no locale on purpose, so the request shows the language header used when the page names
  // none.
  std::string palace(const Json& input, account::AuthState* state = nullptr) {
    return seen_by_page(get_ziwei_palace_reading_state(service_.app, state ? *state : session_.state,
                                                       from_page<ZiweiPalaceReadingInput>(input), std::nullopt));
  }
  // The list command hands back something to wait on, unlike the two helpers above, so the answer
  // exists only after wait(). The query is taken by value and moved on, which lets a test pass a
  // const table entry and use it again.
  std::string list(ReportTypeQuery query, account::AuthState* state = nullptr) {
    return seen_by_page(
        list_ziwei_reports_state(service_.app, state ? *state : session_.state, std::move(query), {}).wait());
  }
};

TEST_F(ZiweiReportCommandsTest, TheReportRequestAsSent) {
  // The id arrives as text under a snake_case key, yet the page must get the number 57 under
  // reportId. The missing end time becomes null instead of being left out.
  service_.fake.on("POST", kGenerate, ok(R"({"report_id":"57"})"));
  EXPECT_EQ(generate(page_generate(0)), R"({"estimatedEndTime":null,"reportId":57})");
  EXPECT_EQ(generate(page_generate(12)), R"({"estimatedEndTime":null,"reportId":57})");
  const auto sent = service_.fake.requests("POST", kGenerate);
  // Stops the test here if a request is missing, since the lines below index into the list.
  ASSERT_EQ(sent.size(), 2u);
  // Chart 0 has no saved birth data behind it, so the request carries it. The spaces from
  // page_generate are gone from the divide and the index, and version 1 is added although the page
  // never gave it.
  EXPECT_EQ(sent[0].body, R"({"bazi_id":0,"birthInfo":)" + kSentBirthInfo +
                              R"(,"dayDivide":"current","report_index":"2025-3","report_type":"ziwei_liuyue_analysis",)"
                              R"("version":1})");
  EXPECT_EQ(sent[1].body, R"({"bazi_id":12,"dayDivide":"current","report_index":"2025-3",)"
                          R"("report_type":"ziwei_liuyue_analysis","version":1})")
      << "birth data goes only with chart 0";
  EXPECT_EQ(sent[0].header("x-custom-lang"), "ja");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken);

  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // An id of 0 counts as no id. A short message from the service reaches the page unchanged,
  // spaces included, while one of 300 characters is replaced by the general failure code. A 503
  // with an empty body gives a text holding the status, and a dropped connection has a code of its
  // own.
  const Case cases[] = {
      {"id 0", ok(R"({"reportId":0})"), "ZIWEI_GENERATE_INVALID_RESPONSE"},
      {"no id", ok(R"({"estimatedEndTime":"soon"})"), "ZIWEI_GENERATE_INVALID_RESPONSE"},
      {"no data", FakeReply::json(200, R"({"error":0})"), "ZIWEI_GENERATE_INVALID_RESPONSE"},
      {"message of 300", FakeReply::json(200, R"({"error":1,"message":")" + repeat("忙", 300) + "\"}"),
       "ZIWEI_GENERATE_FAILED"},
      {"short message", FakeReply::json(200, R"({"error":1,"message":" 积分不足 "})"), " 积分不足 "},
      {"503", FakeReply::json(503, ""), "紫微报告生成暂不可用（503）"},
      {"no answer", FakeReply::dropped(), "ZIWEI_GENERATE_NETWORK_ERROR"},
  };
  // Setting a reply for the same method and path again replaces the one before it, so each pass
  // sees its own case.
  for (const Case& c : cases) {
    service_.fake.on("POST", kGenerate, c.reply);
    EXPECT_EQ(generate(page_generate(12)), c.answer) << c.what;
  }
  // Two requests from the start plus seven cases make nine. The 503 and the dropped connection are
  // among them, so a repeated POST would raise the count; starting a report twice is what this
  // rules out.
  EXPECT_EQ(service_.fake.requests("POST", kGenerate).size(), 2 + std::size(cases)) << "sent once each";
}

TEST_F(ZiweiReportCommandsTest, ThePalaceReading) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // The 2 MiB case pads a valid reply with trailing spaces, which JSON allows, so it passes only
  // if the size limit for readings is above 2 MiB; the default in report_call is 1 MiB. 4,194,305
  // bytes is one more than 4 MiB and is refused with its own text. In the blank case the markdown
  // text does not stand in for a blank content.
  const Case cases[] = {
      {"plain text", ok(R"(" 紫微坐命 ")"), R"({"content":"紫微坐命"})"},
      {"2 MiB reply", FakeReply::json(200, R"({"error":0,"data":"长文"})" + std::string(2'097'152, ' ')),
       R"({"content":"长文"})"},
      {"reading key", ok(R"({"reading":"天府坐命"})"), R"({"content":"天府坐命"})"},
      {"blank texts", ok(R"({"content":" ","markdown":"x"})"), "ZIWEI_PALACE_READING_INVALID_RESPONSE"},
      {"no data", FakeReply::json(200, R"({"error":0,"data":null})"), "ZIWEI_PALACE_READING_INVALID_RESPONSE"},
      {"refused", FakeReply::json(200, R"({"error":9})"), "ZIWEI_PALACE_READING_FAILED"},
      {"over 4 MiB", FakeReply::json(200, std::string(4'194'305, ' ')), "紫微单宫解读返回内容异常"},
      {"no answer", FakeReply::dropped(), "ZIWEI_PALACE_READING_NETWORK_ERROR"},
  };
  // Chart 0 needs the birth data beside the palace name, and the padded name shows that it is
  // trimmed before sending.
  const Json input{{"baziId", 0}, {"birthInfo", page_birth_info()}, {"palace", " 仆役 "}};
  for (const Case& c : cases) {
    service_.fake.on("POST", kPalace, c.reply);
    EXPECT_EQ(palace(input), c.answer) << c.what;
  }
  const auto sent = service_.fake.requests("POST", kPalace);
  // One request per case, so neither the oversized reply nor the dropped connection leads to a
  // second try. It also guards the use of sent[0] below.
  ASSERT_EQ(sent.size(), std::size(cases));
  EXPECT_EQ(sent[0].body, R"({"bazi_id":0,"birthInfo":)" + kSentBirthInfo + R"(,"palace":"仆役"})");
  // Without a locale from the page the header falls back to zh-Hans.
  EXPECT_EQ(sent[0].header("x-custom-lang"), "zh-Hans");
}

TEST_F(ZiweiReportCommandsTest, TheSessionComesFirstThenTheInputAndNothingIsSent) {
  // Birth data is checked even for saved chart 12, where it would not be sent, so hour 24 still
  // fails the request.
  Json bad_birth = page_generate(12);
  bad_birth["birthInfo"]["hour"] = 24;
  // The name is written with the traditional 宮; the accepted name uses 宫, so this is an unknown
  // palace.
  Json bad_palace{{"baziId", 3}, {"palace", "命宮"}};
  EXPECT_EQ(generate(page_generate(0, false)), "ZIWEI_BIRTH_INFO_REQUIRED");
  EXPECT_EQ(generate(bad_birth), "INVALID_ZIWEI_BIRTH_INFO");
  EXPECT_EQ(palace(Json{{"baziId", 0}, {"palace", "命宫"}}), "ZIWEI_BIRTH_INFO_REQUIRED");
  EXPECT_EQ(palace(bad_palace), "INVALID_ZIWEI_PALACE");
  EXPECT_EQ(list({"ziwei", {}, {}}), "INVALID_ZIWEI_REPORT_TYPE");
  EXPECT_EQ(seen_by_page(get_ziwei_report_progress_state(service_.app, session_.state, 0, {}).wait()),
            "INVALID_ZIWEI_REPORT_ID");
  EXPECT_EQ(seen_by_page(get_ziwei_report_state(service_.app, session_.state, -3, {}).wait()),
            "INVALID_ZIWEI_REPORT_ID");
  // Asks for requests on every path, so one sent to an unexpected path would show up too.
  EXPECT_TRUE(service_.fake.requests().empty());
  // Rejected input must leave the stored session in place; a wrong form entry does not sign the
  // user out.
  EXPECT_TRUE(session_.store->contents().has_value());

  Session signed_out(false);
  // Wrong in several ways at once: a negative id, an unknown type and no birth data. Whichever
  // error comes back therefore tells which check ran first.
  Json bad_everything = page_generate(-1, false);
  bad_everything["reportType"] = "x";
  EXPECT_EQ(generate(bad_everything, &signed_out.state), "AUTH_REQUIRED");
  EXPECT_EQ(palace(bad_palace, &signed_out.state), "AUTH_REQUIRED");
  EXPECT_EQ(list({"x", {}, {}}, &signed_out.state), "AUTH_REQUIRED");
  // Id 0 while signed out gives the id error and not AUTH_REQUIRED, the reverse of the commands
  // above. Reordering the checks in the reads would change what a signed-out page is told.
  EXPECT_EQ(seen_by_page(get_ziwei_report_progress_state(service_.app, signed_out.state, 0, {}).wait()),
            "INVALID_ZIWEI_REPORT_ID")
      << "the reads check their arguments first";
  // The same input with a valid session now gets as far as the input checks, where the id is
  // looked at first.
  EXPECT_EQ(generate(bad_everything), "INVALID_ZIWEI_BAZI_ID");
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(ZiweiReportCommandsTest, ProgressAndResult) {
  // The message holds only spaces, so it counts as none and the page gets the text built from the
  // status.
  service_.fake.on("GET", kProgress, FakeReply::json(503, R"({"error":503,"message":"  "})"));
  EXPECT_EQ(seen_by_page(get_ziwei_report_progress_state(service_.app, session_.state, 57, {}).wait()),
            "紫微报告进度暂不可用（503）");
  // Unlike the report POST, this read is sent again after a 503. It has no effect on the service,
  // so repeating it is harmless.
  EXPECT_EQ(service_.fake.requests("GET", kProgress).size(), 2u) << "repeated once";

  // Status and percentage come as text, and one key is snake_case; the page still gets the numbers
  // 1 and 12. Times the service leaves out become null.
  service_.fake.on("GET", kProgress, ok(R"({"status":"1","progress_percentage":"12.4","remainingSeconds":30})"));
  EXPECT_EQ(seen_by_page(get_ziwei_report_progress_state(service_.app, session_.state, 57, {}).wait()),
            R"({"elapsedSeconds":null,"estimatedEndTime":null,"progressPercentage":12,"remainingSeconds":30,"status":1})");

  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // The report may sit under a "report" key. Once that key is present it decides: null there is an
  // error even though the fields beside it would make a valid report. Status 3 is outside the
  // known range and becomes 0, a missing index becomes "0", and a report without a type is
  // refused.
  const Case cases[] = {
      {"typed report", ok(R"({"report":{"id":57,"reportType":"ziwei_analysis","status":3,"baziId":8,"answerContent":"全文"}})"),
       R"({"answerContent":"全文","baziId":8,"baziName":null,"createdAt":null,"estimatedEndTime":null,"id":57,)"
       R"("reportIndex":"0","reportType":"ziwei_analysis","status":0,"title":null})"},
      {"no type", ok(R"({"id":57,"answerContent":"全文"})"), "ZIWEI_REPORT_INVALID_RESPONSE"},
      {"report null", ok(R"({"report":null,"id":57,"reportType":"ziwei_analysis"})"), "ZIWEI_REPORT_INVALID_RESPONSE"},
      {"blank message", FakeReply::json(200, R"({"error":5,"message":""})"), "ZIWEI_REPORT_LOAD_FAILED"},
  };
  for (const Case& c : cases) {
    service_.fake.on("GET", kResult, c.reply);
    EXPECT_EQ(seen_by_page(get_ziwei_report_state(service_.app, session_.state, 57, "en").wait()), c.answer) << c.what;
  }
  // The reads above pass the locale "en", and it must not turn up as a query on the path.
  EXPECT_EQ(service_.fake.requests("GET", kResult).front().target, kResult) << "no query";
}

TEST_F(ZiweiReportCommandsTest, ThePagedList) {
  // Four items come in and three stay, because the one typed bazi_analysis does not belong in a
  // ziwei list; items with no type are kept. They are sorted by falling id, so 10, 10, 9.
  service_.fake.on("GET", kList,
                   ok(R"({"items":[{"id":9,"status":1},{"id":10,"status":3,"bazi_id":4},{"id":10,"status":-1},)"
                      R"({"id":11,"reportType":"bazi_analysis"}],"limit":75})"));
  struct Case {
    ReportTypeQuery query;
    std::string target;
  };
  // The query's values stand in the order type, limit, page, while the address puts page before
  // limit. Missing values become page 1 and limit 50, a limit of 0 is raised to 1, and 500 is cut
  // to 100.
  const Case cases[] = {
      {{" ziwei_analysis ", std::nullopt, std::nullopt}, "?type=ziwei_analysis&page=1&limit=50"},
      {{"ziwei_dayun_analysis", 0, 0}, "?type=ziwei_dayun_analysis&page=1&limit=1"},
      {{"ziwei_liunian_analysis", 500, 4}, "?type=ziwei_liunian_analysis&page=4&limit=100"},
  };
  for (const Case& c : cases) {
    const std::string answer = list(c.query);
    // Requests pile up over the loop, so the last one belongs to this case.
    EXPECT_EQ(service_.fake.requests("GET", kList).back().target, kList + c.target);
    const Json page = Json::parse(answer);
    ASSERT_EQ(page["items"].size(), 3u) << answer;
    EXPECT_EQ(page["items"][0]["baziId"], 4);
    EXPECT_EQ(page["items"][0]["status"], 0) << "ziwei keeps -1 to 2";
    EXPECT_EQ(page["items"][1]["status"], -1) << "equal ids keep the service's order";
    EXPECT_EQ(page["items"][2]["id"], 9);
    EXPECT_EQ(page["limit"], 75) << "the reply's limit, within 100";
    // The reply gives no total, so it is the three items left after filtering, not the four
    // received. At 75 to a page they fill one page.
    EXPECT_EQ(page["total"], 3);
    EXPECT_EQ(page["totalPages"], 1);
  }
  // A message of 241 characters is already too long to show, so the list's own failure code takes
  // its place.
  service_.fake.on("GET", kList, FakeReply::json(200, R"({"error":3,"message":")" + repeat("长", 241) + "\"}"));
  EXPECT_EQ(list({"ziwei_analysis", {}, {}}), "ZIWEI_REPORTS_LOAD_FAILED");
}

TEST(ReportCall, TheRequestTakesTheEndpointsLimitsAndTheSession) {
  Service service;
  Session session;
  // Sets a cap and timeout that differ from the defaults, so a limit that was not carried over to
  // the client or the request would show. The named fields must stay in the order the struct
  // declares them.
  auto call = report_call(service.app, session.state, service::HttpMethod::Get,
                          {.path = "/v1/x", .label = "l", .cap = 123, .timeout = std::chrono::seconds(45)}, "en");
  ASSERT_TRUE(call.ok()) << call.error();
  EXPECT_EQ(call->client.timeout(), std::chrono::seconds(45));
  EXPECT_EQ(call->request.cap(), 123u);
  EXPECT_EQ(call->request.url(), service.fake.origin() + "/v1/x");
  EXPECT_TRUE(call->request.carries_token());
  EXPECT_EQ(call->snapshot.session.token, kToken);
  // Only the path is given, which pins the defaults: 20 seconds and 1 MiB (1,048,576 bytes).
  auto defaults = report_call(service.app, session.state, service::HttpMethod::Post, {.path = "/v1/y"}, {});
  ASSERT_TRUE(defaults.ok());
  EXPECT_EQ(defaults->client.timeout(), std::chrono::seconds(20));
  EXPECT_EQ(defaults->request.cap(), 1'048'576u);
}

// The eleven commands by name, through the registry and its argument readers.
TEST_F(ZiweiReportCommandsTest, ThePageReachesTheChartReportCommandsByName) {
  const std::string generated = R"({"estimatedEndTime":null,"reportId":57})";
  for (const char* path : {"/v1/deepseek/generateReport", "/v1/deepseek/generateDailyReport", kGenerate}) {
    service_.fake.on("POST", path, ok(R"({"reportId":57})"));
  }
  service_.fake.on("POST", kPalace, ok(R"("解读")"));
  service_.fake.on("GET", "/v1/deepseek/progress/57", ok(R"({"status":2})"));
  service_.fake.on("GET", kProgress, ok(R"({"status":1,"progress":50})"));
  // The reply holds nothing but the id. The type and the chart id in the answer expected below
  // come from the command's arguments, whereas a ziwei result has to name its own type.
  service_.fake.on("GET", "/v1/deepseek/getReport/57", ok(R"({"id":57})"));
  service_.fake.on("GET", kResult, ok(R"({"id":57,"reportType":"ziwei_analysis"})"));
  service_.fake.on("POST", "/v1/deepseek/getReports", ok("[]"));
  service_.fake.on("GET", "/v1/deepseek/getReportsByType", ok("[]"));
  service_.fake.on("GET", kList, ok("[]"));

  // The same snapshot with birth_time in place of birthTime; the page may use either spelling.
  Json snake_snapshot = page_snapshot();
  snake_snapshot["birth_time"] = snake_snapshot["birthTime"];
  snake_snapshot.erase("birthTime");
  // 256 is one more than an 8-bit field can hold, so reading the arguments fails before the daily
  // report's own checks run.
  Json day_256 = page_daily_input();
  day_256["user"]["currentLiuRi"]["day"] = 256;
  const Json empty_page = Json::parse(R"({"items":[],"limit":30,"page":1,"total":0,"totalPages":0})");
  // Each entry gives the command, its arguments, whether it should succeed, and the answer. A null
  // locale or page counts as not given. Progress with status 2 and no percentage reads as 100,
  // while status 1 keeps the 50 it was sent. The lists by type wrap an empty array in a page
  // object, but list_bazi_reports returns the bare array.
  const PageCase cases[] = {
      {"generate_bazi_report", Json{{"input", page_report_input()}, {"locale", nullptr}}, true, generated},
      {"generate_bazi_report",
       Json{{"input", {{"baziId", 0}, {"reportIndex", "0"}, {"reportType", "bazi_analysis"}, {"user", snake_snapshot}}}},
       true, generated},
      {"generate_bazi_daily_report", Json{{"input", page_daily_input()}}, true, generated},
      {"generate_ziwei_report", Json{{"input", page_generate(0)}, {"locale", "en"}}, true, generated},
      {"get_ziwei_palace_reading", Json{{"input", {{"baziId", 5}, {"palace", "命宫"}}}}, true, R"({"content":"解读"})"},
      {"get_bazi_report_progress", Json{{"reportId", 57}, {"reportType", "bazi_analysis"}}, true,
       R"({"elapsedSeconds":null,"estimatedEndTime":null,"progressPercentage":100,"remainingSeconds":null,"status":2})"},
      {"get_ziwei_report_progress", Json{{"reportId", 57}}, true,
       R"({"elapsedSeconds":null,"estimatedEndTime":null,"progressPercentage":50,"remainingSeconds":null,"status":1})"},
      {"get_bazi_report", Json{{"baziId", 3}, {"reportId", 57}, {"reportType", "dayun_analysis"}}, true,
       R"({"answerContent":null,"baziId":3,"baziName":null,"createdAt":null,"estimatedEndTime":null,"id":57,)"
       R"("reportIndex":"0","reportType":"dayun_analysis","status":0,"title":null})"},
      {"get_ziwei_report", Json{{"reportId", 57}}, true, ""},
      {"list_bazi_reports", Json{{"baziId", 0}}, true, "[]"},
      {"list_bazi_reports_by_type", Json{{"reportType", "bazi_analysis"}, {"page", nullptr}}, true, empty_page.dump()},
      {"list_ziwei_reports", Json{{"reportType", "ziwei_analysis"}, {"limit", 30}, {"page", 1}}, true,
       empty_page.dump()},
      // The shell's argument errors, before any rule of the command.
      {"generate_bazi_daily_report", Json{{"input", day_256}}, false,
       "invalid args `input` for command `generate_bazi_daily_report`: invalid value: integer `256`, expected u8"},
      {"generate_bazi_report", Json{{"input", {{"baziId", "0"}}}}, false,
       "invalid args `input` for command `generate_bazi_report`: invalid type: string \"0\", expected i64"},
      {"generate_ziwei_report", Json{{"input", {{"baziId", 0}, {"birthInfo", {{"day", -1}}}}}}, false,
       "invalid args `input` for command `generate_ziwei_report`: invalid value: integer `-1`, expected u8"},
      {"get_ziwei_palace_reading", Json{{"input", {{"baziId", 0}}}}, false,
       "invalid args `input` for command `get_ziwei_palace_reading`: missing field `palace`"},
      {"list_bazi_reports_by_type", Json{{"reportType", "bazi_analysis"}, {"limit", -1}}, false,
       "invalid args `limit` for command `list_bazi_reports_by_type`: invalid value: integer `-1`, expected u32"},
      {"get_bazi_report", Json{{"reportId", 57}, {"reportType", "bazi_analysis"}}, false,
       "invalid args `baziId` for command `get_bazi_report`: command get_bazi_report missing required key baziId"},
  };
  expect_page_answers(service_, session_, cases);
  // Two of the three generate_bazi_report entries are valid. A count of two shows that the one
  // with a text id was turned away before anything was sent.
  EXPECT_EQ(service_.fake.requests("POST", "/v1/deepseek/generateReport").size(), 2u);
  EXPECT_EQ(service_.fake.requests("POST", kGenerate).at(0).header("x-custom-lang"), "en");
}

}  // namespace
}  // namespace zuvo::reports
