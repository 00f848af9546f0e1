/*
 * Sends the list, save and delete requests of a tool family and turns the replies into JSON or an
 * error. Each one first gets a client, a request and a session snapshot from
 * account::session_request, then hands the snapshot's ticket to the reply rules so that the reply
 * is read against the session it was sent with. The list answers through a deferred continuation,
 * while save and delete hold their reply before they return. The family supplies the path, the
 * labels and the error codes.
 */
#include "tools/tool_records.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"

namespace zuvo::tools {

using namespace service;

Deferred<Json> fetch_tool_list(const shell::AppHandle& app, account::AuthState& state,
                               const std::optional<std::string>& locale, const ToolFamily& family, ToolListPlan plan) {
  auto prepared = account::session_request(app, state, HttpMethod::Get, "/v1/" + family.path, locale);
  if (!prepared) return std::move(prepared).take_error();
  ApiRequest& request = prepared->request;
  // The query order is fixed: leading keys, `limit`, fixed keys, then the checked filters. For
  // Hehun with cursor 7 and the default size this gives limit=30, matchType=archive, lastId=7.
  for (const auto& [key, value] : family.leading_query) request.query(key, value);
  request.query("limit", std::to_string(plan.page_size));
  for (const auto& [key, value] : family.fixed_query) request.query(key, value);
  for (const auto& [key, value] : plan.query) request.query(key, value);
  request.body_cap(kToolListReplyCap);

  // The rules own their texts: the continuation may outlive the family row.
  struct ListRules {
    std::string label;
    std::string failed_code;
    SessionTicket session;
  };
  // Copies the ticket while `prepared` is still alive, since `prepared` ends with this function
  // and the continuation runs on its own copy.
  ListRules owned{family.list_label, family.code("RECORDS_LOAD_FAILED"), prepared->snapshot.ticket};
  return send_idempotent_get(prepared->client, std::move(request), family.code("RECORDS_NETWORK_ERROR"))
      .then([owned = std::move(owned)](Result<HttpResponse> response) -> Result<Json> {
        if (!response) return std::move(response).take_error();
        const ReplyRules rules{
            .label = owned.label, .cap = kToolListReplyCap, .failed_code = owned.failed_code, .session = owned.session};
        auto body = read_lenient_reply(*response, rules);
        if (!body) return body;
        // A refusal whose `error` cannot be read is still a refusal, not an empty page.
        if (const Json* error = json_field(*body, {"error"});
            error != nullptr && !error->is_null() && !json_i64(*body, {"error"})) {
          return fail(owned.failed_code);
        }
        return body;
      });
}

Result<Json> post_tool_save(const shell::AppHandle& app, account::AuthState& state,
                            const std::optional<std::string>& locale, const ToolFamily& family, const Json& body) {
  auto prepared = account::session_request(app, state, HttpMethod::Post, "/v1/" + family.path, locale);
  if (!prepared) return std::move(prepared).take_error();
  prepared->request.json_body(body).body_cap(kToolWriteReplyCap);
  auto response = send_once(prepared->client, prepared->request, family.code("SAVE_NETWORK_ERROR"));
  if (!response) return std::move(response).take_error();
  // Both codes are named locals, so their texts last until read_typed_reply has returned.
  const std::string failed = family.code("SAVE_FAILED");
  const std::string invalid = family.code("SAVE_INVALID_RESPONSE");
  const ReplyRules rules{.label = family.save_label,
                         .cap = kToolWriteReplyCap,
                         .failed_code = failed,
                         .invalid_code = invalid,
                         .session = prepared->snapshot.ticket};
  return read_typed_reply(*response, rules);
}

// An empty result makes save_tool_record fail with SAVE_INVALID_RESPONSE, so a record is never
// built from the input with an id of 0 or below.
std::optional<std::int64_t> saved_record_id(const Json& data) {
  auto id = json_i64(data, {"id"});
  if (!id || *id < 1) return std::nullopt;
  return id;
}

Result<NoReply> delete_tool_records(const shell::AppHandle& app, account::AuthState& state,
                                    const std::optional<std::string>& locale, const ToolFamily& family,
                                    std::span<const std::int64_t> ids) {
  // Checked before the session is asked for, so an empty, oversized or repeating list costs no
  // request.
  if (!valid_tool_record_ids(ids)) return fail(family.invalid("RECORD_IDS"));
  auto prepared = account::session_request(app, state, HttpMethod::Delete, "/v1/" + family.path, locale);
  if (!prepared) return std::move(prepared).take_error();
  Json body = Json::object();
  body["ids"] = Json(std::vector<std::int64_t>(ids.begin(), ids.end()));
  prepared->request.json_body(body).body_cap(kToolWriteReplyCap);
  auto response = send_once(prepared->client, prepared->request, family.code("DELETE_NETWORK_ERROR"));
  if (!response) return std::move(response).take_error();
  const std::string failed = family.code("DELETE_FAILED");
  // needs_payload is off because a delete has nothing to hand back: success is reported as
  // NoReply, whatever `data` holds.
  const ReplyRules rules{.label = family.delete_label,
                         .cap = kToolWriteReplyCap,
                         .failed_code = failed,
                         .session = prepared->snapshot.ticket,
                         .needs_payload = false};
  auto reply = read_typed_reply(*response, rules);
  if (!reply) return std::move(reply).take_error();
  return NoReply{};
}

}  // namespace zuvo::tools
