// The report chat commands against the loopback fake service: the bodies
// and the query as sent, the replies read (quota bounds, title fallback,
// `items` or `messages`, the `reused` flag), the order of the checks with
// nothing sent, the service's own failure texts, a 401 with the session
// unchanged or replaced, and the four commands reached by name.
#include "reports/report_chat_commands.h"

#include "reports_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

namespace zuvo::reports {
namespace {

using namespace test_support;

constexpr const char* kSessions = "/v1/chat/sessions";
// The session id 42 is part of the path, so a test that expects a reply from this route has to ask
// for session 42.
constexpr const char* kMessages = "/v1/chat/sessions/42/messages";
constexpr const char* kAuthorize = "/v1/chat/quota/authorize";
const std::string kUuid = "3f2a8c1e-9b7d-4e6f-a1b2-c3d4e5f60718";

// The service's quota with every field, and the same as the page receives it.
const std::string kServiceQuota =
    R"({"authorizedRemaining":0,"authorizedTotal":0,"balance":30,"basePrice":3,"freeLimit":3,"freeRemaining":2,)"
    R"("freeUsed":1,"hardCapRemaining":50,"memberLevel":1,"paidUsed":0})";
// Compared with the service's quota, the balance and the base price become floating point, and the
// two optional fields appear as null instead of being left out.
const std::string kPageQuota =
    R"({"authorizedRemaining":0,"authorizedTotal":0,"balance":30.0,"basePrice":3.0,"creditSpent":null,)"
    R"("freeLimit":3,"freeRemaining":2,"freeUsed":1,"hardCapRemaining":50,"memberLevel":1,"paidUsed":0,)"
    R"("resetAt":null})";

// The id is pasted in without quotes, so it arrives as a JSON number; "0" makes a message with an
// unusable id.
std::string user_message(std::string_view id = "101") {
  return R"({"id":)" + std::string(id) + R"(,"role":"user","content":"今年事业如何？","createdAt":"2026-12-18 10:00"})";
}
// Has no creation time on purpose, which the page then sees as `createdAt` null.
std::string assistant_message(std::string_view role = "assistant") {
  return R"({"id":102,"role":")" + std::string(role) + R"(","content":"宜守不宜攻。"})";
}
const std::string kPageUser = R"({"content":"今年事业如何？","createdAt":"2026-12-18 10:00","id":101,"role":"user"})";
const std::string kPageAssistant = R"({"content":"宜守不宜攻。","createdAt":null,"id":102,"role":"assistant"})";

class ReportChatCommandsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so replies, recorded requests and the session
  // never carry over from one test to another.
  Service service_;
  Session session_;

