// Prediction notes: the input checks in their order, the request bodies, the
// projection of the service's notes and the page built from a list reply.
#include "bazi/prediction_note.h"
#include "bazi/prediction_note_commands.h"
#include "service/json_readers.h"

#include "bazi_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zuvo::bazi {
namespace {

using test_support::json_text;
using test_support::seen_by_page;

// Parses with the service's JSON reader, so the projections get values as they would from a reply.
// Bad JSON marks the test as failed but does not stop it, as ASSERT cannot be used in a function
// that returns a value; the caller goes on with a null.
Json J(std::string_view text) {
  auto v = service::parse_service_json(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v.value_or(Json());
}

// Repeats whole characters when given one: repeat("断", 4000) is 4,000 characters and 12,000 bytes,
// so the limit tested with it counts characters.
std::string repeat(std::string_view unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// Flattens the three possible results into one string to compare. The "=" marks a kept text, so it
// cannot be taken for a code or for "nothing". In **result the first star opens the Result and the
// second the optional.
template <class T>
std::string outcome(const Result<std::optional<T>>& result) {
  if (!result.ok()) return result.error();
  return result->has_value() ? "=" + **result : "nothing";
}

TEST(PredictionNoteChecksTest, StemBranchPairs) {
  struct Case {
    std::optional<std::string> text;
    std::string outcome;
  };
  // White space is trimmed first, including the ideographic space, and what remains must be one
  // stem followed by one branch. Missing and blank both mean no pair, not an error. 甲丑 is accepted
  // though it is not one of the sixty pairs of the traditional cycle: each character is checked
  // for its own place, the combination is not.
  const Case cases[] = {
      {std::nullopt, "nothing"},
      {"", "nothing"},
      {" \u3000 ", "nothing"},
      {" 甲子 ", "=甲子"},
      {"甲丑", "=甲丑"},
      {"癸亥", "=癸亥"},
      {"子甲", "INVALID_PREDICTION_NOTE_GANZHI"},
      {"甲", "INVALID_PREDICTION_NOTE_GANZHI"},
      {"甲子乙", "INVALID_PREDICTION_NOTE_GANZHI"},
      {"甲 子", "INVALID_PREDICTION_NOTE_GANZHI"},
      {"jz", "INVALID_PREDICTION_NOTE_GANZHI"},
      {"abc", "INVALID_PREDICTION_NOTE_GANZHI"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(normalized_prediction_ganzhi(c.text)), c.outcome) << *c.text;
}

TEST(PredictionNoteChecksTest, NoteTexts) {
  const std::string cjk4000 = repeat("断", 4000);
  struct Case {
    std::string text;
    bool required;
    std::string outcome;
  };
  // The limit of 4,000 characters applies after trimming, so the row with a space on each side
  // still passes. Inside the text, tab and line feed may stay, while carriage return, DEL and
  // U+0090 are refused. Blank text is an error only where the text is required.
  const Case cases[] = {
      {" \n 内容 \t\n", true, "=内容"},
      {"a\tb\nc", true, "=a\tb\nc"},
      {"  ", true, "PREDICTION_NOTE_CONTENT_REQUIRED"},
      {"  ", false, "nothing"},
      {"", false, "nothing"},
      {cjk4000, true, "=" + cjk4000},
      {cjk4000 + "断", true, "INVALID_PREDICTION_NOTE_CONTENT"},
      {" " + cjk4000 + " ", false, "=" + cjk4000},
      {"a\r\nb", true, "INVALID_PREDICTION_NOTE_CONTENT"},
      {"a\x7f", false, "INVALID_PREDICTION_NOTE_CONTENT"},
      {"a\xc2\x90", true, "INVALID_PREDICTION_NOTE_CONTENT"},
      {"a\xc2\xa0", true, "=a"},  // U+00A0 is white space: trimmed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(normalized_prediction_content(c.text, c.required)), c.outcome) << c.text.substr(0, 20);
  }
}

// The base input for the rows: valid as it stands, with chart 0 as the lowest allowed. Its start
// date is padded, so each accepted row also tests that dates are trimmed.
BaziPredictionNoteCreateInput create_input() {
  BaziPredictionNoteCreateInput in;
  in.bazi_id = 0;
  in.start_date = " 2024-05-01 ";
  in.end_date = "2024-05-31";
  in.prediction_content = " 五月有变动 ";
  in.prediction_judgment = 1;
  return in;
}

// Builds the body only from an input that passed, so a row can expect either a body or an error
// code in the same field.
std::string create_outcome(const Result<BaziPredictionNoteCreateInput>& r) {
  return r.ok() ? prediction_note_create_payload(*r).dump() : r.error();
}

// The checks run in a fixed order: chart, pairs, dates, date range, prediction text, prediction
// judgment, then feedback. The rows with two faults hold that order in place, as the caller sees
// the first code alone; moving a check would change which one it gets.
TEST(PredictionNoteChecksTest, CreateChecksInTheirOrder) {
  using Edit = std::function<void(BaziPredictionNoteCreateInput&)>;
  struct Case {
    const char* what;
    Edit edit;
    std::string outcome;  // the body, or the code
  };
  // A feedback judgment counts only beside a feedback text. With no text or a blank one, even 5 is
  // dropped unchecked; beside "x" it is refused. Pairs that are unset or blank are missing from
  // the body, not null. The end date 2201-01-01 is a real day, so dates also have an upper bound;
  // 2024-02-30 fails because no such day exists.
  const Case cases[] = {
      {"chart 0, no pairs", [](auto&) {},
       R"({"baziId":0,"endDate":"2024-05-31","predictionContent":"五月有变动","predictionJudgment":1,"startDate":"2024-05-01"})"},
      {"everything",
       [](auto& in) {
         in.bazi_id = 12;
         in.dayun = " 甲子 ";
         in.liunian = "  ";
         in.liuyue = "丙寅";
         in.liuri = "甲丑";
         in.feedback_content = " 应验 ";
         in.feedback_judgment = -1;
         in.prediction_judgment = 0;
       },
       R"({"baziId":12,"dayun":"甲子","endDate":"2024-05-31","feedbackContent":"应验","feedbackJudgment":-1,)"
       R"("liuri":"甲丑","liuyue":"丙寅","predictionContent":"五月有变动","predictionJudgment":0,"startDate":"2024-05-01"})"},
      {"feedback without judgment", [](auto& in) { in.feedback_content = "x"; },
       R"({"baziId":0,"endDate":"2024-05-31","feedbackContent":"x","predictionContent":"五月有变动","predictionJudgment":1,"startDate":"2024-05-01"})"},
      {"judgment without feedback is dropped", [](auto& in) { in.feedback_judgment = 5; },
       R"({"baziId":0,"endDate":"2024-05-31","predictionContent":"五月有变动","predictionJudgment":1,"startDate":"2024-05-01"})"},
      {"judgment with blank feedback is dropped",
       [](auto& in) {
         in.feedback_content = " ";
         in.feedback_judgment = 5;
       },
       R"({"baziId":0,"endDate":"2024-05-31","predictionContent":"五月有变动","predictionJudgment":1,"startDate":"2024-05-01"})"},
      {"equal dates", [](auto& in) { in.end_date = "2024-05-01"; },
       R"({"baziId":0,"endDate":"2024-05-01","predictionContent":"五月有变动","predictionJudgment":1,"startDate":"2024-05-01"})"},
      {"negative chart", [](auto& in) { in.bazi_id = -1; }, "INVALID_PREDICTION_NOTE_BAZI_ID"},
      {"bad liuyue", [](auto& in) { in.liuyue = "子甲"; }, "INVALID_PREDICTION_NOTE_GANZHI"},
      {"bad liuri", [](auto& in) { in.liuri = "甲"; }, "INVALID_PREDICTION_NOTE_GANZHI"},
      {"bad start date", [](auto& in) { in.start_date = "2024-02-30"; }, "INVALID_PREDICTION_NOTE_DATE"},
      {"bad end date", [](auto& in) { in.end_date = "2201-01-01"; }, "INVALID_PREDICTION_NOTE_DATE"},
      {"start after end",
       [](auto& in) {
         // Both days are valid by themselves, so only the comparison can refuse them; equal days
         // pass.
         in.start_date = "2024-05-02";
         in.end_date = "2024-05-01";
       },
       "INVALID_PREDICTION_NOTE_DATE_RANGE"},
      {"blank prediction", [](auto& in) { in.prediction_content = " \n "; }, "PREDICTION_NOTE_CONTENT_REQUIRED"},
      {"prediction with CR", [](auto& in) { in.prediction_content = "a\rb"; }, "INVALID_PREDICTION_NOTE_CONTENT"},
      {"prediction judgment 2", [](auto& in) { in.prediction_judgment = 2; }, "INVALID_PREDICTION_NOTE_JUDGMENT"},
      {"prediction judgment -2", [](auto& in) { in.prediction_judgment = -2; }, "INVALID_PREDICTION_NOTE_JUDGMENT"},
      {"feedback too long", [](auto& in) { in.feedback_content = repeat("x", 4001); },
       "INVALID_PREDICTION_NOTE_CONTENT"},
      {"feedback judgment 5",
       [](auto& in) {
         in.feedback_content = "x";
         in.feedback_judgment = 5;
       },
       "INVALID_PREDICTION_NOTE_JUDGMENT"},
      // Two faults: the earlier check answers.
      {"chart and pair", [](auto& in) { in.bazi_id = -5, in.dayun = "x"; }, "INVALID_PREDICTION_NOTE_BAZI_ID"},
      {"pair and date", [](auto& in) { in.dayun = "x", in.start_date = "x"; }, "INVALID_PREDICTION_NOTE_GANZHI"},
      {"date and range", [](auto& in) { in.start_date = "2030-01-01", in.end_date = "x"; },
       "INVALID_PREDICTION_NOTE_DATE"},
      {"range and text", [](auto& in) { in.start_date = "2030-01-01", in.prediction_content = ""; },
       "INVALID_PREDICTION_NOTE_DATE_RANGE"},
      {"text and judgment", [](auto& in) { in.prediction_content = "", in.prediction_judgment = 9; },
       "PREDICTION_NOTE_CONTENT_REQUIRED"},
      {"judgment and feedback", [](auto& in) { in.prediction_judgment = 9, in.feedback_content = "\r"; },
       "INVALID_PREDICTION_NOTE_JUDGMENT"},
  };
  for (const Case& c : cases) {
    BaziPredictionNoteCreateInput in = create_input();
    c.edit(in);
    EXPECT_EQ(create_outcome(normalized_bazi_prediction_note_create(std::move(in))), c.outcome) << c.what;
  }
}

TEST(PredictionNoteChecksTest, UpdateChecksTheTextsAndJudgmentsOnly) {
  struct Case {
    BaziPredictionNoteUpdateInput input;
    std::string outcome;
  };
  // The fields are feedback text, feedback judgment, prediction text, prediction judgment. The
  // last two rows share a carriage return in the feedback: with prediction judgment 3 the judgment
  // answers, with 1 the check goes on and the feedback text answers. A feedback judgment of 7 goes
  // unchecked while there is no feedback text.
  const Case cases[] = {
      {{std::nullopt, std::nullopt, " 内容 ", -1}, R"({"predictionContent":"内容","predictionJudgment":-1})"},
      {{" 反馈 ", 1, "内容", 0}, R"({"feedbackContent":"反馈","feedbackJudgment":1,"predictionContent":"内容","predictionJudgment":0})"},
      {{" ", 7, "内容", 0}, R"({"predictionContent":"内容","predictionJudgment":0})"},
      {{std::nullopt, 7, "内容", 0}, R"({"predictionContent":"内容","predictionJudgment":0})"},
      {{"反馈", 7, "内容", 0}, "INVALID_PREDICTION_NOTE_JUDGMENT"},
      {{"反馈", std::nullopt, "", 0}, "PREDICTION_NOTE_CONTENT_REQUIRED"},
      {{"a\rb", std::nullopt, "内容", 3}, "INVALID_PREDICTION_NOTE_JUDGMENT"},
      {{"a\rb", std::nullopt, "内容", 1}, "INVALID_PREDICTION_NOTE_CONTENT"},
  };
  for (const Case& c : cases) {
    auto cleaned = normalized_bazi_prediction_note_update(c.input);
    EXPECT_EQ(cleaned.ok() ? prediction_note_update_payload(*cleaned).dump() : cleaned.error(), c.outcome)
        << c.input.prediction_content;
  }
}

TEST(PublicPredictionNoteTest, DatesComeFromTheFirstTenBytes) {
  struct Case {
    const char* object;
    std::optional<std::string> date;
  };
  // The value is trimmed, cut to ten bytes and then checked as a real date, so "2024-03-011" gives
  // 2024-03-01. The full-width digit in "2024-03-0１" takes three bytes, and the cut goes through
  // it. The first key that is present decides: a null startDate gives nothing even with a good
  // start_date beside it.
  const Case cases[] = {
      {R"({"startDate":"2024-03-01"})", "2024-03-01"},
      {R"({"startDate":" 2024-03-01 08:00:00 "})", "2024-03-01"},
      {R"({"startDate":"2024-03-01T00:00:00.000Z"})", "2024-03-01"},
      {R"({"start_date":"2024-03-01T12:00:00Z"})", "2024-03-01"},
      {R"({"startDate":null,"start_date":"2024-03-01"})", std::nullopt},
      {R"({"startDate":"2024-3-1"})", std::nullopt},
      {R"({"startDate":"2024-03-0１"})", std::nullopt},
      {R"({"startDate":"2024-03-011"})", "2024-03-01"},
      {R"({"startDate":"2023-02-29"})", std::nullopt},
      {R"({"startDate":20240301})", std::nullopt},
      {R"({"startDate":"1899-12-31"})", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(public_prediction_date(J(c.object), {"startDate", "start_date"}), c.date) << c.object;
  }
  // A character cut by the tenth byte: nothing.
  EXPECT_EQ(public_prediction_date(J("{\"d\":\"2024-03-0\xe4\xb8\x80\"}"), {"d"}), std::nullopt);
  // Ten bytes of date and 118 more make 128, the longest value still read. One more x makes 129,
  // and the value is refused although its first ten bytes have not changed.
  const std::string long_text = "2024-03-01" + std::string(118, 'x');
  EXPECT_EQ(public_prediction_date(J(R"({"d":")" + long_text + "\"}"), {"d"}), "2024-03-01");
  EXPECT_EQ(public_prediction_date(J(R"({"d":")" + long_text + "x\"}"), {"d"}), std::nullopt) << "over 128";
}

TEST(PublicPredictionNoteTest, NotesThatCannotStandAreDropped) {
  const std::string keep = R"("id":3,"baziId":0,"startDate":"2024-03-01","endDate":"2024-03-02")";
  struct Case {
    std::string object;
    bool kept;
  };
  // A note needs an id of at least 1, a chart of at least 0 and two valid dates in order; equal
  // dates are fine. Whole numbers may come as text, even padded as in " 0 ", but 3.0 is not taken
  // as an integer. Keys are read in both spellings, such as baziId and bazi_id.
  const Case cases[] = {
      {"{" + keep + "}", true},
      {R"({"id":"3","bazi_id":" 0 ","start_date":"2024-03-01","end_date":"2024-03-01"})", true},
      {R"({"id":0,"baziId":0,"startDate":"2024-03-01","endDate":"2024-03-02"})", false},
      {R"({"id":3.0,"baziId":0,"startDate":"2024-03-01","endDate":"2024-03-02"})", false},
      {R"({"baziId":0,"startDate":"2024-03-01","endDate":"2024-03-02"})", false},
      {R"({"id":3,"startDate":"2024-03-01","endDate":"2024-03-02"})", false},
      {R"({"id":3,"baziId":-1,"startDate":"2024-03-01","endDate":"2024-03-02"})", false},
      {R"({"id":3,"baziId":0,"startDate":"soon","endDate":"2024-03-02"})", false},
      {R"({"id":3,"baziId":0,"startDate":"2024-03-01"})", false},
      {R"({"id":3,"baziId":0,"startDate":"2024-03-03","endDate":"2024-03-02"})", false},
      {"[]", false},
      {"null", false},
  };
  for (const Case& c : cases) EXPECT_EQ(public_bazi_prediction_note(J(c.object)).has_value(), c.kept) << c.object;
}

TEST(PublicPredictionNoteTest, TheNoteKeepsAllFourteenKeysInOrder) {
  struct Case {
    const char* what;
    std::string object;
    std::string note;
  };
  const std::string ids = R"("id":3,"baziId":7,"startDate":"2024-03-01","endDate":"2024-03-02T00:00:00Z")";
  // A bad optional field is replaced and does not sink the note: liunian "abc" becomes null,
  // prediction judgment 5 becomes 0, and 4,001 characters of text become an empty string. The
  // feedback judgment follows the feedback text: null without it, 0 if the text is there but the
  // judgment is not. A carriage return, which the input check refuses, is kept here.
  const Case cases[] = {
      {"everything",
       "{" + ids + R"(,"createdAt":" c ","updatedAt":"u","dayun":" 甲子 ","liunian":"abc","liuyue":"乙丑",
           "liuri":"丙寅","predictionContent":" 内容 ","predictionJudgment":-1,"feedbackContent":"反馈",
           "feedbackJudgment":"1","extra":true})",
       R"({"baziId":7,"createdAt":"c","dayun":"甲子","endDate":"2024-03-02","feedbackContent":"反馈","feedbackJudgment":1,
           "id":3,"liunian":null,"liuri":"丙寅","liuyue":"乙丑","predictionContent":"内容","predictionJudgment":-1,
           "startDate":"2024-03-01","updatedAt":"u"})"},
      {"bare", "{" + ids + "}",
       R"({"baziId":7,"createdAt":null,"dayun":null,"endDate":"2024-03-02","feedbackContent":null,"feedbackJudgment":null,
           "id":3,"liunian":null,"liuri":null,"liuyue":null,"predictionContent":"","predictionJudgment":0,
           "startDate":"2024-03-01","updatedAt":null})"},
      {"feedback without judgment",
       "{" + ids + R"(,"feedback_content":"反馈","predictionJudgment":5,"prediction_content":"x"})",
       R"({"baziId":7,"createdAt":null,"dayun":null,"endDate":"2024-03-02","feedbackContent":"反馈","feedbackJudgment":0,
           "id":3,"liunian":null,"liuri":null,"liuyue":null,"predictionContent":"x","predictionJudgment":0,
           "startDate":"2024-03-01","updatedAt":null})"},
      {"judgment without feedback",
       "{" + ids + R"(,"feedbackJudgment":1,"feedbackContent":"  ","predictionContent":")" + repeat("x", 4001) + R"("})",
       R"({"baziId":7,"createdAt":null,"dayun":null,"endDate":"2024-03-02","feedbackContent":null,"feedbackJudgment":null,
           "id":3,"liunian":null,"liuri":null,"liuyue":null,"predictionContent":"","predictionJudgment":0,
           "startDate":"2024-03-01","updatedAt":null})"},
      {"texts pass without the control test",
       "{" + ids + R"(,"predictionContent":"a\rb","dayun":"甲子甲子甲子甲子甲子甲"})",
       R"({"baziId":7,"createdAt":null,"dayun":null,"endDate":"2024-03-02","feedbackContent":null,"feedbackJudgment":null,
           "id":3,"liunian":null,"liuri":null,"liuyue":null,"predictionContent":"a\rb","predictionJudgment":0,
           "startDate":"2024-03-01","updatedAt":null})"},
  };
  for (const Case& c : cases) {
    auto note = public_bazi_prediction_note(J(c.object));
    ASSERT_TRUE(note.has_value()) << c.what;
    EXPECT_EQ(Json(*note).dump(), json_text(c.note)) << c.what;
  }
}

