// The bazi report commands against the loopback fake service through the
// real pipeline: the request bodies as sent, the reply rules of a request,
// the progress and result reads, the two lists with their queries, bad input
// that sends nothing, and a 401 with the session unchanged or replaced.
#include "reports/bazi_report_requests.h"
#include "reports/chart_report_lists.h"
#include "reports/chart_report_reads.h"
#include "service/json_readers.h"

#include "reports_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace zuvo::reports {
namespace {

using namespace test_support;

constexpr const char* kGenerate = "/v1/deepseek/generateReport";
constexpr const char* kDaily = "/v1/deepseek/generateDailyReport";
constexpr const char* kProgress = "/v1/deepseek/progress/41";
constexpr const char* kDailyProgress = "/v1/deepseek/daily/progress/41";
constexpr const char* kResult = "/v1/deepseek/getReport/41";
constexpr const char* kList = "/v1/deepseek/getReports";
constexpr const char* kByType = "/v1/deepseek/getReportsByType";

class BaziReportCommandsTest : public ::testing::Test {
 protected:
  Service service_;
  Session session_;

  std::string generate(const Json& input, const std::optional<std::string>& locale = std::nullopt) {
    return seen_by_page(generate_bazi_report_state(service_.app, session_.state,
                                                   from_page<BaziGenerateReportInput>(input), locale));
  }
  std::string daily(const Json& input) {
    return seen_by_page(generate_bazi_daily_report_state(service_.app, session_.state,
                                                         from_page<BaziGenerateDailyReportInput>(input), "th"));
  }
  std::string progress(std::int64_t id, const std::string& type) {
    return seen_by_page(get_bazi_report_progress_state(service_.app, session_.state, id, type, std::nullopt).wait());
  }
  std::string result(std::int64_t bazi_id, std::int64_t id, const std::string& type) {
    return seen_by_page(get_bazi_report_state(service_.app, session_.state, bazi_id, id, type, "ko").wait());
  }
  std::string by_type(ReportTypeQuery query) {
    return seen_by_page(list_bazi_reports_by_type_state(service_.app, session_.state, std::move(query), {}).wait());
  }
};

TEST_F(BaziReportCommandsTest, RequestsSendTheCleanedInputOnce) {
  service_.fake.on("POST", kGenerate, ok(R"({"reportId":17,"estimatedEndTime":"2024-03-05 10:30:00"})"));
  service_.fake.on("POST", kDaily, ok(R"({"report_id":" 18 "})"));
  EXPECT_EQ(generate(page_report_input("liuyue_analysis", "2024-3-5T10:22", 12), "en-US"),
            R"({"estimatedEndTime":"2024-03-05 10:30:00","reportId":17})");
  EXPECT_EQ(daily(page_daily_input(" 甲子 ", "2024-03-05")), R"({"estimatedEndTime":null,"reportId":18})");

  const auto sent = service_.fake.requests("POST", kGenerate);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"bazi_id":12,"message":"","report_index":"2024-03-05 10:22:00",)"
                          R"("report_type":"liuyue_analysis","user":)" +
                              kSentSnapshot + R"(,"version":4})");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(sent[0].header("x-custom-lang"), "en-US");
  EXPECT_EQ(sent[0].header("content-type"), "application/json");
  const auto sent_daily = service_.fake.requests("POST", kDaily);
  ASSERT_EQ(sent_daily.size(), 1u);
  EXPECT_EQ(sent_daily[0].body,
            R"({"ganzhi":"甲子","message":"","report_date":"2024-3-5","user":)" + kSentSnapshot + R"(,"version":3})");
  EXPECT_EQ(sent_daily[0].header("x-custom-lang"), "th");

  generate(page_report_input(), "en_US");
  EXPECT_EQ(service_.fake.requests("POST", kGenerate).back().header("x-custom-lang"), "zh-Hans");
}

