#include "service/api_health.h"

#include "service/http_client.h"

#include <chrono>

namespace zuvo::service {

void to_json(Json& j, const ApiHealth& health) {
  j = Json{{"latencyMs", health.latency_ms},
           {"reachable", health.reachable},
           {"statusCode", health.status_code ? Json(*health.status_code) : Json(nullptr)}};
}

Result<ApiHealth> check_api_health(const shell::CommandEnv& env) {
  const auto start = std::chrono::steady_clock::now();
  auto finish = [&](std::optional<int> status) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return ApiHealth{static_cast<std::uint64_t>(elapsed.count()), status.has_value(), status};
  };
  auto client = api_client_with_timeout(env.app, kDefaultRequestTimeout);
  if (!client) return finish(std::nullopt);
  ApiRequest request(env.app, HttpMethod::Get, "/");
  desktop_request(request, env.app);
  request.headers_only();
  auto response = client->perform(request);
  return finish(response ? std::optional<int>(response->status) : std::nullopt);
}

}  // namespace zuvo::service
