/*
 * Lists, saves and deletes bazi records on the service under the stored session. The three state
 * functions share one path: take the session snapshot, check the input, build a request from both,
 * send it and read the reply under rules that carry the session's ticket. A step that fails ends
 * the call with its error, so input refused by the checks is never sent. The list answers later
 * through a Deferred, while save and delete have their reply in hand before they return. The
 * commands at the end fetch the managed AuthState and pass their arguments on.
 */
#include "bazi/bazi_record_commands.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "shell/record_args.h"

#include <cmath>
#include <utility>

namespace zuvo::bazi {

using namespace service;

namespace {

constexpr std::string_view kListPath = "/v1/bazi/get_list";
constexpr std::string_view kSavePath = "/v1/bazi/update";
// Ends in a slash because the record id is appended as the last path segment.
constexpr std::string_view kDeletePath = "/v1/bazi/delete/";

// 4 MiB, given both to the request as its body cap and to the reply rules; the two should stay
// equal.
constexpr std::size_t kListCap = 4'194'304;
constexpr std::uint32_t kDefaultPageSize = 20;
constexpr std::uint32_t kMaxPageSize = 100;
// Limits named Bytes are compared with size(), those named Chars with the code point count: a name
// of 50 Chinese characters takes 150 bytes in UTF-8 and still fits.
constexpr std::size_t kMaxListCategoryBytes = 48;
constexpr std::size_t kMaxSearchChars = 100;
constexpr std::size_t kMaxNameChars = 50;
constexpr std::size_t kMaxTimezoneBytes = 100;
constexpr std::size_t kMaxLocationChars = 200;
constexpr std::size_t kMaxCategoryChars = 64;
constexpr std::size_t kMaxNoteChars = 2000;
// A true-solar chart needs a longitude; exactly 0 means none was given.
constexpr double kMinSolarLongitude = 2.220446049250313e-16;

constexpr std::string_view kInvalidCategory = "INVALID_RECORD_CATEGORY";

// A trimmed text of `min` to `max` characters without control characters.
bool plain_text_within(std::string_view text, std::size_t min, std::size_t max) {
  // Does not trim by itself, so callers trim first or the surrounding whitespace counts too. A
  // `min` of 0 lets empty text through.
  const std::size_t chars = code_point_count(text);
  return chars >= min && chars <= max && !contains_control_character(text);
}

void trim_in_place(std::string& text) {
  // The trimmed view points into `text` itself, so a separate string is built from it before
  // `text` is overwritten.
  text = std::string(trim_unicode_whitespace(text));
}

// The limits are inclusive: latitude -90 and longitude 180 pass, while NaN and infinities fail.
// Longitude 0 is accepted for an ordinary record but refused once is_solar_time is set.
bool coordinates_valid(const BaziRecordMutationInput& in) {
  const double lat = in.birth_latitude;
  const double lon = in.birth_longitude;
  if (!std::isfinite(lon) || !std::isfinite(lat)) return false;
  if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) return false;
  return !in.is_solar_time || std::fabs(lon) >= kMinSolarLongitude;
}

// Out-of-range sizes are adjusted, not refused: absent gives 20, 0 gives 1 and 500 gives 100.
std::uint32_t page_size(std::optional<std::uint32_t> limit) {
  if (!limit) return kDefaultPageSize;
  return std::clamp<std::uint32_t>(*limit, 1, kMaxPageSize);
}

// The service's own pagination wins; `limit` and `page` are what was asked for and only fill in
// without it. Three records on requested page 2 with limit 20 then give total 3, page 2 and one
// page in all, so that total covers this reply alone.
DesktopBaziRecordPage page_of(BaziListData&& data, std::uint32_t limit, std::uint32_t page) {
  DesktopBaziRecordPage out;
  if (data.pagination) {
    out.total = data.pagination->total;
    out.limit = data.pagination->limit;
    out.page = data.pagination->page;
    out.total_pages = data.pagination->total_pages;
  } else {
    out.total = data.list.size();
    out.limit = limit;
    out.page = page;
    out.total_pages = data.list.empty() ? 0 : 1;
  }
  // A pagination that omitted these keys was decoded with zeros; limit and page are raised to 1,
  // while a total_pages of 0 is left alone.
  out.limit = std::max<std::uint32_t>(out.limit, 1);
  out.page = std::max<std::uint32_t>(out.page, 1);
  out.items.reserve(data.list.size());
  for (BaziRecordData& record : data.list) out.items.push_back(public_bazi_record(std::move(record)));
  return out;
}

}  // namespace

