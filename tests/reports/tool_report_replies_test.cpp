// Reading what the service answers about the report on a saved record: the
// four status rules of a report request, the record a report read projects
// (the target search, qimen without it), the progress of a palm or face
// report and the state of a life K-line report; then the same rules seen
// through the commands against the loopback fake service.
#include "reports/tool_report_replies.h"
#include "reports/tool_report_reads.h"
#include "reports/tool_report_requests.h"

#include "reports_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zuvo::reports {
namespace {

using namespace test_support;

// Checks the reply readers on two levels: first the plain functions on hand-written JSON, then the
// functions that send a request and read the reply from the loopback service. Tables pair an input
// with the exact dumped text, so key order, null fields and number forms are part of what is
// checked. Refusals show up as "unusable" or an empty string on the first level and as an error
// code on the second. The requested record is 42 nearly throughout, so another id in the data
// shows whether the request or the reply decides.
std::string summary_of(StatusRule rule, const char* data) {
  const auto summary = report_request_summary(rule, Json::parse(data), 42);
  return summary ? Json(*summary).dump() : "unusable";
}

// The estimate is pasted in as raw JSON, so a text must bring its own quotes: the argument "10:00"
// with its quotes, 42 and 3 give {"estimatedEndTime":"10:00","recordId":42,"status":3}.
std::string summary_text(std::string_view estimate, std::int64_t id, int status) {
  return R"({"estimatedEndTime":)" + std::string(estimate) + R"(,"recordId":)" + std::to_string(id) + R"(,"status":)" +
         std::to_string(status) + "}";
}

// The rules also differ in whose record id counts. Asked for 42, Tool keeps 42 although the data
// says 77; Liuyao takes the 77 and finds a reply without a usable id unusable; Divination refuses
// a foreign 43 but passes over an id that is not positive, such as -3.
TEST(ReportRequestSummary, EachRuleReadsTheStatusItsOwnWay) {
  struct Case {
    StatusRule rule;
    const char* data;
    std::string summary;
  };
  // 129 characters are too long for an estimate: it becomes null and the rest of the summary
  // stays. The string needs a name because the table keeps only a pointer into it.
  const std::string long_estimate = R"({"estimatedEndTime":")" + repeat("x", 129) + "\"}";
  // The first spelling present decides, even when its value is useless: estimatedEndTime null
  // hides estimated_end_time, and recordId 0 hides a good id. Whole numbers in text count, so " 2
  // " is 2, while 2.5 is out and falls back to 1. Where the answer decides, content gives 2 and no
  // content gives 1: false and an object are content under Divination, null and blank text are
  // not.
  const Case cases[] = {
      // Tool: `data` may be absent; -1..2, else 1.
      {StatusRule::Tool, "null", summary_text("null", 42, 1)},
      {StatusRule::Tool, R"({"status":3})", summary_text("null", 42, 1)},
      {StatusRule::Tool, R"({"status":" 2 "})", summary_text("null", 42, 2)},
      {StatusRule::Tool, R"({"status":2.5})", summary_text("null", 42, 1)},
      {StatusRule::Tool, R"({"status":-1,"recordId":77})", summary_text("null", 42, -1)},
      {StatusRule::Tool, R"({"status":0,"estimated_end_time":1700000000})", summary_text(R"("1700000000")", 42, 0)},
      {StatusRule::Tool, long_estimate.c_str(), summary_text("null", 42, 1)},
      {StatusRule::Tool, R"({"estimatedEndTime":null,"estimated_end_time":"later"})", summary_text("null", 42, 1)},
      // Palm and face: -2..3, else 1.
      {StatusRule::PalmFace, R"({"status":-2})", summary_text("null", 42, -2)},
      {StatusRule::PalmFace, R"({"status":3,"estimatedEndTime":" 10:00 "})", summary_text(R"("10:00")", 42, 3)},
      {StatusRule::PalmFace, R"({"status":4})", summary_text("null", 42, 1)},
      {StatusRule::PalmFace, R"({"status":-3})", summary_text("null", 42, 1)},
      {StatusRule::PalmFace, "null", summary_text("null", 42, 1)},
      // Liuyao: the reply names the record; 3 is 2; else by the answer.
      {StatusRule::Liuyao, R"({"recordId":42,"status":3})", summary_text("null", 42, 2)},
      {StatusRule::Liuyao, R"({"id":42,"status":-2,"answerContent":"卦"})", summary_text("null", 42, 2)},
      {StatusRule::Liuyao, R"({"id":42,"status":-2})", summary_text("null", 42, 1)},
      {StatusRule::Liuyao, R"({"id":42,"answer_content":"  "})", summary_text("null", 42, 1)},
      {StatusRule::Liuyao, R"({"record_id":"77","status":1})", summary_text("null", 77, 1)},
      {StatusRule::Liuyao, R"({"status":1})", "unusable"},
      {StatusRule::Liuyao, R"({"recordId":0,"id":42})", "unusable"},
      {StatusRule::Liuyao, "null", "unusable"},
      // Divination: another record refused; -2..2, else by the answer.
      {StatusRule::Divination, R"({"recordId":42,"status":1})", summary_text("null", 42, 1)},
      {StatusRule::Divination, R"({"status":-2})", summary_text("null", 42, -2)},
      {StatusRule::Divination, R"({"recordId":43,"status":1})", "unusable"},
      {StatusRule::Divination, R"({"id":-3,"status":0})", summary_text("null", 42, 0)},
      {StatusRule::Divination, R"({"answerContent":{"卦":"乾"}})", summary_text("null", 42, 2)},
      {StatusRule::Divination, R"({"answerContent":false,"status":9})", summary_text("null", 42, 2)},
      {StatusRule::Divination, R"({"answerContent":null,"answer_content":"x"})", summary_text("null", 42, 1)},
      {StatusRule::Divination, R"({"answer_content":" \n "})", summary_text("null", 42, 1)},
      {StatusRule::Divination, "null", "unusable"},
  };
  for (const Case& c : cases) EXPECT_EQ(summary_of(c.rule, c.data), c.summary) << c.data;
}

