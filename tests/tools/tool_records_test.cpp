// The tool record frame end to end, against the loopback fake service and
// through the application's registry: bad input answered before the session
// with nothing sent, the reply-reading failures, the service's message rule
// (trimmed for lists, as received for saves and deletes), the GET repeat, and
// the 401 rule.
#include "tools_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

namespace zuvo::tools {
namespace {

using namespace test_support;
using test::FakeReply;

constexpr const char* kDreams = "/v1/jiemeng";
constexpr const char* kTaohua = "/v1/taohua";
constexpr const char* kKline = "/v1/kline";
const Json kDreamInput{{"dreamContent", "  梦见自己在海边散步，潮水很慢。 "},
                       {"dreamDate", "2024-05-01T10:00:00.000Z"}};

Json taohua_input() {
  return {{"personInfo", person_input()}, {"dayunList", ten_decades()}};
}

TEST(ToolRecordsTest, BadInputIsAnsweredBeforeTheSessionAndNothingIsSent) {
  Json bad_person = taohua_input();
  bad_person["personInfo"]["gender"] = "Male";
  bad_person["userMessage"] = repeat("问", 201);
  Json long_question = taohua_input();
  long_question["userMessage"] = repeat("问", 201);
  const CommandCase cases[] = {
      {"list_taohua_records", {{"query", {{"lastId", 0}, {"status", 3}, {"startDate", "x"}}}}, "INVALID_TAOHUA_CURSOR"},
      {"list_taohua_records", {{"query", {{"status", 3}, {"startDate", "x"}}}}, "INVALID_TAOHUA_STATUS"},
      {"list_taohua_records", {{"query", {{"startDate", "2024-02-30"}}}}, "INVALID_TAOHUA_FILTER_DATE"},
      {"list_taohua_records",
       {{"query", {{"startDate", "2024-05-02"}, {"endDate", "2024-05-01"}}}},
       "INVALID_TAOHUA_FILTER_RANGE"},
      {"list_dream_records", {{"query", {{"lastId", -1}}}}, "INVALID_DREAM_CURSOR"},
      {"list_dream_records", {{"query", {{"status", -2}}}}, "INVALID_DREAM_STATUS"},
      {"list_dream_records", {{"query", {{"endDate", ""}}}}, "INVALID_DREAM_FILTER_DATE"},
      {"list_dream_records",
       {{"query", {{"startDate", "2024-05-02"}, {"endDate", "2024-05-01 "}}}},
       "INVALID_DREAM_FILTER_RANGE"},
      {"list_kline_records", {{"query", {{"lastId", 0}, {"status", "9"}}}}, "INVALID_KLINE_CURSOR"},
      {"list_kline_records", {{"query", {{"status", "1,1"}}}}, "INVALID_KLINE_STATUS"},
      {"save_taohua_record", {{"input", bad_person}}, "INVALID_TAOHUA_PROFILE"},
      {"save_taohua_record", {{"input", long_question}}, "INVALID_TAOHUA_MESSAGE"},
      {"save_kline_record", {{"input", bad_person}}, "INVALID_KLINE_PROFILE"},
      {"save_dream_record",
       {{"input", {{"dreamContent", "短梦"}, {"dreamDate", "2024-02-30T10:00:00.000Z"}}}},
       "INVALID_DREAM_DATE"},
      {"save_dream_record",
       {{"input", {{"dreamContent", "短梦"}, {"dreamDate", "2024-05-01T10:00:00.000Z"}}}},
       "INVALID_DREAM_CONTENT"},
      {"delete_taohua_records", {{"ids", {5, 5}}}, "INVALID_TAOHUA_RECORD_IDS"},
      {"delete_kline_records", {{"ids", Json::array()}}, "INVALID_KLINE_RECORD_IDS"},
      {"delete_dream_records", {{"ids", {0}}}, "INVALID_DREAM_RECORD_IDS"},
      // Well-formed calls reach the session.
      {"list_taohua_records", {{"query", Json::object()}}, "AUTH_REQUIRED"},
      {"save_dream_record", {{"input", kDreamInput}}, "AUTH_REQUIRED"},
      {"delete_kline_records", {{"ids", {1}}}, "AUTH_REQUIRED"},
      // The shell's argument reading comes first of all.
      {"list_dream_records",
       {{"query", {{"status", 200}}}},
       "invalid args `query` for command `list_dream_records`: invalid value: integer `200`, expected i8"},
      {"save_dream_record",
       {{"input", {{"dreamContent", "x"}}}},
       "invalid args `input` for command `save_dream_record`: missing field `dreamDate`"},
  };
  expect_answers_before_the_session(cases);
}

TEST(ToolRecordsTest, EveryRequestCarriesTheTokenAndTheLanguage) {
  Harness h;
  h.fake.on("GET", kDreams, ok_data("[]"));
  h.fake.on("POST", kDreams, ok_data(R"({"id":3})"));
  h.fake.on("DELETE", kDreams, FakeReply::json(200, R"({"error":0})"));
  struct Case {
    const char* command;
    Json args;
    std::string language;
  };
  const Case cases[] = {
      {"list_dream_records", {{"query", Json::object()}, {"locale", "en"}}, "en"},
      {"save_dream_record", {{"input", kDreamInput}, {"locale", "zh_CN"}}, "zh-Hans"},
      {"delete_dream_records", {{"ids", {3}}, {"locale", nullptr}}, "zh-Hans"},
      {"list_dream_records", {{"query", Json::object()}, {"locale", "zh-Hant"}}, "zh-Hant"},
  };
  for (const Case& c : cases) {
    h.call(c.command, c.args);
    const auto sent = h.fake.requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().header("authorization"), "Bearer " + kToken) << c.command;
    EXPECT_EQ(sent.back().header("x-custom-lang"), c.language) << c.command;
    EXPECT_EQ(sent.back().header("x-platform"), "macos") << c.command;
  }
}

TEST(ToolRecordsTest, ReplyFailuresGiveTheLabelledSentenceOrTheServiceMessage) {
  const std::string spaced = "  请稍后  再试  ";
  const std::string long_message = repeat("长", 241);
  const std::string at_limit = repeat("长", 240);
  const std::string over_list_cap(4'194'305, ' ');
  const std::string over_write_cap(1'048'577, ' ');
  struct Case {
    const char* what;
    const char* method;  // GET list, POST save, DELETE delete
    FakeReply reply;
    std::string answer;
  };
  const std::string empty_page = json_text(R"({"hasMore":false,"items":[],"lastId":null,"limit":30,"total":0})");
  const Case cases[] = {
      {"list refused, message trimmed", "GET", FakeReply::json(200, R"({"error":1,"message":")" + spaced + "\"}"),
       "请稍后  再试"},
      {"save refused, message as received", "POST", FakeReply::json(200, R"({"error":1,"message":")" + spaced + "\"}"),
       spaced},
      {"delete refused, message as received", "DELETE",
       FakeReply::json(200, R"({"error":1,"message":")" + spaced + "\"}"), spaced},
      {"list message of 240", "GET", FakeReply::json(200, R"({"error":1,"message":")" + at_limit + "\"}"), at_limit},
      {"list message of 241", "GET", FakeReply::json(200, R"({"error":1,"message":")" + long_message + "\"}"),
       "DREAM_RECORDS_LOAD_FAILED"},
      {"save message of 241", "POST", FakeReply::json(200, R"({"error":1,"message":")" + long_message + "\"}"),
       "DREAM_SAVE_FAILED"},
      {"delete message of 241", "DELETE", FakeReply::json(200, R"({"error":1,"message":")" + long_message + "\"}"),
       "DREAM_DELETE_FAILED"},
      {"save blank message", "POST", FakeReply::json(200, R"({"error":1,"message":"   "})"), "DREAM_SAVE_FAILED"},
      {"delete no message", "DELETE", FakeReply::json(200, R"({"error":7})"), "DREAM_DELETE_FAILED"},
      {"list error as text 0", "GET", FakeReply::json(200, R"({"error":"0","data":[]})"), empty_page},
      {"list error null", "GET", FakeReply::json(200, R"({"error":null,"data":[]})"), empty_page},
      {"list error unreadable", "GET", FakeReply::json(200, R"({"error":"boom","data":[]})"),
       "DREAM_RECORDS_LOAD_FAILED"},
      {"list error true", "GET", FakeReply::json(200, R"({"error":true,"data":[]})"), "DREAM_RECORDS_LOAD_FAILED"},
      {"list error 1.5", "GET", FakeReply::json(200, R"({"error":1.5,"message":"x"})"), "DREAM_RECORDS_LOAD_FAILED"},
      {"save error as text", "POST", FakeReply::json(200, R"({"error":"0","data":{"id":3}})"),
       "梦境保存返回了无法识别的结果"},
      {"save without data", "POST", FakeReply::json(200, R"({"error":0})"), "DREAM_SAVE_INVALID_RESPONSE"},
      {"save data null", "POST", FakeReply::json(200, R"({"error":0,"data":null})"), "DREAM_SAVE_INVALID_RESPONSE"},
      {"save id 0", "POST", ok_data(R"({"id":0})"), "DREAM_SAVE_INVALID_RESPONSE"},
      {"save data a list", "POST", ok_data("[1]"), "DREAM_SAVE_INVALID_RESPONSE"},
      {"delete answers null", "DELETE", FakeReply::json(200, R"({"error":0,"data":{"deleted":[1]}})"), "null"},
      {"list over 4 MiB", "GET", FakeReply::json(200, over_list_cap), "解梦历史返回内容异常"},
      {"list over 4 MiB, no length", "GET", FakeReply::json(200, over_list_cap).chunked(), "解梦历史返回内容异常"},
      {"save over 1 MiB", "POST", FakeReply::json(200, over_write_cap), "梦境保存返回内容异常"},
      {"delete over 1 MiB", "DELETE", FakeReply::json(200, over_write_cap), "梦境删除返回内容异常"},
      {"list undecodable", "GET", FakeReply::json(200, "{not json"), "解梦历史返回了无法识别的结果"},
      {"save undecodable", "POST", FakeReply::text(200, "<html>"), "梦境保存返回了无法识别的结果"},
      {"list key twice", "GET", FakeReply::json(200, R"({"error":0,"error":1})"), "解梦历史返回了无法识别的结果"},
      {"list cut short", "GET", FakeReply::truncated(R"({"error":0,"data":[]})"), "无法读取解梦历史结果"},
      {"list 404 with a message", "GET", FakeReply::json(404, R"({"error":404,"message":" 没有这个接口 "})"),
       " 没有这个接口 "},
      {"save 500 without a message", "POST", FakeReply::json(500, "oops"), "梦境保存暂不可用（500）"},
      {"delete 418 blank message", "DELETE", FakeReply::json(418, R"({"error":1,"message":" "})"),
       "梦境删除暂不可用（418）"},
      {"list unreachable", "GET", FakeReply::dropped(), "DREAM_RECORDS_NETWORK_ERROR"},
      {"save unreachable", "POST", FakeReply::dropped(), "DREAM_SAVE_NETWORK_ERROR"},
      {"delete unreachable", "DELETE", FakeReply::dropped(), "DREAM_DELETE_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.fake.on(c.method, kDreams, c.reply);
    const std::string method = c.method;
    const std::string answer = method == "GET"    ? h.call("list_dream_records", {{"query", Json::object()}})
                               : method == "POST" ? h.call("save_dream_record", {{"input", kDreamInput}})
                                                  : h.call("delete_dream_records", {{"ids", {1}}});
    EXPECT_EQ(answer, c.answer) << c.what;
  }
}