// Returns nothing on success, else the error text. Arguments are read into a local first, so a
// failed read leaves `out` untouched.
std::optional<std::string> BaziRecordMutationInput::read_arg(const Json& value, BaziRecordMutationInput& out) {
  BaziRecordMutationInput read;
  auto error = shell::RecordArgs(value, "BaziRecordMutationInput")
                   .required("bazi", read.bazi)
                   .required("birthLatitude", read.birth_latitude)
                   .required("birthLocation", read.birth_location)
                   .required("birthLongitude", read.birth_longitude)
                   .required("birthTime", read.birth_time)
                   .required("birthTimezone", read.birth_timezone)
                   .required("category", read.category)
                   .required("gender", read.gender)
                   .required("id", read.id)
                   .required("isDST", read.is_dst)
                   .required("isSolarTime", read.is_solar_time)
                   .required("isSouth", read.is_south)
                   .required("isUnknownTime", read.is_unknown_time)
                   .required("location", read.location)
                   .required("name", read.name)
                   .required("note", read.note)
                   .required("solarTime", read.solar_time)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

// Writes the values as they stand, without checks, so it expects input that went through
// normalized_bazi_mutation. The keys are the same 17 that read_arg requires; a new field has to be
// added in both places.
Json bazi_mutation_payload(const BaziRecordMutationInput& in) {
  Json body = Json::object();
  body["bazi"] = in.bazi;
  body["birthLatitude"] = in.birth_latitude;
  body["birthLocation"] = in.birth_location;
  body["birthLongitude"] = in.birth_longitude;
  body["birthTime"] = in.birth_time;
  body["birthTimezone"] = in.birth_timezone;
  body["category"] = in.category;
  body["gender"] = in.gender;
  body["id"] = in.id;
  body["isDST"] = in.is_dst;
  body["isSolarTime"] = in.is_solar_time;
  body["isSouth"] = in.is_south;
  body["isUnknownTime"] = in.is_unknown_time;
  body["location"] = in.location;
  body["name"] = in.name;
  body["note"] = in.note;
  body["solarTime"] = in.solar_time;
  return body;
}

void to_json(Json& j, const BaziRecordMutationSummary& summary) {
  j = Json{{"id", summary.id}};
}

// Shared by save and delete. Surrounding whitespace is forgiven and the trimmed form is returned,
// so callers must go on with the result and not with their own text. An id such as "local:1" ends
// here with INVALID_RECORD_ID.
Result<std::string> normalized_record_id(std::string_view id) {
  const std::string_view trimmed = trim_unicode_whitespace(id);
  if (!valid_record_id(trimmed)) return fail("INVALID_RECORD_ID");
  return std::string(trimmed);
}

// Works on its own copy and hands back the cleaned one. The checks run in a fixed order and the
// first failure decides the code: a record with both an empty name and a bad gender reports
// INVALID_RECORD_NAME.
Result<BaziRecordMutationInput> normalized_bazi_mutation(BaziRecordMutationInput in) {
  // Trimming comes before the checks, so limits apply to the trimmed text and a name of spaces
  // counts as empty. Gender and the two timestamps are not trimmed: " male" is refused.
  for (std::string* text : {&in.name, &in.birth_location, &in.location, &in.birth_timezone, &in.category, &in.note}) {
    trim_in_place(*text);
  }
  in.bazi = strip_whitespace(in.bazi);

  auto id = normalized_record_id(in.id);
  if (!id) return std::move(id).take_error();
  in.id = std::move(*id);
  if (!plain_text_within(in.name, 1, kMaxNameChars)) return fail("INVALID_RECORD_NAME");
  if (in.gender != "male" && in.gender != "female") return fail("INVALID_RECORD_GENDER");
  if (!valid_utc_timestamp(in.birth_time)) return fail("INVALID_RECORD_BIRTH_TIME");
  if (!valid_utc_timestamp(in.solar_time)) return fail("INVALID_RECORD_SOLAR_TIME");
  if (in.birth_timezone.empty() || in.birth_timezone.size() > kMaxTimezoneBytes ||
      !valid_timezone_chars(in.birth_timezone)) {
    return fail("INVALID_RECORD_TIMEZONE");
  }
  // Both places may be empty, unlike the name and the category, which need at least one character.
  if (!plain_text_within(in.birth_location, 0, kMaxLocationChars) ||
      !plain_text_within(in.location, 0, kMaxLocationChars)) {
    return fail("INVALID_RECORD_LOCATION");
  }
  if (!coordinates_valid(in)) return fail("INVALID_RECORD_COORDINATES");
  // Derived after the coordinates were checked, overriding what the caller sent: latitude -33.9
  // gives true, while 0 and 51.5 give false.
  in.is_south = in.birth_latitude < 0;
  if (!plain_text_within(in.category, 1, kMaxCategoryChars)) return fail(std::string(kInvalidCategory));
  // Tabs and line feeds are allowed here, so a note can span several lines; the other texts go
  // through the stricter check in plain_text_within. An empty note passes.
  if (code_point_count(in.note) > kMaxNoteChars || contains_control_character_except_tab_lf(in.note)) {
    return fail("INVALID_RECORD_NOTE");
  }
  if (!valid_bazi(in.bazi)) return fail("INVALID_RECORD_BAZI");
  return in;
}

// Every failure before the send is returned at once as the Deferred's error, without a request
// going out.
Deferred<DesktopBaziRecordPage> list_bazi_records_state(const shell::AppHandle& app, account::AuthState& state,
                                                        BaziRecordQuery query) {
  // Comes before the input checks, so without a usable session the caller gets the session error
  // even if the query is bad as well.
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();

  const std::uint32_t limit = page_size(query.limit);
  // Absent and 0 both become page 1. The dereference is reached only for a non-zero value, which
  // an absent page cannot give.
  const std::uint32_t page = query.page.value_or(0) == 0 ? 1 : *query.page;
  // The list filter is stricter than a saved category: it goes into the query as it is.
  const std::string category = query.category.value_or("default");
  if (category.size() > kMaxListCategoryBytes || !valid_identifier_chars(category)) {
    return fail(std::string(kInvalidCategory));
  }
  // Copied into a string within this statement, because value_or returns a temporary that the
  // trimmed view points into.
  const std::string search(trim_unicode_whitespace(query.search_query.value_or("")));
  if (code_point_count(search) > kMaxSearchChars) return fail("INVALID_SEARCH_QUERY");

  auto call = account::session_request(app, std::move(*snapshot), HttpMethod::Get, kListPath, query.locale);
  if (!call) return std::move(call).take_error();
  ApiRequest& request = call->request;
  // All five keys always go out, an empty search included: the service reads them as one query shape.
  request.query("category", category)
      .query("limit", std::to_string(limit))
      .query("page", std::to_string(page))
      .query("searchQuery", search)
      .query("source", "my")
      .body_cap(kListCap);

  // The ticket is that of the snapshot this request was built from, so the reply is read against
  // that session and not one stored meanwhile.
  const ReplyRules rules{.label = "档案读取",
                         .cap = kListCap,
                         .failed_code = "RECORDS_LOAD_FAILED",
                         .invalid_code = "RECORDS_INVALID_RESPONSE",
                         .session = call->snapshot.ticket,
                         .rule = MessageRule::Verbatim};
  // The continuation can run after this function has returned, so it captures the rules, limit and
  // page by value and refers to neither `state` nor `query`. Limit and page are carried along for
  // page_of, in case the reply has no pagination.
  return send_idempotent_get(call->client, std::move(request), "RECORDS_NETWORK_ERROR")
      .then([rules, limit, page](Result<HttpResponse> response) -> Result<DesktopBaziRecordPage> {
        if (!response) return std::move(response).take_error();
        // When decode_bazi_list_data returns nothing, the typed reading has no data to give, so
        // page_of only sees a fully decoded list.
        auto data = read_typed_reply_as<BaziListData>(*response, rules, decode_bazi_list_data);
        if (!data) return std::move(data).take_error();
        return page_of(std::move(*data), limit, page);
      });
}

Result<BaziRecordMutationSummary> save_bazi_record_state(const shell::AppHandle& app, account::AuthState& state,
                                                         BaziRecordMutationInput input,
                                                         const std::optional<std::string>& locale) {
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  // From here on only `cleaned` counts; `input` has been moved from.
  auto cleaned = normalized_bazi_mutation(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();

  auto call = account::session_request(app, std::move(*snapshot), HttpMethod::Post, kSavePath, locale);
  if (!call) return std::move(call).take_error();
  call->request.json_body(bazi_mutation_payload(*cleaned));
  // HTTP does not define POST as idempotent, so a save goes out through send_once and not through
  // the helper the list uses.
  auto response = send_once(call->client, call->request, "RECORD_SAVE_NETWORK_ERROR");
  if (!response) return std::move(response).take_error();

  // With needs_payload off, a reply without `data` is enough; the reply is read only to learn
  // whether the save failed.
  const ReplyRules rules{.label = "档案保存",
                         .failed_code = "RECORD_SAVE_FAILED",
                         .session = call->snapshot.ticket,
                         .needs_payload = false};
  auto reply = read_typed_reply(*response, rules);
  if (!reply) return std::move(reply).take_error();
  // The id is the checked one that was sent, not one taken from the reply.
  return BaziRecordMutationSummary{std::move(cleaned->id)};
}

// The id becomes part of the URL, so it is checked before the path is built; the request itself
// has no JSON body.
Result<NoReply> delete_bazi_record_state(const shell::AppHandle& app, account::AuthState& state, std::string_view id,
                                         const std::optional<std::string>& locale) {
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  auto checked = normalized_record_id(id);
  if (!checked) return std::move(checked).take_error();

  // The id rule leaves nothing to escape; the segment helper keeps it that way.
  auto call = account::session_request(app, std::move(*snapshot), HttpMethod::Delete,
                                       std::string(kDeletePath) + path_segment(*checked).value_or(""), locale);
  if (!call) return std::move(call).take_error();
  auto response = send_once(call->client, call->request, "RECORD_DELETE_NETWORK_ERROR");
  if (!response) return std::move(response).take_error();

  const ReplyRules rules{.label = "档案删除",
                         .failed_code = "RECORD_DELETE_FAILED",
                         .session = call->snapshot.ticket,
                         .needs_payload = false};
  auto reply = read_typed_reply(*response, rules);
  if (!reply) return std::move(reply).take_error();
  return NoReply{};
}

Deferred<DesktopBaziRecordPage> list_bazi_records(const shell::CommandEnv& env, std::optional<std::string> category,
                                                  std::optional<std::uint32_t> limit,
                                                  std::optional<std::string> locale,
                                                  std::optional<std::uint32_t> page,
                                                  std::optional<std::string> search_query) {
  // BaziRecordQuery is filled by position. Category, locale and search text share one type, as do
  // limit and page, so swapped arguments would still compile.
  return list_bazi_records_state(
      env.app, env.states.get<account::AuthState>(),
      BaziRecordQuery{std::move(category), limit, std::move(locale), page, std::move(search_query)});
}

Result<BaziRecordMutationSummary> save_bazi_record(const shell::CommandEnv& env, BaziRecordMutationInput input,
                                                   std::optional<std::string> locale) {
  // `locale` can go by reference because the save is finished before this returns; the list moves
  // its texts into the query instead.
  return save_bazi_record_state(env.app, env.states.get<account::AuthState>(), std::move(input), locale);
}

Result<NoReply> delete_bazi_record(const shell::CommandEnv& env, std::string id, std::optional<std::string> locale) {
  // The state function takes a view of `id`, which stays valid as this parameter outlives the
  // call.
  return delete_bazi_record_state(env.app, env.states.get<account::AuthState>(), id, locale);
}

}  // namespace zuvo::bazi