// The search takes an object under "record", then an object under "report", then the data. The
// palm and face variant skips the middle step.
TEST(ReportTarget, RecordThenReportThenTheDataItself) {
  // The ids 1, 2 and 3 tell apart which object was picked.
  const Json record{{"id", 1}};
  const Json report{{"id", 2}};
  struct Case {
    Json data;
    Json target;
    Json own;  // palm and face: the record only
  };
  // Only an object counts as a hit: a null or a text under "record" is passed over. In the second
  // case the general search yields id 2, while the palm and face search returns the whole data
  // with id 3. Arrays come back unchanged.
  const Case cases[] = {
      {{{"record", record}, {"report", report}}, record, record},
      {{{"record", nullptr}, {"report", report}, {"id", 3}},
       report,
       {{"record", nullptr}, {"report", report}, {"id", 3}}},
      {{{"record", "x"}, {"id", 3}}, {{"record", "x"}, {"id", 3}}, {{"record", "x"}, {"id", 3}}},
      {Json::array({record}), Json::array({record}), Json::array({record})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(report_target(c.data), c.target) << c.data.dump();
    EXPECT_EQ(record_or_self(c.data), c.own) << c.data.dump();
  }
}

// Unlike a request summary, which turns an unknown status into 1, a progress without a usable
// status is refused as a whole.
TEST(BiometricProgress, StatusIsRequiredAndThePercentageHeldTo100) {
  struct Case {
    const char* data;
    const char* progress;  // "" when refused
  };
  // An end time of 129 characters is dropped to null without refusing the reply. The named string
  // must outlive the table, which holds only its pointer.
  const std::string long_end = R"({"status":1,"endTime":")" + repeat("9", 129) + "\"}";
  // A missing percentage follows the status: 100 at status 3, 0 at status 1. Given ones are
  // clamped, 150 to 100 and -3 to 0, and the text "42.5" is read as a number. A status may be the
  // text "2" but not the fraction form 2.0. Times are trimmed but not checked to be dates, and
  // startTime null hides start_time.
  const Case cases[] = {
      {R"({"status":1})",
       R"({"endTime":null,"estimatedEndTime":null,"progress":0.0,"recordId":42,"startTime":null,"status":1})"},
      {R"({"status":3})",
       R"({"endTime":null,"estimatedEndTime":null,"progress":100.0,"recordId":42,"startTime":null,"status":3})"},
      {R"({"status":"2","progress":"42.5"})",
       R"({"endTime":null,"estimatedEndTime":null,"progress":42.5,"recordId":42,"startTime":null,"status":2})"},
      {R"({"status":1,"progress":150})",
       R"({"endTime":null,"estimatedEndTime":null,"progress":100.0,"recordId":42,"startTime":null,"status":1})"},
      {R"({"status":-2,"progress":-3,"start_time":"yesterday","estimated_end_time":"not a date"})",
       R"({"endTime":null,"estimatedEndTime":"not a date","progress":0.0,"recordId":42,"startTime":"yesterday","status":-2})"},
      {R"({"status":1,"startTime":null,"start_time":"later","end_time":" 08:00 "})",
       R"({"endTime":"08:00","estimatedEndTime":null,"progress":0.0,"recordId":42,"startTime":null,"status":1})"},
      {long_end.c_str(),
       R"({"endTime":null,"estimatedEndTime":null,"progress":0.0,"recordId":42,"startTime":null,"status":1})"},
      {R"({"status":4})", ""},
      {R"({"status":2.0})", ""},
      {R"({"progress":50})", ""},
      {"null", ""},
  };
  for (const Case& c : cases) {
    const auto progress = public_biometric_progress(Json::parse(c.data), 42);
    EXPECT_EQ(progress ? Json(*progress).dump() : "", c.progress) << c.data;
  }
}