TEST_F(BaziReportCommandsTest, RequestRepliesAndFailures) {
  const std::string message240 = repeat("忙", 238) + "  ";
  struct Case {
    const char* what;
    FakeReply reply;
    std::string report;
    std::string daily;
  };
  const Case cases[] = {
      {"id as spaced text", ok(R"({"report_id":" 17 "})"), R"({"estimatedEndTime":null,"reportId":17})",
       R"({"estimatedEndTime":null,"reportId":17})"},
      {"estimate of 129", ok(R"({"reportId":2,"estimatedEndTime":")" + repeat("x", 129) + "\"}"),
       R"({"estimatedEndTime":null,"reportId":2})", R"({"estimatedEndTime":null,"reportId":2})"},
      {"null id beside an id", ok(R"({"reportId":null,"id":5})"), "BAZI_REPORT_GENERATE_INVALID_RESPONSE",
       "BAZI_DAILY_REPORT_GENERATE_INVALID_RESPONSE"},
      {"id 0", ok(R"({"reportId":0})"), "BAZI_REPORT_GENERATE_INVALID_RESPONSE",
       "BAZI_DAILY_REPORT_GENERATE_INVALID_RESPONSE"},
      {"id 3.5", ok(R"({"reportId":3.5})"), "BAZI_REPORT_GENERATE_INVALID_RESPONSE",
       "BAZI_DAILY_REPORT_GENERATE_INVALID_RESPONSE"},
      {"no data", FakeReply::json(200, R"({"error":0})"), "BAZI_REPORT_GENERATE_INVALID_RESPONSE",
       "BAZI_DAILY_REPORT_GENERATE_INVALID_RESPONSE"},
      {"message with blanks", FakeReply::json(200, R"({"error":1,"message":"  busy  "})"), "  busy  ", "  busy  "},
      {"message of 240", FakeReply::json(200, R"({"error":1,"message":")" + message240 + "\"}"), message240,
       message240},
      {"message of 241", FakeReply::json(200, R"({"error":1,"message":")" + message240 + " \"}"),
       "BAZI_REPORT_GENERATE_FAILED", "BAZI_DAILY_REPORT_GENERATE_FAILED"},
      {"blank message", FakeReply::json(200, R"({"error":1,"message":" \t "})"), "BAZI_REPORT_GENERATE_FAILED",
       "BAZI_DAILY_REPORT_GENERATE_FAILED"},
      {"503 without a message", FakeReply::json(503, R"({"error":503})"), "八字报告生成暂不可用（503）",
       "八字流日报告生成暂不可用（503）"},
      {"503 with a message", FakeReply::json(503, R"({"error":503,"message":" 维护中 "})"), " 维护中 ", " 维护中 "},
      {"over 1 MiB", FakeReply::json(200, std::string(1'048'577, ' ')), "八字报告生成返回内容异常",
       "八字流日报告生成返回内容异常"},
      {"undecodable", FakeReply::json(200, "{\"error\":0,"), "八字报告生成返回了无法识别的结果",
       "八字流日报告生成返回了无法识别的结果"},
      {"error as text", FakeReply::json(200, R"({"error":"0","data":{"reportId":1}})"),
       "八字报告生成返回了无法识别的结果", "八字流日报告生成返回了无法识别的结果"},
      {"no answer", FakeReply::dropped(), "BAZI_REPORT_GENERATE_NETWORK_ERROR",
       "BAZI_DAILY_REPORT_GENERATE_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    Service service;
    service.fake.on("POST", kGenerate, c.reply);
    service.fake.on("POST", kDaily, c.reply);
    EXPECT_EQ(seen_by_page(generate_bazi_report_state(service.app, session_.state,
                                                      from_page<BaziGenerateReportInput>(page_report_input()), {})),
              c.report)
        << c.what;
    EXPECT_EQ(seen_by_page(generate_bazi_daily_report_state(
                  service.app, session_.state, from_page<BaziGenerateDailyReportInput>(page_daily_input()), {})),
              c.daily)
        << c.what;
    EXPECT_EQ(service.fake.requests().size(), 2u) << "each sent once: " << c.what;
  }
}

