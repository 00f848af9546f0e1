// The twenty-two report commands on saved tool and divination records, each
// called by name through the registry against the loopback fake service:
// method and path, the body of a request, the label in the pipeline's
// sentences, the time-out of a request row, the reply cap (a body of exactly
// the cap is read, one byte more is refused), bad input that sends nothing,
// a 401 with the session unchanged or replaced, and the single send of a POST
// against the single repeat of a GET.
#include "reports/tool_report_reads.h"
#include "reports/tool_report_requests.h"

#include "reports_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace zuvo::reports {
namespace {

using namespace test_support;
using namespace std::chrono_literals;

// Checks each command row against the loopback service: five parameterised tests read the expected
// method, path, label, cap and error codes from the row through GetParam(), so a new command needs
// a new row and no new test. The fixture signs in on an in-memory store, and the test programs a
// reply, calls the command by name and compares the text the page would get. Replies can be
// replaced in mid-test, but the request log keeps growing, so later counts include earlier calls.
// Two plain tests follow: one walks through whole report sequences, the other holds the rows
// against the production tables.
constexpr std::size_t kMiB = 1'048'576;

// One row of the table. The GET paths and several data texts carry record 42, so a test that
// expects success must call with that id.
struct CommandCase {
  const char* name;
  const char* method;
  std::string path;
  std::string label;
  // Counts the whole reply body, envelope and padding included, not just the data inside it.
  std::size_t cap;
  const char* data;         // a usable `data` for the command
  const char* bad_id_code;  // the answer for record id 0
  // The complete answer when the connection is dropped; unlike the 503 sentence it has no label in
  // front.
  const char* network_code;
  // Rows that stop before this field get null, and then no module key is put into the arguments.
  const char* module = nullptr;  // palm and face commands
};

// Takes the service's own path word, which can differ from the command's name: the dream command
// uses "jiemeng" and gives /v1/jiemeng/generate-report.
std::string request_path(const char* word) {
  return std::string("/v1/") + word + "/generate-report";
}

// Shared by the twelve request rows, so it has to satisfy the strictest status rule: one rule
// takes the record id from the reply and another refuses a foreign id, hence recordId 42. Status 1
// is in range for each rule.
constexpr const char* kSummaryData = R"({"recordId":42,"status":1,"estimatedEndTime":"soon"})";
// The record stands bare, without a "record" wrapper, because the qimen read projects the data
// itself and refuses a wrapped one.
constexpr const char* kQimenData =
    R"({"id":42,"status":2,"lateZiSect":1,"clientRef":"qm-1","divineAt":"2024-03-01T08:30:00.000Z",)"
    R"("matter":"问事业","pan":{"basicInfo":{"method":"时家"},"siZhu":{"year":"甲辰"},"juShu":{"number":"3"},)"
    R"("jiuGongAnalysis":{}},"answerContent":"宜"})";

// The first row pads its module with blanks while its path has none, so it also covers the
// trimming. Report reads and the four casting requests (liuyao, meihua, qimen, xiao-liu-ren) have
// a 4 MiB cap, other requests and the progress read 1 MiB. The codes are not uniform: a bad id
// gives INVALID_DIVINATION_RECORD_ID for the qimen request but INVALID_QIMEN_RECORD_ID for the
// qimen read.
const CommandCase kCommands[] = {
    {"generate_biometric_report", "POST", request_path("physiognomy"), "面相报告生成", kMiB, kSummaryData,
     "INVALID_BIOMETRIC_RECORD_ID", "BIOMETRIC_GENERATE_NETWORK_ERROR", " physiognomy "},
    {"generate_dream_report", "POST", request_path("jiemeng"), "解梦报告生成", kMiB, kSummaryData,
     "INVALID_DREAM_RECORD_ID", "DREAM_GENERATE_NETWORK_ERROR"},
    {"generate_haoma_report", "POST", request_path("haoma"), "号码报告生成", kMiB, kSummaryData,
     "INVALID_HAOMA_RECORD_ID", "HAOMA_GENERATE_NETWORK_ERROR"},
    {"generate_hehun_report", "POST", request_path("heyuan"), "合婚报告生成", kMiB, kSummaryData,
     "INVALID_HEHUN_RECORD_ID", "HEHUN_GENERATE_NETWORK_ERROR"},
    {"generate_hehuo_report", "POST", request_path("hehuo"), "合伙求财报告生成", kMiB, kSummaryData,
     "INVALID_HEHUO_RECORD_ID", "HEHUO_GENERATE_NETWORK_ERROR"},
    {"generate_kline_report", "POST", request_path("kline"), "人生K线报告生成", kMiB, kSummaryData,
     "INVALID_KLINE_RECORD_ID", "KLINE_GENERATE_NETWORK_ERROR"},
    {"generate_liuyao_report", "POST", request_path("liuyao"), "六爻报告生成", 4 * kMiB, kSummaryData,
     "INVALID_LIUYAO_RECORD_ID", "LIUYAO_GENERATE_NETWORK_ERROR"},
    {"generate_meihua_report", "POST", request_path("meihua-yishu"), "梅花易数报告生成", 4 * kMiB, kSummaryData,
     "INVALID_DIVINATION_RECORD_ID", "MEIHUA_GENERATE_NETWORK_ERROR"},
    {"generate_qimen_report", "POST", request_path("qimen"), "奇门遁甲报告生成", 4 * kMiB, kSummaryData,
     "INVALID_DIVINATION_RECORD_ID", "QIMEN_GENERATE_NETWORK_ERROR"},
    {"generate_qiming_report", "POST", request_path("qiming"), "起名报告生成", kMiB, kSummaryData,
     "INVALID_QIMING_RECORD_ID", "QIMING_GENERATE_NETWORK_ERROR"},
    {"generate_taohua_report", "POST", request_path("taohua"), "桃花报告生成", kMiB, kSummaryData,
     "INVALID_TAOHUA_RECORD_ID", "TAOHUA_GENERATE_NETWORK_ERROR"},
    {"generate_xiao_liu_ren_report", "POST", request_path("xiao-liu-ren"), "小六壬报告生成", 4 * kMiB, kSummaryData,
     "INVALID_DIVINATION_RECORD_ID", "XIAOLIU_GENERATE_NETWORK_ERROR"},
    {"get_biometric_progress", "GET", "/v1/palmistry/progress/42", "手相报告进度", kMiB,
     R"({"status":1,"progress":40})", "INVALID_BIOMETRIC_RECORD_ID", "BIOMETRIC_PROGRESS_NETWORK_ERROR", "palmistry"},
    {"get_biometric_report", "GET", "/v1/physiognomy/report/42", "面相报告", 4 * kMiB,
     R"({"record":{"id":42,"status":2}})", "INVALID_BIOMETRIC_RECORD_ID", "BIOMETRIC_REPORT_NETWORK_ERROR",
     "physiognomy"},
    {"get_dream_report", "GET", "/v1/jiemeng/report/42", "解梦报告", 4 * kMiB,
     R"({"id":42,"dreamContent":"梦见大海","status":2,"answerContent":"吉"})", "INVALID_DREAM_RECORD_ID",
     "DREAM_REPORT_NETWORK_ERROR"},
    {"get_haoma_report", "GET", "/v1/haoma/report/42", "号码报告", 4 * kMiB,
     R"({"id":42,"phoneNumbers":["13800138000"],"status":2,"report":"号"})", "INVALID_HAOMA_RECORD_ID",
     "HAOMA_REPORT_NETWORK_ERROR"},
    {"get_hehun_report", "GET", "/v1/heyuan/report/42", "合婚报告", 4 * kMiB,
     R"({"record":{"id":42,"status":2,"person1":{"nickname":"王小明","bazi":"甲子乙丑丙寅丁卯","gender":"male",)"
     R"("birthTime":"1990-05-01 02:30"},"person2":{"name":"李小红","baziInfo":["戊辰","己巳","庚午","辛未"],)"
     R"("sex":"1","birth_time":"1992-08-01"}}})",
     "INVALID_HEHUN_RECORD_ID", "HEHUN_REPORT_NETWORK_ERROR"},
    {"get_hehuo_report", "GET", "/v1/hehuo/report/42", "合伙求财报告", 4 * kMiB,
     R"({"report":{"id":42,"persons":[{"name":"甲","bazi":"甲子乙丑丙寅丁卯","sex":1,"birth_time":"1990"},)"
     R"({"nickname":"乙","baziInfo":["戊辰","己巳","庚午","辛未"],"gender":"0","birthTime":"1991"}]}})",
     "INVALID_HEHUO_RECORD_ID", "HEHUO_REPORT_NETWORK_ERROR"},
    {"get_kline_report", "GET", "/v1/kline/report/42", "人生K线报告", 4 * kMiB,
     R"({"status":2,"answerContent":{"years":[1]}})", "INVALID_KLINE_RECORD_ID", "KLINE_REPORT_NETWORK_ERROR"},
    {"get_qimen_report", "GET", "/v1/qimen/report/42", "奇门遁甲报告", 4 * kMiB, kQimenData, "INVALID_QIMEN_RECORD_ID",
     "QIMEN_REPORT_NETWORK_ERROR"},
    {"get_qiming_report", "GET", "/v1/qiming/report/42", "起名报告", 4 * kMiB, R"({"id":42,"status":2,"report":"名"})",
     "INVALID_QIMING_RECORD_ID", "QIMING_REPORT_NETWORK_ERROR"},
    {"get_taohua_report", "GET", "/v1/taohua/report/42", "桃花报告", 4 * kMiB,
     R"({"id":42,"personName":"王小明","personBazi":"甲子乙丑丙寅丁卯","personGender":"female",)"
     R"("personBirthTime":"1990-05-01T02:30:00.000Z","status":2})",
     "INVALID_TAOHUA_RECORD_ID", "TAOHUA_REPORT_NETWORK_ERROR"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

// Returns a reference, so an unknown name has to throw instead of giving null. GET commands have
// no request row; callers test is_get() first.
const ReportRequestRow& request_row(std::string_view command) {
  for (const ReportRequestRow* row : kReportRequestRows) {
    if (row->command == command) return *row;
  }
  throw std::logic_error("no such request row");
}

// The success envelope around `data`, padded with blanks to `size` bytes.
std::string padded_envelope(const std::string& data, std::size_t size) {
  std::string body = R"({"error":0,"data":)" + data + "}";
  // The size must not be below the unpadded length, or resize would cut the JSON: with data "{}"
  // the envelope alone takes 21 bytes. Blanks after the closing brace are legal JSON whitespace,
  // so only the length changes, not the meaning.
  body.resize(size, ' ');
  return body;
}

// GoogleTest builds a new fixture for each test and row, so the request log and the session start
// afresh every time.
class ToolReportCommandTest : public ::testing::TestWithParam<CommandCase> {
 protected:
  Service service_;
  Session session_;
  shell::ManagedStates states_;
  shell::HeadlessPlatform platform_;
  // Built from the three members above it. Members are initialised in declaration order, so it
  // must stay below them.
  const shell::CommandEnv env_{service_.app, states_, platform_};
  // Null until SetUp has run.
  std::unique_ptr<test::PageCalls> page_;

  void SetUp() override {
    // Uses the store of session_, so a test can look into session_.store to see what a command did
    // to the sign-in.
    states_.manage<account::AuthState>(account::AuthState::Options{session_.store, {}, {}});
    page_ = std::make_unique<test::PageCalls>(env_);
  }

  // An explicit module wins over the row's. The choice looks at the pointer, not the text, so
  // args(0, "") really sends an empty module, while args(0) on a dream row sends none.
  Json args(std::int64_t record_id, const char* module = nullptr) const {
    Json out{{"locale", "en"}, {"recordId", record_id}};
    if (const char* m = module ? module : GetParam().module) out["module"] = m;
    return out;
  }
  shell::Reply call(const Json& arguments) { return page_->answer(GetParam().name, arguments); }
  std::string answer(const Json& arguments) { return seen_by_page(call(arguments)); }
  // Counts since the start of the test, not since the last reply was set.
  std::size_t sent() const { return service_.fake.requests(GetParam().method, GetParam().path).size(); }
  // Makes a string first, since comparing two const char* would compare addresses.
  bool is_get() const { return std::string(GetParam().method) == "GET"; }
};

TEST_P(ToolReportCommandTest, SendsOneRequestToItsPathAndReadsTheReply) {
  const CommandCase& c = GetParam();
  service_.fake.on(c.method, c.path, ok(c.data));
  const shell::Reply reply = call(args(42));
  ASSERT_TRUE(reply.ok) << reply.error();
  const Json answered = reply.value;
  // Request summaries, the progress and the K-line state name the record "recordId"; projected
  // records name it "id".
  EXPECT_EQ(answered.contains("recordId") ? answered["recordId"] : answered["id"], 42) << answered.dump();

  // Asks for the unfiltered log, so a stray request to some other path fails the test as well.
  const auto requests = service_.fake.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, c.method);
  EXPECT_EQ(requests[0].target, c.path);
  // The page's recordId goes out as "id". Locale and module stay out of the body: one travels as a
  // header, the other is part of the path.
  EXPECT_EQ(requests[0].body, is_get() ? "" : R"({"id":42})");
  EXPECT_EQ(requests[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(requests[0].header("x-custom-lang"), "en");

  // The request rows hold their time-outs: 60 s for the divination castings.
  if (!is_get()) {
    const auto& row = request_row(c.name);
    // Only rows with the Divination rule are held to 60 s. Liuyao has a rule of its own and so
    // belongs to the 20 s group.
    EXPECT_EQ(row.timeout, row.rule == StatusRule::Divination ? 60s : 20s);
    EXPECT_EQ(row.cap, c.cap);
  }
}

TEST_P(ToolReportCommandTest, NamesItsLabelAndRepeatsOnlyAGet) {
  const CommandCase& c = GetParam();
  service_.fake.on(c.method, c.path, FakeReply::json(503, R"({"error":503})"));
  EXPECT_EQ(answer(args(42)), c.label + "暂不可用（503）");
  // A repeated POST could ask for the same report twice, so it must stay at one send even on a
  // 503.
  EXPECT_EQ(sent(), is_get() ? 2u : 1u) << "a GET is sent once more, a POST never";

  service_.fake.on(c.method, c.path, FakeReply::dropped());
  EXPECT_EQ(answer(args(42)), c.network_code);
  // The totals run on from the 503 step: a GET adds two more sends to reach 4, a POST one more to
  // reach 2.
  EXPECT_EQ(sent(), is_get() ? 4u : 2u);

  // A non-zero error inside a 200 hands the service's message to the page as it stands, with its
  // blanks and without the label.
  service_.fake.on(c.method, c.path, FakeReply::json(200, R"({"error":1,"message":" 稍后 "})"));
  EXPECT_EQ(answer(args(42)), " 稍后 ");
}

TEST_P(ToolReportCommandTest, ReadsABodyOfExactlyItsCapAndRefusesOneByteMore) {
  const CommandCase& c = GetParam();
  service_.fake.on(c.method, c.path, ok(c.data));
  // The unpadded answer is the reference, so the next step shows that a full-size body is read to
  // the same result. For a 1 MiB row 1,048,576 bytes pass and 1,048,577 do not.
  const std::string plain = answer(args(42));
  service_.fake.on(c.method, c.path, FakeReply::json(200, padded_envelope(c.data, c.cap)));
  EXPECT_EQ(answer(args(42)), plain);
  service_.fake.on(c.method, c.path, FakeReply::json(200, padded_envelope(c.data, c.cap + 1)));
  EXPECT_EQ(answer(args(42)), c.label + "返回内容异常");
}

TEST_P(ToolReportCommandTest, BadInputSendsNothingAndReadsNoSession) {
  const CommandCase& c = GetParam();
  // A signed-out session makes the order of checks visible: if a command looked at the session
  // first, the bad ids below would answer AUTH_REQUIRED.
  Session signed_out(false);
  shell::ManagedStates states;
  states.manage<account::AuthState>(account::AuthState::Options{signed_out.store, {}, {}});
  const shell::CommandEnv env{service_.app, states, platform_};
  test::PageCalls page(env);
  EXPECT_EQ(seen_by_page(page.answer(c.name, args(0))), c.bad_id_code);
  EXPECT_EQ(seen_by_page(page.answer(c.name, args(-5))), c.bad_id_code);
  if (c.module != nullptr) {
    // The id is bad here too, so the answer shows that the module is checked before the id.
    // "Palmistry" shows that case matters.
    for (const char* module : {"Palmistry", "palm", ""}) {
      EXPECT_EQ(seen_by_page(page.answer(c.name, args(0, module))), "INVALID_BIOMETRIC_MODULE") << module;
    }
  }
  // With good input the same call does reach the session check, which proves that the earlier
  // answers came from the input.
  EXPECT_EQ(seen_by_page(page.answer(c.name, args(42))), "AUTH_REQUIRED");
  EXPECT_FALSE(page.answer(c.name, Json{{"recordId", 4.5}, {"module", "palmistry"}}).ok)
      << "a record id that is no integer fails in the dispatcher";
  // The environment above shares the fixture's service, so a request from any of these calls would
  // show up here.
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_P(ToolReportCommandTest, A401EndsTheSessionOnlyWhenItIsUnchanged) {
  const CommandCase& c = GetParam();
  service_.fake.on(c.method, c.path, FakeReply::json(401, "{}"));
  EXPECT_EQ(answer(args(42)), "AUTH_EXPIRED");
  // With the session unchanged since the request went out, the 401 must also empty the store.
  EXPECT_EQ(session_.store->contents(), std::nullopt);
  EXPECT_EQ(sent(), 1u) << "a 401 is not repeated";

  auto& state = states_.get<account::AuthState>();
  // The first half signed the state out, so the second half needs a new sign-in before it can
  // send.
  ASSERT_TRUE(account::replace_session(state, "first.session-token-abcdefghij", 7200).ok());
  // Holding the reply back for a second leaves time to swap the session while the request is under
  // way.
  service_.fake.on(c.method, c.path, FakeReply::json(401, "{}").after(1s));
  // The async policy is needed: a deferred call would send nothing until get(), and the wait below
  // would run out.
  auto answered = std::async(std::launch::async, [&] { return answer(args(42)); });
  // Waits for two because the request of the first half is still in the log. Swapping the session
  // before the request has left would test the wrong case.
  ASSERT_TRUE(service_.fake.wait_for_requests(2, 10s));
  ASSERT_TRUE(account::replace_session(state, "other.session-token-abcdefghij", 7200).ok());
  EXPECT_EQ(answered.get(), "AUTH_SESSION_CHANGED");
  auto now = account::stored_session_snapshot(state);
  ASSERT_TRUE(now.ok());
  EXPECT_EQ(now->session.token, "other.session-token-abcdefghij") << "the newer sign-in stays";
}

INSTANTIATE_TEST_SUITE_P(ReportCommands, ToolReportCommandTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                           // GoogleTest wants unique names of letters, digits and underscores,
                           // which the command names are; a single row can then be picked with a
                           // filter.
                           return std::string(info.param.name);
                         });

// The views' road: request the report, follow it until it is written, read it.
TEST(ToolReportFollowUp, ADreamAndAPalmReportAreRequestedFollowedAndRead) {
  Service service;
  Session session;
  shell::ManagedStates states;
  states.manage<account::AuthState>(account::AuthState::Options{session.store, {}, {}});
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{service.app, states, platform};
  test::PageCalls page(env);
  const auto answer = [&](const char* name, Json args) {
    return Json::parse(page.answer(name, std::move(args)).value_text());
  };

  // The reply names no record, which a dream request accepts; its summary falls back to the
  // requested id.
  service.fake.on("POST", "/v1/jiemeng/generate-report", ok(R"({"status":1,"estimatedEndTime":"10:05"})"));
  // The two replies are served in turn, so the same read first finds the report waiting and then
  // written.
  service.fake.on_sequence(
      "GET", "/v1/jiemeng/report/9",
      {ok(R"({"record":{"id":9,"dreamContent":"梦见大海","status":1}})"),
       ok(R"({"record":{"id":9,"dreamContent":"梦见大海","status":2,"answerContent":"主安宁"}})")});
  EXPECT_EQ(answer("generate_dream_report", {{"recordId", 9}})["status"], 1);
  Json dream = answer("get_dream_report", {{"recordId", 9}});
  EXPECT_EQ(dream["status"], 1);
  // While the report is waiting the key is absent, not null.
  EXPECT_FALSE(dream.contains("answerContent"));
  dream = answer("get_dream_report", {{"recordId", 9}});
  EXPECT_EQ(dream["status"], 2);
  EXPECT_EQ(dream["answerContent"], "主安宁");

  service.fake.on("POST", "/v1/palmistry/generate-report", ok(R"({"status":1})"));
  // The second reply has no percentage: status 3 alone must give the 100 checked below. Palm
  // reports finish at 3, where the dream report finishes at 2.
  service.fake.on_sequence("GET", "/v1/palmistry/progress/5",
                           {ok(R"({"status":1,"progress":40})"), ok(R"({"status":3})")});
  service.fake.on("GET", "/v1/palmistry/report/5",
                  ok(R"({"record":{"id":5,"status":3,"narrativeMarkdown":"## 手相\n生命线长"}})"));
  const Json palm_args{{"module", "palmistry"}, {"recordId", 5}};
  EXPECT_EQ(answer("generate_biometric_report", palm_args)["status"], 1);
  EXPECT_EQ(answer("get_biometric_progress", palm_args)["progress"], 40.0);
  const Json finished = answer("get_biometric_progress", palm_args);
  EXPECT_EQ(finished["status"], 3);
  EXPECT_EQ(finished["progress"], 100.0);
  const Json palm = answer("get_biometric_report", palm_args);
  EXPECT_EQ(palm["narrativeMarkdown"], "## 手相\n生命线长");
  EXPECT_EQ(palm["status"], 3);
}

TEST(ToolReportCommandTable, EveryCommandOfTheTwoTablesIsCovered) {
  const auto covered = [](std::string_view name) {
    return std::count_if(std::begin(kCommands), std::end(kCommands),
                         [&](const CommandCase& c) { return c.name == name; });
  };
  // Exactly one catches a command left out of the case table as well as one entered twice.
  for (const ReportRequestRow* row : kReportRequestRows) EXPECT_EQ(covered(row->command), 1) << row->command;
  for (const ToolReportRead* read : kToolReportReads) EXPECT_EQ(covered(read->command), 1) << read->command;
}

}  // namespace
}  // namespace zuvo::reports