// Each field is looked up on its own, first inside "record" and then outside it, so one update can
// mix both levels.
TEST(KlineReportUpdate, InnerObjectFirstThenTheOuterAndContentAsSent) {
  struct Case {
    std::string data;
    const char* update;  // "" when refused
  };
  // An inner value wins as soon as it is present: the inner -2 is refused although the outer
  // status 1 would do, and the inner report 7 beats the outer answerContent. Likewise
  // answerContent null stops the search before "report". The long content has 4,194,303 letters
  // plus two quotes, one byte over 4 MiB, and becomes null while the status survives.
  const Case cases[] = {
      {R"({"record":{"status":1}})", R"({"answerContent":null,"estimatedEndTime":null,"recordId":42,"status":1})"},
      {R"({"record":{},"status":2,"answer_content":"命"})",
       R"({"answerContent":"命","estimatedEndTime":null,"recordId":42,"status":2})"},
      {R"({"record":{"status":2,"estimatedEndTime":"soon"},"status":-1,"estimatedEndTime":"late"})",
       R"({"answerContent":null,"estimatedEndTime":"soon","recordId":42,"status":2})"},
      {R"({"status":2,"result":{"years":[1990,2000]}})",
       R"({"answerContent":{"years":[1990,2000]},"estimatedEndTime":null,"recordId":42,"status":2})"},
      {R"({"status":2,"answerContent":null,"report":"text"})",
       R"({"answerContent":null,"estimatedEndTime":null,"recordId":42,"status":2})"},
      {R"({"record":{"status":2,"report":7},"answerContent":"outer"})",
       R"({"answerContent":7,"estimatedEndTime":null,"recordId":42,"status":2})"},
      {R"({"record":"text","status":0})", R"({"answerContent":null,"estimatedEndTime":null,"recordId":42,"status":0})"},
      {R"({"status":2,"answerContent":")" + repeat("a", 4'194'303) + "\"}",
       R"({"answerContent":null,"estimatedEndTime":null,"recordId":42,"status":2})"},
      {R"({"status":3})", ""},
      {R"({"record":{"status":-2},"status":1})", ""},
      {R"({"answerContent":"x"})", ""},
      {"[1]", ""},
  };
  for (const Case& c : cases) {
    const auto update = public_kline_report_update(Json::parse(c.data), 42);
    // Prints only the first 80 characters, since one input is over 4 MiB long.
    EXPECT_EQ(update ? Json(*update).dump() : "", c.update) << c.data.substr(0, 80);
  }
  // A content of exactly 4 MiB as JSON text is kept whole.
  const std::string kept = repeat("a", 4'194'302);
  const auto update = public_kline_report_update(Json{{"status", 2}, {"answerContent", kept}}, 42);
  // Both the update and its content are optional, so both must be there before the next line reads
  // through them.
  ASSERT_TRUE(update && update->answer_content);
  EXPECT_EQ(update->answer_content->get_ref<const std::string&>().size(), kept.size());
}

