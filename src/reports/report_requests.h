// The one road of every report request: session snapshot, language, a client
// with the command's time-out, the request with the common headers, token and
// language, then the send (a POST once, a GET through the pipeline's single
// retry) and the typed reading of the service's envelope. A command names its
// path, caps, label and codes in a ReportEndpoint; its argument checks come
// before (or, where the command says so, after the snapshot).
#pragma once

#include "account/session_store.h"
#include "platform/json.h"
#include "reports/report_replies.h"
#include "service/http_client.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::reports {

inline constexpr std::size_t kReportReplyCap = 1'048'576;   // requests and progress
inline constexpr std::size_t kReportTextCap = 4'194'304;    // replies carrying report text, and lists
inline constexpr std::chrono::milliseconds kReportTimeout{20'000};

struct ReportEndpoint {
  std::string path{};   // begins with "/v1/"
  std::string label{};  // context label of the reply sentences (some are filled in)
  std::size_t cap = kReportReplyCap;
  std::chrono::milliseconds timeout = kReportTimeout;
  std::string_view network_code{};  // ..._NETWORK_ERROR
  std::string_view failed_code{};   // ..._FAILED or ..._LOAD_FAILED
  std::string_view invalid_code{};  // ..._INVALID_RESPONSE; empty: `data` may be absent (lists)
};

// A request ready to be sent, with the session it was built with (for the 401 rule).
struct ReportCall {
  account::SessionSnapshot snapshot;
  service::ApiClient client;
  service::ApiRequest request;
  ReportEndpoint endpoint;
};

// Takes the session snapshot first; its failure is the answer.
Result<ReportCall> report_call(const shell::AppHandle& app, account::AuthState& state, service::HttpMethod method,
                               ReportEndpoint endpoint, const std::optional<std::string>& locale);
// The same on a snapshot already taken (commands that read the session first).
Result<ReportCall> report_call(const shell::AppHandle& app, account::SessionSnapshot snapshot,
                               service::HttpMethod method, ReportEndpoint endpoint,
                               const std::optional<std::string>& locale);

// POSTs `body` (sorted compact JSON) once and answers the envelope's `data`
// (null only when the endpoint has no invalid code).
Result<Json> post_report(ReportCall call, const Json& body);

// A report request: the POST sent once, then the new report's id and the
// service's estimate; a reply without an id of at least 1 answers the
// endpoint's invalid code.
Result<BaziGenerateReportSummary> post_report_request(ReportCall call, const Json& body);

// Sends the GET through send_idempotent_get and answers `data` as above.
Deferred<Json> get_report(ReportCall call);

}  // namespace zuvo::reports
