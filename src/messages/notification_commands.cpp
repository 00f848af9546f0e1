/*
 * Fetches notification pages and unread counts, and marks notifications read, over the service's
 * HTTP API. A list call validates its input, sends one request per unfinished source on the shared
 * worker pool, and gathers the replies in a shared join that merges them or answers with the first
 * failure. Counts use a single deferred GET, while marking read waits for its PATCH reply on the
 * calling thread. A call works from the session revision it started with and answers
 * AUTH_SESSION_CHANGED if a check finds that the revision has moved. The public commands are thin
 * wrappers that pass the managed AuthState to the `_state` functions.
 */
#include "messages/notification_commands.h"

#include "account/session_request.h"
#include "platform/worker_pool.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "shell/record_args.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

namespace zuvo::messages {

using namespace service;

namespace {

// Ends in a slash because the segment is appended directly.
constexpr std::string_view kNotificationsPath = "/v1/notifications/";
constexpr std::string_view kCountsPath = "/v1/notifications/unread-counts";
// 2 MiB. The cap is given both to the request and to the envelope reader, so the two must stay
// equal.
constexpr std::size_t kPageCap = 2'097'152;
constexpr std::size_t kReplyCap = 1'048'576;
constexpr std::uint8_t kDefaultPageSize = 20;
constexpr std::uint8_t kMaxPageSize = 50;
// Keeps a count well inside 32 bits, which makes the narrowing cast in counts() lossless.
constexpr std::int64_t kMaxUnreadCount = 1'000'000'000;

// Context labels of the pipeline's sentences; the commands answer their own
// codes instead, so these never reach the page.
constexpr std::string_view kListLabel = "消息读取";
constexpr std::string_view kCountsLabel = "未读数量读取";
constexpr std::string_view kReadLabel = "消息已读同步";

constexpr std::string_view kSessionChanged = "AUTH_SESSION_CHANGED";
// The codes split by stage: NETWORK_ERROR goes to the send call for an exchange that fails, FAILED
// means a status outside 200 to 299 or a nonzero envelope error, and INVALID_RESPONSE means a
// reply that arrived but could not be read.
constexpr std::string_view kListNetworkError = "NOTIFICATIONS_NETWORK_ERROR";
constexpr std::string_view kListLoadFailed = "NOTIFICATIONS_LOAD_FAILED";
constexpr std::string_view kCountsNetworkError = "NOTIFICATION_COUNTS_NETWORK_ERROR";
constexpr std::string_view kCountsLoadFailed = "NOTIFICATION_COUNTS_LOAD_FAILED";
constexpr std::string_view kCountsInvalid = "NOTIFICATION_COUNTS_INVALID_RESPONSE";
constexpr std::string_view kReadNetworkError = "NOTIFICATION_READ_NETWORK_ERROR";
constexpr std::string_view kReadFailed = "NOTIFICATION_READ_FAILED";
constexpr std::string_view kReadInvalid = "NOTIFICATION_READ_INVALID_RESPONSE";
constexpr std::string_view kInvalidUuid = "INVALID_NOTIFICATION_UUID";

// The Error converts to both Result and Deferred, so early exits look the same in blocking and
// deferred functions.
Error code(std::string_view text) {
  return fail(std::string(text));
}

bool is_success(int status) {
  return status >= 200 && status <= 299;
}

// The pages of one list call, joined as they arrive: the first failure
// answers at once, the last page merges. No thread waits for another.
struct PageJoin {
  // Guards `pages`, `remaining` and `settled`. The other fields are filled in before the first
  // worker starts.
  std::mutex mutex;
  // One slot per requested source, in request order; a slot stays empty until its page arrives.
  std::vector<std::optional<SourcePage>> pages;
  std::size_t remaining = 0;
  // Set once the answer is decided, so the promise is completed a single time however many pages
  // are still under way.
  bool settled = false;
  Promise<DesktopNotificationPage> promise;
  Cursor cursor;
  std::uint8_t limit = 0;
  // Not owned: the AuthState has to outlive the last page that can arrive.
  account::AuthState* state = nullptr;
  std::uint64_t revision = 0;

  // Called from whichever thread has the outcome for slot `index`. With three sources, `remaining`
  // goes 3, 2, 1, 0 and the third arrival runs finish(); if the second one fails instead, its
  // error is the answer and the third is dropped.
  void arrive(std::size_t index, Result<SourcePage> page) {
    std::unique_lock lock(mutex);
    if (settled) return;
    if (!page) {
      settled = true;
      // Released before completing, so nothing that the completion sets off runs under this mutex.
      lock.unlock();
      promise.complete(std::move(page).take_error());
      return;
    }
    pages[index] = std::move(*page);
    if (--remaining > 0) return;
    settled = true;
    // finish() can read `pages` without the lock: `settled` is now true, so a later arrival
    // returns before touching them.
    lock.unlock();
    finish();
  }