TEST_F(BaziReportCommandsTest, BadInputSendsNothingAndComesBeforeTheSession) {
  Json bad_user = page_report_input();
  bad_user["user"]["gender"] = "Male";
  EXPECT_EQ(generate(page_report_input("liuri_analysis", "2024-3-5")), "INVALID_BAZI_REPORT_TYPE");
  EXPECT_EQ(generate(bad_user), "INVALID_BAZI_REPORT_USER");
  EXPECT_EQ(daily(page_daily_input("乙丑")), "INVALID_BAZI_DAILY_REPORT_CONTEXT");
  EXPECT_EQ(progress(0, "bazi_analysis"), "INVALID_BAZI_REPORT_ID");
  EXPECT_EQ(progress(41, "Bazi_analysis"), "INVALID_BAZI_REPORT_TYPE");
  EXPECT_EQ(result(5, 41, "liuri_analysis"), "INVALID_BAZI_DAILY_REPORT_PROFILE");
  EXPECT_EQ(result(-1, 41, "bazi_analysis"), "INVALID_BAZI_REPORT_ID");
  EXPECT_EQ(result(0, 41, " dayun "), "INVALID_BAZI_REPORT_TYPE");
  EXPECT_EQ(by_type({"Dayun_analysis", {}, {}}), "INVALID_BAZI_REPORT_TYPE");
  EXPECT_EQ(seen_by_page(list_bazi_reports_state(service_.app, session_.state, -1, {})), "INVALID_BAZI_REPORT_ID");
  EXPECT_TRUE(service_.fake.requests().empty());
  EXPECT_TRUE(session_.store->contents().has_value()) << "the session is untouched";

  Session signed_out(false);
  const auto out = [&](auto call) { return seen_by_page(call(signed_out.state)); };
  Json bad_id = bad_user;
  bad_id["baziId"] = -1;
  EXPECT_EQ(out([&](auto& s) { return generate_bazi_report_state(service_.app, s, from_page<BaziGenerateReportInput>(bad_id), {}); }),
            "INVALID_BAZI_REPORT_ID")
      << "the id comes first, before the broken snapshot and the session";
  EXPECT_EQ(out([&](auto& s) { return generate_bazi_report_state(service_.app, s, from_page<BaziGenerateReportInput>(page_report_input()), {}); }),
            "AUTH_REQUIRED");
  EXPECT_EQ(out([&](auto& s) { return list_bazi_reports_state(service_.app, s, -1, {}); }), "INVALID_BAZI_REPORT_ID");
  EXPECT_EQ(out([&](auto& s) { return list_bazi_reports_by_type_state(service_.app, s, {"x", {}, {}}, {}).wait(); }),
            "INVALID_BAZI_REPORT_TYPE");
  EXPECT_EQ(out([&](auto& s) { return get_bazi_report_progress_state(service_.app, s, 41, "bazi_analysis", {}).wait(); }),
            "AUTH_REQUIRED");
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(BaziReportCommandsTest, ProgressPathsAndReplies) {
  service_.fake.on("GET", kDailyProgress, ok(R"({"status":1,"progressPercentage":33.5})"));
  EXPECT_EQ(progress(41, " liuri_analysis "),
            R"({"elapsedSeconds":null,"estimatedEndTime":null,"progressPercentage":34,"remainingSeconds":null,"status":1})");
  const auto daily_sent = service_.fake.requests("GET", kDailyProgress);
  ASSERT_EQ(daily_sent.size(), 1u);
  EXPECT_EQ(daily_sent[0].target, kDailyProgress) << "the type is not sent";
  EXPECT_EQ(daily_sent[0].header("authorization"), "Bearer " + kToken);

  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  const auto shown = [](int percent, int status) {
    return R"({"elapsedSeconds":null,"estimatedEndTime":null,"progressPercentage":)" + std::to_string(percent) +
           R"(,"remainingSeconds":null,"status":)" + std::to_string(status) + "}";
  };
  const Case cases[] = {
      {"spaced text", ok(R"({"status":1,"progress":" 66.6 ","elapsedSeconds":"17"})"),
       R"({"elapsedSeconds":17,"estimatedEndTime":null,"progressPercentage":67,"remainingSeconds":null,"status":1})"},
      {"boolean counts as absent", ok(R"({"status":2,"progressPercentage":true})"), shown(100, 2)},
      {"finished without a figure", ok(R"({"status":2})"), shown(100, 2)},
      {"data a text", ok(R"("working")"), shown(0, 0)},
      {"data null", ok("null"), "BAZI_REPORT_PROGRESS_INVALID_RESPONSE"},
      {"blank message", FakeReply::json(200, R"({"error":2,"message":"   "})"), "BAZI_REPORT_PROGRESS_LOAD_FAILED"},
      {"message", FakeReply::json(200, R"({"error":2,"message":" 无此报告 "})"), " 无此报告 "},
      {"over 1 MiB", FakeReply::json(200, std::string(1'048'577, ' ')), "八字报告进度返回内容异常"},
  };
  for (const Case& c : cases) {
    service_.fake.on("GET", kProgress, c.reply);
    EXPECT_EQ(progress(41, "dayun_analysis"), c.answer) << c.what;
  }
  EXPECT_EQ(service_.fake.requests("GET", kProgress).size(), std::size(cases));
}

TEST_F(BaziReportCommandsTest, AGetIsRepeatedOnceAfterA502) {
  service_.fake.on_sequence("GET", kProgress, {FakeReply::json(502, "<html>"), ok(R"({"status":2})")});
  EXPECT_EQ(progress(41, "bazi_analysis"),
            R"({"elapsedSeconds":null,"estimatedEndTime":null,"progressPercentage":100,"remainingSeconds":null,"status":2})");
  EXPECT_EQ(service_.fake.requests("GET", kProgress).size(), 2u);

  service_.fake.on("GET", kResult, FakeReply::json(503, R"({"error":503})"));
  EXPECT_EQ(result(0, 41, "bazi_analysis"), "八字报告暂不可用（503）");
  EXPECT_EQ(service_.fake.requests("GET", kResult).size(), 2u) << "the second answer is final";
}

TEST_F(BaziReportCommandsTest, TheResultOfAReport) {
  struct Case {
    const char* what;
    std::int64_t bazi_id;
    std::string type;
    FakeReply reply;
    std::string answer;
  };
  const std::string natal =
      R"({"answerContent":{"sections":[{"title":"命局"}]},"baziId":12,"baziName":null,"createdAt":null,)"
      R"("estimatedEndTime":null,"id":41,"reportIndex":"0","reportType":"bazi_analysis","status":2,"title":null})";
  const Case cases[] = {
      {"no type takes the requested one", 12, " bazi_analysis ",
       ok(R"({"report":{"id":41,"status":2,"answerContent":{"sections":[{"title":"命局"}]}}})"), natal},
      {"daily report of the own chart", 0, "liuri_analysis",
       ok(R"({"id":41,"report_date":"2024-3-5","baziId":9,"answer_content":"今日"})"),
       R"({"answerContent":"今日","baziId":0,"baziName":null,"createdAt":null,"estimatedEndTime":null,"id":41,)"
       R"("reportIndex":"2024-3-5","reportType":"liuri_analysis","status":0,"title":null})"},
      {"3 MiB reply", 12, "bazi_analysis",
       FakeReply::json(200, R"({"error":0,"data":{"id":41,"status":2,"answerContent":{"sections":[{"title":"命局"}]}}})" +
                                std::string(3'145'728, ' ')),
       natal},
      {"report null beside a usable data", 12, "bazi_analysis",
       ok(R"({"report":null,"id":41,"reportType":"bazi_analysis"})"), "BAZI_REPORT_INVALID_RESPONSE"},
      {"a ziwei type", 12, "bazi_analysis", ok(R"({"id":41,"reportType":"ziwei_analysis"})"),
       "BAZI_REPORT_INVALID_RESPONSE"},
      {"no data", 12, "bazi_analysis", FakeReply::json(200, R"({"error":0,"data":null})"),
       "BAZI_REPORT_INVALID_RESPONSE"},
      {"message of 241", 12, "bazi_analysis",
       FakeReply::json(200, R"({"error":4,"message":")" + repeat("长", 241) + "\"}"), "BAZI_REPORT_LOAD_FAILED"},
  };
  for (const Case& c : cases) {
    service_.fake.on("GET", kResult, c.reply);
    EXPECT_EQ(result(c.bazi_id, 41, c.type), c.answer) << c.what;
  }
  const auto sent = service_.fake.requests("GET", kResult);
  ASSERT_EQ(sent.size(), std::size(cases));
  EXPECT_EQ(sent[0].target, std::string(kResult) + "?type=bazi_analysis");
  EXPECT_EQ(sent[1].target, std::string(kResult) + "?type=liuri_analysis");
  EXPECT_EQ(sent[0].header("x-custom-lang"), "ko");
}