// Calls the state functions directly with session_.state, without the registry or the argument
// readers, which lets a test choose the row, id and locale itself.
class ToolReportRepliesTest : public ::testing::Test {
 protected:
  Service service_;
  Session session_;

  // Builds the path from the row's own word, so the reply is waiting exactly where that row will
  // send. Programming a path again replaces its former reply, which lets a loop go through many
  // cases on one service.
  std::string request(const ReportRequestRow& row, const FakeReply& reply, std::int64_t id = 42) {
    service_.fake.on("POST", "/v1/" + std::string(row.path_word) + "/generate-report", reply);
    return seen_by_page(generate_tool_report_state(service_.app, session_.state, row, id, std::nullopt));
  }
  // The table's path ends just before the record id, so the helper appends 42 and must ask for the
  // same 42.
  std::string read(const ToolReportRead& read, const std::string& data) {
    service_.fake.on("GET", std::string(read.path) + "42", ok(data));
    return seen_by_page(get_tool_report_state(service_.app, session_.state, read, 42, std::nullopt));
  }
  // Qimen needs its own helper because its read goes through a function of its own, not through a
  // table row.
  std::string qimen(const std::string& data) {
    service_.fake.on("GET", "/v1/qimen/report/42", ok(data));
    return seen_by_page(get_qimen_report_state(service_.app, session_.state, 42, std::nullopt));
  }
};

TEST_F(ToolReportRepliesTest, RequestsAnswerTheirRuleOrTheirUnusableReplyCode) {
  struct Case {
    const ReportRequestRow& row;
    FakeReply reply;
    std::string answer;
  };
  // An envelope without data separates the rules: the dream request still answers status 1, while
  // xiao-liu-ren answers its invalid-response code. The last two cases show when the service's
  // message is not passed on: at 241 characters or with nothing but blanks, the row's own FAILED
  // code takes its place.
  const Case cases[] = {
      {kDreamReportRequest, FakeReply::json(200, R"({"error":0})"), summary_text("null", 42, 1)},
      {kKlineReportRequest, ok(R"({"status":"2"})"), summary_text("null", 42, 2)},
      {kLiuyaoReportRequest, ok(R"({"recordId":77,"status":1})"), summary_text("null", 77, 1)},
      {kLiuyaoReportRequest, ok(R"({"status":1})"), "LIUYAO_GENERATE_INVALID_RESPONSE"},
      {kLiuyaoReportRequest, FakeReply::json(200, R"({"error":0,"data":null})"), "LIUYAO_GENERATE_INVALID_RESPONSE"},
      {kMeihuaReportRequest, ok(R"({"recordId":43})"), "MEIHUA_GENERATE_INVALID_RESPONSE"},
      {kQimenReportRequest, ok(R"({"answerContent":{"a":1}})"), summary_text("null", 42, 2)},
      {kXiaoLiuRenReportRequest, FakeReply::json(200, R"({"error":0})"), "XIAOLIU_GENERATE_INVALID_RESPONSE"},
      {kQimingReportRequest, FakeReply::json(200, R"({"error":1,"message":")" + repeat("长", 241) + "\"}"),
       "QIMING_GENERATE_FAILED"},
      {kTaohuaReportRequest, FakeReply::json(200, R"({"error":1,"message":" \t "})"), "TAOHUA_GENERATE_FAILED"},
  };
  for (const Case& c : cases) EXPECT_EQ(request(c.row, c.reply), c.answer) << c.row.command;

  // Called only to program the reply; the helper sends no locale, so the loop below calls the
  // function itself.
  request(kHaomaReportRequest, ok("{}"));
  // An underscore, 17 letters, an empty text and a leading blank each make a locale unusable. The
  // request still goes out, with zh-Hans as its language.
  for (const char* locale : {"en_US", "abcdefghijklmnopq", "", " en"}) {
    // Has to hold before the next line, which takes the newest request in the log to be the one
    // just sent.
    ASSERT_EQ(seen_by_page(generate_tool_report_state(service_.app, session_.state, kHaomaReportRequest, 42, locale)),
              summary_text("null", 42, 1));
    EXPECT_EQ(service_.fake.requests().back().header("x-custom-lang"), "zh-Hans") << locale;
  }
}

