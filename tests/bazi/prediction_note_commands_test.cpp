// The prediction note commands against the loopback fake service: the list
// query and its cursor rules, create and update bodies as sent, delete, the
// reply rules, a 401, and no request on a bad argument. Then all seven bazi
// commands reached by name through the application's registry.
#include "bazi/prediction_note_commands.h"
#include "shell/platform_services.h"

#include "bazi_test_support.h"

#include <gtest/gtest.h>

#include <future>
#include <functional>
#include <string>
#include <vector>

namespace zuvo::bazi {
namespace {

using namespace test_support;
using test::FakeReply;

// Update and delete append "/9" to this, the id the tests pass. It is a plain char pointer, so it
// needs std::string around it before a literal can be added; kNotes + c.target works because the
// target already is a string.
constexpr const char* kNotes = "/v1/bazi/prediction-notes";
const std::string kStoredNote =
    R"({"id":9,"baziId":12,"startDate":"2024-05-01","endDate":"2024-05-31","predictionContent":"五月有变动",)"
    R"("predictionJudgment":1,"createdAt":"2024-04-30 10:00:00"})";
// kStoredNote as the page gets it: all fourteen keys in sorted order, null where the service sent
// nothing. feedbackJudgment is null and not 0 because there is no feedback text to judge.
const std::string kStoredNoteSeen = json_text(
    R"({"baziId":12,"createdAt":"2024-04-30 10:00:00","dayun":null,"endDate":"2024-05-31","feedbackContent":null,)"
    R"("feedbackJudgment":null,"id":9,"liunian":null,"liuri":null,"liuyue":null,"predictionContent":"五月有变动",)"
    R"("predictionJudgment":1,"startDate":"2024-05-01","updatedAt":null})");

// Counts units, not bytes: repeat("长", 241) is 241 characters but 723 bytes in UTF-8, which is
// what the message length rows need.
std::string repeat(std::string_view unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

FakeReply ok(const std::string& data) {
  return FakeReply::json(200, R"({"error":0,"data":)" + data + "}");
}

BaziPredictionNoteCreateInput create_input() {
  BaziPredictionNoteCreateInput in;
  in.bazi_id = 12;
  in.liunian = " 甲辰 ";
  in.start_date = "2024-05-01";
  in.end_date = "2024-05-31";
  in.prediction_content = " 五月有变动 ";
  in.prediction_judgment = 1;
  return in;
}

// Filled by position: feedback text, feedback judgment, prediction text, prediction judgment.
// Swapping the two texts or the two judgments would still compile.
BaziPredictionNoteUpdateInput update_input() {
  return {" 应验 ", 1, "五月有变动", -1};
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty request log
// and a signed-in session. The list command hands back something to wait for, so its helper waits;
// the other three return their Result directly. Tests that need another session or service call
// the commands themselves.
class PredictionNoteCommandsTest : public ::testing::Test {
 protected:
  Service service_;
  Session session_;

  Result<DesktopBaziPredictionNotePage> list(PredictionNoteQuery query) {
    return list_bazi_prediction_notes_state(service_.app, session_.state, std::move(query)).wait();
  }
  Result<DesktopBaziPredictionNote> create(BaziPredictionNoteCreateInput input = create_input()) {
    return create_bazi_prediction_note_state(service_.app, session_.state, std::move(input), std::nullopt);
  }
  Result<DesktopBaziPredictionNote> update(std::int64_t id, BaziPredictionNoteUpdateInput input = update_input()) {
    return update_bazi_prediction_note_state(service_.app, session_.state, id, std::move(input), std::nullopt);
  }
  Result<NoReply> remove(std::int64_t id) {
    return delete_bazi_prediction_note_state(service_.app, session_.state, id, std::nullopt);
  }
};

TEST_F(PredictionNoteCommandsTest, TheListQueryAndItsCursorRules) {
  service_.fake.on("GET", kNotes, ok(R"({"items":[]})"));
  struct Case {
    const char* what;
    PredictionNoteQuery query;
    std::string target;  // empty: refused without a request
  };
  // The query is filled as chart, cursor, limit, locale. A missing limit becomes 20 and one
  // outside 1 to 100 is pulled to the nearer end, so 0 sends 1 and 500 sends 100. The cursor gets
  // no such repair: 1 is the lowest accepted, and 0 or -4 refuses the whole query. Chart 0 is
  // valid, -1 is not.
  const Case cases[] = {
      {"own chart, first page", {0, std::nullopt, std::nullopt, std::nullopt}, "?baziId=0&limit=20"},
      {"limit 0", {12, std::nullopt, 0, std::nullopt}, "?baziId=12&limit=1"},
      {"limit 500", {12, std::nullopt, 500, std::nullopt}, "?baziId=12&limit=100"},
      {"limit 100", {12, std::nullopt, 100, std::nullopt}, "?baziId=12&limit=100"},
      {"next page", {12, 88, 20, std::nullopt}, "?baziId=12&limit=20&lastId=88"},
      {"cursor 1", {12, 1, std::nullopt, std::nullopt}, "?baziId=12&limit=20&lastId=1"},
      {"cursor 0", {12, 0, std::nullopt, std::nullopt}, ""},
      {"negative cursor", {12, -4, std::nullopt, std::nullopt}, ""},
      {"negative chart", {-1, std::nullopt, std::nullopt, std::nullopt}, ""},
  };
  for (const Case& c : cases) {
    const std::size_t before = service_.fake.requests().size();
    auto page = list(c.query);
    const auto sent = service_.fake.requests();
    if (c.target.empty()) {
      EXPECT_EQ(seen_by_page(page), "INVALID_PREDICTION_NOTES_QUERY") << c.what;
      EXPECT_EQ(sent.size(), before) << c.what;
      continue;
    }
    ASSERT_TRUE(page.ok()) << c.what << ": " << page.error();
    ASSERT_EQ(sent.size(), before + 1) << c.what;
    EXPECT_EQ(sent.back().target, kNotes + c.target) << c.what;
    EXPECT_EQ(sent.back().header("authorization"), "Bearer " + kToken) << c.what;
    EXPECT_EQ(sent.back().header("x-custom-lang"), "zh-Hans") << c.what;
  }
  Session signed_out(false);
  // Two faults at once, cursor 0 and no session: the cursor's code must win. The call after it has
  // a valid query, so only there does the missing session show.
  auto refused = list_bazi_prediction_notes_state(service_.app, signed_out.state, {0, 0, {}, {}}).wait();
  EXPECT_EQ(seen_by_page(refused), "INVALID_PREDICTION_NOTES_QUERY") << "arguments come before the session";
  auto no_session = list_bazi_prediction_notes_state(service_.app, signed_out.state, {0, {}, {}, "th"}).wait();
  EXPECT_EQ(seen_by_page(no_session), "AUTH_REQUIRED");
}

TEST_F(PredictionNoteCommandsTest, TheListReplyIsReadTyped) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // In the first row {"id":10} has no chart or dates, so it is left out of items and total, yet
  // lastId is 10: the cursor follows the raw list. Two raw entries are fewer than the limit of 20,
  // so hasMore is false. Further down, a service message passes with its spaces, but one of 241
  // characters is too long and the command's own code answers instead.
  const Case cases[] = {
      {"notes with one dropped", ok(R"({"items":[)" + kStoredNote + R"(,{"id":10}]})"),
       json_text(R"({"hasMore":false,"items":[)" + kStoredNoteSeen + R"(],"lastId":10,"limit":20,"total":1})")},
      {"bare array", ok("[1,2]"), json_text(R"({"hasMore":false,"items":[],"lastId":null,"limit":20,"total":0})")},
      {"null data", FakeReply::json(200, R"({"error":0,"data":null})"), "PREDICTION_NOTES_INVALID_RESPONSE"},
      {"no data", FakeReply::json(200, R"({"error":0})"), "PREDICTION_NOTES_INVALID_RESPONSE"},
      {"message", FakeReply::json(200, R"({"error":3,"message":" 没有权限 "})"), " 没有权限 "},
      {"message of 241", FakeReply::json(200, R"({"error":3,"message":")" + repeat("长", 241) + "\"}"),
       "PREDICTION_NOTES_LOAD_FAILED"},
      {"error as text", FakeReply::json(200, R"({"error":"3","data":{}})"), "断事笔记返回了无法识别的结果"},
      {"body over 2 MiB", FakeReply::json(200, std::string(2'097'153, ' ')), "断事笔记返回内容异常"},
      {"error status", FakeReply::json(500, R"({"error":1,"message":" "})"), "断事笔记暂不可用（500）"},
      {"no answer", FakeReply::dropped(), "PREDICTION_NOTES_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    service_.fake.on("GET", kNotes, c.reply);
    EXPECT_EQ(seen_by_page(list({12, std::nullopt, std::nullopt, std::nullopt})), c.answer) << c.what;
  }
  // Ten rows give twelve requests: one each, plus a second try for the 500 and for the dropped
  // connection. Replies with status 200 are final even when their content is refused.
  EXPECT_EQ(service_.fake.requests("GET", kNotes).size(), std::size(cases) + 2) << "the 500 and the dropped GET were repeated once";
}

TEST_F(PredictionNoteCommandsTest, CreateAndUpdateSendTheCleanedInputAndAnswerTheStoredNote) {
  service_.fake.on("POST", kNotes, ok(kStoredNote));
  service_.fake.on("PUT", std::string(kNotes) + "/9", ok(kStoredNote));
  EXPECT_EQ(seen_by_page(create()), kStoredNoteSeen);
  EXPECT_EQ(seen_by_page(update(9)), kStoredNoteSeen);

  const auto created = service_.fake.requests("POST", kNotes);
  ASSERT_EQ(created.size(), 1u);
  // Keys are sorted, texts are trimmed, and unset fields are absent, not null: there is no dayun,
  // liuyue, liuri or feedback.
  EXPECT_EQ(created[0].body,
            R"({"baziId":12,"endDate":"2024-05-31","liunian":"甲辰","predictionContent":"五月有变动",)"
            R"("predictionJudgment":1,"startDate":"2024-05-01"})");
  EXPECT_EQ(created[0].header("content-type"), "application/json");
  EXPECT_EQ(created[0].header("authorization"), "Bearer " + kToken);
  const auto updated = service_.fake.requests("PUT", std::string(kNotes) + "/9");
  ASSERT_EQ(updated.size(), 1u);
  EXPECT_EQ(updated[0].body,
            R"({"feedbackContent":"应验","feedbackJudgment":1,"predictionContent":"五月有变动","predictionJudgment":-1})");
}

TEST_F(PredictionNoteCommandsTest, WriteRepliesAndFailures) {
  const std::string put = std::string(kNotes) + "/9";
  struct Case {
    const char* what;
    FakeReply reply;
    std::string created;
    std::string updated;
  };
  // A write must return the note directly in data. A list just drops an entry that cannot stand,
  // but here there is nothing else to show, so {"id":0} or a note wrapped in another member fails
  // the whole reply. A message of blanks counts as none and gives way to the command's code, while
  // " 已存在 " keeps its spaces.
  const Case cases[] = {
      {"note in data", ok(kStoredNote), kStoredNoteSeen, kStoredNoteSeen},
      {"note under a member", ok(R"({"note":)" + kStoredNote + "}"), "PREDICTION_NOTE_INVALID_RESPONSE",
       "PREDICTION_NOTE_INVALID_RESPONSE"},
      {"note that cannot stand", ok(R"({"id":0})"), "PREDICTION_NOTE_INVALID_RESPONSE",
       "PREDICTION_NOTE_INVALID_RESPONSE"},
      {"no data", FakeReply::json(200, R"({"error":0})"), "PREDICTION_NOTE_INVALID_RESPONSE",
       "PREDICTION_NOTE_INVALID_RESPONSE"},
      {"message with spaces", FakeReply::json(200, R"({"error":1,"message":" 已存在 "})"), " 已存在 ", " 已存在 "},
      {"message of 241", FakeReply::json(200, R"({"error":1,"message":")" + repeat("长", 241) + "\"}"),
       "PREDICTION_NOTE_CREATE_FAILED", "PREDICTION_NOTE_UPDATE_FAILED"},
      {"blank message", FakeReply::json(200, R"({"error":1,"message":"   "})"), "PREDICTION_NOTE_CREATE_FAILED",
       "PREDICTION_NOTE_UPDATE_FAILED"},
      {"body over 2 MiB", FakeReply::json(200, std::string(2'097'153, ' ')), "断事笔记保存返回内容异常",
       "断事笔记更新返回内容异常"},
      {"error status", FakeReply::text(502, "<html>"), "断事笔记保存暂不可用（502）", "断事笔记更新暂不可用（502）"},
      {"no answer", FakeReply::dropped(), "PREDICTION_NOTE_CREATE_NETWORK_ERROR", "PREDICTION_NOTE_UPDATE_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    // A new service for each row, so its log holds the two writes of this row and nothing more.
    // The session can be shared because no row answers 401, which would end it.
    Service service;
    service.fake.on("POST", kNotes, c.reply);
    service.fake.on("PUT", put, c.reply);
    EXPECT_EQ(seen_by_page(create_bazi_prediction_note_state(service.app, session_.state, create_input(), "en")),
              c.created)
        << c.what;
    EXPECT_EQ(seen_by_page(update_bazi_prediction_note_state(service.app, session_.state, 9, update_input(), "en")),
              c.updated)
        << c.what;
    // Unlike the list's GET, a 502 or a dropped connection is not tried again. The first attempt
    // may have reached the service, and a second POST could store the note twice.
    EXPECT_EQ(service.fake.requests().size(), 2u) << "each sent once: " << c.what;
  }
}

// When error is 0, data is ignored: even {"deleted":false} counts as done. When error is not 0 the
// service's message answers, or the command's code if there is none.
TEST_F(PredictionNoteCommandsTest, DeleteAnswersNullWhateverDataHolds) {
  const std::string path = std::string(kNotes) + "/9";
  struct Case {
    FakeReply reply;
    std::string answer;
  };
  // The oversized body here is 1 MiB plus one byte, where the other note commands are tested with
  // 2 MiB plus one, so delete must keep a lower limit of its own.
  const Case cases[] = {
      {FakeReply::json(200, R"({"error":0})"), "null"},
      {ok(R"({"deleted":false})"), "null"},
      {FakeReply::json(200, R"({"error":2,"message":"不存在"})"), "不存在"},
      {FakeReply::json(200, R"({"error":2})"), "PREDICTION_NOTE_DELETE_FAILED"},
      {FakeReply::json(200, std::string(1'048'577, ' ')), "断事笔记删除返回内容异常"},
      {FakeReply::dropped(), "PREDICTION_NOTE_DELETE_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    service_.fake.on("DELETE", path, c.reply);
    EXPECT_EQ(seen_by_page(remove(9)), c.answer);
  }
  EXPECT_EQ(service_.fake.requests("DELETE", path).size(), std::size(cases));
  EXPECT_EQ(service_.fake.requests("DELETE", path).at(0).body, "");
}

// The order is arguments, then session, then network. The signed-in half shows the argument codes;
// the signed-out half repeats a bad input to show that its code still wins over AUTH_REQUIRED.
TEST_F(PredictionNoteCommandsTest, BadArgumentsSendNothingAndComeBeforeTheSession) {
  BaziPredictionNoteCreateInput bad = create_input();
  bad.liuyue = "子甲";
  BaziPredictionNoteUpdateInput bad_update = update_input();
  bad_update.prediction_judgment = 2;
  EXPECT_EQ(seen_by_page(create(bad)), "INVALID_PREDICTION_NOTE_GANZHI");
  EXPECT_EQ(seen_by_page(update(9, bad_update)), "INVALID_PREDICTION_NOTE_JUDGMENT");
  EXPECT_EQ(seen_by_page(update(0, bad_update)), "INVALID_PREDICTION_NOTE_ID") << "the id is checked first";
  EXPECT_EQ(seen_by_page(update(-3)), "INVALID_PREDICTION_NOTE_ID");
  EXPECT_EQ(seen_by_page(remove(0)), "INVALID_PREDICTION_NOTE_ID");
  EXPECT_TRUE(service_.fake.requests().empty());

  Session signed_out(false);
  EXPECT_EQ(seen_by_page(create_bazi_prediction_note_state(service_.app, signed_out.state, bad, std::nullopt)),
            "INVALID_PREDICTION_NOTE_GANZHI");
  EXPECT_EQ(seen_by_page(create_bazi_prediction_note_state(service_.app, signed_out.state, create_input(), {})),
            "AUTH_REQUIRED");
  EXPECT_EQ(seen_by_page(delete_bazi_prediction_note_state(service_.app, signed_out.state, 9, {})), "AUTH_REQUIRED");
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(PredictionNoteCommandsTest, A401EndsTheSessionOfEachCommand) {
  const std::string one = std::string(kNotes) + "/9";
  for (const char* method : {"GET", "POST"}) service_.fake.on(method, kNotes, FakeReply::json(401, "{}"));
  for (const char* method : {"PUT", "DELETE"}) service_.fake.on(method, one, FakeReply::json(401, "{}"));
  struct Case {
    const char* what;
    std::function<std::string(Session&)> call;
  };
  const Case cases[] = {
      {"list",
       [&](Session& s) {
         return seen_by_page(list_bazi_prediction_notes_state(service_.app, s.state, {1, {}, {}, {}}).wait());
       }},
      {"create",
       [&](Session& s) {
         return seen_by_page(create_bazi_prediction_note_state(service_.app, s.state, create_input(), {}));
       }},
      {"update",
       [&](Session& s) {
         return seen_by_page(update_bazi_prediction_note_state(service_.app, s.state, 9, update_input(), {}));
       }},
      {"delete",
       [&](Session& s) { return seen_by_page(delete_bazi_prediction_note_state(service_.app, s.state, 9, {})); }},
  };
  for (const Case& c : cases) {
    // A fresh session per row: the 401 empties the one it used, and the next command would then
    // answer AUTH_REQUIRED without sending anything.
    Session session;
    EXPECT_EQ(c.call(session), "AUTH_EXPIRED") << c.what;
    EXPECT_EQ(session.store->contents(), std::nullopt) << c.what;
  }
  EXPECT_EQ(service_.fake.requests("GET", kNotes).size(), 1u) << "a 401 is not repeated";
}

// Plays out a race: the DELETE leaves with the first token, another sign-in replaces the session
// while the reply is pending, and then the 401 arrives. It concerns the old token, so it must not
// clear the new one.
TEST_F(PredictionNoteCommandsTest, A401AfterAnotherSignInLeavesTheNewSession) {
  service_.fake.on("DELETE", std::string(kNotes) + "/9", FakeReply::json(401, "{}").after(std::chrono::seconds(2)));
  // The call blocks until its reply comes, so it needs its own thread. If an ASSERT below leaves
  // the test early, the future's destructor waits for that thread, so the lambda does not outlive
  // the fixture it uses.
  auto answer = std::async(std::launch::async, [&] { return seen_by_page(remove(9)); });
  // The request must be out before the session changes; otherwise the delete could pick up the new
  // token, and its 401 would then end the new session.
  ASSERT_TRUE(service_.fake.wait_for_requests(1, std::chrono::seconds(10)));
  ASSERT_TRUE(account::replace_session(session_.state, "other.session-token-abcdefghij", 7200).ok());
  // The 401 has been handled only once get() returns, so the snapshot below shows its final
  // effect.
  EXPECT_EQ(answer.get(), "AUTH_SESSION_CHANGED");
  auto now = account::stored_session_snapshot(session_.state);
  ASSERT_TRUE(now.ok());
  EXPECT_EQ(now->session.token, "other.session-token-abcdefghij");
}

// The seven commands by name, through the registry and its argument readers.
TEST_F(PredictionNoteCommandsTest, ThePageReachesTheBaziCommandsByName) {
  // The registry works with the AuthState in these states, not with session_.state. Both are built
  // on the same store, so the calls below find the saved token and are signed in.
  shell::ManagedStates states;
  states.manage<account::AuthState>(account::AuthState::Options{session_.store, {}, {}});
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{service_.app, states, platform};
  test::PageCalls page(env);
  const std::string list_path = "/v1/bazi/get_list";
  service_.fake.on("GET", list_path, ok(R"({"list":[{"id":"r-1","name":"甲"}]})"));
  service_.fake.on("POST", "/v1/bazi/update", FakeReply::json(200, R"({"error":0})"));
  service_.fake.on("DELETE", "/v1/bazi/delete/r-1", FakeReply::json(200, R"({"error":0})"));
  service_.fake.on("GET", kNotes, ok(R"({"items":[)" + kStoredNote + "]}"));
  service_.fake.on("POST", kNotes, ok(kStoredNote));
  service_.fake.on("PUT", std::string(kNotes) + "/9", ok(kStoredNote));
  service_.fake.on("DELETE", std::string(kNotes) + "/9", FakeReply::json(200, R"({"error":0})"));

  const Json record_input = Json::parse(
      R"({"bazi":"","birthLatitude":31,"birthLocation":"上海","birthLongitude":121,"birthTime":"2000-01-01T00:00:00.000Z",
          "birthTimezone":"Asia/Shanghai","category":"default","gender":"male","id":"r-1","isDST":false,
          "isSolarTime":false,"isSouth":false,"isUnknownTime":false,"location":"上海","name":"甲","note":"",
          "solarTime":"2000-01-01T00:00:00.000Z","extra":"ignored"})");
  const Json note_input = Json::parse(
      R"({"baziId":12,"endDate":"2024-05-31","startDate":"2024-05-01","predictionContent":"x","predictionJudgment":1,
          "dayun":null})");
  // A copy, so note_input stays valid for its own row. 200 does not fit a signed 8-bit integer,
  // which ends at 127, so the argument reader refuses it before the note's own check of -1 to 1
  // can answer.
  Json note_judgment_200 = note_input;
  note_judgment_200["predictionJudgment"] = 200;
  struct Case {
    const char* name;
    Json args;
    bool ok;
    std::string answer;  // the reply's JSON text, or the error text
  };
  // An empty answer means that only success is checked. The save reply has no data, so the "r-1"
  // it answers is the input's id. The failing rows stop at the argument reader, whose text names
  // the argument, the command and the problem; for an empty input that is the missing bazi.
  const Case cases[] = {
      {"list_bazi_records", Json{{"limit", 20}, {"searchQuery", ""}, {"category", "default"}}, true, ""},
      {"save_bazi_record", Json{{"input", record_input}, {"locale", "en"}}, true, R"({"id":"r-1"})"},
      {"delete_bazi_record", Json{{"id", "r-1"}}, true, "null"},
      {"list_bazi_prediction_notes", Json{{"baziId", 12}, {"limit", 20}}, true, ""},
      {"create_bazi_prediction_note", Json{{"input", note_input}}, true, kStoredNoteSeen},
      {"update_bazi_prediction_note",
       Json{{"id", 9}, {"input", {{"predictionContent", "x"}, {"predictionJudgment", 0}, {"feedbackJudgment", nullptr}}}},
       true, kStoredNoteSeen},
      {"delete_bazi_prediction_note", Json{{"id", 9}}, true, "null"},
      // The shell's argument errors.
      {"save_bazi_record", Json{{"input", Json::object()}}, false,
       "invalid args `input` for command `save_bazi_record`: missing field `bazi`"},
      {"save_bazi_record", Json{{"input", {{"name", 5}}}}, false,
       "invalid args `input` for command `save_bazi_record`: invalid type: integer `5`, expected a string"},
      {"create_bazi_prediction_note", Json{{"input", note_judgment_200}}, false,
       "invalid args `input` for command `create_bazi_prediction_note`: invalid value: integer `200`, expected i8"},
      {"update_bazi_prediction_note", Json{{"id", "9"}, {"input", {{"predictionContent", "x"}}}}, false,
       "invalid args `id` for command `update_bazi_prediction_note`: invalid type: string \"9\", expected i64"},
      {"delete_bazi_record", Json::object(), false,
       "invalid args `id` for command `delete_bazi_record`: command delete_bazi_record missing required key id"},
  };
  for (const Case& c : cases) {
    const auto answered = page.call(c.name, c.args);
    ASSERT_TRUE(answered.has_value()) << c.name;
    const shell::Reply& reply = *answered;
    ASSERT_EQ(reply.ok, c.ok) << c.name << ": " << reply.value.dump();
    if (c.answer.empty()) continue;
    // A success compares as JSON text, so a null reply is the word null. An error is a JSON
    // string, taken out with get because dump would put quotes around it.
    EXPECT_EQ(reply.ok ? reply.value.dump() : reply.value.get<std::string>(), c.answer) << c.name;
  }
  EXPECT_EQ(service_.fake.requests("GET", list_path).at(0).target,
            "/v1/bazi/get_list?category=default&limit=20&page=1&searchQuery=&source=my");
  // The input held the integer 31 and the body holds 31.0, so the coordinate is handled as a
  // floating-point number on its way. The comma in the pattern marks the end of the number.
  EXPECT_NE(service_.fake.requests("POST", "/v1/bazi/update").at(0).body.find(R"("birthLatitude":31.0,)"),
            std::string::npos)
      << "numbers are sent as the page gave them";
}

}  // namespace
}  // namespace zuvo::bazi