TEST_F(BaziReportCommandsTest, TheChartList) {
  const std::string items =
      R"([{"id":9,"reportType":"bazi_analysis"},{"id":10,"reportType":"liuri_analysis"},)"
      R"({"id":11,"report_date":"2024-3-5"},{"id":12,"reportType":"dayun_analysis","reportIndex":"丙寅"},{"id":-1}])";
  service_.fake.on("POST", kList, ok(items));
  const auto ids = [&](std::int64_t bazi_id) {
    auto listed = list_bazi_reports_state(service_.app, session_.state, bazi_id, std::nullopt);
    if (!listed) return listed.error();
    std::string out;
    for (const auto& s : *listed) out += std::to_string(s.id) + "@" + std::to_string(s.bazi_id) + " ";
    return out;
  };
  EXPECT_EQ(ids(0), "12@0 11@0 10@0 9@0 ");
  EXPECT_EQ(ids(7), "12@7 9@7 ") << "daily reports belong to chart 0 only";
  const auto sent = service_.fake.requests("POST", kList);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, R"({"bazi_id":0})");
  EXPECT_EQ(sent[1].body, R"({"bazi_id":7})");

  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  const Case cases[] = {
      {"no data", FakeReply::json(200, R"({"error":0})"), "[]"},
      {"data a text", ok(R"("none")"), "[]"},
      {"list null hides items", ok(R"({"list":null,"items":[{"id":1,"reportType":"bazi_analysis"}]})"), "[]"},
      {"message", FakeReply::json(200, R"({"error":1,"message":" 稍后再试 "})"), " 稍后再试 "},
      {"502 without a message", FakeReply::text(502, "bad gateway"), "八字报告列表暂不可用（502）"},
      {"over 4 MiB", FakeReply::json(200, std::string(4'194'305, ' ')), "八字报告列表返回内容异常"},
      {"no answer", FakeReply::dropped(), "BAZI_REPORTS_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    service_.fake.on("POST", kList, c.reply);
    EXPECT_EQ(seen_by_page(list_bazi_reports_state(service_.app, session_.state, 3, std::nullopt)), c.answer)
        << c.what;
  }
  EXPECT_EQ(service_.fake.requests("POST", kList).size(), 2 + std::size(cases)) << "the POST is never repeated";
}

