/*
 * Runs the note commands against the service: each checks its arguments, builds a request from the
 * session, sends it and turns the reply into a result. The functions at the end fetch the managed
 * AuthState and pass it to the _state functions, which do the work. Create and update share
 * write_note, delete has a shorter path of its own, and listing is deferred, with its reply
 * handled in a continuation. An error at any step is returned at once. The session ticket goes
 * from the request's snapshot into the reply rules.
 */
#include "bazi/prediction_note_commands.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace zuvo::bazi {

using namespace service;

namespace {

constexpr std::string_view kNotesPath = "/v1/bazi/prediction-notes";
// 2 MiB, given both to the request and to the reply rules, so that sending and reading work with
// the same cap.
constexpr std::size_t kNoteReplyCap = 2'097'152;
constexpr std::uint32_t kDefaultPageSize = 20;
constexpr std::uint32_t kMaxPageSize = 100;
constexpr std::string_view kInvalidNoteId = "INVALID_PREDICTION_NOTE_ID";
constexpr std::string_view kInvalidNoteReply = "PREDICTION_NOTE_INVALID_RESPONSE";

// Brings a size into 1 to 100 instead of refusing it: 0 becomes 1 and 500 becomes 100. Used for
// the page's wish and for the limit the service reports.
std::uint32_t clamped_page_size(std::uint32_t limit) {
  return std::clamp<std::uint32_t>(limit, 1, kMaxPageSize);
}

// Id 42 gives "/v1/bazi/prediction-notes/42". Callers refuse ids below 1 first.
std::string note_path(std::int64_t id) {
  return std::string(kNotesPath) + "/" + std::to_string(id);
}

// Create and update: a JSON body sent once, the stored note back in `data`.
Result<DesktopBaziPredictionNote> write_note(const shell::AppHandle& app, account::AuthState& state,
                                             HttpMethod method, std::string_view path, const Json& body,
                                             const std::optional<std::string>& locale, std::string_view network_code,
                                             std::string_view label, std::string_view failed_code) {
  // `note` holds the client, the request and the session snapshot, not a prediction note. The body
  // and its cap are added to that request before it is sent.
  auto note = account::session_request(app, state, method, path, locale);
  if (!note) return std::move(note).take_error();
  note->request.json_body(body).body_cap(kNoteReplyCap);
  auto response = send_once(note->client, note->request, network_code);
  if (!response) return std::move(response).take_error();
  // The ticket comes from the same snapshot as the request, so the reply is read against the
  // session that sent it.
  const ReplyRules rules{.label = label,
                         .cap = kNoteReplyCap,
                         .failed_code = failed_code,
                         .invalid_code = kInvalidNoteReply,
                         .session = note->snapshot.ticket};
  auto data = read_typed_reply(*response, rules);
  if (!data) return std::move(data).take_error();
  // The reply was read but its data may still not project to a note, for example when it has no
  // usable id. That fails the call, so this error does not prove that nothing was stored.
  auto stored = public_bazi_prediction_note(*data);
  if (!stored) return fail(std::string(kInvalidNoteReply));
  return std::move(*stored);
}

}  // namespace

