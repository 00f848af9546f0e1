/*
 * Reads one page of the account's points history. The filter, cursor and page size are settled
 * before the session request is built, then the GET is sent and its reply decoded in a
 * continuation. That continuation tests in a fixed order: transport error, rejected session,
 * unreadable body, failure reported by the service, missing data. What passes them all becomes the
 * page.
 */
#include "account/account_points.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/json_readers.h"

#include <algorithm>
#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

constexpr std::string_view kPointsPath = "/v1/users/points-history";
constexpr std::string_view kPointsLabel = "泓贝明细";
constexpr std::uint8_t kDefaultPageSize = 20;
constexpr std::uint8_t kMaxPageSize = 50;

// An absent limit gives 20 and others are pulled into range instead of refused: 0 becomes 1, 200
// becomes 50.
std::uint8_t page_size(std::optional<std::uint8_t> limit) {
  if (!limit) return kDefaultPageSize;
  return std::clamp<std::uint8_t>(*limit, 1, kMaxPageSize);
}

}  // namespace

Deferred<DesktopAccountPointsPage> list_account_points_state(const shell::AppHandle& app, AuthState& state,
                                                             const AccountPointsQuery& query) {
  // Absent means no filter; 0 and 1 are the accepted values.
  if (query.action && *query.action >= 2) return fail("INVALID_ACCOUNT_POINTS_ACTION");
  if (query.last_id && *query.last_id <= 0) return fail("INVALID_ACCOUNT_POINTS_CURSOR");
  const std::uint8_t size = page_size(query.limit);
  auto call = session_request(app, state, HttpMethod::Get, kPointsPath, query.locale);
  if (!call) return std::move(call).take_error();
  ApiRequest& request = call->request;
  // The page size is sent each time, the cursor and action only when given, so an unfiltered first
  // page carries the limit alone.
  request.query("limit", std::to_string(size));
  if (query.last_id) request.query("lastId", std::to_string(*query.last_id));
  if (query.action) request.query("action", std::to_string(*query.action));

  // The ticket and size are captured by value because the local call object is gone once this
  // function returns, while the reply may come later.
  return send_idempotent_get(call->client, std::move(request), "ACCOUNT_POINTS_NETWORK_ERROR")
      .then([ticket = call->snapshot.ticket, size](Result<HttpResponse> response) -> Result<DesktopAccountPointsPage> {
        if (!response) return std::move(response).take_error();
        // Tested before the body is decoded, so a rejected session is not reported as a malformed
        // reply.
        if (auto failure = unauthorized_failure(*response, ticket)) return fail(std::move(*failure));
        auto reply = response_json_with_limit<AccountPointsEnvelope>(*response, kPointsLabel, kDefaultBodyCap,
                                                                     decode_account_points_envelope);
        if (!reply) return std::move(reply).take_error();
        if (auto failure = typed_failure_text(reply->envelope, "ACCOUNT_POINTS_LOAD_FAILED")) {
          return fail(std::move(*failure));
        }
        // A reported failure has already returned with its own text, so this code stands for a
        // reply that claims success but holds no data.
        if (reply->envelope.data.is_null()) return fail("ACCOUNT_POINTS_INVALID_RESPONSE");
        // Gets the size that was actually requested, after clamping, not the caller's limit.
        return account_points_page(reply->envelope.data, reply->pagination, size);
      });
}

Deferred<DesktopAccountPointsPage> list_account_points(const shell::CommandEnv& env, std::optional<std::uint8_t> action,
                                                       std::optional<std::int64_t> last_id,
                                                       std::optional<std::uint8_t> limit,
                                                       std::optional<std::string> locale) {
  return list_account_points_state(env.app, env.states.get<AuthState>(),
                                   AccountPointsQuery{action, last_id, limit, std::move(locale)});
}

}  // namespace zuvo::account