TEST_F(BaziReportCommandsTest, ThePageOfOneType) {
  service_.fake.on("GET", kByType,
                   ok(R"({"list":[{"id":3,"status":1},{"id":4,"status":0},{"id":5,"status":2,"title":"x"}],)"
                      R"("pagination":{"page":2,"limit":20,"total":45}})"));
  struct Case {
    ReportTypeQuery query;
    std::string target;
  };
  const Case cases[] = {
      {{" dayun_analysis ", std::nullopt, std::nullopt}, "?type=dayun_analysis&page=1&limit=30&status=1%2C2"},
      {{"liuri_analysis", 0, 0}, "?type=liuri_analysis&page=1&limit=1&status=1%2C2"},
      {{"bazi_analysis", 80, 3}, "?type=bazi_analysis&page=3&limit=50&status=1%2C2"},
  };
  for (const Case& c : cases) {
    const std::string answer = by_type(c.query);
    EXPECT_EQ(service_.fake.requests("GET", kByType).back().target, kByType + c.target);
    EXPECT_EQ(answer, json_text(R"({"items":[)"
                                R"({"baziId":0,"baziName":null,"createdAt":null,"estimatedEndTime":null,"id":5,)"
                                R"("reportIndex":"0","reportType":")" +
                                std::string(service::trim_unicode_whitespace(c.query.report_type)) +
                                R"(","status":2,"title":"x"},)"
                                R"({"baziId":0,"baziName":null,"createdAt":null,"estimatedEndTime":null,"id":3,)"
                                R"("reportIndex":"0","reportType":")" +
                                std::string(service::trim_unicode_whitespace(c.query.report_type)) +
                                R"(","status":1,"title":null}],"limit":20,"page":2,"total":45,"totalPages":3})"));
  }
  const auto query = service_.fake.requests("GET", kByType).front().query;
  EXPECT_EQ(query.size(), 4u);
  EXPECT_NE(std::find(query.begin(), query.end(), std::pair<std::string, std::string>{"status", "1,2"}), query.end());

  service_.fake.on("GET", kByType, ok("[]"));
  EXPECT_EQ(by_type({"bazi_analysis", 10, 3}), R"({"items":[],"limit":10,"page":3,"total":0,"totalPages":0})");
}