// Builds the page in two steps: the items, then the paging values, each with its own fallback. If
// 20 were requested and 20 items arrive without paging fields, one of them with a bad date, the
// page holds 19 notes. `sent` is still 20, the limit is 20 and the cursor is the last usable id,
// so has_more is true.
DesktopBaziPredictionNotePage prediction_note_page(const Json& data, std::uint32_t requested_limit) {
  DesktopBaziPredictionNotePage page;
  std::size_t sent = 0;
  std::optional<std::int64_t> last_sent_id;
  if (const Json* items = json_field(data, {"items", "list"}); items != nullptr && items->is_array()) {
    // Taken before the projection, because has_more must compare what the service sent, not what
    // was kept.
    sent = items->size();
    for (const Json& item : *items) {
      if (auto note = public_bazi_prediction_note(item)) page.items.push_back(std::move(*note));
      // The cursor passes items that were dropped but still name their id.
      if (auto id = json_i64(item, {"id"}); id && *id >= 1) last_sent_id = id;
    }
  }
  // Paging fields come from `pagination` when it is found, else from `data` itself. The choice
  // covers all of them: a field missing inside `pagination` is not looked up in `data`.
  const Json* paging = json_field(data, {"pagination"});
  const Json& source = paging != nullptr ? *paging : data;

  const auto limit = json_i64(source, {"limit"});
  // The range is checked before the cast: 4294967296 would wrap to 0 and end up as a limit of 1.
  // An unusable value gives way to the requested limit.
  const bool limit_usable = limit && *limit >= 0 && *limit <= std::numeric_limits<std::uint32_t>::max();
  page.limit = clamped_page_size(limit_usable ? static_cast<std::uint32_t>(*limit) : requested_limit);

  const auto total = json_i64(source, {"total"});
  page.total = total && *total >= 0 ? static_cast<std::uint64_t>(*total) : page.items.size();

  const auto last_id = json_i64(source, {"lastId", "last_id"});
  // The service's own cursor wins if it is at least 1. A value such as 0 counts as missing, since
  // the list command refuses a cursor below 1.
  page.last_id = last_id && *last_id >= 1 ? last_id : last_sent_id;

  const Json* has_more = json_field(source, {"hasMore", "has_more"});
  if (has_more != nullptr && has_more->is_boolean()) {
    // A boolean from the service is taken as it stands, even false after a full page. Any other
    // type leads to the estimate below.
    page.has_more = has_more->get<bool>();
  } else {
    // A full page as sent suggests more; without a cursor there is no way on.
    page.has_more = sent >= page.limit && page.last_id.has_value();
  }
  return page;
}

Deferred<DesktopBaziPredictionNotePage> list_bazi_prediction_notes_state(const shell::AppHandle& app,
                                                                         account::AuthState& state,
                                                                         PredictionNoteQuery query) {
  // Chart id 0 is allowed, but a cursor has to be at least 1 when there is one. A first page
  // leaves it out.
  if (query.bazi_id < 0 || (query.last_id && *query.last_id < 1)) return fail("INVALID_PREDICTION_NOTES_QUERY");
  // No limit means 20, while an explicit 0 means 1.
  const std::uint32_t limit = query.limit ? clamped_page_size(*query.limit) : kDefaultPageSize;

  auto note = account::session_request(app, state, HttpMethod::Get, kNotesPath, query.locale);
  if (!note) return std::move(note).take_error();
  note->request.query("baziId", std::to_string(query.bazi_id)).query("limit", std::to_string(limit));
  // Without a cursor the key is left out of the query rather than sent empty.
  if (query.last_id) note->request.query("lastId", std::to_string(*query.last_id));
  note->request.body_cap(kNoteReplyCap);

  const ReplyRules rules{.label = "断事笔记",
                         .cap = kNoteReplyCap,
                         .failed_code = "PREDICTION_NOTES_LOAD_FAILED",
                         .invalid_code = "PREDICTION_NOTES_INVALID_RESPONSE",
                         .session = note->snapshot.ticket};
  // The request is moved away here, so its query values and body cap must be set before this
  // point.
  return send_idempotent_get(note->client, std::move(note->request), "PREDICTION_NOTES_NETWORK_ERROR")
      .then([rules, limit](Result<HttpResponse> response) -> Result<DesktopBaziPredictionNotePage> {
        // Runs once the reply is there, possibly after this function has returned. It therefore
        // captures `rules` and `limit` by value and touches neither `app`, `state` nor `query`.
        if (!response) return std::move(response).take_error();
        auto data = read_typed_reply(*response, rules);
        if (!data) return std::move(data).take_error();
        // `limit` is the clamped size that was sent, so a wish for 500 falls back to 100 here.
        return prediction_note_page(*data, limit);
      });
}

