// The merged notification list without the network: the cursor's strict
// reading, timestamps, report types, one item's mapping, the page rules and
// the merge, with a seeded walk through random sources to the end.
#include "messages/notifications.h"

#include "support/page_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zuvo::messages {
namespace {

using test::seen_by_page;

// An absent category means no filter, so the list covers all four sources. It is not the same as
// an empty string: a cursor whose category is "" is refused below when it is read against this
// value.
const std::optional<std::string> kAll;

// A cursor text for every source; `positions` lists name, last_id, done.
std::string cursor_text(const std::string& category, bool unread,
                        const std::vector<std::tuple<std::string, std::string, bool>>& positions) {
  // The category and last_id are pasted in as raw JSON, so a caller writes null or "like" with its
  // quotes. That also lets a test slip in broken values, such as a last_id of null,"last_id":4 to
  // repeat a key.
  std::string out = R"({"category":)" + category + R"(,"unread_only":)" + (unread ? "true" : "false") + R"(,"positions":{)";
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const auto& [name, last_id, done] = positions[i];
    // The comma goes before each entry but the first, so an empty list would still give a
    // well-formed object.
    if (i) out += ",";
    out.append("\"").append(name).append(R"(":{"last_id":)").append(last_id);
    out.append(R"(,"done":)").append(done ? "true" : "false").append("}");
  }
  return out + "}}";
}

// Feedback is fixed at 5 and done while the others are open, so a reader that mixes up positions
// or flags shows up. The sources stand in the order in which text() writes them, which lets the
// round trip below compare whole strings.
std::string all_sources_cursor(const std::string& system_last_id = "null") {
  return cursor_text("null", false,
                     {{"comment", "null", false}, {"feedback", "5", true}, {"like", "null", false}, {"system", system_last_id, false}});
}

TEST(CursorTest, AFreshCursorHoldsEverySelectedSource) {
  auto all = Cursor::parse(std::nullopt, kAll, true);
  ASSERT_TRUE(all.ok());
  // A source that has not been read yet still gets an entry, with last_id written out as null and
  // not left out. The output has no white space, and the sources come in alphabetical order.
  EXPECT_EQ(all->text(),
            R"({"category":null,"unread_only":true,"positions":{"comment":{"last_id":null,"done":false},)"
            R"("feedback":{"last_id":null,"done":false},"like":{"last_id":null,"done":false},)"
            R"("system":{"last_id":null,"done":false}}})");
  // With one category chosen, the cursor holds that source alone. Later reads insist on the same
  // set, so a cursor cannot be carried from one filter to another.
  auto like = Cursor::parse(std::nullopt, std::string("like"), false);
  ASSERT_TRUE(like.ok());
  EXPECT_EQ(like->text(), R"({"category":"like","unread_only":false,"positions":{"like":{"last_id":null,"done":false}}})");
}

TEST(CursorTest, ATextIsReadStrictlyAndMustMatchTheRequest) {
  // 9007199254740991 is 2^53 - 1, the largest last_id the reader takes; the table below shows 2^53
  // refused.
  const std::string valid = all_sources_cursor("9007199254740991");
  std::string padded = " " + valid;
  // Fills the text with trailing spaces to exactly the size limit, so this case passes and the one
  // with one more space fails on length alone. The base text must stay shorter than the limit,
  // because the unsigned subtraction would otherwise wrap round to a huge count.
  padded.append(kMaxCursorBytes - padded.size(), ' ');
  // The text is the cursor as received, while category and unread are what the current request
  // asks for. A well-formed cursor still fails when the two disagree.
  struct Case {
    const char* what;
    std::string text;
    std::optional<std::string> category;
    bool unread;
    bool ok;
  };
  // A missing category or last_id reads as null, but unread_only, positions and done are required.
  // Where valid.substr(1) is used, it drops the opening brace so that an extra or repeated key can
  // be put in front of an otherwise good text. The repeated and unknown source cases keep four
  // entries, so counting the sources would not be enough to refuse them.
  const Case cases[] = {
      {"as written", valid, kAll, false, true},
      {"white space around and between tokens", "{ \"category\" : null ,\n\"unread_only\":false,\t\"positions\":{"
                                                "\"comment\":{\"done\":false},\"feedback\":{\"done\":true},"
                                                "\"like\":{\"last_id\":null,\"done\":false},\"system\":{\"done\":false} } }",
       kAll, false, true},
      {"1,024 bytes", padded, kAll, false, true},
      {"1,025 bytes", padded + " ", kAll, false, false},
      {"category and last_id left out",
       R"({"unread_only":false,"positions":{"comment":{"done":false},"feedback":{"done":false},"like":{"done":false},"system":{"done":true}}})",
       kAll, false, true},
      {"a key in any order", R"({"positions":{"like":{"done":false,"last_id":3}},"unread_only":true,"category":"like"})",
       std::string("like"), true, true},
      {"an extra key", R"({"extra":1,)" + valid.substr(1), kAll, false, false},
      {"an extra key in a position",
       cursor_text("null", false, {{"comment", "null, \"x\":1", false}, {"feedback", "5", true}, {"like", "null", false}, {"system", "null", false}}),
       kAll, false, false},
      {"a repeated key", R"({"unread_only":false,)" + valid.substr(1), kAll, false, false},
      {"a repeated source",
       cursor_text("null", false, {{"comment", "null", false}, {"comment", "null", false}, {"like", "null", false}, {"system", "null", false}}),
       kAll, false, false},
      {"a repeated key in a position",
       cursor_text("null", false, {{"comment", "null,\"last_id\":4", false}, {"feedback", "5", true}, {"like", "null", false}, {"system", "null", false}}),
       kAll, false, false},
      {"made for another category", valid, std::string("system"), false, false},
      {"made for one category, asked for all", cursor_text(R"("like")", false, {{"like", "null", false}}), kAll, false, false},
      {"category of another case", cursor_text(R"("Like")", false, {{"like", "null", false}}), std::string("like"), false, false},
      {"empty category is not none", cursor_text(R"("")", false, {{"like", "null", false}}), kAll, false, false},
      {"the other unread flag", valid, kAll, true, false},
      {"a source missing",
       cursor_text("null", false, {{"comment", "null", false}, {"feedback", "5", true}, {"like", "null", false}}), kAll, false, false},
      {"an unknown source in place of one",
       cursor_text("null", false, {{"comment", "null", false}, {"feedback", "5", true}, {"likes", "null", false}, {"system", "null", false}}),
       kAll, false, false},
      {"a fifth source",
       cursor_text("null", false, {{"comment", "null", false}, {"feedback", "5", true}, {"like", "null", false}, {"other", "null", false}, {"system", "null", false}}),
       kAll, false, false},
      {"last_id 1", all_sources_cursor("1"), kAll, false, true},
      {"last_id 0", all_sources_cursor("0"), kAll, false, false},
      {"last_id 2^53", all_sources_cursor("9007199254740992"), kAll, false, false},
      {"last_id 2^64 - 1", all_sources_cursor("18446744073709551615"), kAll, false, false},
      {"last_id 2^64", all_sources_cursor("18446744073709551616"), kAll, false, false},
      {"last_id -1", all_sources_cursor("-1"), kAll, false, false},
      {"last_id 1.0", all_sources_cursor("1.0"), kAll, false, false},
      {"last_id as text", all_sources_cursor("\"7\""), kAll, false, false},
      {"done missing", R"({"category":"like","unread_only":false,"positions":{"like":{"last_id":3}}})", std::string("like"), false, false},
      {"done as a number", R"({"category":"like","unread_only":false,"positions":{"like":{"done":0}}})",
       std::string("like"), false, false},
      {"unread_only missing", R"({"category":"like","positions":{"like":{"done":false}}})", std::string("like"), false, false},
      {"positions missing", R"({"category":"like","unread_only":false})", std::string("like"), false, false},
      {"positions as a list", R"({"category":"like","unread_only":false,"positions":[]})", std::string("like"), false, false},
      {"a position as a list", R"({"category":"like","unread_only":false,"positions":{"like":[3,false]}})", std::string("like"), false, false},
      {"category as a number", R"({"category":1,"unread_only":false,"positions":{"like":{"done":false}}})", std::string("like"), false, false},
      {"not JSON", "cursor", kAll, false, false},
      {"empty text", "", kAll, false, false},
      {"trailing text", valid + "x", kAll, false, false},
      {"two documents", valid + valid, kAll, false, false},
      {"a list", "[]", kAll, false, false},
      {"not UTF-8", cursor_text("\"\xff\"", false, {{"like", "null", false}}), kAll, false, false},
  };
  for (const Case& c : cases) {
    auto parsed = Cursor::parse(c.text, c.category, c.unread);
    EXPECT_EQ(parsed.ok(), c.ok) << c.what;
    if (!parsed.ok()) {
      // All refusals share one error code, whether the text is too long, malformed or made for
      // another request. The caller cannot tell the reasons apart.
      EXPECT_EQ(parsed.error(), "INVALID_NOTIFICATION_CURSOR") << c.what;
    }
  }
  auto read = Cursor::parse(valid, kAll, false);
  ASSERT_TRUE(read.ok());
  // This holds because the input was already compact and in the writer's own order. A cursor with
  // spaces or reordered keys is accepted too, but would come back in this form.
  EXPECT_EQ(read->text(), valid) << "written back in the same compact form";
  // A finished source keeps its last_id: done is stored beside the position and does not clear it.
  EXPECT_EQ(read->positions.at("feedback").last_id, 5u);
  EXPECT_TRUE(read->positions.at("feedback").done);
}

TEST(NormalizedNotificationCategoryTest, TrimmedNamesOrAll) {
  struct Case {
    std::optional<std::string> given;
    std::string answer;
  };
  // The three outcomes get distinct spellings: null for no filter, a quoted name for a category,
  // and a bare code for an error. Blank text and the word all both mean no filter. Trimming
  // includes the wide space U+3000, but letter case is never folded, so Like and ALL are errors.
  const Case cases[] = {
      {std::nullopt, "null"},       {"", "null"},         {" \t\u3000", "null"}, {"all", "null"},
      {" all ", "null"},            {"like", R"("like")"}, {" like\n", R"("like")"}, {"system", R"("system")"},
      {"comment", R"("comment")"},  {"feedback", R"("feedback")"},
      {"Like", "INVALID_NOTIFICATION_CATEGORY"},  {"ALL", "INVALID_NOTIFICATION_CATEGORY"},
      {"likes", "INVALID_NOTIFICATION_CATEGORY"}, {"reply", "INVALID_NOTIFICATION_CATEGORY"},
      {"l ike", "INVALID_NOTIFICATION_CATEGORY"}, {"\xff", "INVALID_NOTIFICATION_CATEGORY"},
  };
  for (const Case& c : cases) {
    auto answer = normalized_notification_category(c.given);
    // The answer is a result holding an optional string, hence the two steps: *answer asks whether
    // a category was chosen, and **answer is its name.
    EXPECT_EQ(answer.ok() ? (*answer ? "\"" + **answer + "\"" : "null") : answer.error(), c.answer)
        << c.given.value_or("(absent)");
  }
}

TEST(NormalizedTimestampTest, ServerFormsBecomeOne) {
  struct Case {
    const char* text;
    std::optional<std::string> answer;
  };
  // Two forms are accepted: the ISO form with exactly three decimals and a capital Z, and a form
  // with a space, no zone and up to six decimals. Short fractions are filled with zeros, so .5
  // becomes .500. Longer ones are cut and not rounded, so .999999 becomes .999 and can never push
  // the time into the next second. Dates are checked against the calendar: 29 February passes in
  // 2024 and fails in 2023.
  const Case cases[] = {
      {"2024-05-01T08:09:10.123Z", "2024-05-01T08:09:10.123Z"},
      {"2024-05-01 08:09:10", "2024-05-01T08:09:10.000Z"},
      {"2024-05-01 08:09:10.5", "2024-05-01T08:09:10.500Z"},
      {"2024-05-01 08:09:10.12", "2024-05-01T08:09:10.120Z"},
      {"2024-05-01 08:09:10.123", "2024-05-01T08:09:10.123Z"},
      {"2024-05-01 08:09:10.123456", "2024-05-01T08:09:10.123Z"},
      {"2024-05-01 08:09:10.999999", "2024-05-01T08:09:10.999Z"},
      {"2024-02-29 23:59:59", "2024-02-29T23:59:59.000Z"},
      {"2024-05-01T08:09:10Z", std::nullopt},
      {"2024-05-01T08:09:10", std::nullopt},
      {"2024-05-01 08:09:10.", std::nullopt},
      {"2024-05-01 08:09:10.1234567", std::nullopt},
      {"2024-05-01 08:09:10,5", std::nullopt},
      {"2024-05-01 08:09:10.5a", std::nullopt},
      {"2024-05-01 08:09:10.-5", std::nullopt},
      {"2023-02-29 08:09:10", std::nullopt},
      {"2024-05-01 24:00:00", std::nullopt},
      {"2024-05-01 08:60:00", std::nullopt},
      {"2024-13-01 08:09:10", std::nullopt},
      {"2024/05/01 08:09:10", std::nullopt},
      {" 2024-05-01 08:09:10", std::nullopt},
      {"2024-05-01 08:09:1\xef\xbc\x90", std::nullopt},
      {"2024-05-01 08:09:10.123Z", std::nullopt},
      {"2024-05-01T08:09:10.123z", std::nullopt},
      {"", std::nullopt},
  };
  // A refused text gives an empty optional and not an error code, so the caller decides what a bad
  // time means. The item tests below show both choices: a bad createdAt refuses the item, while a
  // bad readAt becomes null.
  for (const Case& c : cases) EXPECT_EQ(normalized_timestamp(c.text), c.answer) << c.text;
}

TEST(NormalizedNotificationReportTypeTest, TwentySevenTexts) {
  // Several accepted texts can lead to one canonical name, as palm and palmistry do. Each
  // canonical name is also accepted as input and maps to itself, so normalizing twice changes
  // nothing.
  const std::map<std::string, std::string> table = {
      {"palm", "palmistry"},
      {"palmistry", "palmistry"},
      {"facial", "physiognomy"},
      {"physiognomy", "physiognomy"},
      {"hehun", "hehun"},
      {"heyuan", "hehun"},
      {"hehuo", "hehuo"},
      {"haoma", "haoma"},
      {"kline", "kline"},
      {"jiemeng", "jiemeng"},
      {"qiming", "qiming"},
      {"taohua", "taohua"},
      {"liuyao", "najia_liuyao"},
      {"najia_liuyao", "najia_liuyao"},
      {"bazi_analysis", "bazi_analysis"},
      {"bazi_dayun", "dayun_analysis"},
      {"dayun_analysis", "dayun_analysis"},
      {"bazi_liunian", "liunian_analysis"},
      {"liunian_analysis", "liunian_analysis"},
      {"bazi_liuyue", "liuyue_analysis"},
      {"liuyue_analysis", "liuyue_analysis"},
      {"bazi_liuri", "liuri_analysis"},
      {"liuri_analysis", "liuri_analysis"},
      {"ziwei_analysis", "ziwei_analysis"},
      {"ziwei_dayun_analysis", "ziwei_dayun_analysis"},
      {"ziwei_liunian_analysis", "ziwei_liunian_analysis"},
      {"ziwei_liuyue_analysis", "ziwei_liuyue_analysis"},
  };
  // A std::map silently drops a repeated key when it is built from a list, so the size check
  // catches a row that was entered twice.
  ASSERT_EQ(table.size(), 27u);
  for (const auto& [accepted, canonical] : table) {
    EXPECT_EQ(normalized_notification_report_type(accepted), canonical) << accepted;
    std::string upper = accepted;
    // toupper is undefined for negative values other than EOF, and plain char may be signed, hence
    // the cast to unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Unlike category names, report types ignore letter case, and they are trimmed of the wide
    // space as well as the plain one.
    EXPECT_EQ(normalized_notification_report_type(" " + upper + "\u3000"), canonical) << upper;
  }
  EXPECT_EQ(normalized_notification_report_type("Bazi_Dayun "), "dayun_analysis");
  // Only the ends are trimmed, so a space inside a name still refuses it, and a trailing control
  // character is not treated as a space. In the seventh-from-last style of escape used here, the
  // letter a is written as \x61 because a plain a would be read as one more hex digit of the
  // escape before it.
  for (const char* refused : {"", "  ", "bazi", "ziwei_liuri_analysis", "palm istry", "\xef\xbc\xb0\x61lm", "palm\x01",
                              "liuyao_analysis", "\xff"}) {
    EXPECT_EQ(normalized_notification_report_type(refused), std::nullopt) << refused;
  }
}

std::string mapped(const std::string& item, std::string_view category) {
  // The result is flattened to one string: the item's JSON when it maps, or the bare error code
  // when it does not. Both outcomes can then be checked with a plain string comparison.
  return seen_by_page(public_item(Json::parse(item), category));
}

TEST(PublicItemTest, EachCategoryMapsItsFields) {
  // The answer is the whole JSON with its keys in alphabetical order, so a field that is added,
  // dropped or renamed fails these cases.
  struct Case {
    const char* what;
    std::string category;
    std::string item;
    std::string answer;
  };
  // Ids come out as text without leading zeros, so "0812" gives 812 and the uuid like:812. A
  // report action needs the system category, a known type and an id from 1 to 2^53 - 1; otherwise
  // the kind is none and both reference fields are null, but the item is kept. Feedback uses its
  // own id as the reference. For its content, a present adminReply wins even when it is null, and
  // feedbackTitle is used only when that key is absent.
  const Case cases[] = {
      {"a system item with a report", "system",
       R"({"id":812,"createdAt":"2024-05-01 08:09:10.5","title":" 报告完成 ","content":"第一行\r\n第二行",)"
       R"("isRead":1,"readAt":"2024-05-02 00:00:00","refType":"Bazi_Dayun ","refId":42})",
       R"({"actionKind":"report","actionRefId":42,"actionRefType":"dayun_analysis","category":"system",)"
       R"("content":"第一行\n第二行","createdAt":"2024-05-01T08:09:10.500Z","eventKey":"","id":"812","isRead":true,)"
       R"("readAt":"2024-05-02T00:00:00.000Z","title":"报告完成","uuid":"system:812"})"},
      {"a report id as text", "system",
       R"({"id":"9","createdAt":"2024-05-01T08:09:10.000Z","title":"t","refType":"kline","refId":"42"})",
       R"({"actionKind":"report","actionRefId":42,"actionRefType":"kline","category":"system","content":"",)"
       R"("createdAt":"2024-05-01T08:09:10.000Z","eventKey":"","id":"9","isRead":false,"readAt":null,"title":"t","uuid":"system:9"})"},
      {"an unknown report type", "system",
       R"({"id":9,"createdAt":"2024-05-01T08:09:10.000Z","title":"t","refType":"other","refId":42})",
       R"({"actionKind":"none","actionRefId":null,"actionRefType":null,"category":"system","content":"",)"
       R"("createdAt":"2024-05-01T08:09:10.000Z","eventKey":"","id":"9","isRead":false,"readAt":null,"title":"t","uuid":"system:9"})"},
      {"report id 0", "system", R"({"id":9,"createdAt":"2024-05-01T08:09:10.000Z","title":"t","refType":"kline","refId":0})",
       R"({"actionKind":"none","actionRefId":null,"actionRefType":null,"category":"system","content":"",)"
       R"("createdAt":"2024-05-01T08:09:10.000Z","eventKey":"","id":"9","isRead":false,"readAt":null,"title":"t","uuid":"system:9"})"},
      {"report id 2^53", "system",
       R"({"id":9,"createdAt":"2024-05-01T08:09:10.000Z","title":"t","refType":"kline","refId":9007199254740992})",
       R"({"actionKind":"none","actionRefId":null,"actionRefType":null,"category":"system","content":"",)"
       R"("createdAt":"2024-05-01T08:09:10.000Z","eventKey":"","id":"9","isRead":false,"readAt":null,"title":"t","uuid":"system:9"})"},
      {"a like: its comment, no title, no report", "like",
       R"({"id":"0812","createdAt":"2024-05-01T08:09:10.000Z","title":"ignored","commentContent":" 赞 ","content":"x",)"
       R"("refType":"kline","refId":42,"isRead":false,"readAt":"soon"})",
       R"({"actionKind":"none","actionRefId":null,"actionRefType":null,"category":"like","content":"赞",)"
       R"("createdAt":"2024-05-01T08:09:10.000Z","eventKey":"","id":"812","isRead":false,"readAt":null,"title":"","uuid":"like:812"})"},
      {"a reply", "comment", R"({"id":3,"createdAt":"2024-05-01T08:09:10.000Z","replyContent":"回复","isRead":"1"})",
       R"({"actionKind":"none","actionRefId":null,"actionRefType":null,"category":"comment","content":"回复",)"
       R"("createdAt":"2024-05-01T08:09:10.000Z","eventKey":"","id":"3","isRead":true,"readAt":null,"title":"","uuid":"comment:3"})"},
      {"a feedback answer opens its ticket", "feedback",
       R"({"id":7,"createdAt":"2024-05-01T08:09:10.000Z","adminReply":"已处理","feedbackTitle":"标题"})",
       R"({"actionKind":"feedback","actionRefId":7,"actionRefType":null,"category":"feedback","content":"已处理",)"
       R"("createdAt":"2024-05-01T08:09:10.000Z","eventKey":"","id":"7","isRead":false,"readAt":null,"title":"","uuid":"feedback:7"})"},
      {"feedback without an answer: its title", "feedback",
       R"({"id":7,"createdAt":"2024-05-01T08:09:10.000Z","feedbackTitle":"标题"})",
       R"({"actionKind":"feedback","actionRefId":7,"actionRefType":null,"category":"feedback","content":"标题",)"
       R"("createdAt":"2024-05-01T08:09:10.000Z","eventKey":"","id":"7","isRead":false,"readAt":null,"title":"","uuid":"feedback:7"})"},
      {"feedback with a null answer: the first key decides", "feedback",
       R"({"id":7,"createdAt":"2024-05-01T08:09:10.000Z","adminReply":null,"feedbackTitle":"标题"})",
       R"({"actionKind":"feedback","actionRefId":7,"actionRefType":null,"category":"feedback","content":"",)"
       R"("createdAt":"2024-05-01T08:09:10.000Z","eventKey":"","id":"7","isRead":false,"readAt":null,"title":"","uuid":"feedback:7"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(mapped(c.item, c.category), c.answer) << c.what;
}

TEST(PublicItemTest, ItemsWithoutAUsableIdTimeOrSystemTitleAreRefused) {
  // A good timestamp is shared by the id and title cases, so that each of them can fail for its
  // one stated reason.
  const std::string time = R"("createdAt":"2024-05-01T08:09:10.000Z")";
  struct Case {
    const char* what;
    std::string category;
    std::string item;
  };
  // These faults refuse the item, unlike a bad report reference or readAt, which merely becomes
  // null. The id rules are the same for numbers and digit strings: whole, without a sign, and from
  // 1 to 2^53 - 1. The title rules are tried on system items, since a like or a reply maps without
  // a title.
  const Case cases[] = {
      {"id -5", "like", R"({"id":"-5",)" + time + "}"},
      {"id +5", "like", R"({"id":"+5",)" + time + "}"},
      {"id 8.1 as text", "like", R"({"id":"8.1",)" + time + "}"},
      {"id 8.1", "like", R"({"id":8.1,)" + time + "}"},
      {"id of 17 digits", "like", R"({"id":"12345678901234567",)" + time + "}"},
      {"id 0", "like", R"({"id":0,)" + time + "}"},
      {"id 2^53", "like", R"({"id":9007199254740992,)" + time + "}"},
      {"id null", "like", R"({"id":null,)" + time + "}"},
      {"id true", "like", R"({"id":true,)" + time + "}"},
      {"id missing", "like", "{" + time + "}"},
      {"id with a space inside", "like", R"({"id":"1 2",)" + time + "}"},
      {"time without milliseconds", "like", R"({"id":1,"createdAt":"2024-05-01T08:09:10Z"})"},
      {"time missing", "like", R"({"id":1})"},
      {"time as a number", "like", R"({"id":1,"createdAt":1714550950})"},
      {"a system item without a title", "system", R"({"id":1,)" + time + "}"},
      {"a system title of 201 characters", "system", R"({"id":1,)" + time + R"(,"title":")" + std::string(201, 't') + "\"}"},
      {"not an object", "like", R"([1])"},
  };
  for (const Case& c : cases) EXPECT_EQ(mapped(c.item, c.category), "NOTIFICATIONS_INVALID_RESPONSE") << c.what;
  // Looks for the id alone, as the rest of the mapping is covered above. Trimming helps at the
  // ends only: "1 2" is refused in the table.
  EXPECT_NE(mapped(R"({"id":" 42 ",)" + time + "}", "like").find(R"("id":"42")"), std::string::npos)
      << "a text id is trimmed like every server text";
}

std::string item_json(std::uint64_t id, const std::string& created = "2024-05-01T08:09:10.000Z", bool read = false) {
  // The title is always present because these items are mostly read as system items, which are
  // refused without one.
  return R"({"id":)" + std::to_string(id) + R"(,"createdAt":")" + created + R"(","title":"t","isRead":)" +
         (read ? "true" : "false") + "}";
}

// has_more is raw JSON text and not a bool, so the cases can send 1, null or a quoted "false"
// where a real boolean is required.
std::string page_data(const std::vector<std::string>& items, const std::string& has_more) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) list += (i ? "," : "") + items[i];
  return R"({"items":[)" + list + R"(],"pagination":{"hasMore":)" + has_more + "}}";
}