  // Uses the fixture's session unless a test passes another state. The helpers use different
  // locales, "en" here, "ko" for listing, "ja" for sending and none for authorising, so a language
  // header that got mixed up would show.
  std::string create(const Json& input, account::AuthState* state = nullptr, std::optional<std::string> locale = "en") {
    return seen_by_page(create_report_chat_session_state(service_.app, state ? *state : session_.state,
                                                         from_page<CreateReportChatSessionInput>(input), locale));
  }
  std::string list(std::int64_t session_id, account::AuthState* state = nullptr) {
    return seen_by_page(
        list_report_chat_messages_state(service_.app, state ? *state : session_.state, session_id, "ko").wait());
  }
  std::string authorize(std::uint32_t count, account::AuthState* state = nullptr) {
    return seen_by_page(authorize_report_chat_quota_state(service_.app, state ? *state : session_.state, count, {}));
  }
  std::string send(const Json& input, account::AuthState* state = nullptr) {
    return seen_by_page(send_report_chat_message_state(service_.app, state ? *state : session_.state,
                                                       from_page<SendReportChatMessageInput>(input), "ja"));
  }
};

// The default type and title have blanks around them, so each test that checks the sent body also
// checks the trimming.
Json chat_on(std::int64_t ref_id = 57, std::string_view type = " bazi_analysis ", std::string_view title = " 张三 · 命盘 ") {
  return Json{{"refId", ref_id}, {"refType", type}, {"title", title}};
}

// The id and the content are padded as well, the content with a line feed at its end, and none of
// that may reach the service.
Json question(std::int64_t session_id = 42, std::string_view content = " 今年事业如何？\n ") {
  return Json{{"clientMsgId", " " + kUuid + " "}, {"content", content}, {"sessionId", session_id}};
}

TEST_F(ReportChatCommandsTest, OpeningTheChatOfAReport) {
  service_.fake.on("POST", kSessions,
                   ok(R"({"quota":)" + kServiceQuota + R"(,"reused":true,"session":{"id":42,"refId":57,)"
                      R"("refType":"bazi_analysis","title":"命盘问答"}})"));
  // The reply brings its own title, 命盘问答, and that one wins over the title in the request.
  EXPECT_EQ(create(chat_on()), R"({"quota":)" + kPageQuota + R"(,"reused":true,"session":{"id":42,"refId":57,)"
                                   R"("refType":"bazi_analysis","title":"命盘问答"}})");
  const auto sent = service_.fake.requests("POST", kSessions);
  ASSERT_EQ(sent.size(), 1u);
  // The blanks are gone, and `type` is added by the command, since the page's input has no such
  // field.
  EXPECT_EQ(sent[0].body, R"({"refId":57,"refType":"bazi_analysis","title":"张三 · 命盘","type":"report"})");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(sent[0].header("x-custom-lang"), "en");
  EXPECT_TRUE(sent[0].header("x-platform").has_value()) << "the common headers go with it";

  struct Case {
    const char* what;
    FakeReply reply;
    std::string session;  // the reply's session, or the whole error text
    bool reused = false;
  };
  // Left open on purpose: each row adds its own members and the closing brace.
  const std::string quota = R"({"quota":)" + kServiceQuota;
  // What the reply's session leaves out is filled in from the request: refId, refType and title.
  // Only a real `true` counts as reused; "true", 1 or a missing flag give false. A `session` key
  // that is present decides even when null, so the id beside it is not used. Service messages are
  // limited to 240 characters, not bytes, and are passed on untrimmed; blank or longer ones give
  // way to the command's own code.
  const Case cases[] = {
      {"no title: the request's", ok(quota + R"(,"reused":"true","session":{"id":42,"refId":57}})"),
       R"({"id":42,"refId":57,"refType":"bazi_analysis","title":"张三 · 命盘"})"},
      {"the session in data itself", ok(quota + R"(,"reused":false,"id":43,"ref_type":"liuri_analysis"})"),
       R"({"id":43,"refId":57,"refType":"liuri_analysis","title":"张三 · 命盘"})"},
      {"reused as 1", ok(quota + R"(,"reused":1,"session":{"id":42}})"),
       R"({"id":42,"refId":57,"refType":"bazi_analysis","title":"张三 · 命盘"})"},
      {"a liuyao session", ok(quota + R"(,"session":{"id":42,"refType":"liuyao"}})"), "REPORT_CHAT_INVALID_RESPONSE"},
      {"session null", ok(quota + R"(,"session":null,"id":42})"), "REPORT_CHAT_INVALID_RESPONSE"},
      {"no quota", ok(R"({"session":{"id":42}})"), "REPORT_CHAT_INVALID_RESPONSE"},
      {"quota with free used -1", ok(R"({"quota":{"freeUsed":-1},"session":{"id":42}})"),
       "REPORT_CHAT_INVALID_RESPONSE"},
      {"no data", FakeReply::json(200, R"({"error":0})"), "REPORT_CHAT_INVALID_RESPONSE"},
      {"message of 241", FakeReply::json(200, R"({"error":1,"message":")" + repeat("满", 241) + "\"}"),
       "REPORT_CHAT_CREATE_FAILED"},
      {"message of 240", FakeReply::json(200, R"({"error":1,"message":")" + repeat("满", 240) + "\"}"),
       repeat("满", 240)},
      {"message of spaces", FakeReply::json(200, R"({"error":1,"message":"   "})"), "REPORT_CHAT_CREATE_FAILED"},
      {"short message", FakeReply::json(200, R"({"error":1,"message":" 报告未完成 "})"), " 报告未完成 "},
      {"over 1 MiB", FakeReply::json(200, R"({"error":0,"data":{}})" + std::string(1'048'576, ' ')),
       "报告问卜会话返回内容异常"},
      {"502", FakeReply::json(502, ""), "报告问卜会话暂不可用（502）"},
      {"no answer", FakeReply::dropped(), "REPORT_CHAT_CREATE_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    // Setting a reply for the same route again replaces the one before it, while the list of
    // recorded requests keeps growing.
    service_.fake.on("POST", kSessions, c.reply);
    const std::string answer = create(chat_on());
    // Expected sessions are JSON objects and error texts are not, so the first character tells
    // which comparison applies.
    if (c.session.starts_with("{")) {
      EXPECT_EQ(answer, R"({"quota":)" + kPageQuota + R"(,"reused":false,"session":)" + c.session + "}") << c.what;
    } else {
      EXPECT_EQ(answer, c.session) << c.what;
    }
  }
  // The extra one is the request made before the table. The dropped connection and the 502 are in
  // the count too, so a failed POST is not repeated.
  EXPECT_EQ(service_.fake.requests("POST", kSessions).size(), 1 + std::size(cases)) << "sent once each";
}

