/*
 * Builds report requests tied to a session, sends them and unwraps the service's reply. Both
 * report_call forms end in finished_call, which yields a ReportCall; post_report or get_report
 * then consumes that call. The snapshot stays with the call until the reply rules are made, so a
 * reply is judged against the ticket its request was built with.
 */
#include "reports/report_requests.h"

#include "account/session_request.h"
#include "service/reply.h"

#include <memory>
#include <utility>

namespace zuvo::reports {

using namespace service;

namespace {

// Points into `endpoint`, which must outlive the rules.
ReplyRules rules_for(const ReportEndpoint& endpoint, const account::SessionSnapshot& snapshot) {
  return ReplyRules{.label = endpoint.label,
                    .cap = endpoint.cap,
                    .failed_code = endpoint.failed_code,
                    .invalid_code = endpoint.invalid_code,
                    .session = snapshot.ticket,
                    .rule = MessageRule::Typed,
                    .needs_payload = !endpoint.invalid_code.empty()};
}

// The report's cap on a request prepared the common way.
Result<ReportCall> finished_call(Result<account::PreparedRequest> prepared, ReportEndpoint endpoint) {
  if (!prepared) return std::move(prepared).take_error();
  // The same endpoint cap goes into the reply rules, so the request and the reading agree on one
  // limit.
  prepared->request.body_cap(endpoint.cap);
  return ReportCall{std::move(prepared->snapshot), std::move(prepared->client), std::move(prepared->request),
                    std::move(endpoint)};
}

}  // namespace

Result<ReportCall> report_call(const shell::AppHandle& app, account::AuthState& state, HttpMethod method,
                               ReportEndpoint endpoint, const std::optional<std::string>& locale) {
  // Path and time-out are read here, before the next statement moves the endpoint away; the two
  // steps must stay in this order.
  auto prepared = account::session_request(app, state, method, endpoint.path, locale, endpoint.timeout);
  return finished_call(std::move(prepared), std::move(endpoint));
}

Result<ReportCall> report_call(const shell::AppHandle& app, account::SessionSnapshot snapshot, HttpMethod method,
                               ReportEndpoint endpoint, const std::optional<std::string>& locale) {
  auto prepared = account::session_request(app, std::move(snapshot), method, endpoint.path, locale, endpoint.timeout);
  return finished_call(std::move(prepared), std::move(endpoint));
}

Result<Json> post_report(ReportCall call, const Json& body) {
  call.request.json_body(body);
  auto response = send_once(call.client, call.request, call.endpoint.network_code);
  if (!response) return std::move(response).take_error();
  // The reply is read before `call` goes out of scope, so the rules can view its endpoint
  // directly.
  return read_typed_reply(*response, rules_for(call.endpoint, call.snapshot));
}

Result<BaziGenerateReportSummary> post_report_request(ReportCall call, const Json& body) {
  // Copied out first, because `call` is moved from on the next line and the code is needed after
  // the reply.
  const std::string invalid_code(call.endpoint.invalid_code);
  auto data = post_report(std::move(call), body);
  if (!data) return std::move(data).take_error();
  auto summary = generate_report_summary(*data);
  if (!summary) return fail(invalid_code);
  return std::move(*summary);
}

Deferred<Json> get_report(ReportCall call) {
  // The rules point into the endpoint: it travels with them.
  auto endpoint = std::make_shared<const ReportEndpoint>(std::move(call.endpoint));
  // Built from the shared endpoint, since `call.endpoint` has already been moved from.
  const ReplyRules rules = rules_for(*endpoint, call.snapshot);
  // The callback does not use `endpoint` by name, but capturing it keeps the strings viewed by
  // `rules` alive until the reply is read.
  return send_idempotent_get(call.client, std::move(call.request), std::string(endpoint->network_code))
      .then([rules, endpoint](Result<HttpResponse> response) -> Result<Json> {
        if (!response) return std::move(response).take_error();
        return read_typed_reply(*response, rules);
      });
}

}  // namespace zuvo::reports