TEST(ParsePageTest, APageBreakingAnyRuleIsRefusedWhole) {
  struct Case {
    const char* what;
    std::string data;
    std::uint8_t limit;
    std::optional<std::uint64_t> last_id;
    bool ok;
  };
  // last_id is an exclusive upper bound: with last_id 4, ids 3 and 2 pass, while 4 or 5 refuses
  // the page. Repeated ids are found after mapping, so 3 and "03" count as the same. An empty page
  // that promises more is refused because it offers no id to move the cursor to, and the walk
  // could repeat the same request for ever.
  const Case cases[] = {
      {"empty and finished", page_data({}, "false"), 20, std::nullopt, true},
      {"exactly the limit", page_data({item_json(3), item_json(2)}, "true"), 2, std::nullopt, true},
      {"below last_id", page_data({item_json(3), item_json(2)}, "false"), 20, 4, true},
      {"more than the limit", page_data({item_json(3), item_json(2), item_json(1)}, "true"), 2, std::nullopt, false},
      {"empty with more to come", page_data({}, "true"), 20, std::nullopt, false},
      {"the same id twice", page_data({item_json(3), item_json(3)}, "false"), 20, std::nullopt, false},
      {"the same id written twice", page_data({item_json(3), R"({"id":"03","createdAt":"2024-05-01T08:09:10.000Z","title":"t"})"}, "false"),
       20, std::nullopt, false},
      {"an id equal to last_id", page_data({item_json(4)}, "false"), 20, 4, false},
      {"an id above last_id", page_data({item_json(5), item_json(1)}, "false"), 20, 4, false},
      {"one item that does not map", page_data({item_json(3), R"({"id":2})"}, "false"), 20, std::nullopt, false},
      {"hasMore as a number", page_data({item_json(3)}, "1"), 20, std::nullopt, false},
      {"hasMore as text", page_data({item_json(3)}, "\"false\""), 20, std::nullopt, false},
      {"hasMore null", page_data({item_json(3)}, "null"), 20, std::nullopt, false},
      {"hasMore missing", R"({"items":[],"pagination":{}})", 20, std::nullopt, false},
      {"pagination missing", R"({"items":[]})", 20, std::nullopt, false},
      {"pagination a list", R"({"items":[],"pagination":[false]})", 20, std::nullopt, false},
      {"items missing", R"({"pagination":{"hasMore":false}})", 20, std::nullopt, false},
      {"items an object", R"({"items":{},"pagination":{"hasMore":false}})", 20, std::nullopt, false},
      {"items under another name", R"({"list":[],"pagination":{"hasMore":false}})", 20, std::nullopt, false},
      {"data a list", "[]", 20, std::nullopt, false},
  };
  for (const Case& c : cases) {
    auto page = parse_page("system", Json::parse(c.data), c.limit, c.last_id);
    // Turns success into the word ok, so a failing case prints the error code that was actually
    // returned.
    EXPECT_EQ(page.ok() ? std::string("ok") : page.error(), c.ok ? "ok" : "NOTIFICATIONS_INVALID_RESPONSE") << c.what;
  }
  // Ids 3 then 9 rise, yet the page is accepted: the check covers repeats and the last_id bound,
  // not the order of the items.
  auto page = parse_page("system", Json::parse(page_data({item_json(3), item_json(9)}, "true")), 20, std::nullopt);
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page->source, "system");
  EXPECT_TRUE(page->has_more);
  ASSERT_EQ(page->items.size(), 2u);
  EXPECT_EQ(page->items[0].id, "3") << "the server's order is kept";
}