Result<DesktopBaziPredictionNote> create_bazi_prediction_note_state(const shell::AppHandle& app,
                                                                    account::AuthState& state,
                                                                    BaziPredictionNoteCreateInput input,
                                                                    const std::optional<std::string>& locale) {
  auto cleaned = normalized_bazi_prediction_note_create(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  // The body is built from the cleaned input, so trimmed texts are what the service gets.
  return write_note(app, state, HttpMethod::Post, kNotesPath, prediction_note_create_payload(*cleaned), locale,
                    "PREDICTION_NOTE_CREATE_NETWORK_ERROR", "断事笔记保存", "PREDICTION_NOTE_CREATE_FAILED");
}

Result<DesktopBaziPredictionNote> update_bazi_prediction_note_state(const shell::AppHandle& app,
                                                                    account::AuthState& state, std::int64_t id,
                                                                    BaziPredictionNoteUpdateInput input,
                                                                    const std::optional<std::string>& locale) {
  // Checked before the input, so a call with both a bad id and bad text answers with the id's
  // code.
  if (id < 1) return fail(std::string(kInvalidNoteId));
  auto cleaned = normalized_bazi_prediction_note_update(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  // The path and body are temporaries that live until write_note returns. That is long enough
  // because write_note sends and reads the reply before it returns.
  return write_note(app, state, HttpMethod::Put, note_path(id), prediction_note_update_payload(*cleaned), locale,
                    "PREDICTION_NOTE_UPDATE_NETWORK_ERROR", "断事笔记更新", "PREDICTION_NOTE_UPDATE_FAILED");
}

Result<NoReply> delete_bazi_prediction_note_state(const shell::AppHandle& app, account::AuthState& state,
                                                  std::int64_t id, const std::optional<std::string>& locale) {
  if (id < 1) return fail(std::string(kInvalidNoteId));
  auto note = account::session_request(app, state, HttpMethod::Delete, note_path(id), locale);
  if (!note) return std::move(note).take_error();
  auto response = send_once(note->client, note->request, "PREDICTION_NOTE_DELETE_NETWORK_ERROR");
  if (!response) return std::move(response).take_error();
  // needs_payload is off because a delete has no note to give back. The reply is still read, so
  // that an error in it reaches the caller.
  const ReplyRules rules{.label = "断事笔记删除",
                         .failed_code = "PREDICTION_NOTE_DELETE_FAILED",
                         .session = note->snapshot.ticket,
                         .needs_payload = false};
  auto reply = read_typed_reply(*response, rules);
  if (!reply) return std::move(reply).take_error();
  return NoReply{};
}

// The braces fill PredictionNoteQuery by position, so the arguments must follow its member order:
// chart, cursor, limit, locale. The chart id and cursor are both integers, and swapping members
// could go unnoticed.
Deferred<DesktopBaziPredictionNotePage> list_bazi_prediction_notes(const shell::CommandEnv& env,
                                                                   std::int64_t bazi_id,
                                                                   std::optional<std::int64_t> last_id,
                                                                   std::optional<std::uint32_t> limit,
                                                                   std::optional<std::string> locale) {
  return list_bazi_prediction_notes_state(env.app, env.states.get<account::AuthState>(),
                                          PredictionNoteQuery{bazi_id, last_id, limit, std::move(locale)});
}

// The work is finished when this returns, so `locale` can be passed on by reference. The list
// command moves it into its query instead.
Result<DesktopBaziPredictionNote> create_bazi_prediction_note(const shell::CommandEnv& env,
                                                              BaziPredictionNoteCreateInput input,
                                                              std::optional<std::string> locale) {
  return create_bazi_prediction_note_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

Result<DesktopBaziPredictionNote> update_bazi_prediction_note(const shell::CommandEnv& env, std::int64_t id,
                                                              BaziPredictionNoteUpdateInput input,
                                                              std::optional<std::string> locale) {
  return update_bazi_prediction_note_state(env.app, env.states.get<account::AuthState>(), id, std::move(input),
                                           locale);
}

Result<NoReply> delete_bazi_prediction_note(const shell::CommandEnv& env, std::int64_t id,
                                            std::optional<std::string> locale) {
  return delete_bazi_prediction_note_state(env.app, env.states.get<account::AuthState>(), id, locale);
}

}  // namespace zuvo::bazi
