/*
 * Sends the divination requests and turns their replies into JSON or a delete summary. The
 * functions share one order: prepare the request with the session, add query or body and the reply
 * cap, send, then read the reply by the rules from rules_for. The two GETs finish in a
 * continuation and return a Deferred; the delete and the save wait for the response and return a
 * Result. An error of any step ends the call and is handed on as it came.
 */
#include "divination/record_requests.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"

#include <utility>

namespace zuvo::divination {

using namespace service;

namespace {

// Binds the reply to the session ticket of the snapshot the request was prepared with. The cap
// passed here should equal the request's own body_cap, as it does in each caller.
ReplyRules rules_for(const DivinationEndpoint& endpoint, const account::SessionSnapshot& snapshot, std::size_t cap,
                     MessageRule rule = MessageRule::Typed) {
  return ReplyRules{.label = endpoint.label,
                    .cap = cap,
                    .failed_code = endpoint.failed_code,
                    .invalid_code = endpoint.invalid_code,
                    .session = snapshot.ticket,
                    .rule = rule};
}

}  // namespace

Deferred<DivinationListReply> fetch_divination_list(const shell::AppHandle& app, account::AuthState& state,
                                                    const DivinationListQuery& query,
                                                    const std::optional<std::string>& locale,
                                                    const DivinationEndpoint& endpoint) {
  // Clamped once, then both sent and returned with the reply, so the paging later works with the
  // size really asked for: a limit of 80 sends 50 and reports 50.
  const std::uint32_t page_size = divination_page_size(query.limit);
  auto prepared = account::session_request(app, state, HttpMethod::Get, "/v1/" + endpoint.path, locale);
  if (!prepared) return std::move(prepared).take_error();
  ApiRequest& request = prepared->request;
  request.query("limit", std::to_string(page_size));
  if (query.last_id) request.query("lastId", std::to_string(*query.last_id));
  // The int8_t is promoted to int here, so status 1 is sent as the text "1" and not as a character
  // code.
  if (query.status) request.query("status", std::to_string(*query.status));
  request.body_cap(kRecordReplyCap);

  const ReplyRules rules = rules_for(endpoint, prepared->snapshot, kRecordReplyCap);
  // The continuation holds copies of the rules and the page size, because the reference parameters
  // may be gone when the response arrives. The network code is turned into an owned string for the
  // send.
  return send_idempotent_get(prepared->client, std::move(request), std::string(endpoint.network_code))
      .then([rules, page_size](Result<HttpResponse> response) -> Result<DivinationListReply> {
        if (!response) return std::move(response).take_error();
        auto body = read_lenient_reply(*response, rules);
        if (!body) return std::move(body).take_error();
        // A refusal whose `error` cannot be read is still a refusal.
        if (json_field(*body, {"error"}) != nullptr && !json_i64(*body, {"error"})) {
          return fail(std::string(rules.failed_code));
        }
        // The whole body moves on, not just its `data`, since the pagination may sit at the top
        // level.
        return DivinationListReply{std::move(*body), page_size};
      });
}

// There is no id parameter: the endpoint's path must already name the record.
Deferred<Json> fetch_divination_record(const shell::AppHandle& app, account::AuthState& state,
                                       const std::optional<std::string>& locale, const DivinationEndpoint& endpoint) {
  auto prepared = account::session_request(app, state, HttpMethod::Get, "/v1/" + endpoint.path, locale);
  if (!prepared) return std::move(prepared).take_error();
  prepared->request.body_cap(kRecordReplyCap);
  const ReplyRules rules = rules_for(endpoint, prepared->snapshot, kRecordReplyCap);
  return send_idempotent_get(prepared->client, std::move(prepared->request), std::string(endpoint.network_code))
      .then([rules](Result<HttpResponse> response) -> Result<Json> {
        if (!response) return std::move(response).take_error();
        return read_typed_reply(*response, rules);
      });
}

Result<DesktopLiuyaoDeleteSummary> delete_divination_record_request(const shell::AppHandle& app,
                                                                    account::AuthState& state,
                                                                    std::int64_t record_id,
                                                                    const std::optional<std::string>& locale,
                                                                    const DivinationEndpoint& endpoint,
                                                                    std::string_view invalid_id_code) {
  // Refused before the session is touched, so a bad id causes no request.
  if (record_id < 1) return fail(std::string(invalid_id_code));
  auto prepared = account::session_request(app, state, HttpMethod::Delete, "/v1/" + endpoint.path, locale);
  if (!prepared) return std::move(prepared).take_error();
  // A single id still travels in a list, and the reply is held to the smaller delete cap.
  prepared->request.json_body(Json{{"ids", Json::array({record_id})}}).body_cap(kDeleteReplyCap);
  auto response = send_once(prepared->client, prepared->request, endpoint.network_code);
  if (!response) return std::move(response).take_error();
  auto data = read_typed_reply(*response, rules_for(endpoint, prepared->snapshot, kDeleteReplyCap));
  if (!data) return std::move(data).take_error();
  // Success here means that the reply was readable, not that the record is gone. The caller has to
  // see which of the four lists holds the id; a list missing from the reply comes out empty.
  return delete_summary_from(*data);
}

// The body is sent as given, so its checks must have run before. Unlike the other requests, which
// keep the Typed default, the message rule is the caller's choice.
Result<Json> post_divination_save(const shell::AppHandle& app, account::AuthState& state, const Json& body,
                                  const std::optional<std::string>& locale, const DivinationEndpoint& endpoint,
                                  MessageRule rule) {
  auto prepared = account::session_request(app, state, HttpMethod::Post, "/v1/" + endpoint.path, locale);
  if (!prepared) return std::move(prepared).take_error();
  prepared->request.json_body(body).body_cap(kRecordReplyCap);
  // POST is not idempotent in HTTP: a repeat after a lost reply could store the casting twice,
  // hence the single send.
  auto response = send_once(prepared->client, prepared->request, endpoint.network_code);
  if (!response) return std::move(response).take_error();
  return read_typed_reply(*response, rules_for(endpoint, prepared->snapshot, kRecordReplyCap, rule));
}

}  // namespace zuvo::divination