SourcePage source_page(const std::string& source, const std::vector<std::tuple<std::uint64_t, std::string, bool>>& items,
                       bool has_more) {
  // Builds the page directly, without parse_page, so the merge tests can choose times and ids
  // freely and do not depend on the JSON rules.
  SourcePage page{source, {}, has_more};
  for (const auto& [id, created, read] : items) {
    DesktopNotification item;
    item.category = source;
    item.id = std::to_string(id);
    // The text and the number are set from the same value, so the two forms of the id agree as
    // they do in a mapped item.
    item.numeric_id = id;
    item.created_at = created;
    item.is_read = read;
    item.uuid = source + ":" + item.id;
    page.items.push_back(item);
  }
  return page;
}

std::vector<std::string> uuids(const DesktopNotificationPage& page) {
  std::vector<std::string> out;
  for (const auto& item : page.items) out.push_back(item.uuid);
  return out;
}

TEST(MergePagesTest, NewestFirstWithTiesBrokenByIdThenSource) {
  const std::string t1 = "2024-05-01T08:00:00.000Z", t2 = "2024-05-02T08:00:00.000Z";
  auto cursor = Cursor::parse(std::nullopt, kAll, false);
  ASSERT_TRUE(cursor.ok());
  // Id 5 appears in all four sources at the same time, so those four can be told apart by source
  // name alone, in falling order: system, like, feedback, comment. Next comes like:4, which shares
  // their time but has a lower id. Then system:9 follows despite its higher id, because the time
  // is compared first.
  std::vector<SourcePage> pages = {
      source_page("comment", {{5, t2, false}, {1, t1, false}}, false),
      source_page("feedback", {{5, t2, false}}, false),
      source_page("like", {{5, t2, false}, {4, t2, false}}, true),
      source_page("system", {{5, t2, false}, {9, t1, false}}, false),
  };
  // Seven items are on offer and the limit is 6, so comment:1 stays behind. Comment therefore
  // remains open at last_id 5, although its page said nothing more would come; marking it done
  // would lose that item. Feedback and system are used up and become done, while like stays open
  // because its page promised more.
  auto merged = merge_pages(*cursor, pages, 6);
  ASSERT_TRUE(merged.ok());
  EXPECT_EQ(uuids(*merged), (std::vector<std::string>{"system:5", "like:5", "feedback:5", "comment:5", "like:4", "system:9"}));
  EXPECT_EQ(merged->cursor,
            R"({"category":null,"unread_only":false,"positions":{"comment":{"last_id":5,"done":false},)"
            R"("feedback":{"last_id":5,"done":true},"like":{"last_id":4,"done":false},"system":{"last_id":9,"done":true}}})");
  EXPECT_TRUE(merged->has_more);
  EXPECT_EQ(merged->limit, 6);

  // The same cursor and pages are merged again with room for all seven items, so what is left to
  // come depends on the sources alone.
  auto everything = merge_pages(*cursor, pages, 50);
  ASSERT_TRUE(everything.ok());
  EXPECT_EQ(everything->items.size(), 7u);
  EXPECT_TRUE(everything->has_more) << "like said more is to come";
}

