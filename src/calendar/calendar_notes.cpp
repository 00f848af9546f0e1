/*
 * Lists, saves and deletes calendar notes through the service. Each operation checks its
 * arguments, then takes a snapshot of the stored session, then sends one request through
 * send_note_request, so bad input fails before the session is looked at or anything is sent. The
 * reply's data goes to public_calendar_notes for a list, is searched for the note's id after a
 * save and is ignored after a delete. The last three functions are the dispatcher's entry points
 * and only add the app handle and the AuthState.
 */
#include "calendar/calendar_notes.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "shell/record_args.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zuvo::calendar {

using namespace service;

namespace {

constexpr std::string_view kListPath = "/v1/note/get_note_by_date";
constexpr std::string_view kCreatePath = "/v1/note/create";
constexpr std::string_view kUpdatePath = "/v1/note/update";
constexpr std::string_view kDeletePath = "/v1/note/";

constexpr std::size_t kListCap = 2'097'152;
constexpr std::size_t kSaveCap = 2'097'152;
constexpr std::size_t kDeleteCap = 1'048'576;

// Six required members and the trailing uuid. It must follow read_arg when a member is added
// there, or the array form misjudges whether the uuid was given.
constexpr std::size_t kInputMembers = 7;

constexpr std::string_view kInvalidId = "INVALID_CALENDAR_NOTE_ID";

// The text without surrounding white space; nothing when it is not UTF-8.
std::optional<std::string_view> trimmed(std::string_view text) {
  if (!is_valid_utf8(text)) return std::nullopt;
  return trim_unicode_whitespace(text);
}

// The trimmed text when it has 1 to `max_chars` characters and no control
// character (TAB and LF allowed in a multi-line text).
std::optional<std::string> checked_text(std::string_view text, std::size_t max_chars, bool multi_line = false) {
  const auto t = trimmed(text);
  if (!t) return std::nullopt;
  // Length is counted after trimming and in characters, so outer spaces are free and 300
  // characters of three bytes each still fit the content limit.
  const std::size_t chars = code_point_count(*t);
  if (chars == 0 || chars > max_chars) return std::nullopt;
  if (multi_line ? contains_control_character_except_tab_lf(*t) : contains_control_character(*t)) return std::nullopt;
  return std::string(*t);
}

// What every note request shares.
struct NoteCall {
  HttpMethod method;
  std::string path;
  std::optional<Json> body;
  ReplyRules rules;
  std::string_view network_code;
};

// Sends one note request with the session's token and answers the envelope's
// `data` (null when absent), after the 401 rule and the message rule.
Result<Json> send_note_request(const shell::AppHandle& app, const account::SessionSnapshot& snapshot,
                               const std::optional<std::string>& locale, NoteCall call) {
  auto prepared = account::session_request(app, snapshot, call.method, call.path, locale);
  if (!prepared) return std::move(prepared).take_error();
  ApiRequest& request = prepared->request;
  // The reply cap is put on the request as well as left in the rules, so sending and reading work
  // with the same limit.
  request.body_cap(call.rules.cap);
  if (call.body) request.json_body(*call.body);
  auto response = send_once(prepared->client, request, call.network_code);
  if (!response) return std::move(response).take_error();
  // These three fields are the same for all note requests and overwrite whatever the caller put
  // there. As needs_payload is false, callers must be ready for null data.
  call.rules.session = snapshot.ticket;
  call.rules.rule = MessageRule::Typed;
  call.rules.needs_payload = false;
  return read_typed_reply(*response, call.rules);
}

}  // namespace

std::optional<std::string> CalendarNoteMutationInput::read_arg(const Json& value, CalendarNoteMutationInput& out) {
  // Members are read into a local record, so out keeps its old value when one is refused.
  CalendarNoteMutationInput read;
  shell::RecordArgs args(value, "CalendarNoteMutationInput");
  args.required("content", read.content)
      .required("eventDate", read.event_date)
      .required("fortune", read.fortune)
      .required("score", read.score)
      .required("tags", read.tags)
      .required("title", read.title);
  // The array form may stop before the trailing uuid.
  if (!value.is_array() || value.size() >= kInputMembers) args.optional("uuid", read.uuid);
  auto error = args.finish();
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const CalendarNoteMutationSummary& summary) {
  j = Json{{"uuid", summary.uuid}};
}