TEST_F(BaziReportCommandsTest, A401EndsTheSessionOnlyWhenItIsUnchanged) {
  service_.fake.on("POST", kGenerate, FakeReply::json(401, "{}"));
  EXPECT_EQ(generate(page_report_input()), "AUTH_EXPIRED");
  EXPECT_EQ(session_.store->contents(), std::nullopt);
  EXPECT_EQ(generate(page_report_input()), "AUTH_REQUIRED");
  EXPECT_EQ(service_.fake.requests("POST", kGenerate).size(), 1u);

  Session other;
  service_.fake.on("GET", kProgress, FakeReply::json(401, R"({"error":401,"message":"expired"})"));
  EXPECT_EQ(seen_by_page(get_bazi_report_progress_state(service_.app, other.state, 41, "bazi_analysis", {}).wait()),
            "AUTH_EXPIRED");
  EXPECT_EQ(service_.fake.requests("GET", kProgress).size(), 1u) << "a 401 is not repeated";

  Session replaced;
  service_.fake.on("POST", kDaily, FakeReply::json(401, "{}").after(std::chrono::seconds(2)));
  const std::size_t before = service_.fake.requests().size();
  auto answer = std::async(std::launch::async, [&] {
    return seen_by_page(generate_bazi_daily_report_state(
        service_.app, replaced.state, from_page<BaziGenerateDailyReportInput>(page_daily_input()), {}));
  });
  ASSERT_TRUE(service_.fake.wait_for_requests(before + 1, std::chrono::seconds(10)));
  ASSERT_TRUE(account::replace_session(replaced.state, "other.session-token-abcdefghij", 7200).ok());
  EXPECT_EQ(answer.get(), "AUTH_SESSION_CHANGED");
  auto now = account::stored_session_snapshot(replaced.state);
  ASSERT_TRUE(now.ok());
  EXPECT_EQ(now->session.token, "other.session-token-abcdefghij") << "the new sign-in stays";
}

}  // namespace
}  // namespace zuvo::reports
