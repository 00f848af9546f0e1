// The request pipeline every remote command uses: a client with the command's
// time-outs, a request to a path under the API origin with the common
// headers, and the send (GETs retried once after a pause on a timer).
//
// A typical read:
//   auto client = api_client_with_timeout(env.app, std::chrono::seconds(20));
//   if (!client) return fail(client.error());
//   ApiRequest request(env.app, HttpMethod::Get, "/v1/liuyao/records");
//   desktop_request(request, env.app);
//   request.bearer(snapshot.token).language(locale).query("limit", "20");
//   return send_idempotent_get(*client, std::move(request), "LIUYAO_RECORDS_NETWORK_ERROR")
//       .then([](Result<HttpResponse> r) -> Result<Page> { ... read_lenient_reply ... });
#pragma once

#include "platform/json.h"
#include "service/http_response.h"
#include "service/installation_id.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::platform {
class WorkerPool;
}

namespace zuvo::service {

inline constexpr std::chrono::milliseconds kConnectTimeout{6000};
inline constexpr std::chrono::milliseconds kDefaultRequestTimeout{20000};
inline constexpr std::chrono::milliseconds kRetryPause{1000};

enum class HttpMethod { Get, Post, Put, Patch, Delete };

std::string_view method_name(HttpMethod method);

// Scheme, lower-case host and explicit port of an http(s) origin or URL;
// nothing when the text is not an absolute http(s) URL without user
// information.
std::optional<std::string> url_origin(std::string_view url);

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string percent_encoded(std::string_view text);
// A server-given id as one URL path segment: percent-encoded, and never
// empty, "." or "..". Nothing for an empty id.
std::optional<std::string> path_segment(std::string_view id);

// One part of a multipart form. The bytes are shared, not copied, so a large
// file is held once however often the request is copied or sent.
struct FormPart {
  std::string name;
  std::shared_ptr<const std::string> data;
  std::string file_name;     // empty: a plain field
  std::string content_type;  // empty: none given
};

// A request being built. A part that is refused (a header value with a
// control character, a bad path) marks the request as failed; such a request
// is never sent and its command answers its network error code.
class ApiRequest {
 public:
  // `path` begins with "/" and goes after the configured API origin.
  ApiRequest(const shell::AppHandle& app, HttpMethod method, std::string_view path);
  // A request to a full URL off the API origin (downloads); it never carries the token.
  static ApiRequest to_url(const shell::AppHandle& app, HttpMethod method, std::string_view url);
  // A full URL that the service names on its own origin (an image it stores);
  // may carry the token. Refused unless scheme, host and port are the API origin's.
  static ApiRequest on_api_origin(const shell::AppHandle& app, HttpMethod method, std::string_view url);

  // A plain header, sent in the order added.
  ApiRequest& header(std::string_view name, std::string_view value);
  // authorization: Bearer <token>; only ever sent to the configured API origin.
  ApiRequest& bearer(std::string_view token);
  // x-custom-lang with an already normalised locale.
  ApiRequest& language(std::string_view locale);
  // One query parameter; key and value are percent-encoded here.
  ApiRequest& query(std::string_view key, std::string_view value);
  ApiRequest& json_body(const Json& body);
  ApiRequest& body(std::string bytes, std::string_view content_type);
  // A multipart/form-data body of these parts, in this order. Refused (the
  // request is never sent) when a name, file name or content type could
  // break the part headers or the request already has a body.
  ApiRequest& form(std::vector<FormPart> parts);
  // Largest body read; reading stops after cap + 1 bytes.
  ApiRequest& body_cap(std::size_t bytes);
  // Answer as soon as the status and headers are in; the body is not read.
  ApiRequest& headers_only();

  HttpMethod method() const { return method_; }
  const std::string& url() const { return url_; }
  const std::vector<HttpHeader>& headers() const { return headers_; }
  const std::optional<std::string>& request_body() const { return body_; }
  const std::vector<FormPart>& form_parts() const { return form_; }
  std::size_t cap() const { return cap_; }
  bool wants_body() const { return !headers_only_; }
  bool carries_token() const { return carries_token_; }
  // Why the request cannot be sent, or empty. Never holds a header value.
  const std::string& build_error() const { return build_error_; }
  // The configured API origin (canonical form), the only place the token may go.
  const std::string& api_origin() const { return api_origin_; }

 private:
  ApiRequest() = default;
  void refuse(std::string why);

  HttpMethod method_ = HttpMethod::Get;
  std::string url_;
  bool has_query_ = false;
  std::string api_origin_;
  std::vector<HttpHeader> headers_;
  std::optional<std::string> body_;
  std::vector<FormPart> form_;
  std::size_t cap_ = kDefaultBodyCap;
  bool headers_only_ = false;
  bool carries_token_ = false;
  bool off_origin_ = false;
  std::string build_error_;
};

// Adds the common headers in their fixed order; the installation id goes
// last and is left out when it cannot be had.
void desktop_request(ApiRequest& request, const shell::AppHandle& app);
void desktop_request(ApiRequest& request, const shell::AppHandle& app, InstallationIdStore& ids);

// Settings for the requests of one command: a new libcurl handle per
// request, 6 s to connect, the command's total time-out, no redirects.
class ApiClient {
 public:
  std::chrono::milliseconds timeout() const { return timeout_; }

  // One attempt on the calling thread: the answer, or a transport failure
  // (a short description without secrets, meant to be dropped).
  Result<HttpResponse> perform(const ApiRequest& request) const;

  // Where the retry pause runs (tests use their own pool); the shared pool by default.
  ApiClient& schedule_on(platform::WorkerPool& pool) {
    pool_ = &pool;
    return *this;
  }
  platform::WorkerPool& pool() const;

 private:
  friend Result<ApiClient> api_client_with_timeout(const shell::AppHandle&, std::chrono::milliseconds);
  ApiClient(std::chrono::milliseconds timeout, std::string ca_file) : timeout_(timeout), ca_file_(std::move(ca_file)) {}

  std::chrono::milliseconds timeout_;
  std::string ca_file_;  // extra trust anchors replacing the system store (test tools)
  std::vector<std::string> connect_to_;  // host mappings onto the loopback (test tools)
  platform::WorkerPool* pool_ = nullptr;
};

// A client for one command, or "无法初始化安全网络连接: " and the reason.
Result<ApiClient> api_client_with_timeout(const shell::AppHandle& app, std::chrono::milliseconds timeout);

// Statuses after which a GET is sent once more.
bool is_retried_status(int status);

// Sends any method once; a transport failure gives `network_code`.
Result<HttpResponse> send_once(const ApiClient& client, const ApiRequest& request, std::string_view network_code);

// Sends a GET; on a transport failure or a retried status it is sent once
// more after 1 s on the pool's timer (no thread waits meanwhile), and that
// second outcome is final. Other methods are sent once.
Deferred<HttpResponse> send_idempotent_get(const ApiClient& client, ApiRequest request, std::string network_code);

}  // namespace zuvo::service
