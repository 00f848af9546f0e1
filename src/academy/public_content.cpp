/*
 * Sends the academy's public GET requests and unwraps their replies, and holds the readers and
 * checks its content lists share. fetch_public_content adds the query and size cap, sends the
 * request, and in its continuation reduces the reply to the envelope's data or an error code.
 * Callers check ids, cursors, slugs and keywords before that call, then read arrays and pagination
 * from the data. The readers return nothing, false or null for a value of the wrong type or range,
 * so each caller decides whether that is an error.
 */
#include "academy/public_content.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "service/reply.h"

#include <algorithm>

namespace zuvo::academy {

using namespace service;

namespace {

constexpr std::size_t kMaxKeywordChars = 100;
constexpr std::size_t kMaxCategoryKeyBytes = 48;
constexpr std::size_t kMaxCategorySlugBytes = 64;
// The largest 32-bit unsigned value, so the cast in pagination_total cannot lose digits.
constexpr std::int64_t kMaxTotal = 4'294'967'295;

bool lower_ascii(char c) {
  return c >= 'a' && c <= 'z';
}

}  // namespace

Deferred<Json> fetch_public_content(const shell::AppHandle& app, PublicContentRequest request) {
  // Public reading: no session is read and no token is sent.
  auto prepared = account::public_request(app, HttpMethod::Get, request.path, request.locale);
  if (!prepared) return std::move(prepared).take_error();
  // Copied out because the continuation needs it after `request`, a parameter of this call, is
  // gone.
  const ContentEndpoint endpoint = request.endpoint;
  // Refers into `prepared` and is moved into the send below, so query and cap must be set before
  // that.
  ApiRequest& api = prepared->request;
  for (const auto& [key, value] : request.query) api.query(key, value);
  api.body_cap(endpoint.cap);

  return send_idempotent_get(prepared->client, std::move(api), std::string(endpoint.family.network_code))
      .then([endpoint](Result<HttpResponse> response) -> Result<Json> {
        if (!response) return std::move(response).take_error();
        // Without a session ticket a 401 is an ordinary error status.
        const ReplyRules rules{.label = endpoint.label,
                               .cap = endpoint.cap,
                               .failed_code = endpoint.failed_code,
                               .invalid_code = endpoint.family.invalid_code,
                               .session = kPublicRead};
        auto envelope = read_typed_envelope(*response, rules);
        if (!envelope) return std::move(envelope).take_error();
        // An error reported by the service gets the endpoint's own failure code; a success without
        // data counts as an invalid reply of the family.
        if (envelope->error != 0) return fail(std::string(endpoint.failed_code));
        if (envelope->data.is_null()) return fail(std::string(endpoint.family.invalid_code));
        return std::move(envelope->data);
      });
}

const Json* pagination_object(const Json& data) {
  return json_field(data, {"pagination"});
}

// Accepts the null that pagination_object may return and reads it as no further page.
bool pagination_has_more(const Json* pagination) {
  return pagination != nullptr && json_boolean(*pagination, "hasMore");
}

std::optional<std::uint32_t> pagination_total(const Json* pagination) {
  if (pagination == nullptr) return std::nullopt;
  // A missing, negative or too large total becomes "unknown", not zero.
  auto total = bounded_i64(*pagination, "total", 0, kMaxTotal);
  if (!total) return std::nullopt;
  return static_cast<std::uint32_t>(*total);
}

CursorPagination read_cursor_pagination(const Json& data) {
  CursorPagination out;
  const Json* pagination = pagination_object(data);
  if (pagination == nullptr) return out;
  // The bounds are those of valid_content_cursor, so a lastId handed out here is accepted when the
  // page sends it back. A 0 becomes no cursor, without changing has_more.
  out.last_id = bounded_i64(*pagination, "lastId", 1, kMaxContentId);
  out.has_more = pagination_has_more(pagination);
  out.total = pagination_total(pagination);
  return out;
}

bool valid_content_id(std::int64_t id) {
  return id >= 1 && id <= kMaxContentId;
}

bool valid_content_cursor(const std::optional<std::int64_t>& cursor) {
  // No cursor is valid and asks for the first page.
  return !cursor || valid_content_id(*cursor);
}

Result<std::string> normalized_content_keyword(const std::optional<std::string>& keyword,
                                               std::string_view invalid_code) {
  if (!keyword) return std::string();
  // Encoding is checked first, since the steps below work on whole characters.
  if (!is_valid_utf8(*keyword)) return fail(std::string(invalid_code));
  const std::string_view trimmed = trim_unicode_whitespace(*keyword);
  // The limit counts code points after trimming, so 100 characters with spaces around them still
  // pass. A keyword of spaces only becomes the empty string.
  if (contains_control_character(trimmed) || code_point_count(trimmed) > kMaxKeywordChars) {
    return fail(std::string(invalid_code));
  }
  return std::string(trimmed);
}

bool valid_category_key(std::string_view key) {
  // The limit is in bytes, which equal characters for the letters allowed here. An empty key
  // passes, and so does an empty slug below.
  return key.size() <= kMaxCategoryKeyBytes &&
         std::all_of(key.begin(), key.end(), [](char c) { return lower_ascii(c) || c == '_'; });
}

bool valid_category_slug(std::string_view slug) {
  return slug.size() <= kMaxCategorySlugBytes && std::all_of(slug.begin(), slug.end(), [](char c) {
           return lower_ascii(c) || (c >= '0' && c <= '9') || c == '-';
         });
}

std::optional<std::int64_t> bounded_i64(const Json& item, std::string_view key, std::int64_t min, std::int64_t max) {
  auto value = json_i64(item, {key});
  // Both ends are inclusive. A value outside them is dropped, not clamped: with min 1, a 0 gives
  // nothing.
  if (!value || *value < min || *value > max) return std::nullopt;
  return value;
}

bool json_boolean(const Json& item, std::string_view key) {
  const Json* value = json_field(item, {key});
  // Only a JSON true counts; the number 1 and the text "true" both read as false.
  return value != nullptr && value->is_boolean() && value->get<bool>();
}

const Json* array_under(const Json& data, std::string_view key) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  if (it == data.end() || !it->is_array()) return nullptr;
  // Points into `data`, so it is valid only while the caller keeps that value alive and unchanged.
  return &*it;
}

}  // namespace zuvo::academy