TEST_F(ToolReportRepliesTest, ReadsProjectTheRecordThenTheReportThenTheData) {
  struct Case {
    std::string data;
    std::string answer;
  };
  const std::string invalid = "QIMING_REPORT_INVALID_RESPONSE";
  // Shortens a record to "id/content", for example 5/"甲". Parsing is told not to throw, so an
  // error code, which is no JSON, comes through unchanged and can stand in the same table.
  const auto qiming_id = [](const std::string& answer) {
    const Json record = Json::parse(answer, nullptr, false);
    return record.is_object() ? record["id"].dump() + "/" + record.value("answerContent", Json()).dump() : answer;
  };
  // In the third case neither "record" nor "report" is an object, so the data itself is the record
  // and its report [1] becomes the content. In the fourth, report null hides answerContent; here
  // "report" is looked at first, the reverse of the K-line order.
  const Case cases[] = {
      {R"({"record":{"id":5,"report":"甲"},"report":{"id":6}})", "5/\"甲\""},
      {R"({"record":null,"report":{"id":6,"result":{"n":1}}})", R"(6/{"n":1})"},
      {R"({"record":"x","report":[1],"id":7})", "7/[1]"},
      {R"({"id":99,"report":null,"answerContent":"ignored"})", "99/null"},
      {"{}", invalid},
      {"null", invalid},
  };
  for (const Case& c : cases) EXPECT_EQ(qiming_id(read(kQimingReportRead, c.data)), c.answer) << c.data;

  // A dream still waiting must leave the answer key out altogether, not send it as null.
  const std::string waiting = read(kDreamReportRead, R"({"id":42,"dreamContent":"梦见大海","status":1})");
  EXPECT_EQ(Json::parse(waiting).contains("answerContent"), false) << waiting;
  // The same record wrapped, and with the other spelling of the answer key, must read just as
  // well.
  const std::string written =
      read(kDreamReportRead, R"({"record":{"id":42,"dreamContent":"梦见大海","status":2,"answer_content":"吉"}})");
  EXPECT_EQ(Json::parse(written)["answerContent"], "吉") << written;
  EXPECT_EQ(Json::parse(written)["status"], 2);
}