TEST(ToolRecordsTest, OnlyTheListIsRepeatedOnceAfterARetriedStatus) {
  Harness h;
  h.fake.on_sequence("GET", kTaohua, {FakeReply::json(503, "{}"), ok_data("[]")});
  EXPECT_EQ(h.call("list_taohua_records", {{"query", Json::object()}}),
            json_text(R"({"hasMore":false,"items":[],"lastId":null,"limit":30,"total":0})"));
  EXPECT_EQ(h.fake.requests("GET", kTaohua).size(), 2u);

  h.fake.on("GET", kKline, FakeReply::json(503, R"({"error":503,"message":"维护中"})"));
  EXPECT_EQ(h.call("list_kline_records", {{"query", Json::object()}}), "维护中");
  EXPECT_EQ(h.fake.requests("GET", kKline).size(), 2u) << "the second answer is final";

  h.fake.on("POST", kTaohua, FakeReply::json(503, "{}"));
  EXPECT_EQ(h.call("save_taohua_record", {{"input", taohua_input()}}), "桃花保存暂不可用（503）");
  EXPECT_EQ(h.fake.requests("POST", kTaohua).size(), 1u);

  h.fake.on("DELETE", kTaohua, FakeReply::json(503, "{}"));
  EXPECT_EQ(h.call("delete_taohua_records", {{"ids", {4}}}), "桃花删除暂不可用（503）");
  EXPECT_EQ(h.fake.requests("DELETE", kTaohua).size(), 1u);

  h.fake.on("POST", kDreams, FakeReply::dropped());
  EXPECT_EQ(h.call("save_dream_record", {{"input", kDreamInput}}), "DREAM_SAVE_NETWORK_ERROR");
  EXPECT_EQ(h.fake.requests("POST", kDreams).size(), 1u) << "a lost save is not sent again";
}