TEST(PredictionNotePageTest, PagingFieldsComeFromTheServiceOrFromTheItems) {
  auto note = [](int id) {
    return R"({"id":)" + std::to_string(id) + R"(,"baziId":1,"startDate":"2024-01-01","endDate":"2024-01-01"})";
  };
  // Builds count notes with ids from first on. The entry at index bad_at gets an id alone and so
  // cannot be shown: notes(1, 20, 7) holds ids 1 to 20, with id 8 as the bad one. The default of
  // -1 matches no index.
  auto notes = [&](int first, int count, int bad_at = -1) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
      out += std::string(i ? "," : "") + (i == bad_at ? R"({"id":)" + std::to_string(first + i) + "}" : note(first + i));
    }
    return out + "]";
  };
  struct Case {
    const char* what;
    std::string data;
    // Used as the limit when the service gives none that can be read: -1 and 4294967296, one past
    // the largest 32-bit value, both fall back to 7. A readable limit is clamped instead, 0 to 1
    // and 1000 to 100.
    std::uint32_t requested;
    std::string paging;  // hasMore, item count, lastId, limit, total
  };
  // Unless the service gives them, hasMore and lastId come from the raw list, not from the notes
  // kept. With 20 entries and one bad, the page holds 19, yet hasMore is true because 20 raw
  // entries fill the limit, and lastId is 20 even if that last note was dropped. Where no entry
  // has a usable id there is no cursor to go on from, so hasMore is false even on a full page.
  const Case cases[] = {
      {"list without paging", R"({"list":)" + notes(1, 3) + "}", 20, "false 3 3 20 3"},
      {"items win over list", R"({"items":)" + notes(1, 2) + R"(,"list":)" + notes(1, 5) + "}", 20, "false 2 2 20 2"},
      {"items not an array", R"({"items":{},"list":)" + notes(1, 5) + "}", 20, "false 0 null 20 0"},
      {"the service's paging",
       R"({"items":)" + notes(1, 3) + R"(,"pagination":{"limit":10,"total":35,"hasMore":true,"lastId":88}})", 20,
       "true 3 88 10 35"},
      {"paging in data itself", R"({"items":)" + notes(1, 3) + R"(,"limit":"3","total":"9","has_more":false,"last_id":2})",
       20, "false 3 2 3 9"},
      {"hasMore as text falls back", R"({"items":)" + notes(1, 2) + R"(,"pagination":{"limit":2,"hasMore":"true"}})",
       20, "true 2 2 2 2"},
      {"pagination wins over data", R"({"items":)" + notes(1, 2) + R"(,"limit":2,"pagination":{}})", 20,
       "false 2 2 20 2"},
      {"full page", R"({"items":)" + notes(1, 20) + "}", 20, "true 20 20 20 20"},
      {"limits clamped", R"({"items":[],"limit":0})", 20, "false 0 null 1 0"},
      {"limit over 100", R"({"items":[],"limit":1000})", 20, "false 0 null 100 0"},
      {"negative limit and total", R"({"items":[],"limit":-1,"total":-1})", 7, "false 0 null 7 0"},
      {"limit beyond 32 bits", R"({"items":[],"limit":4294967296})", 7, "false 0 null 7 0"},
      {"cursor below 1", R"({"items":)" + notes(5, 1) + R"(,"lastId":0})", 20, "false 1 5 20 1"},
      {"empty", R"({"items":[]})", 20, "false 0 null 20 0"},
      {"bare array", notes(1, 3), 20, "false 0 null 20 0"},
      // One note of twenty cannot be shown: the later pages stay reachable.
      {"a dropped note in a full page", R"({"items":)" + notes(1, 20, 7) + "}", 20, "true 19 20 20 19"},
      {"the last note dropped", R"({"items":)" + notes(1, 20, 19) + "}", 20, "true 19 20 20 19"},
      {"a dropped note without an id", R"({"items":[)" + note(1) + R"(,{"x":1}]})", 2, "true 1 1 2 1"},
      {"nothing usable in a full page", R"({"items":[{"x":1},{"y":2}]})", 2, "false 0 null 2 0"},
  };
  for (const Case& c : cases) {
    // Takes the content of data, not the whole reply. A pagination object is then the one place
    // paging is read from: an empty one hides the limit of 2 beside it, and 20 is used. In the
    // same way items hides list even when it is not an array.
    const DesktopBaziPredictionNotePage page = prediction_note_page(J(c.data), c.requested);
    const std::string paging = std::string(page.has_more ? "true " : "false ") + std::to_string(page.items.size()) +
                               " " + (page.last_id ? std::to_string(*page.last_id) : "null") + " " +
                               std::to_string(page.limit) + " " + std::to_string(page.total);
    EXPECT_EQ(paging, c.paging) << c.what;
  }
  // The same kind of page as JSON: without a cursor lastId is written as null, not left out.
  const Json page = Json(prediction_note_page(J(R"({"items":[]})"), 20));
  EXPECT_EQ(page.dump(), json_text(R"({"hasMore":false,"items":[],"lastId":null,"limit":20,"total":0})"));
}

}  // namespace
}  // namespace zuvo::bazi