TEST_F(ReportChatCommandsTest, ReadingTheMessages) {
  const std::string session = R"("session":{"id":42,"refId":57,"refType":"ziwei_analysis"})";
  // The title is null because a listing has no title of its own to fall back on, unlike the
  // opening of a chat.
  const std::string page_session = R"("session":{"id":42,"refId":57,"refType":"ziwei_analysis","title":null})";
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // Once `items` is there, `messages` is ignored, and a value that is no array reads as an empty
  // list. Entries with another role or an id of 0 are skipped without failing the reply. The
  // session is treated more strictly: without a refType the whole reply is refused, whereas
  // opening a chat can take it from the request.
  const Case cases[] = {
      {"items", ok("{" + session + R"(,"items":[)" + user_message() + "," + assistant_message() + "]}"),
       R"({"items":[)" + kPageUser + "," + kPageAssistant + "]," + page_session + "}"},
      {"messages in place of items", ok("{" + session + R"(,"messages":[)" + assistant_message() + "]}"),
       R"({"items":[)" + kPageAssistant + "]," + page_session + "}"},
      {"items decide even when null", ok("{" + session + R"(,"items":null,"messages":[)" + assistant_message() + "]}"),
       R"({"items":[],)" + page_session + "}"},
      {"items an object", ok("{" + session + R"(,"items":{"0":)" + user_message() + "}}"),
       R"({"items":[],)" + page_session + "}"},
      {"system and id 0 dropped, order kept",
       ok("{" + session + R"(,"items":[)" + assistant_message() + "," + assistant_message("system") + "," +
          user_message("0") + "," + user_message() + "]}"),
       R"({"items":[)" + kPageAssistant + "," + kPageUser + "]," + page_session + "}"},
      {"no session", ok(R"({"items":[]})"), "REPORT_CHAT_INVALID_RESPONSE"},
      {"session without type", ok(R"({"session":{"id":42,"refId":57},"items":[]})"), "REPORT_CHAT_INVALID_RESPONSE"},
      {"refused", FakeReply::json(200, R"({"error":4,"message":""})"), "REPORT_CHAT_MESSAGES_LOAD_FAILED"},
      {"over 2 MiB", FakeReply::json(200, R"({"error":0,"data":{}})" + std::string(2'097'152, ' ')),
       "报告问卜消息返回内容异常"},
  };
  for (const Case& c : cases) {
    service_.fake.on("GET", kMessages, c.reply);
    EXPECT_EQ(list(42), c.answer) << c.what;
  }
  const auto sent = service_.fake.requests("GET", kMessages);
  // One request per row: a refusal sent with status 200 is an answer and is not tried again.
  ASSERT_EQ(sent.size(), std::size(cases));
  EXPECT_EQ(sent[0].target, std::string(kMessages) + "?limit=100");
  EXPECT_EQ(sent[0].header("x-custom-lang"), "ko");
  EXPECT_TRUE(sent[0].body.empty());

  // A 503 is repeated once, which adds two requests for one call. The service's own text is still
  // shown, because the body holds a readable message; the 502 with an empty body in the opening
  // test got a general text instead.
  service_.fake.on("GET", kMessages, FakeReply::json(503, R"({"error":503,"message":"维护中"})"));
  EXPECT_EQ(list(42), "维护中");
  EXPECT_EQ(service_.fake.requests("GET", kMessages).size(), std::size(cases) + 2) << "the GET is repeated once";
}

