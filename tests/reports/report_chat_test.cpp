// The report chat without the network: the connected report types, the
// checks of what the page sends in their order, the request bodies, and the
// reading of the service's session, message and quota objects.
#include "reports/report_chat.h"

#include "platform/json.h"
#include "reports_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo::reports {
namespace {

using namespace test_support;

// Reduces a result to one word, so a table row can hold either ok or the exact error code. The
// cleaned value is not looked at here; a test that cares about trimming has to read the value
// itself, as the payload checks below do.
template <class T>
std::string answer_of(const Result<T>& result) {
  return result.ok() ? "ok" : result.error();
}

// A quota as the service writes it, every field present; members replaced by `changes`.
Json service_quota(const Json& changes = Json::object()) {
  // Starts from a quota that is accepted as it stands, so the changed members alone decide the
  // outcome of a row.
  Json quota{{"authorizedRemaining", 0}, {"authorizedTotal", 0},   {"balance", 30},      {"basePrice", 3},
             {"creditSpent", 0},         {"freeLimit", 3},         {"freeRemaining", 2}, {"freeUsed", 1},
             {"hardCapRemaining", 50},   {"memberLevel", 1},       {"paidUsed", 0},      {"resetAt", "2026-12-19T00:00:00Z"}};
  for (const auto& [key, value] : changes.items()) {
    // The marker text removes the key, while a null in the changes stays in the quota as a present
    // null. The two need separate spellings because a present null stops the other spelling of the
    // key from being used. A key the base quota lacks is added, which is how free_used and
    // freeUsed come to stand side by side in one row.
    if (value.is_string() && value == "<absent>") {
      quota.erase(key);
    } else {
      quota[key] = value;
    }
  }
  return quota;
}

// The word nothing carries no quotes, so it cannot be mistaken for dumped JSON. The comparison is
// on text, so the form of a number counts too: 30.0 and 30 differ.
std::string quota_text(const Json& value) {
  auto quota = public_report_chat_quota(value);
  return quota ? Json(*quota).dump() : "nothing";
}

TEST(ReportChatTypes, OnlyTheTenConnectedTypesExactly) {
  for (const char* type : {"bazi_analysis", "dayun_analysis", "liunian_analysis", "liuyue_analysis", "liuri_analysis",
                           "ziwei_analysis", "ziwei_dayun_analysis", "ziwei_liunian_analysis", "ziwei_liuyue_analysis",
                           "najia_liuyao"}) {
    EXPECT_TRUE(is_connected_report_type(type)) << type;
  }
  // Parts of connected names such as ziwei and liuyao are refused, so the match is on the whole
  // text. This check does not trim: a padded type fails here, while the session input below
  // accepts the same text and hands back the trimmed type.
  for (const char* type : {"", "liuyao", "BAZI_ANALYSIS", " bazi_analysis", "bazi_analysis ", "meihua", "ziwei"}) {
    EXPECT_FALSE(is_connected_report_type(type)) << type;
  }
}

TEST(ReportChatInput, TheChatOnAReport) {
  struct Case {
    std::int64_t ref_id;
    std::string ref_type;
    std::string title;
    std::string answer;
  };
  // The reference id is judged before the type: 0 with type x answers with the id code, though x
  // is no connected type either. The title limit is 200 characters counted after trimming, not
  // bytes: 200 times 字 is 600 bytes in UTF-8 and passes, even with a blank and an ideographic
  // space around it, while 201 is refused. Tab, line feed and U+0085 inside a title refuse it
  // instead of being removed, and so does a title made of blanks alone.
  const Case cases[] = {
      {7, " bazi_analysis ", " 张三 · 命盘 ", "ok"},
      {7, "najia_liuyao", "卦", "ok"},
      {0, "x", "", "INVALID_REPORT_CHAT_REF_ID"},
      {-4, "bazi_analysis", "t", "INVALID_REPORT_CHAT_REF_ID"},
      {7, "BAZI_ANALYSIS", "t", "INVALID_REPORT_CHAT_REF_TYPE"},
      {7, "liuyao", "", "INVALID_REPORT_CHAT_REF_TYPE"},
      {7, "ziwei_analysis", repeat("字", 200), "ok"},
      {7, "ziwei_analysis", " " + repeat("字", 200) + "\u3000", "ok"},
      {7, "ziwei_analysis", repeat("字", 201), "INVALID_REPORT_CHAT_TITLE"},
      {7, "ziwei_analysis", "a\tb", "INVALID_REPORT_CHAT_TITLE"},
      {7, "ziwei_analysis", "a\nb", "INVALID_REPORT_CHAT_TITLE"},
      {7, "ziwei_analysis", "a\u0085b", "INVALID_REPORT_CHAT_TITLE"},
      {7, "ziwei_analysis", " \u3000 ", "INVALID_REPORT_CHAT_TITLE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer_of(normalized_report_chat_session_input({c.ref_id, c.ref_type, c.title})), c.answer)
        << c.ref_type << " / " << c.title;
  }
  // The table compares codes only, so this reads the cleaned value back. Type and title have lost
  // their outer blanks, the blanks around the middle dot stay, and the body gains a type member
  // that the input does not have.
  auto cleaned = normalized_report_chat_session_input({7, " bazi_analysis ", " 张三 · 命盘 "});
  ASSERT_TRUE(cleaned.ok());
  EXPECT_EQ(platform::sorted_json_text(report_chat_session_payload(*cleaned)),
            R"({"refId":7,"refType":"bazi_analysis","title":"张三 · 命盘","type":"report"})");
}

TEST(ReportChatInput, OneQuestion) {
  const std::string uuid = "3f2a8c1e-9b7d-4e6f-a1b2-c3d4e5f60718";
  struct Case {
    std::string id;
    std::string content;
    std::int64_t session;
    std::string answer;
  };
  // The limit of 1000 characters applies after trimming, so the padded second row passes. Line
  // feed and tab are allowed inside a question, unlike in a title, but a carriage return or U+0007
  // refuses it. A message id has 8 to 80 characters after trimming. The id with é has exactly 8,
  // so it fails for the letter and not for its length. Id x is too short, yet with session 0 the
  // session code is answered and with session 42 the content code, so the message id is judged
  // last.
  const Case cases[] = {
      {uuid, "今年事业如何？", 42, "ok"},
      {uuid, "  " + repeat("问", 1000) + "\n ", 42, "ok"},
      {uuid, repeat("问", 1001), 42, "INVALID_REPORT_CHAT_CONTENT"},
      {uuid, "第一行\n\t第二行", 42, "ok"},
      {uuid, "第一行\r\n第二行", 42, "INVALID_REPORT_CHAT_CONTENT"},
      {uuid, "a\u0007b", 42, "INVALID_REPORT_CHAT_CONTENT"},
      {uuid, " \n\t\u3000 ", 42, "INVALID_REPORT_CHAT_CONTENT"},
      {"abcdefg", "q", 42, "INVALID_REPORT_CHAT_MESSAGE_ID"},
      {"abcdefgh", "q", 42, "ok"},
      {repeat("a", 80), "q", 42, "ok"},
      {repeat("a", 81), "q", 42, "INVALID_REPORT_CHAT_MESSAGE_ID"},
      {"abcd.efgh", "q", 42, "INVALID_REPORT_CHAT_MESSAGE_ID"},
      {"abcdéfgh", "q", 42, "INVALID_REPORT_CHAT_MESSAGE_ID"},
      {"  abcdefgh  ", "q", 42, "ok"},
      // In the order of the checks.
      {"x", "", 0, "INVALID_REPORT_CHAT_SESSION_ID"},
      {"x", "", -1, "INVALID_REPORT_CHAT_SESSION_ID"},
      {"x", "", 42, "INVALID_REPORT_CHAT_CONTENT"},
  };
  for (const Case& c : cases) {
    // Only the first 40 bytes of a question go into the failure text, because some rows hold a
    // thousand characters.
    EXPECT_EQ(answer_of(normalized_report_chat_message_input({c.id, c.content, c.session})), c.answer)
        << c.id << " / " << c.content.substr(0, 40);
  }
  // The line feed inside the question survives the cleaning. Session 42 is checked with the input
  // but does not appear in the body, so the body alone does not tell which session is meant.
  auto cleaned = normalized_report_chat_message_input({" " + uuid + " ", " 今年\n事业？ ", 42});
  ASSERT_TRUE(cleaned.ok());
  EXPECT_EQ(platform::sorted_json_text(report_chat_message_payload(*cleaned)),
            R"({"clientMsgId":")" + uuid + R"(","content":"今年\n事业？"})");

  // The refused 20 shows that the accepted counts are neither a range from 10 to 30 nor the
  // multiples of ten.
  for (std::uint32_t count : {0u, 1u, 5u, 11u, 20u, 31u}) EXPECT_FALSE(valid_report_chat_quota_count(count)) << count;
  EXPECT_TRUE(valid_report_chat_quota_count(10));
  EXPECT_TRUE(valid_report_chat_quota_count(30));
  EXPECT_EQ(platform::sorted_json_text(report_chat_quota_payload(30)), R"({"count":30})");
}

TEST(ReportChatQuota, FieldsAndTheirBounds) {
  // Balance, base price and credit spent are written as decimals, so the whole numbers 30 and 3
  // come back as 30.0 and 3.0, while the counters stay whole.
  EXPECT_EQ(quota_text(service_quota()),
            R"({"authorizedRemaining":0,"authorizedTotal":0,"balance":30.0,"basePrice":3.0,"creditSpent":0.0,)"
            R"("freeLimit":3,"freeRemaining":2,"freeUsed":1,"hardCapRemaining":50,"memberLevel":1,"paidUsed":0,)"
            R"("resetAt":"2026-12-19T00:00:00Z"})");
  // Snake case keys and numbers sent as text lead to the same shape. The text 10 becomes a number,
  // and the reset time goes the other way, from a number to text.
  const Json snake{{"authorized_remaining", "10"}, {"authorized_total", 10}, {"balance", "12.5"}, {"base_price", 2.5},
                   {"credit_spent", "1.5"},        {"free_limit", 3},        {"free_remaining", 0}, {"free_used", "3"},
                   {"hard_cap_remaining", 40},     {"member_level", "2"},    {"paid_used", 0},      {"reset_at", 1700000000}};
  EXPECT_EQ(quota_text(snake),
            R"({"authorizedRemaining":10,"authorizedTotal":10,"balance":12.5,"basePrice":2.5,"creditSpent":1.5,)"
            R"("freeLimit":3,"freeRemaining":0,"freeUsed":3,"hardCapRemaining":40,"memberLevel":2,"paidUsed":0,)"
            R"("resetAt":"1700000000"})");

  struct Case {
    const char* what;
    Json changes;
    const char* key;    // the field looked at
    std::string value;  // its JSON text, or "nothing" for no quota at all
  };
  // A bad value has one of three outcomes, depending on its field. It may be held to its range: a
  // cap of 5,000,000 becomes 1,000,000 and a balance of -10 becomes 0.0. The field alone may
  // become null, as with creditSpent and resetAt. Or the whole quota is refused, as for a counter
  // of -1, 1.5 or true and for a missing balance. Member level differs from the counters: -3 is
  // held to 0. A present null freeUsed refuses the quota although free_used holds a usable 2.
  const Case cases[] = {
      {"cap above a million", {{"hardCapRemaining", 5'000'000}}, "hardCapRemaining", "1000000"},
      {"authorised above a million", {{"authorizedTotal", "2000000"}}, "authorizedTotal", "1000000"},
      {"free used -1", {{"freeUsed", -1}}, "", "nothing"},
      {"authorised -1", {{"authorizedRemaining", "-1"}}, "", "nothing"},
      {"member level -3", {{"memberLevel", -3}}, "memberLevel", "0"},
      {"member level 250", {{"memberLevel", 250}}, "memberLevel", "100"},
      {"balance -10", {{"balance", -10}}, "balance", "0.0"},
      {"price beyond a billion", {{"basePrice", 5e12}}, "basePrice", "1000000000.0"},
      {"no credit spent", {{"creditSpent", "<absent>"}}, "creditSpent", "null"},
      {"credit spent null", {{"creditSpent", nullptr}}, "creditSpent", "null"},
      {"credit spent -2", {{"creditSpent", -2}}, "creditSpent", "0.0"},
      {"no reset time", {{"resetAt", "<absent>"}}, "resetAt", "null"},
      {"reset time too long", {{"resetAt", repeat("9", 129)}}, "resetAt", "null"},
      {"camel key decides", {{"free_used", 2}, {"freeUsed", nullptr}}, "", "nothing"},
      {"no balance", {{"balance", "<absent>"}}, "", "nothing"},
      {"price as words", {{"basePrice", "three"}}, "", "nothing"},
      {"counter with a fraction", {{"freeLimit", 1.5}}, "", "nothing"},
      {"counter as a flag", {{"paidUsed", true}}, "", "nothing"},
      {"no member level", {{"memberLevel", "<absent>"}}, "", "nothing"},
      {"no hard cap", {{"hardCapRemaining", nullptr}}, "", "nothing"},
  };
  for (const Case& c : cases) {
    auto quota = public_report_chat_quota(service_quota(c.changes));
    if (c.value == "nothing") {
      EXPECT_FALSE(quota.has_value()) << c.what;
    } else {
      // This has to stop the test, since the next line reads through the optional. Rows after a
      // failing one are then not run.
      ASSERT_TRUE(quota.has_value()) << c.what;
      EXPECT_EQ(Json(*quota)[c.key].dump(), c.value) << c.what;
    }
  }
  for (const char* value : {"null", "[]", "\"quota\"", "7"}) EXPECT_EQ(quota_text(Json::parse(value)), "nothing") << value;
}

TEST(ReportChatSession, FromTheServiceWithTheRequestsFallbacks) {
  struct Case {
    const char* what;
    std::string session;
    bool with_fallbacks;
    std::string answer;
  };
  // A fallback fills in a missing ref id and a missing or blank type, but does not repair a value
  // that was read: type liuyao and ref id 0 refuse the session even with fallbacks at hand. The
  // session's own id has no fallback. A title of 201 characters becomes null and the session
  // stays, whereas the same title in a request is refused.
  const Case cases[] = {
      {"whole", R"({"id":"9","ref_id":7,"ref_type":" ziwei_analysis ","title":" 标题 "})", false,
       R"({"id":9,"refId":7,"refType":"ziwei_analysis","title":"标题"})"},
      {"no type, with fallback", R"({"id":9,"refId":7})", true,
       R"({"id":9,"refId":7,"refType":"bazi_analysis","title":null})"},
      {"no type, no fallback", R"({"id":9,"refId":7})", false, "nothing"},
      {"no ref id, with fallback", R"({"id":9,"refType":"najia_liuyao"})", true,
       R"({"id":9,"refId":5,"refType":"najia_liuyao","title":null})"},
      {"no ref id, no fallback", R"({"id":9,"refType":"najia_liuyao"})", false, "nothing"},
      {"liuyao type", R"({"id":9,"refId":7,"refType":"liuyao"})", true, "nothing"},
      {"blank type takes the fallback", R"({"id":9,"refId":7,"refType":"  "})", true,
       R"({"id":9,"refId":7,"refType":"bazi_analysis","title":null})"},
      {"id 0", R"({"id":0,"refId":7,"refType":"bazi_analysis"})", true, "nothing"},
      {"no id", R"({"refId":7,"refType":"bazi_analysis"})", true, "nothing"},
      {"ref id 0 read", R"({"id":9,"refId":0})", true, "nothing"},
      {"title too long", R"({"id":9,"refId":7,"title":")" + repeat("字", 201) + R"("})", true,
       R"({"id":9,"refId":7,"refType":"bazi_analysis","title":null})"},
      {"not an object", R"([9,7])", true, "nothing"},
  };
  for (const Case& c : cases) {
    // The fallback ref id is 5 while the rows carry 7 or 0, so a 5 in an answer can only come from
    // the fallback.
    auto session = c.with_fallbacks
                       ? public_report_chat_session(Json::parse(c.session), "bazi_analysis", std::int64_t{5})
                       : public_report_chat_session(Json::parse(c.session), std::nullopt, std::nullopt);
    EXPECT_EQ(session ? Json(*session).dump() : "nothing", c.answer) << c.what;
  }
  EXPECT_FALSE(public_report_chat_session(Json::parse(R"({"id":9,"refId":7})"), "", std::nullopt))
      << "an empty fallback type is none";
}

TEST(ReportChatMessage, OnlyTheUsersAndTheAssistants) {
  struct Case {
    const char* what;
    std::string message;
    std::string answer;
  };
  // The role is trimmed but its case counts. Content is trimmed at the ends only, so the blank
  // line inside the assistant's answer stays. Content beyond the limit drops the whole message
  // instead of being cut: 50,000 characters pass and 50,001 do not.
  const Case cases[] = {
      {"user", R"({"id":3,"role":"user","content":" 问 ","created_at":"2026-12-18 10:00"})",
       R"({"content":"问","createdAt":"2026-12-18 10:00","id":3,"role":"user"})"},
      {"assistant", R"({"id":"4","role":" assistant ","content":"答\n\n**要点**"})",
       R"({"content":"答\n\n**要点**","createdAt":null,"id":4,"role":"assistant"})"},
      {"system", R"({"id":5,"role":"system","content":"x"})", "nothing"},
      {"role in capitals", R"({"id":5,"role":"User","content":"x"})", "nothing"},
      {"id 0", R"({"id":0,"role":"user","content":"x"})", "nothing"},
      {"no content", R"({"id":5,"role":"user","content":"  "})", "nothing"},
      {"content too long", R"({"id":5,"role":"user","content":")" + repeat("x", 50'001) + R"("})", "nothing"},
      {"content at the limit", R"({"id":5,"role":"user","content":")" + repeat("x", 50'000) + R"("})", ""},
  };
  for (const Case& c : cases) {
    auto message = public_report_chat_message(Json::parse(c.message));
    // A row with an empty answer checks only that the message was kept, which spares the table a
    // second copy of the 50,000 characters.
    if (c.answer.empty()) {
      EXPECT_TRUE(message.has_value()) << c.what;
    } else {
      EXPECT_EQ(message ? Json(*message).dump() : "nothing", c.answer) << c.what;
    }
  }
}

}  // namespace
}  // namespace zuvo::reports