TEST(MergePagesTest, TheUnreadFilterSkipsButStillMoves) {
  const std::string t = "2024-05-01T08:00:00.000Z";
  auto cursor = Cursor::parse(std::nullopt, std::string("like"), true);
  ASSERT_TRUE(cursor.ok());
  // The limit counts items taken from the sources, before the unread filter. With a limit of 2,
  // the read items 9 and 8 use it up, so the page is empty and last_id moves to 8. The unread item
  // 7 comes with the next call, which is why an empty page must not be taken for the end of the
  // list.
  auto merged = merge_pages(*cursor, {source_page("like", {{9, t, true}, {8, t, true}, {7, t, false}}, true)}, 2);
  ASSERT_TRUE(merged.ok());
  EXPECT_TRUE(merged->items.empty());
  EXPECT_TRUE(merged->has_more);
  EXPECT_EQ(merged->cursor, R"({"category":"like","unread_only":true,"positions":{"like":{"last_id":8,"done":false}}})");
}

TEST(MergePagesTest, FinishedSourcesAndStrayPages) {
  auto finished = Cursor::parse(
      R"({"category":"like","unread_only":false,"positions":{"like":{"last_id":3,"done":true}}})", std::string("like"), false);
  ASSERT_TRUE(finished.ok());
  // When all sources are done, no pages are needed, and the cursor is null and not a text in which
  // everything is done. That null is what ends a walk.
  EXPECT_EQ(seen_by_page(merge_pages(*finished, {}, 20)), R"({"cursor":null,"hasMore":false,"items":[],"limit":20})");

  // An empty page for a source already marked done is harmless and changes nothing.
  auto empty = merge_pages(*finished, {source_page("like", {}, false)}, 20);
  EXPECT_EQ(seen_by_page(empty), R"({"cursor":null,"hasMore":false,"items":[],"limit":20})");

  // A page from a source that the cursor does not hold has no position to move, so the merge fails
  // with the cursor error and does not skip the page.
  EXPECT_EQ(seen_by_page(merge_pages(*finished, {source_page("system", {}, false)}, 20)), "INVALID_NOTIFICATION_CURSOR");
}