TEST_F(ToolReportRepliesTest, QimenIsProjectedFromTheDataItself) {
  const Json record = Json::parse(
      R"({"id":42,"status":2,"lateZiSect":1,"clientRef":"qm-1","divineAt":"2024-03-01T08:30:00.000Z",)"
      R"("matter":"问事业","pan":{"basicInfo":{"method":"时家"},"siZhu":{"year":"甲辰"},"juShu":{"number":"3"},)"
      R"("jiuGongAnalysis":{}},"answer_content":"宜"})");
  const std::string plain = qimen(record.dump());
  EXPECT_EQ(Json::parse(plain)["answerContent"], "宜") << plain;
  // The same record that was read a moment ago is refused once wrapped, so the wrapper alone is
  // the cause.
  EXPECT_EQ(qimen(Json{{"record", record}}.dump()), "QIMEN_REPORT_INVALID_RESPONSE");
  EXPECT_EQ(qimen(Json{{"report", record}}.dump()), "QIMEN_REPORT_INVALID_RESPONSE");
  // Three calls and three requests: the refusals came from reading the replies, and an unreadable
  // reply is not fetched again.
  EXPECT_EQ(service_.fake.requests("GET", "/v1/qimen/report/42").size(), 3u);
}

TEST_F(ToolReportRepliesTest, PalmAndFaceReportsAndTheKlineThroughTheCommands) {
  // Passes "th" so that the header check further down can show a usable locale going out
  // unchanged.
  const auto report = [&](const std::string& data) {
    service_.fake.on("GET", "/v1/palmistry/report/42", ok(data));
    return seen_by_page(get_biometric_report_state(service_.app, session_.state, "palmistry", 42, "th"));
  };
  // The inner id 7 wins over the outer 8. On the next line "record" is only a text, so the outer
  // object is read and gives 8.
  EXPECT_EQ(Json::parse(report(R"({"record":{"id":7,"status":3},"id":8})"))["id"], 7);
  EXPECT_EQ(Json::parse(report(R"({"record":"x","id":8,"status":2})"))["id"], 8);
  EXPECT_EQ(report(R"({"record":{"status":2}})"), "BIOMETRIC_REPORT_INVALID_RESPONSE");
  EXPECT_EQ(service_.fake.requests().back().header("x-custom-lang"), "th");

  service_.fake.on("GET", "/v1/palmistry/progress/42", ok(R"({"status":2.0})"));
  // The module is padded with blanks, yet the request must reach the unpadded path programmed
  // above.
  EXPECT_EQ(seen_by_page(get_biometric_progress_state(service_.app, session_.state, " palmistry ", 42, {})),
            "BIOMETRIC_PROGRESS_INVALID_RESPONSE");
  service_.fake.on("GET", "/v1/palmistry/progress/42", FakeReply::json(200, R"({"error":0,"data":null})"));
  EXPECT_EQ(seen_by_page(get_biometric_progress_state(service_.app, session_.state, "palmistry", 42, {})),
            "BIOMETRIC_PROGRESS_INVALID_RESPONSE");

  service_.fake.on("GET", "/v1/kline/report/42", ok(R"({"status":3})"));
  // Status 3 means a finished palm report but is out of range for a K-line report, so the whole
  // reply is refused.
  EXPECT_EQ(seen_by_page(get_kline_report_state(service_.app, session_.state, 42, {})),
            "KLINE_REPORT_INVALID_RESPONSE");
  service_.fake.on("GET", "/v1/kline/report/42", FakeReply::json(200, R"({"error":2})"));
  // The service reported an error without a message, so the command's own code is the answer.
  EXPECT_EQ(seen_by_page(get_kline_report_state(service_.app, session_.state, 42, {})), "KLINE_REPORT_LOAD_FAILED");
  // A report of more than 4 MiB cannot come inside a 4 MiB reply; the content
  // rule is covered above. The raw text of the content goes out as sent.
  service_.fake.on("GET", "/v1/kline/report/42", ok(R"({"status":2,"report":{"b":1.50,"a":[true]}})"));
  // The content keeps its key order, b before a, while the number 1.50 is written back as 1.5.
  EXPECT_EQ(seen_by_page(get_kline_report_state(service_.app, session_.state, 42, {})),
            R"({"answerContent":{"b":1.5,"a":[true]},"estimatedEndTime":null,"recordId":42,"status":2})");
}

}  // namespace
}  // namespace zuvo::reports