  void finish() {
    // Pages read for a session that has since changed belong to someone else.
    if (state->revision() != revision) {
      promise.complete(code(kSessionChanged));
      return;
    }
    std::vector<SourcePage> ready;
    ready.reserve(pages.size());
    // Goes by slot, not by arrival, so the merge input does not depend on which reply was fastest.
    // The dereference relies on every slot being filled, which `remaining` reaching zero
    // guarantees.
    for (auto& page : pages) ready.push_back(std::move(*page));
    promise.complete(merge_pages(std::move(cursor), std::move(ready), limit));
  }
};

}  // namespace

// Returns the error, so an empty optional means success. Fields are read into a local first, which
// leaves `out` untouched when one of them is rejected.
std::optional<std::string> NotificationListInput::read_arg(const Json& value, NotificationListInput& out) {
  NotificationListInput read;
  auto error = shell::RecordArgs(value, "NotificationListInput")
                   .optional("category", read.category)
                   .optional("cursor", read.cursor)
                   .optional("limit", read.limit)
                   .optional("unreadOnly", read.unread_only)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const DesktopNotificationUnreadCounts& counts) {
  Json by_category = Json::object();
  by_category["comment"] = counts.comment;
  by_category["feedback"] = counts.feedback;
  by_category["like"] = counts.like;
  by_category["system"] = counts.system;
  j = Json::object();
  j["byCategory"] = std::move(by_category);
  j["total"] = counts.total;
}

void to_json(Json& j, const DesktopNotificationReadAllSummary&) {
  j = Json{{"updated", nullptr}};
}

// An oversized limit is reduced, not refused: 200 becomes 50. The result serves both as the size
// asked of each source and as the limit of the merged page.
std::uint8_t notification_page_size(std::optional<std::uint8_t> limit) {
  if (!limit) return kDefaultPageSize;
  return std::clamp<std::uint8_t>(*limit, 1, kMaxPageSize);
}

Result<std::pair<std::string_view, std::uint64_t>> read_target(std::string_view uuid) {
  // Splits at the first colon: "like:42" gives "like" and "42", while in "like:4:2" the id part is
  // "4:2" and is left to notification_id to judge.
  const std::size_t colon = uuid.find(':');
  if (colon == std::string_view::npos) return code(kInvalidUuid);
  const auto segment = notification_segment(uuid.substr(0, colon));
  const auto id = notification_id(uuid.substr(colon + 1));
  if (!segment || !id) return code(kInvalidUuid);
  return std::pair{*segment, *id};
}

Result<DesktopNotificationUnreadCounts> counts(const Json& data) {
  std::uint32_t numbers[4] = {};
  // The order here must match the assignments from `numbers` below. The third entry lists two
  // accepted names for one count.
  const std::initializer_list<std::string_view> keys[4] = {{"system"}, {"like"}, {"comment", "reply"}, {"feedback"}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto n = json_i64(data, keys[i]);
    // One bad number rejects the whole reply, so the total is never built from a partial set.
    if (!n || *n < 0 || *n > kMaxUnreadCount) return code(kCountsInvalid);
    numbers[i] = static_cast<std::uint32_t>(*n);
  }
  DesktopNotificationUnreadCounts out;
  out.system = numbers[0];
  out.like = numbers[1];
  out.comment = numbers[2];
  out.feedback = numbers[3];
  // Widened before adding, so the sum is done in 64 bits. Counts of 2, 5, 3 and 0 give a total of
  // 10.
  out.total = std::uint64_t{out.system} + out.like + out.comment + out.feedback;
  return out;
}

Deferred<SourcePage> notification_source_page(const shell::AppHandle& app, std::string_view source,
                                              std::optional<std::uint64_t> last_id, std::uint8_t limit,
                                              const account::SessionSnapshot& snapshot, const std::string& language) {
  const auto segment = notification_segment(source);
  // Reported as a cursor error because list_notifications_state takes its source names from the
  // parsed cursor.
  if (!segment) return code(kInvalidNotificationCursor);
  auto call = account::session_request(app, snapshot, HttpMethod::Get,
                                       std::string(kNotificationsPath) + std::string(*segment), language);
  if (!call) return std::move(call).take_error();
  call->request.query("limit", std::to_string(limit));
  // Without a last id the parameter is left out altogether.
  if (last_id) call->request.query("lastId", std::to_string(*last_id));
  call->request.body_cap(kPageCap);
  return send_idempotent_get(call->client, std::move(call->request), std::string(kListNetworkError))
      .then([ticket = call->snapshot.ticket, source = std::string(source), last_id,
             limit](Result<HttpResponse> response) -> Result<SourcePage> {
        if (!response) return std::move(response).take_error();
        // Comes before the general status check, which would otherwise turn an authorization
        // failure into a plain load failure.
        if (auto failure = unauthorized_failure(*response, ticket)) return fail(std::move(*failure));
        if (!is_success(response->status)) return code(kListLoadFailed);
        auto envelope = response_envelope(*response, kListLabel, kPageCap);
        if (!envelope) return code(kNotificationsInvalidResponse);
        // Checked before the data, so a refusal that carries null data counts as a failed load and
        // not as a malformed reply.
        if (envelope->error != 0) return code(kListLoadFailed);
        if (envelope->data.is_null()) return code(kNotificationsInvalidResponse);
        return parse_page(source, envelope->data, limit, last_id);
      });
}

Result<NoReply> mutate_notification_read(const shell::AppHandle& app, std::optional<std::uint64_t> id,
                                         std::string_view segment, const account::SessionSnapshot& snapshot,
                                         const std::string& language, account::AuthState& state) {
  // The segment becomes part of the request path, so only those in the source table are let
  // through.
  const bool known = std::any_of(kNotificationSources.begin(), kNotificationSources.end(),
                                 [&](const NotificationSource& s) { return s.segment == segment; });
  if (!known) return code(kInvalidNotificationCategory);
  // The snapshot can be out of date by now, notably for later sources of a read-all run; nothing
  // is sent for a session that has been replaced.
  if (state.revision() != snapshot.revision) return code(kSessionChanged);

  std::string path = std::string(kNotificationsPath) + std::string(segment) + "/";
  // Id 42 yields ".../42/read"; no id yields ".../read-all".
  path += id ? std::to_string(*id) + "/read" : std::string("read-all");
  auto call = account::session_request(app, snapshot, HttpMethod::Patch, path, language);
  if (!call) return std::move(call).take_error();
  call->request.body_cap(kReplyCap);
  auto response = send_once(call->client, call->request, kReadNetworkError);
  if (!response) return std::move(response).take_error();

  if (auto failure = unauthorized_failure(*response, snapshot.ticket)) return fail(std::move(*failure));
  if (!is_success(response->status)) return code(kReadFailed);
  auto envelope = response_envelope(*response, kReadLabel, kReplyCap);
  if (!envelope) return code(kReadInvalid);
  if (envelope->error != 0) return code(kReadFailed);
  // The session may have changed during the request. The caller then gets an error although the
  // service has already accepted the mark.
  if (state.revision() != snapshot.revision) return code(kSessionChanged);
  return NoReply{};
}

Deferred<DesktopNotificationPage> list_notifications_state(const shell::AppHandle& app, account::AuthState& state,
                                                           const std::optional<std::string>& locale,
                                                           NotificationListInput query) {
  // Category and cursor are checked before the session is read, so bad input is answered without a
  // snapshot or a request.
  auto category = normalized_notification_category(query.category);
  if (!category) return std::move(category).take_error();
  auto cursor = Cursor::parse(query.cursor, *category, query.unread_only.value_or(false));
  if (!cursor) return std::move(cursor).take_error();
  const std::uint8_t limit = notification_page_size(query.limit);
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  const std::string language = normalized_locale(locale);

  struct Wanted {
    std::string source;
    std::optional<std::uint64_t> last_id;
  };
  std::vector<Wanted> wanted;
  for (const auto& [name, position] : cursor->positions) {
    // Exhausted sources are not asked again. An entry's index in `wanted` is also its slot in the
    // join.
    if (!position.done) wanted.push_back({name, position.last_id});
  }

  auto join = std::make_shared<PageJoin>();
  join->pages.resize(wanted.size());
  // Must be the full number before any worker starts; otherwise an early page could bring it to
  // zero and merge too soon.
  join->remaining = wanted.size();
  join->cursor = std::move(*cursor);
  join->limit = limit;
  join->state = &state;
  join->revision = snapshot->revision;
  Deferred<DesktopNotificationPage> answer = join->promise.deferred();
  if (wanted.empty()) {
    // With no request there is no arrival to trigger the merge, and the answer would stay open
    // forever.
    join->finish();
    return answer;
  }
  // Each source's first attempt runs on its own worker, so the requests go
  // out together; the join answers from whichever thread completes it.
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    platform::shared_worker_pool().spawn(
        [join, i, app = app, want = wanted[i], limit, snapshot = *snapshot, language] {
          try {
            notification_source_page(app, want.source, want.last_id, limit, snapshot, language)
                .on_result([join, i](Result<SourcePage> page) { join->arrive(i, std::move(page)); });
          } catch (const std::exception& ex) {
            // A throw counts as this source's arrival. Otherwise `remaining` would not reach zero
            // and the page could wait without an answer.
            join->arrive(i, fail(std::string("INTERNAL_ERROR: ") + ex.what()));
          }
        });
  }
  return answer;
}