TEST_F(ReportChatCommandsTest, AuthorisingABatch) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // Both key forms and numbers written as text are read. The "bounds" row is clamped, not refused:
  // balance -10 becomes 0.0, member level -3 becomes 0, and a hard cap of 5000000 becomes 1000000.
  // This does not hold for every field, as a negative `freeUsed` fails the reply in the opening
  // test. The quota may be the data itself, but a `quota` key holding null is not replaced by the
  // data around it.
  const Case cases[] = {
      {"quota member", ok(R"({"quota":)" + kServiceQuota + "}"), kPageQuota},
      {"quota as data", ok(kServiceQuota), kPageQuota},
      {"bounds", ok(R"({"authorized_remaining":"10","authorized_total":10,"balance":-10,"base_price":"3",)"
                    R"("credit_spent":"4.5","free_limit":3,"free_remaining":0,"free_used":3,)"
                    R"("hard_cap_remaining":5000000,"member_level":-3,"paid_used":0,"reset_at":"明日零点"})"),
       R"({"authorizedRemaining":10,"authorizedTotal":10,"balance":0.0,"basePrice":3.0,"creditSpent":4.5,)"
       R"("freeLimit":3,"freeRemaining":0,"freeUsed":3,"hardCapRemaining":1000000,"memberLevel":0,"paidUsed":0,)"
       R"("resetAt":"明日零点"})"},
      {"quota null", ok(R"({"quota":null,"balance":1})"), "REPORT_CHAT_INVALID_RESPONSE"},
      {"refused", FakeReply::json(200, R"({"error":2,"message":"余额不足"})"), "余额不足"},
      {"blank refusal", FakeReply::json(200, R"({"error":2})"), "REPORT_CHAT_QUOTA_AUTHORIZE_FAILED"},
      {"no answer", FakeReply::dropped(), "REPORT_CHAT_QUOTA_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    service_.fake.on("POST", kAuthorize, c.reply);
    EXPECT_EQ(authorize(10), c.answer) << c.what;
  }
  // The dropped reply of the last row is still in place, so this call fails too. It is made to
  // show that a count of 30 passes the check and is sent, which the last body confirms.
  EXPECT_EQ(authorize(30), "REPORT_CHAT_QUOTA_NETWORK_ERROR");
  const auto sent = service_.fake.requests("POST", kAuthorize);
  ASSERT_EQ(sent.size(), std::size(cases) + 1) << "sent once each";
  EXPECT_EQ(sent[0].body, R"({"count":10})");
  EXPECT_EQ(sent.back().body, R"({"count":30})");
  // The helper passes no locale, and the header then holds zh-Hans.
  EXPECT_EQ(sent[0].header("x-custom-lang"), "zh-Hans");
}

TEST_F(ReportChatCommandsTest, SendingAQuestion) {
  const std::string quota = R"("quota":)" + kServiceQuota;
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // The question, the answer and the quota are all required, in either key form. A system message
  // or an id of 0, which the listing merely skips, makes the whole reply invalid here. The quota
  // has to be its own member: bare quota data, which authorising accepts, is refused.
  const Case cases[] = {
      {"camel keys",
       ok(R"({"userMessage":)" + user_message() + R"(,"assistantMessage":)" + assistant_message() + "," + quota + "}"),
       R"({"assistantMessage":)" + kPageAssistant + R"(,"quota":)" + kPageQuota + R"(,"userMessage":)" + kPageUser +
           "}"},
      {"snake keys",
       ok(R"({"user_message":)" + user_message() + R"(,"assistant_message":)" + assistant_message() + "," + quota + "}"),
       R"({"assistantMessage":)" + kPageAssistant + R"(,"quota":)" + kPageQuota + R"(,"userMessage":)" + kPageUser +
           "}"},
      {"a system answer",
       ok(R"({"userMessage":)" + user_message() + R"(,"assistantMessage":)" + assistant_message("system") + "," + quota +
          "}"),
       "REPORT_CHAT_INVALID_RESPONSE"},
      {"a question with id 0",
       ok(R"({"userMessage":)" + user_message("0") + R"(,"assistantMessage":)" + assistant_message() + "," + quota + "}"),
       "REPORT_CHAT_INVALID_RESPONSE"},
      {"no quota", ok(R"({"userMessage":)" + user_message() + R"(,"assistantMessage":)" + assistant_message() + "}"),
       "REPORT_CHAT_INVALID_RESPONSE"},
      {"the quota is not the data", ok(kServiceQuota), "REPORT_CHAT_INVALID_RESPONSE"},
      {"refused", FakeReply::json(200, R"({"error":7,"message":")" + repeat("忙", 241) + "\"}"),
       "REPORT_CHAT_SEND_FAILED"},
      {"no answer", FakeReply::dropped(), "REPORT_CHAT_SEND_NETWORK_ERROR"},
      {"undecodable", FakeReply::json(200, "<html>"), "报告问卜回复返回了无法识别的结果"},
  };
  for (const Case& c : cases) {
    service_.fake.on("POST", kMessages, c.reply);
    EXPECT_EQ(send(question()), c.answer) << c.what;
  }
  const auto sent = service_.fake.requests("POST", kMessages);
  // The dropped reply is among the rows, so the equal count shows that a question is not sent a
  // second time after a network failure.
  ASSERT_EQ(sent.size(), std::size(cases)) << "sent once each";
  // The session id is not in the body; it travels in the path.
  EXPECT_EQ(sent[0].body, R"({"clientMsgId":")" + kUuid + R"(","content":"今年事业如何？"})");
  EXPECT_EQ(sent[0].header("x-custom-lang"), "ja");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken);
}