Json calendar_note_payload(const CalendarNoteMutationInput& in) {
  Json body = Json::object();
  body["content"] = in.content;
  body["eventDate"] = in.event_date;
  body["fortune"] = in.fortune;
  body["score"] = in.score;
  body["tags"] = in.tags;
  body["title"] = in.title;
  // A new note leaves the key out altogether instead of sending null.
  if (in.uuid) body["uuid"] = *in.uuid;
  return body;
}

// Answers the cleaned input or the code of the first check that fails, so the order of the checks
// decides which error is reported when several fields are bad: title, content, date, score, id,
// then tags.
Result<CalendarNoteMutationInput> normalized_calendar_note_input(CalendarNoteMutationInput in) {
  // A blank id means a new note. Text that is not UTF-8 stays as it is and
  // fails the id check in its turn.
  if (in.uuid) {
    // The new optional is built in full before it is assigned. That matters because id is a view
    // into the very string being replaced.
    if (const auto id = trimmed(*in.uuid)) in.uuid = id->empty() ? std::nullopt : std::optional<std::string>(*id);
  }
  auto title = checked_text(in.title, kMaxNoteTitleChars);
  if (!title) return fail("INVALID_CALENDAR_NOTE_TITLE");
  auto content = checked_text(in.content, kMaxNoteContentChars, true);
  if (!content) return fail("INVALID_CALENDAR_NOTE_CONTENT");
  if (!valid_utc_timestamp(in.event_date)) return fail("INVALID_CALENDAR_NOTE_DATE");
  // The page sends the score's band as the fortune, so a bad one is the score's fault.
  auto fortune = checked_text(in.fortune, kMaxNoteFortuneChars);
  if (!fortune || in.score > kMaxNoteScore) return fail("INVALID_CALENDAR_NOTE_SCORE");
  if (in.uuid && !valid_record_id(*in.uuid)) return fail(std::string(kInvalidId));

  std::vector<std::string> tags;
  for (const std::string& given : in.tags) {
    if (tags.size() == kMaxNoteTags) break;  // the rest is neither checked nor used
    const auto tag = trimmed(given);
    if (tag && tag->empty()) continue;
    // A repeat is skipped, not refused, and is compared after trimming: " work", "work" and a
    // blank tag leave a single "work". Skipped tags take no place under the cap.
    if (tag && std::find(tags.begin(), tags.end(), *tag) != tags.end()) continue;
    // A tag that is not UTF-8 has no trimmed form, so it passes both skips above and is refused
    // here.
    if (!tag || code_point_count(*tag) > kMaxNoteTagChars || contains_control_character(*tag)) {
      return fail("INVALID_CALENDAR_NOTE_TAGS");
    }
    // Copied into its own string, since the view points into in.tags, which is replaced below.
    tags.emplace_back(*tag);
  }

  in.title = std::move(*title);
  in.content = std::move(*content);
  in.fortune = std::move(*fortune);
  in.tags = std::move(tags);
  return in;
}

Result<std::vector<DesktopCalendarNote>> list_calendar_notes_state(const shell::AppHandle& app,
                                                                   account::AuthState& state, std::string_view start_at,
                                                                   std::string_view end_at,
                                                                   const std::optional<std::string>& locale) {
  // The fixed-width form sorts byte for byte in time order; equal ends pass.
  if (!valid_utc_timestamp(start_at) || !valid_utc_timestamp(end_at) || start_at > end_at) {
    return fail("INVALID_CALENDAR_NOTE_DATE_RANGE");
  }
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();

  Json body = Json::object();
  // The list request names its bounds in snake case, unlike the camel-case keys of
  // calendar_note_payload.
  body["end_date"] = end_at;
  body["start_date"] = start_at;
  auto data = send_note_request(
      app, *snapshot, locale,
      NoteCall{HttpMethod::Post, std::string(kListPath), std::move(body),
               ReplyRules{.label = "日历笔记", .cap = kListCap, .failed_code = "CALENDAR_NOTES_LOAD_FAILED"},
               "CALENDAR_NOTES_NETWORK_ERROR"});
  if (!data) return std::move(data).take_error();
  return public_calendar_notes(*data);
}