Deferred<DesktopNotificationUnreadCounts> get_notification_unread_counts_state(const shell::AppHandle& app,
                                                                               account::AuthState& state,
                                                                               const std::optional<std::string>& locale) {
  auto call = account::session_request(app, state, HttpMethod::Get, kCountsPath, locale);
  if (!call) return std::move(call).take_error();
  call->request.body_cap(kReplyCap);
  return send_idempotent_get(call->client, std::move(call->request), std::string(kCountsNetworkError))
      .then([ticket = call->snapshot.ticket, revision = call->snapshot.revision,
             state = &state](Result<HttpResponse> response) -> Result<DesktopNotificationUnreadCounts> {
        if (!response) return std::move(response).take_error();
        if (auto failure = unauthorized_failure(*response, ticket)) return fail(std::move(*failure));
        if (!is_success(response->status)) return code(kCountsLoadFailed);
        auto envelope = response_envelope(*response, kCountsLabel, kReplyCap);
        if (!envelope) return code(kCountsInvalid);
        if (envelope->error != 0) return code(kCountsLoadFailed);
        // Compared before the data is looked at, so numbers fetched for an earlier session are not
        // returned for the current one.
        if (state->revision() != revision) return code(kSessionChanged);
        if (envelope->data.is_null()) return code(kCountsInvalid);
        return counts(envelope->data);
      });
}