TEST(ToolRecordsTest, A401EndsTheSessionItWasSentWith) {
  struct Case {
    const char* command;
    Json args;
    const char* method;
    const char* path;
  };
  const Case cases[] = {
      {"list_taohua_records", {{"query", Json::object()}}, "GET", kTaohua},
      {"save_kline_record", {{"input", taohua_input()}}, "POST", kKline},
      {"delete_dream_records", {{"ids", {2}}}, "DELETE", kDreams},
  };
  for (const Case& c : cases) {
    Harness h;
    h.fake.on(c.method, c.path, FakeReply::json(401, R"({"error":401,"message":"登录已过期"})"));
    EXPECT_EQ(h.call(c.command, c.args), "AUTH_EXPIRED") << c.command;
    EXPECT_EQ(h.store->contents(), std::nullopt) << c.command;
    EXPECT_EQ(h.fake.requests().size(), 1u) << c.command << ": a 401 is not repeated";
  }
}

TEST(ToolRecordsTest, A401AfterAnotherSignInLeavesTheNewSession) {
  for (const char* method : {"GET", "POST"}) {
    Harness h;
    h.fake.on(method, kDreams, FakeReply::json(401, "{}").after(std::chrono::seconds(2)));
    auto answer = std::async(std::launch::async, [&] {
      return std::string(method) == "GET" ? h.call("list_dream_records", {{"query", Json::object()}})
                                          : h.call("save_dream_record", {{"input", kDreamInput}});
    });
    ASSERT_TRUE(h.fake.wait_for_requests(1, std::chrono::seconds(10)));
    ASSERT_TRUE(account::replace_session(h.auth(), "other.session-token-abcdefghij", 7200).ok());
    EXPECT_EQ(answer.get(), "AUTH_SESSION_CHANGED") << method;
    auto now = account::stored_session_snapshot(h.auth());
    ASSERT_TRUE(now.ok());
    EXPECT_EQ(now->session.token, "other.session-token-abcdefghij");
  }
}

}  // namespace
}  // namespace zuvo::tools
