// Calendar notes: the input check in its order, the projection of server
// notes, and the three commands against the loopback fake service (requests,
// bodies, the session rules and the reply readings).
#include "calendar/calendar_notes.h"

#include "calendar/calendar_test_support.h"
#include "service/json_readers.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::calendar {
namespace {

using test::FakeReply;
using test_support::CalendarPage;
using test_support::kToken;
using test_support::seen_by_page;

// The list, create and update routes are fixed paths and post a JSON body. Delete has no constant
// here because its path carries the note's id, as in /v1/note/abc-1.
constexpr const char* kList = "/v1/note/get_note_by_date";
constexpr const char* kCreate = "/v1/note/create";
constexpr const char* kUpdate = "/v1/note/update";

// A baseline that passes the input check, so a case that spoils one field knows which rule
// answered. It leaves uuid unset, which makes a save of it a create instead of an update.
CalendarNoteMutationInput valid_input() {
  CalendarNoteMutationInput in;
  in.content = "宜出行";
  in.event_date = "2024-05-01T08:30:00.000Z";
  in.fortune = "吉";
  in.score = 80;
  in.tags = {"travel"};
  in.title = "五一";
  return in;
}

// The count is in units, not bytes: 51 times "题" is 51 characters but 153 bytes in UTF-8. The
// length cases rely on that difference.
std::string repeated(std::string_view unit, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += unit;
  return out;
}

// Gives t0, t1 and so on up to count - 1. The names all differ, so removing duplicates cannot
// shorten the list and only the limit of twelve shows.
std::vector<std::string> numbered_tags(int count) {
  std::vector<std::string> tags;
  // Appended piece by piece: GCC 12 at -O3 misreads a literal plus a
  // temporary string as an overlapping copy (-Wrestrict).
  for (int i = 0; i < count; ++i) tags.emplace_back("t").append(std::to_string(i));
  return tags;
}

// Pins which code the page gets when an input breaks a rule, and which one wins when it breaks
// several. The title comes before content, score and id, and the id comes before the tags.
TEST(CalendarNoteInputTest, ChecksRunInTheirOrderAndTheFirstFailureAnswers) {
  using Change = std::function<void(CalendarNoteMutationInput&)>;
  struct Case {
    const char* what;
    Change change;
    const char* code;
  };
  // Blankness covers the ideographic space U+3000 as well as ASCII spaces. A leading space in the
  // event date is refused, not trimmed, and 29 February 2023 fails although its format is right,
  // because 2023 is no leap year.
  const Case cases[] = {
      {"blank title", [](auto& in) { in.title = " \u3000 "; }, "INVALID_CALENDAR_NOTE_TITLE"},
      {"51-character title", [](auto& in) { in.title = repeated("题", 51); }, "INVALID_CALENDAR_NOTE_TITLE"},
      {"title with a tab", [](auto& in) { in.title = "a\tb"; }, "INVALID_CALENDAR_NOTE_TITLE"},
      {"title fails before everything else",
       [](auto& in) {
         // Four fields are bad at once, so the title's code can only come out if the title is
         // checked before the other three.
         in.title = "";
         in.content = "";
         in.score = 200;
         in.uuid = "a/b";
       },
       "INVALID_CALENDAR_NOTE_TITLE"},
      {"blank content", [](auto& in) { in.content = std::string("\n"); }, "INVALID_CALENDAR_NOTE_CONTENT"},
      {"content with a CR", [](auto& in) { in.content = "a\r\nb"; }, "INVALID_CALENDAR_NOTE_CONTENT"},
      {"301-character content", [](auto& in) { in.content = repeated("字", 301); }, "INVALID_CALENDAR_NOTE_CONTENT"},
      {"spaced event date", [](auto& in) { in.event_date = " 2024-05-01T08:30:00.000Z"; },
       "INVALID_CALENDAR_NOTE_DATE"},
      {"event date without milliseconds", [](auto& in) { in.event_date = "2024-05-01T08:30:00Z"; },
       "INVALID_CALENDAR_NOTE_DATE"},
      {"no such day", [](auto& in) { in.event_date = "2023-02-29T08:30:00.000Z"; }, "INVALID_CALENDAR_NOTE_DATE"},
      {"score 101", [](auto& in) { in.score = 101; }, "INVALID_CALENDAR_NOTE_SCORE"},
      {"blank fortune with score 50",
       [](auto& in) {
         // The fortune has no code of its own and answers with the score's. A server note lacking
         // both values is projected to an empty fortune and score 50, yet a blank fortune with
         // that same score is refused as input.
         in.fortune = std::string(" ");
         in.score = 50;
       },
       "INVALID_CALENDAR_NOTE_SCORE"},
      {"21-character fortune", [](auto& in) { in.fortune = repeated("吉", 21); }, "INVALID_CALENDAR_NOTE_SCORE"},
      {"id with a slash", [](auto& in) { in.uuid = "a/b"; }, "INVALID_CALENDAR_NOTE_ID"},
      {"id of 256 bytes", [](auto& in) { in.uuid = std::string(256, 'a'); }, "INVALID_CALENDAR_NOTE_ID"},
      {"id before tags",
       [](auto& in) {
         // The space inside the id survives trimming, so the id is bad, and so is the 33-character
         // tag. The id's code must win.
         in.uuid = "a b";
         in.tags = {std::string(33, 'x')};
       },
       "INVALID_CALENDAR_NOTE_ID"},
      {"33-character tag first",
       [](auto& in) {
         // An overlong tag from the page refuses the whole input, whereas the projection of a
         // server note just drops such a tag and keeps the others.
         in.tags = {std::string(33, 'x'), "love"};
       },
       "INVALID_CALENDAR_NOTE_TAGS"},
      {"tag with a line feed", [](auto& in) { in.tags = {"a\nb"}; }, "INVALID_CALENDAR_NOTE_TAGS"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh baseline, so the change made by one case cannot leak into the
    // next.
    CalendarNoteMutationInput in = valid_input();
    c.change(in);
    auto checked = normalized_calendar_note_input(in);
    // A success is turned into the text "ok", so a case that wrongly passes is reported as a plain
    // mismatch with its expected code, and the error is read only when there is one.
    EXPECT_EQ(checked.ok() ? "ok" : checked.error(), c.code) << c.what;
  }
}

TEST(CalendarNoteInputTest, CleansTextsIdsAndTags) {
  CalendarNoteMutationInput in = valid_input();
  in.title = "  五一 ";
  in.content = " 第一行\n\t第二行 ";
  in.fortune = " 大吉 ";
  in.uuid = "   ";
  // Tags are trimmed first and compared afterwards: " love " becomes "love", the second "love" is
  // then a duplicate, and the empty tag is left out, which leaves love and work.
  in.tags = {" love ", "love", "", "work"};
  auto checked = normalized_calendar_note_input(in);
  ASSERT_TRUE(checked.ok()) << checked.error();
  // The exact text can be compared because the JSON object writes its keys in alphabetical order.
  // Trimming touches only the ends of the content: the line feed and the tab inside it stay,
  // though a tab in a title is refused.
  EXPECT_EQ(calendar_note_payload(*checked).dump(),
            R"({"content":"第一行\n\t第二行","eventDate":"2024-05-01T08:30:00.000Z","fortune":"大吉","score":80,)"
            R"("tags":["love","work"],"title":"五一"})");

  // Twelve tags at most; what follows the twelfth is neither checked nor used.
  in.uuid = " abc-1 ";
  in.tags = numbered_tags(14);
  checked = normalized_calendar_note_input(in);
  ASSERT_TRUE(checked.ok()) << checked.error();
  // Of t0 to t13 the first twelve, t0 to t11, remain in their order; too many tags are cut, not
  // refused.
  EXPECT_EQ(checked->tags, numbered_tags(12));
  EXPECT_EQ(checked->uuid, "abc-1");
  in.tags = numbered_tags(12);
  // The same 33-character tag is an error in first place, but here it is the thirteenth and must
  // not fail the input.
  in.tags.push_back(std::string(33, 'x'));
  EXPECT_TRUE(normalized_calendar_note_input(in).ok());
}

// Covers the step before the input check: turning the command's JSON argument into the struct.
// read_arg fills its second parameter and returns nothing on success, or the error text on
// failure.
TEST(CalendarNoteInputTest, TheArgumentIsAnObjectOrAnArrayInKeyOrder) {
  // The unknown key "other" must be ignored instead of failing the read.
  const Json object = {{"content", "c"},  {"eventDate", "2024-05-01T08:30:00.000Z"},
                       {"fortune", "吉"}, {"score", 80},
                       {"tags", {"a"}},   {"title", "t"},
                       {"uuid", "n1"},    {"other", true}};
  CalendarNoteMutationInput read;
  EXPECT_EQ(CalendarNoteMutationInput::read_arg(object, read), std::nullopt);
  EXPECT_EQ(read.uuid, "n1");

  // The array form is positional, in the alphabetical order of the keys: content, eventDate,
  // fortune, score, tags, title, then uuid. Only the uuid may be left off, which is possible
  // because it comes last.
  const Json six = Json::array({"c", "2024-05-01T08:30:00.000Z", "吉", 80, {"a"}, "t"});
  EXPECT_EQ(CalendarNoteMutationInput::read_arg(six, read), std::nullopt);
  // The same struct was filled with "n1" just before, so this also proves that a read without a
  // uuid clears the old value. A stale id would turn a create into an update.
  EXPECT_EQ(read.uuid, std::nullopt);
  EXPECT_EQ(read.title, "t");
  Json seven = six;
  seven.push_back("n2");
  EXPECT_EQ(CalendarNoteMutationInput::read_arg(seven, read), std::nullopt);
  EXPECT_EQ(read.uuid, "n2");

  struct Case {
    Json value;
    const char* error;
  };
  // The element count is bounded on both sides: 6 and 7 are read, while 5 and 8 are refused with
  // different messages, whose exact wording is pinned here.
  const Case refused[] = {
      {Json::array({"c", "2024-05-01T08:30:00.000Z", "吉", 80, {"a"}}),
       "invalid length 5, expected struct CalendarNoteMutationInput with 6 elements"},
      {Json::array({"c", "2024-05-01T08:30:00.000Z", "吉", 80, {"a"}, "t", "n", "x"}),
       "invalid length 8, expected fewer elements in array"},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(CalendarNoteMutationInput::read_arg(c.value, read), std::string(c.error)) << c.value;
  }
  Json missing = object;
  missing.erase("tags");
  EXPECT_EQ(CalendarNoteMutationInput::read_arg(missing, read), std::string("missing field `tags`"));
  Json mistyped = object;
  // 256 is refused while the argument is read, before any calendar code applies. A score of 101
  // gets through this step and is answered later with INVALID_CALENDAR_NOTE_SCORE. The error's
  // wording is left open.
  mistyped["score"] = 256;
  EXPECT_NE(CalendarNoteMutationInput::read_arg(mistyped, read), std::nullopt);
}

// ---- server notes ------------------------------------------------------------------

const Json kServerNote =
    Json::parse(R"({"uuid":"n-1","title":" 五一 ","content":"出行","eventDate":"2024-05-01T08:30:00.000Z",
  "score":85,"fortune":"吉","tags":["a"],"created_at":"2024-04-01","updatedAt":"2024-04-02"})");

// Works on a copy, so the shared note stays intact for the other cases. An existing key is
// replaced and a new one is added.
Json server_note_with(const char* key, Json value) {
  Json note = kServerNote;
  note[key] = std::move(value);
  return note;
}

Json server_note_without(const char* key) {
  Json note = kServerNote;
  note.erase(key);
  return note;
}

// The projection is more lenient than the input check: it repairs or defaults what it can, and
// gives nothing only when a note has no usable id, title, content or date.
TEST(CalendarNoteProjectionTest, MapsServerNotesAndDropsUnusableOnes) {
  // The server note mixes spellings, created_at beside updatedAt, and both must come out in camel
  // case. The title loses its outer spaces.
  EXPECT_EQ(Json(public_calendar_note(kServerNote).value()).dump(),
            R"({"content":"出行","createdAt":"2024-04-01","eventDate":"2024-05-01T08:30:00.000Z","fortune":"吉",)"
            R"("score":85,"tags":["a"],"title":"五一","updatedAt":"2024-04-02","uuid":"n-1"})");
  // A minimal note: the numeric id 42 becomes the text "42", event_date is accepted in place of
  // eventDate, and a bare date is enough. What is absent gets a default: score 50, an empty
  // fortune, no tags and null timestamps.
  EXPECT_EQ(
      Json(public_calendar_note(Json{{"uuid", 42}, {"title", "t"}, {"content", "c"}, {"event_date", "2024-02-29"}})
               .value())
          .dump(),
      R"({"content":"c","createdAt":null,"eventDate":"2024-02-29","fortune":"","score":50,"tags":[],)"
      R"("title":"t","updatedAt":null,"uuid":"42"})");

  struct Case {
    const char* what;
    Json item;
    std::optional<std::string> kept;  // a field of the projection, as JSON; nothing: dropped
    const char* field = "";
  };
  // A score outside the range or with a fraction becomes 50 and is neither clamped nor rounded.
  // Tags sent as text are parsed as JSON, and the 3 among them is dropped. Unlike the input check,
  // the projection keeps repeated tags: thirteen "x" become twelve. In the case of the cut date,
  // the tenth byte falls inside a three-byte character, so taking the first ten bytes would split
  // it.
  const Case cases[] = {
      {"score as text", server_note_with("score", "85"), "85", "score"},
      {"score -1", server_note_with("score", -1), "50", "score"},
      {"score 150", server_note_with("score", 150), "50", "score"},
      {"score 72.5", server_note_with("score", 72.5), "50", "score"},
      {"tags as a text", server_note_with("tags", R"(["a"," b ",3])"), R"(["a","b"])", "tags"},
      {"tags repeated and over the count", server_note_with("tags", Json(std::vector<std::string>(13, "x"))),
       Json(std::vector<std::string>(12, "x")).dump(), "tags"},
      {"tags as a broken text", server_note_with("tags", "[\"a\""), "[]", "tags"},
      {"tags as a number", server_note_with("tags", 3), "[]", "tags"},
      {"a 33-character tag", server_note_with("tags", {std::string(33, 'x'), "ok"}), R"(["ok"])", "tags"},
      {"event date with its time kept", server_note_with("eventDate", "2024-02-29 12:00"), R"("2024-02-29 12:00")",
       "eventDate"},
      {"fortune over 20", server_note_with("fortune", repeated("吉", 21)), R"("")", "fortune"},
      {"null timestamps", server_note_with("updatedAt", nullptr), "null", "updatedAt"},
      {"no such day", server_note_with("eventDate", "2024-02-30T00:00:00.000Z"), std::nullopt},
      {"shorter than a date", server_note_with("eventDate", "2024-02-2"), std::nullopt},
      {"date cut inside a character", server_note_with("eventDate", "2024-02-2\xE4\xB8\x80"), std::nullopt},
      {"51-character title", server_note_with("title", repeated("题", 51)), std::nullopt},
      {"no content", server_note_without("content"), std::nullopt},
      {"blank title", server_note_with("title", "  "), std::nullopt},
      {"id with a slash", server_note_with("uuid", "a/b"), std::nullopt},
      {"id of 256 bytes", server_note_with("uuid", std::string(256, 'a')), std::nullopt},
      {"not an object", Json::array({kServerNote}), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto note = public_calendar_note(c.item);
    if (!c.kept) {
      EXPECT_EQ(note.has_value(), false) << c.what;
      continue;
    }
    // Stops the test here, since the next line dereferences the note.
    ASSERT_TRUE(note.has_value()) << c.what;
    // Comparing dumped JSON also checks the type: the text "85" must come out as the number 85,
    // which dumps without quotes.
    EXPECT_EQ(Json(*note)[c.field].dump(), *c.kept) << c.what;
  }
}

// Answers how many notes survive for each shape of the reply's data. Data without a usable list
// gives an empty result, not an error.
TEST(CalendarNoteProjectionTest, TheListIsDataOrTheFirstPresentOfListItemsAndNotes) {
  const Json note = kServerNote;
  const Json bad = server_note_with("uuid", "a/b");
  struct Case {
    const char* what;
    Json data;
    std::size_t count;
  };
  // Presence decides, not usefulness: a list key holding null ends the search, so the good note
  // under items is not used and the count is 0. The order is list, items, notes, whatever order
  // the reply writes them in.
  const Case cases[] = {
      {"null", nullptr, 0},
      {"a number", 3, 0},
      {"an object without a list", {{"total", 1}}, 0},
      {"an array, bad items dropped", Json::array({note, bad, note}), 2},
      {"items only", {{"items", Json::array({note})}}, 1},
      {"notes only", {{"notes", Json::array({note, note})}}, 2},
      {"list null decides before items", {{"list", nullptr}, {"items", Json::array({note})}}, 0},
      {"list first", {{"notes", Json::array({note})}, {"list", Json::array({note, note, note})}}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(public_calendar_notes(c.data).size(), c.count) << c.what;
}

// ---- the commands -------------------------------------------------------------------

class CalendarNoteCommandsTest : public ::testing::Test {
 protected:
  // Sends the input as the page would, without cleaning it first, so spaces and bad values reach
  // the command. The id is added by hand because the payload does not carry it. Passing no locale
  // leaves the key out, which lets a test see the default language.
  shell::Reply save(CalendarNoteMutationInput in, std::optional<std::string> locale = "en") {
    Json input = calendar_note_payload(in);
    if (in.uuid) input["uuid"] = *in.uuid;
    Json args = {{"input", input}};
    if (locale) args["locale"] = *locale;
    return page_.call("save_calendar_note", args);
  }
  shell::Reply list(const char* start, const char* end) {
    return page_.call("list_calendar_notes", {{"startAt", start}, {"endAt", end}, {"locale", "ja"}});
  }

  // GoogleTest builds a new fixture for each test, so the session, the fake's replies and its
  // record of requests start afresh every time.
  CalendarPage page_;
};

TEST_F(CalendarNoteCommandsTest, ListPostsTheRangeWithTheSessionAndProjectsTheNotes) {
  page_.sign_in();
  // The second entry has an id but no title, content or date, so it must vanish from the answer
  // without spoiling the first.
  const std::string reply = R"({"error":0,"data":{"list":[)" + kServerNote.dump() + R"(,{"uuid":"x"}]}})";
  page_.fake.on("POST", kList, FakeReply::json(200, reply));
  const shell::Reply listed = list("2024-05-01T00:00:00.000Z", "2024-05-01T23:59:59.999Z");
  ASSERT_TRUE(listed.ok) << listed.value;
  EXPECT_EQ(listed.value, Json::array({public_calendar_note(kServerNote).value()}));

  const auto sent = page_.fake.requests("POST", kList);
  ASSERT_EQ(sent.size(), 1u);
  // The page's startAt and endAt go out under the names start_date and end_date, with their
  // milliseconds unchanged.
  EXPECT_EQ(sent[0].body, R"({"end_date":"2024-05-01T23:59:59.999Z","start_date":"2024-05-01T00:00:00.000Z"})");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(sent[0].header("x-custom-lang"), "ja");
  EXPECT_EQ(sent[0].header("content-type"), "application/json");
}

// The order matters to the page: a bad argument must get its own code even when signed out, not
// AUTH_REQUIRED. That is why the same calls run once before and once after signing in.
TEST_F(CalendarNoteCommandsTest, BadArgumentsAnswerBeforeTheSessionAndSendNothing) {
  struct Case {
    const char* what;
    std::function<shell::Reply()> call;
    const char* code;
  };
  CalendarNoteMutationInput bad_score = valid_input();
  bad_score.score = 101;
  // The calls are stored as lambdas so that each can run twice under different session states. The
  // first range is wrong by a single millisecond, which shows that the comparison uses the full
  // timestamp and not just the day.
  const Case cases[] = {
      {"start a millisecond after the end",
       [&] { return list("2024-05-01T00:00:00.001Z", "2024-05-01T00:00:00.000Z"); },
       "INVALID_CALENDAR_NOTE_DATE_RANGE"},
      {"malformed start", [&] { return list("2024-05-01", "2024-05-01T00:00:00.000Z"); },
       "INVALID_CALENDAR_NOTE_DATE_RANGE"},
      {"bad save input", [&] { return save(bad_score); }, "INVALID_CALENDAR_NOTE_SCORE"},
      {"delete id with a slash",
       [&] {
         return page_.call("delete_calendar_note", {{"uuid", "a/b"}});
       },
       "INVALID_CALENDAR_NOTE_ID"},
      {"delete blank id",
       [&] {
         return page_.call("delete_calendar_note", {{"uuid", "  "}});
       },
       "INVALID_CALENDAR_NOTE_ID"},
  };
  for (const Case& c : cases) EXPECT_EQ(seen_by_page(c.call()), c.code) << c.what << ", signed out";
  page_.sign_in();
  for (const Case& c : cases) EXPECT_EQ(seen_by_page(c.call()), c.code) << c.what << ", signed in";
  // Counts requests to all routes, so neither round may have reached the service.
  EXPECT_TRUE(page_.fake.requests().empty());
}

TEST_F(CalendarNoteCommandsTest, SignedOutValidCallsNeedASession) {
  // Start and end are equal here. Such a range is valid, since the call gets past the argument
  // check and stops only at the missing session.
  EXPECT_EQ(seen_by_page(list("2024-05-01T00:00:00.000Z", "2024-05-01T00:00:00.000Z")), "AUTH_REQUIRED");
  EXPECT_EQ(seen_by_page(save(valid_input())), "AUTH_REQUIRED");
  EXPECT_EQ(seen_by_page(page_.call("delete_calendar_note", {{"uuid", "abc"}})), "AUTH_REQUIRED");
  EXPECT_TRUE(page_.fake.requests().empty());
}

TEST_F(CalendarNoteCommandsTest, SaveCreatesOrUpdatesAndAnswersTheNotesId) {
  page_.sign_in();
  CalendarNoteMutationInput created = valid_input();
  // A blank id counts as no id, so the save must go to the create route and send no uuid.
  created.uuid = "   ";
  created.tags = {" love ", "love", "", "work"};
  // The id in the reply is trimmed too: " new-1 " reaches the page as "new-1".
  page_.fake.on("POST", kCreate, FakeReply::json(200, R"({"error":0,"data":{"uuid":" new-1 "}})"));
  EXPECT_EQ(seen_by_page(save(created, std::nullopt)), R"({"uuid":"new-1"})");
  auto sent = page_.fake.requests("POST", kCreate);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"content":"宜出行","eventDate":"2024-05-01T08:30:00.000Z","fortune":"吉","score":80,)"
                          R"("tags":["love","work"],"title":"五一"})");
  EXPECT_EQ(sent[0].header("x-custom-lang"), "zh-Hans");

  CalendarNoteMutationInput updated = valid_input();
  updated.uuid = " old-7 ";
  struct Case {
    const char* reply;
    std::string answer;
  };
  // An update already knows its note, so when the reply has no data, data of another type or an
  // unusable id, the answer falls back to the id that was sent. Only a valid id from the service,
  // such as srv-9, replaces it.
  const Case cases[] = {
      {R"({"error":0,"data":{"uuid":"srv-9"}})", R"({"uuid":"srv-9"})"},
      {R"({"error":0})", R"({"uuid":"old-7"})"},
      {R"({"error":0,"data":{"uuid":"bad id"}})", R"({"uuid":"old-7"})"},
      {R"({"error":0,"data":"done"})", R"({"uuid":"old-7"})"},
  };
  for (const Case& c : cases) {
    page_.fake.on("POST", kUpdate, FakeReply::json(200, c.reply));
    EXPECT_EQ(seen_by_page(save(updated)), c.answer) << c.reply;
  }
  sent = page_.fake.requests("POST", kUpdate);
  ASSERT_FALSE(sent.empty());
  // The id travels in the body of an update, not in its path, and is sent trimmed: " old-7 " goes
  // out as "old-7".
  EXPECT_NE(sent[0].body.find(R"(,"uuid":"old-7"})"), std::string::npos) << sent[0].body;

  // A create answered without a usable id cannot be named to the page.
  page_.fake.on("POST", kCreate, FakeReply::json(200, R"({"error":0,"data":{"id":"n"}})"));
  // An id under the key `id` is not taken for the uuid, and a create has no earlier id to fall
  // back on as an update does.
  EXPECT_EQ(seen_by_page(save(valid_input())), "CALENDAR_NOTE_INVALID_RESPONSE");
}

// Feeds the same reply to the list, save and delete commands, because they share the rules but
// each must answer with its own code or label.
TEST_F(CalendarNoteCommandsTest, ServiceFailuresAnswerTheMessageRuleOrTheCommandsCodes) {
  page_.sign_in();
  const std::string message241(241, 'm');
  struct Case {
    const char* what;
    FakeReply reply;
    std::string list;
    std::string save;
    std::string remove;
  };
  // A service message reaches the page unchanged, outer spaces included, unless it is blank or too
  // long, as with 241 characters; then the command's own code is used. An error status without a
  // readable message, and a reply that is no envelope, give a text with the command's label.
  const Case cases[] = {
      {"spaced message", FakeReply::json(200, R"({"error":3,"message":"  已满  "})"), "  已满  ", "  已满  ",
       "  已满  "},
      {"message of 241 characters", FakeReply::json(200, R"({"error":3,"message":")" + message241 + R"("})"),
       "CALENDAR_NOTES_LOAD_FAILED", "CALENDAR_NOTE_SAVE_FAILED", "CALENDAR_NOTE_DELETE_FAILED"},
      {"blank message", FakeReply::json(200, R"({"error":3,"message":" "})"), "CALENDAR_NOTES_LOAD_FAILED",
       "CALENDAR_NOTE_SAVE_FAILED", "CALENDAR_NOTE_DELETE_FAILED"},
      {"error status", FakeReply::text(502, "<html>"), "日历笔记暂不可用（502）", "日历笔记保存暂不可用（502）",
       "日历笔记删除暂不可用（502）"},
      {"no envelope", FakeReply::json(200, "[]"), "日历笔记返回了无法识别的结果", "日历笔记保存返回了无法识别的结果",
       "日历笔记删除返回了无法识别的结果"},
      {"dropped connection", FakeReply::dropped(), "CALENDAR_NOTES_NETWORK_ERROR", "CALENDAR_NOTE_SAVE_NETWORK_ERROR",
       "CALENDAR_NOTE_DELETE_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    page_.fake.on("POST", kList, c.reply);
    page_.fake.on("POST", kCreate, c.reply);
    page_.fake.on("DELETE", "/v1/note/abc-1", c.reply);
    EXPECT_EQ(seen_by_page(list("2024-05-01T00:00:00.000Z", "2024-05-02T00:00:00.000Z")), c.list) << c.what;
    EXPECT_EQ(seen_by_page(save(valid_input())), c.save) << c.what;
    EXPECT_EQ(seen_by_page(page_.call("delete_calendar_note", {{"uuid", "abc-1"}})), c.remove) << c.what;
  }
  // None of the three is a GET: nothing is sent twice.
  EXPECT_EQ(page_.fake.requests("POST", kList).size(), std::size(cases));

  // The list and the save read up to 2 MiB, the delete 1 MiB.
  const std::string big = R"({"error":0,"data":[],"pad":")" + std::string(1'200'000, 'x') + R"("})";
  // The body of about 1,200,000 bytes lies between the two limits, 1,048,576 and 2,097,152, so the
  // list accepts it and the delete refuses it.
  page_.fake.on("POST", kList, FakeReply::json(200, big));
  page_.fake.on("DELETE", "/v1/note/abc-1", FakeReply::json(200, big));
  EXPECT_EQ(seen_by_page(list("2024-05-01T00:00:00.000Z", "2024-05-02T00:00:00.000Z")), "[]");
  EXPECT_EQ(seen_by_page(page_.call("delete_calendar_note", {{"uuid", "abc-1"}})), "日历笔记删除返回内容异常");
  // The padding alone is exactly 2 MiB, and the JSON around it pushes the body over the limit.
  page_.fake.on("POST", kList, FakeReply::json(200, R"({"error":0,"pad":")" + std::string(2'097'152, 'x') + "\"}"));
  EXPECT_EQ(seen_by_page(list("2024-05-01T00:00:00.000Z", "2024-05-02T00:00:00.000Z")), "日历笔记返回内容异常");
}

TEST_F(CalendarNoteCommandsTest, DeleteSendsTheTrimmedIdAndA401EndsTheSession) {
  page_.sign_in();
  page_.fake.on("DELETE", "/v1/note/abc-1", FakeReply::json(200, R"({"error":0,"data":{"ignored":true}})"));
  // A successful delete answers null, whatever data the service sends along.
  EXPECT_EQ(seen_by_page(page_.call("delete_calendar_note", {{"uuid", " abc-1 "}, {"locale", "ko"}})), "null");
  const auto sent = page_.fake.requests("DELETE", "/v1/note/abc-1");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/v1/note/abc-1");
  EXPECT_EQ(sent[0].body, "");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken);

  // A 401 is handled apart from other failures: the message "expired" is not passed on, although
  // it would be for another error.
  page_.fake.on("DELETE", "/v1/note/abc-1", FakeReply::json(401, R"({"error":401,"message":"expired"})"));
  EXPECT_EQ(seen_by_page(page_.call("delete_calendar_note", {{"uuid", "abc-1"}})), "AUTH_EXPIRED");
  EXPECT_EQ(page_.store->contents(), std::nullopt) << "the session was cleared";
  // The fake would still answer 401, so getting AUTH_REQUIRED instead shows that the stored
  // session is gone and the call stops before it is sent.
  EXPECT_EQ(seen_by_page(page_.call("delete_calendar_note", {{"uuid", "abc-1"}})), "AUTH_REQUIRED");
}

}  // namespace
}  // namespace zuvo::calendar