Result<NoReply> mark_notification_read_state(const shell::AppHandle& app, account::AuthState& state,
                                             const std::optional<std::string>& locale, std::string_view uuid) {
  auto target = read_target(uuid);
  if (!target) return std::move(target).take_error();
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  // The pair holds segment then id, while the callee takes the id first.
  return mutate_notification_read(app, target->second, target->first, *snapshot, normalized_locale(locale), state);
}

Result<DesktopNotificationReadAllSummary> mark_all_notifications_read_state(const shell::AppHandle& app,
                                                                            account::AuthState& state,
                                                                            const std::optional<std::string>& category,
                                                                            const std::optional<std::string>& locale) {
  auto selected = normalized_notification_category(category);
  if (!selected) return std::move(selected).take_error();
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  const std::string language = normalized_locale(locale);
  // One source after the other; the ones already marked stay marked.
  for (const NotificationSource& source : kNotificationSources) {
    // An empty selection matches every source. The outer dereference opens the Result, the inner
    // one the optional.
    if (*selected && **selected != source.category) continue;
    auto marked = mutate_notification_read(app, std::nullopt, source.segment, *snapshot, language, state);
    // The first failure ends the run. All sources share one snapshot, so a session change midway
    // stops the next one at its revision check.
    if (!marked) return std::move(marked).take_error();
  }
  return DesktopNotificationReadAllSummary{};
}

// The pending answer keeps referring to the managed AuthState after this returns.
Deferred<DesktopNotificationPage> list_notifications(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                     NotificationListInput query) {
  return list_notifications_state(env.app, env.states.get<account::AuthState>(), locale, std::move(query));
}

Deferred<DesktopNotificationUnreadCounts> get_notification_unread_counts(const shell::CommandEnv& env,
                                                                         std::optional<std::string> locale) {
  return get_notification_unread_counts_state(env.app, env.states.get<account::AuthState>(), locale);
}

Result<NoReply> mark_notification_read(const shell::CommandEnv& env, std::optional<std::string> locale,
                                       std::string uuid) {
  return mark_notification_read_state(env.app, env.states.get<account::AuthState>(), locale, uuid);
}

// Category comes before locale here, while the other commands take locale first. Both have the
// same type, so swapped arguments would still compile.
Result<DesktopNotificationReadAllSummary> mark_all_notifications_read(const shell::CommandEnv& env,
                                                                      std::optional<std::string> category,
                                                                      std::optional<std::string> locale) {
  return mark_all_notifications_read_state(env.app, env.states.get<account::AuthState>(), category, locale);
}

}  // namespace zuvo::messages