// A seeded walk: random items in the four sources, served by keyset pages of
// random sizes, paged to the end through the real page check, merge and
// cursor text. Every item comes once, in the global order, and the walk ends.
struct ServerItem {
  std::uint64_t id;
  std::string created;
  bool read;
};

std::string timestamp(int seconds, int millis) {
  char out[32];
  // The result is 24 characters plus the terminator and fits the buffer. For example, 86399
  // seconds and 0 milliseconds give 23:59:59.000.
  std::snprintf(out, sizeof out, "2024-05-01T%02d:%02d:%02d.%03dZ", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60, millis);
  return out;
}

TEST(MergePagesTest, RandomWalksReturnEveryItemOnceInOrder) {
  // The fixed seed repeats the same walks from run to run. The distribution's results are left to
  // the standard library, so another library may produce different walks from the same seed.
  std::mt19937 random(20240501);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const std::vector<std::string> names = {"comment", "feedback", "like", "system"};

  for (int walk = 0; walk < 250; ++walk) {
    // Each source newest first: ids falling, times never rising.
    std::map<std::string, std::vector<ServerItem>> sources;
    for (const std::string& name : names) {
      // The set removes repeated ids and sorts them from high to low, the order in which the
      // service hands them out.
      std::set<std::uint64_t, std::greater<>> ids;
      // At most 40 distinct ids are drawn from 80 possible values, so the loop that fills the set
      // always has new ids left to find.
      const int count = uniform(0, 40);
      while (static_cast<int>(ids.size()) < count) ids.insert(static_cast<std::uint64_t>(uniform(1, 80)));
      int seconds = 86'399;
      for (std::uint64_t id : ids) {
        if (uniform(0, 2) == 0) seconds = std::max(0, seconds - uniform(0, 3));  // coarse times make ties
        // The milliseconds follow from the seconds and are not drawn at random. Items in the same
        // second thus share their exact time, and a lower id can never get a later time than a
        // higher one, which the keyset paging relies on.
        sources[name].push_back({id, timestamp(seconds, seconds % 2 ? 0 : 500), uniform(0, 1) == 1});
      }
    }
    const bool unread_only = uniform(0, 2) == 0;
    std::optional<std::string> category;
    // About one walk in four follows a single category; the rest merge all the sources.
    if (uniform(0, 3) == 0) category = names[static_cast<std::size_t>(uniform(0, 3))];

    struct Expected {
      std::string created;
      std::uint64_t id;
      std::string source;
    };
    // The expected list is worked out straight from the generated items, without cursors or pages,
    // so it does not share the merge's logic.
    std::vector<Expected> expected;
    for (const auto& [name, items] : sources) {
      if (category && *category != name) continue;
      for (const ServerItem& item : items) {
        if (!(unread_only && item.read)) expected.push_back({item.created, item.id, name});
      }
    }
    // Swapping to greater-than sorts all three keys downwards: time, then id, then source. The
    // times have a fixed width, so comparing them as text is the same as comparing them as times.
    std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
      return std::tie(a.created, a.id, a.source) > std::tie(b.created, b.id, b.source);
    });

    std::vector<std::string> seen;
    std::optional<std::string> text;
    std::size_t calls = 0;
    do {
      // There are at most 160 items, and a call that moves the cursor takes at least one, so 200
      // spare calls are enough even when the filter hides everything. A cursor that stands still
      // fails here and does not hang the test.
      ASSERT_LE(++calls, expected.size() + 200) << "walk " << walk << " does not end";
      // The first call has no text and starts fresh. Later calls pass back the text that the merge
      // wrote, with the same category and flag, since the reader refuses any other.
      auto cursor = Cursor::parse(text, category, unread_only);
      ASSERT_TRUE(cursor.ok()) << "walk " << walk << ": " << text.value_or("");
      // The limit changes between calls because a cursor stores positions and no page size.
      const auto limit = static_cast<std::uint8_t>(uniform(1, 50));
      std::vector<SourcePage> pages;
      for (const auto& [name, position] : cursor->positions) {
        // A finished source is not asked again and adds no page; the merge must manage without it.
        if (position.done) continue;
        std::vector<std::string> items;
        bool more = false;
        for (const ServerItem& item : sources[name]) {
          // Keyset paging: a last_id of 7 continues with the ids below 7, so items the merge left
          // over from an earlier page are served again.
          if (position.last_id && item.id >= *position.last_id) continue;
          // More is reported only after finding an item beyond the limit. A page that is exactly
          // full at the end of its source says false, which keeps the forbidden empty page with
          // more to come from arising.
          if (items.size() == limit) {
            more = true;
            break;
          }
          // The service writes some times with a space and microseconds.
          const std::string created = item.id % 3 == 0
                                          ? item.created.substr(0, 10) + " " + item.created.substr(11, 12) + "456"
                                          : item.created;
          // A time such as 2024-05-01 23:59:58.500456 is cut back to .500Z when read, so both
          // spellings sort exactly as the expected list does.
          items.push_back(R"({"id":)" + std::to_string(item.id) + R"(,"createdAt":")" + created +
                          R"(","title":"t","isRead":)" + (item.read ? "true" : "false") + "}");
        }
        // The page is checked against the same limit and last_id it was built with, so a refusal
        // here points to the page rules or to a wrong position in the cursor.
        auto page = parse_page(name, Json::parse(page_data(items, more ? "true" : "false")), limit, position.last_id);
        ASSERT_TRUE(page.ok()) << page.error();
        pages.push_back(std::move(*page));
      }
      // The cursor is given away only after the loop, because name and position refer into its
      // map. It is parsed afresh from text at the next turn.
      auto merged = merge_pages(std::move(*cursor), std::move(pages), limit);
      ASSERT_TRUE(merged.ok());
      // The flag and the cursor must agree: a caller may stop on either one and reach the same
      // end.
      EXPECT_EQ(merged->has_more, merged->cursor.has_value());
      EXPECT_LE(merged->items.size(), limit);
      if (merged->cursor) {
        // A cursor longer than the reader's limit would be refused on the next call and break the
        // walk halfway.
        EXPECT_LE(merged->cursor->size(), kMaxCursorBytes);
      }
      for (const auto& item : merged->items) seen.push_back(item.uuid);
      text = merged->cursor;
    } while (text);

    std::vector<std::string> want;
    for (const Expected& e : expected) want.push_back(e.source + ":" + std::to_string(e.id));
    // Comparing the whole lists catches missing, repeated and misplaced items at once. The
    // assertion stops at the first failing walk, since later ones would add little but noise.
    ASSERT_EQ(seen, want) << "walk " << walk;
  }
}

}  // namespace
}  // namespace zuvo::messages