Result<CalendarNoteMutationSummary> save_calendar_note_state(const shell::AppHandle& app, account::AuthState& state,
                                                             CalendarNoteMutationInput input,
                                                             const std::optional<std::string>& locale) {
  // From here on only the cleaned input counts: the path, the payload and the fallback id all come
  // from it.
  auto cleaned = normalized_calendar_note_input(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();

  // A blank id was removed by the clean-up, so it leads to the create path just like an absent
  // one.
  const std::string_view path = cleaned->uuid ? kUpdatePath : kCreatePath;
  auto data = send_note_request(
      app, *snapshot, locale,
      NoteCall{HttpMethod::Post, std::string(path), calendar_note_payload(*cleaned),
               ReplyRules{.label = "日历笔记保存", .cap = kSaveCap, .failed_code = "CALENDAR_NOTE_SAVE_FAILED"},
               "CALENDAR_NOTE_SAVE_NETWORK_ERROR"});
  if (!data) return std::move(data).take_error();
  if (!data->is_null()) {
    // A usable id in the reply wins over the one sent. A missing or malformed one is no error yet,
    // as an update can still fall back below.
    auto uuid = json_text(*data, {"uuid"}, kMaxNoteIdChars);
    if (uuid && valid_record_id(*uuid)) return CalendarNoteMutationSummary{std::move(*uuid)};
  }
  // An update may be answered without the id: it is the one that was sent.
  if (cleaned->uuid) return CalendarNoteMutationSummary{std::move(*cleaned->uuid)};
  // Only a create gets here: it sent no id, so without one in the reply there is nothing to answer
  // with.
  return fail("CALENDAR_NOTE_INVALID_RESPONSE");
}

Result<NoReply> delete_calendar_note_state(const shell::AppHandle& app, account::AuthState& state,
                                           std::string_view uuid, const std::optional<std::string>& locale) {
  const auto id = trimmed(uuid);
  // The trimmed id is checked and used for the path, so surrounding white space does not matter.
  if (!id || !valid_record_id(*id)) return fail(std::string(kInvalidId));
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();

  // The id rule leaves nothing to escape; the segment helper keeps it that way.
  auto data = send_note_request(
      app, *snapshot, locale,
      NoteCall{HttpMethod::Delete, std::string(kDeletePath) + path_segment(*id).value_or(""), std::nullopt,
               ReplyRules{.label = "日历笔记删除", .cap = kDeleteCap, .failed_code = "CALENDAR_NOTE_DELETE_FAILED"},
               "CALENDAR_NOTE_DELETE_NETWORK_ERROR"});
  // Only an error counts; data that comes with a successful reply is dropped.
  if (!data) return std::move(data).take_error();
  return NoReply{};
}

Result<std::vector<DesktopCalendarNote>> list_calendar_notes(const shell::CommandEnv& env, std::string start_at,
                                                             std::string end_at, std::optional<std::string> locale) {
  // The two times are passed on as views of this function's own parameters, which live until the
  // call returns.
  return list_calendar_notes_state(env.app, env.states.get<account::AuthState>(), start_at, end_at, locale);
}

Result<CalendarNoteMutationSummary> save_calendar_note(const shell::CommandEnv& env, CalendarNoteMutationInput input,
                                                       std::optional<std::string> locale) {
  return save_calendar_note_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

Result<NoReply> delete_calendar_note(const shell::CommandEnv& env, std::string uuid,
                                     std::optional<std::string> locale) {
  return delete_calendar_note_state(env.app, env.states.get<account::AuthState>(), uuid, locale);
}

}  // namespace zuvo::calendar