TEST_F(ReportChatCommandsTest, ChecksComeInTheirOrderAndSendNothing) {
  EXPECT_EQ(create(chat_on(0)), "INVALID_REPORT_CHAT_REF_ID");
  EXPECT_EQ(create(chat_on(57, "BAZI_ANALYSIS")), "INVALID_REPORT_CHAT_REF_TYPE");
  // Plain `liuyao` is refused in a request just as it is in a reply, while `najia_liuyao` is
  // accepted further down.
  EXPECT_EQ(create(chat_on(57, "liuyao")), "INVALID_REPORT_CHAT_REF_TYPE");
  EXPECT_EQ(create(chat_on(57, "bazi_analysis", "a\tb")), "INVALID_REPORT_CHAT_TITLE");
  EXPECT_EQ(list(0), "INVALID_REPORT_CHAT_SESSION_ID");
  // 5 is refused before anything is sent, while 10 and 30 are the counts that the batch test gets
  // through.
  EXPECT_EQ(authorize(5), "INVALID_REPORT_CHAT_QUOTA_COUNT");
  // The empty content is a decoy: the session id is checked before it.
  EXPECT_EQ(send(question(0, "")), "INVALID_REPORT_CHAT_SESSION_ID");
  // Line breaks at the ends are trimmed, but this one lies inside the text and is refused.
  EXPECT_EQ(send(question(42, "a\r\nb")), "INVALID_REPORT_CHAT_CONTENT");
  Json bad_id = question();
  bad_id["clientMsgId"] = "msg.0001";
  EXPECT_EQ(send(bad_id), "INVALID_REPORT_CHAT_MESSAGE_ID");
  EXPECT_TRUE(service_.fake.requests().empty());

  // Opening reads the session first; the others check their arguments first.
  Session signed_out(false);
  // The id, the type and the title are all invalid, yet the missing session is what gets reported.
  EXPECT_EQ(create(chat_on(0, "x", ""), &signed_out.state), "AUTH_REQUIRED");
  // The other way round for authorising: the bad count hides the missing session, which shows only
  // once the count is valid, in the next line.
  EXPECT_EQ(authorize(5, &signed_out.state), "INVALID_REPORT_CHAT_QUOTA_COUNT");
  EXPECT_EQ(authorize(10, &signed_out.state), "AUTH_REQUIRED");
  EXPECT_EQ(list(-2, &signed_out.state), "INVALID_REPORT_CHAT_SESSION_ID");
  EXPECT_EQ(list(42, &signed_out.state), "AUTH_REQUIRED");
  EXPECT_EQ(send(bad_id, &signed_out.state), "INVALID_REPORT_CHAT_MESSAGE_ID");
  EXPECT_EQ(send(question(), &signed_out.state), "AUTH_REQUIRED");
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(ReportChatCommandsTest, A401EndsTheSessionOnlyWhenItIsUnchanged) {
  service_.fake.on("POST", kMessages, FakeReply::json(401, "{}"));
  EXPECT_EQ(send(question()), "AUTH_EXPIRED");
  // The expired session is also gone from the store, so the next call finds none and answers
  // AUTH_REQUIRED instead of AUTH_EXPIRED.
  EXPECT_EQ(session_.store->contents(), std::nullopt);
  EXPECT_EQ(send(question()), "AUTH_REQUIRED");

  // The fixture's session has just been ended, so this part needs one that is still signed in.
  Session other;
  service_.fake.on("GET", kMessages, FakeReply::json(401, R"({"error":401,"message":"expired"})"));
  EXPECT_EQ(list(42, &other.state), "AUTH_EXPIRED");
  EXPECT_EQ(service_.fake.requests("GET", kMessages).size(), 1u) << "a 401 is not repeated";

  Session replaced;
  // The delay keeps the request open long enough to change the session while the call is still
  // waiting for its 401.
  service_.fake.on("POST", kAuthorize, FakeReply::json(401, "{}").after(std::chrono::seconds(2)));
  // Counted over all routes, because the fake has already recorded the earlier requests of this
  // test.
  const std::size_t before = service_.fake.requests().size();
  // Runs on a thread of its own because the call blocks until the reply arrives. `answer` is
  // declared after `replaced` and so is destroyed first; the future of std::async waits for its
  // task then, so the session outlives the call even if an ASSERT leaves the test early.
  auto answer = std::async(std::launch::async, [&] { return authorize(30, &replaced.state); });
  // The request has to be out with the old token before the session is replaced. If the order were
  // reversed, the 401 would belong to the new session and would end it.
  ASSERT_TRUE(service_.fake.wait_for_requests(before + 1, std::chrono::seconds(10)));
  ASSERT_TRUE(account::replace_session(replaced.state, "other.session-token-abcdefghij", 7200).ok());
  // The 401 answers a token that is no longer the current one, so the caller learns of the change
  // and the stored session is left alone.
  EXPECT_EQ(answer.get(), "AUTH_SESSION_CHANGED");
  auto now = account::stored_session_snapshot(replaced.state);
  ASSERT_TRUE(now.ok());
  EXPECT_EQ(now->session.token, "other.session-token-abcdefghij") << "the new sign-in stays";
}

TEST_F(ReportChatCommandsTest, ThePageReachesTheChatCommandsByName) {
  // This reply has no refId or refType, so both have to come from the page's input.
  service_.fake.on("POST", kSessions, ok(R"({"quota":)" + kServiceQuota + R"(,"session":{"id":42,"title":"t"}})"));
  service_.fake.on("GET", kMessages, ok(R"({"session":{"id":42,"refId":57,"refType":"najia_liuyao"},"items":[]})"));
  service_.fake.on("POST", kAuthorize, ok(kServiceQuota));
  service_.fake.on("POST", kMessages,
                   ok(R"({"userMessage":)" + user_message() + R"(,"assistantMessage":)" + assistant_message() +
                      R"(,"quota":)" + kServiceQuota + "}"));
  // A null locale and a missing one are both accepted, and an unknown key such as `extra` does no
  // harm. Types are strict on this side: the session id "42" is refused as text, although numbers
  // written as text are read in the service's quota. The count -10 fails as an unsigned integer
  // before the command's own rule for counts is reached.
  const PageCase cases[] = {
      {"create_report_chat_session", Json{{"input", chat_on(57, "najia_liuyao")}, {"locale", nullptr}}, true,
       R"({"quota":)" + kPageQuota +
           R"(,"reused":false,"session":{"id":42,"refId":57,"refType":"najia_liuyao","title":"t"}})"},
      {"list_report_chat_messages", Json{{"sessionId", 42}, {"locale", "th"}}, true,
       R"({"items":[],"session":{"id":42,"refId":57,"refType":"najia_liuyao","title":null}})"},
      {"authorize_report_chat_quota", Json{{"count", 10}}, true, kPageQuota},
      {"send_report_chat_message", Json{{"input", question()}, {"extra", true}}, true, ""},
      // The shell's argument errors, before any rule of the command.
      {"create_report_chat_session", Json{{"input", {{"refId", 57}, {"refType", "bazi_analysis"}}}}, false,
       "invalid args `input` for command `create_report_chat_session`: missing field `title`"},
      {"send_report_chat_message", Json{{"input", {{"clientMsgId", kUuid}, {"content", "q"}, {"sessionId", "42"}}}},
       false,
       "invalid args `input` for command `send_report_chat_message`: invalid type: string \"42\", expected i64"},
      {"authorize_report_chat_quota", Json{{"count", -10}}, false,
       "invalid args `count` for command `authorize_report_chat_quota`: invalid value: integer `-10`, expected u32"},
      {"list_report_chat_messages", Json::object(), false,
       "invalid args `sessionId` for command `list_report_chat_messages`: command list_report_chat_messages missing "
       "required key sessionId"},
  };
  expect_page_answers(service_, session_, cases);
  // Only the valid question was sent; the row with the wrongly typed session id stopped at the
  // argument reader.
  EXPECT_EQ(service_.fake.requests("POST", kMessages).size(), 1u);
  // "th" was given only in the page's arguments, so finding it in the header shows that the locale
  // passes through the call by name.
  EXPECT_EQ(service_.fake.requests("GET", kMessages).at(0).header("x-custom-lang"), "th");
}

}  // namespace
}  // namespace zuvo::reports
