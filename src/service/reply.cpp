/*
 * Turns an HTTP answer into either a payload or one error text by passing it through checks in a
 * fixed order: a 401 on a signed-in request, then the size and completeness of the body, then the
 * status, then the JSON and its envelope. read_typed_reply demands a strict envelope and applies
 * one of three message rules, while read_lenient_reply keeps the whole body and reads its error
 * loosely. Nothing is kept between calls; the one side effect is the session clearing requested
 * through the hooks.
 */
#include "service/reply.h"

#include "service/json_readers.h"

#include <limits>

namespace zuvo::service {

namespace {

constexpr std::size_t kMaxServerMessageChars = 240;

bool is_success(int status) {
  return status >= 200 && status <= 299;
}

bool blank(std::string_view text) {
  return trim_unicode_whitespace(text).empty();
}

// The capped-read failures that come before the status is looked at.
std::optional<std::string> body_failure(const HttpResponse& response, std::string_view label, std::size_t cap) {
  // The flag and the length are both tested, so a body that was read under a larger cap is still
  // refused here. When a body is both over the cap and incomplete, the size sentence wins.
  if (response.body_over_cap || response.body.size() > cap) return oversized_reply_text(label);
  if (response.body_incomplete) return unreadable_reply_text(label);
  return std::nullopt;
}

// An error status: the envelope's non-blank message as received, else the fixed sentence.
std::string error_status_text(const HttpResponse& response, std::string_view label) {
  // The envelope's error number plays no part here: a 500 with {"error":0,"message":"busy"} still
  // gives "busy". A body that is not JSON, or has no integer error, falls through to the fixed
  // sentence.
  if (auto body = parse_service_json(response.body)) {
    if (auto envelope = decode_api_envelope(*body)) {
      if (envelope->message && !blank(*envelope->message)) return *envelope->message;
    }
  }
  return unavailable_reply_text(label, response.status);
}

}  // namespace

std::optional<std::string> unauthorized_failure(const HttpResponse& response, const SessionTicket& session) {
  if (response.status != 401 || session.hooks == nullptr) return std::nullopt;
  auto cleared = session.hooks->clear_session_for_revision(session.revision);
  if (!cleared) return cleared.error();
  return std::string(*cleared ? "AUTH_EXPIRED" : "AUTH_SESSION_CHANGED");
}

std::string unreadable_reply_text(std::string_view label) {
  return "无法读取" + std::string(label) + "结果";
}
std::string oversized_reply_text(std::string_view label) {
  return std::string(label) + "返回内容异常";
}
std::string unrecognized_reply_text(std::string_view label) {
  return std::string(label) + "返回了无法识别的结果";
}
std::string unavailable_reply_text(std::string_view label, int status) {
  return std::string(label) + "暂不可用（" + std::to_string(status) + "）";
}

Result<Json> response_json_with_limit(const HttpResponse& response, std::string_view label, std::size_t cap) {
  // Settled before the status, so an oversized 500 reports its size and its body is never parsed
  // for a message.
  if (auto failure = body_failure(response, label, cap)) return fail(std::move(*failure));
  if (!is_success(response.status)) return fail(error_status_text(response, label));
  auto parsed = parse_service_json(response.body);
  if (!parsed) return fail(unrecognized_reply_text(label));
  return std::move(*parsed);
}

Result<Json> response_json(const HttpResponse& response, std::string_view label) {
  return response_json_with_limit(response, label, kDefaultBodyCap);
}

std::optional<ApiEnvelope> decode_api_envelope(const Json& body) {
  if (!body.is_object()) return std::nullopt;
  ApiEnvelope envelope;
  auto error = body.find("error");
  if (error == body.end()) return std::nullopt;
  // The unsigned test has to come first, because is_number_integer also holds for unsigned values:
  // 9223372036854775808 would pass there and not fit the signed field.
  if (error->is_number_unsigned()) {
    const auto u = error->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    envelope.error = static_cast<std::int64_t>(u);
  } else if (error->is_number_integer()) {
    envelope.error = error->get<std::int64_t>();
  } else {
    return std::nullopt;
  }
  if (auto message = body.find("message"); message != body.end()) {
    if (message->is_string()) {
      envelope.message = message->get<std::string>();
    } else if (!message->is_null()) {
      return std::nullopt;
    }
  }
  // An explicit null and a missing key both leave data null, so the later payload check treats
  // them alike.
  if (auto data = body.find("data"); data != body.end()) envelope.data = *data;
  return envelope;
}

Result<ApiEnvelope> response_envelope(const HttpResponse& response, std::string_view label, std::size_t cap) {
  return response_json_with_limit<ApiEnvelope>(response, label, cap,
                                               [](const Json& body) { return decode_api_envelope(body); });
}

std::optional<std::string> typed_failure_text(const ApiEnvelope& envelope, std::string_view failed_code) {
  if (envelope.error == 0) return std::nullopt;
  const auto& message = envelope.message;
  // The limit counts code points, not bytes: 240 Chinese characters of three bytes each still
  // pass, and 241 give failed_code.
  if (message && !blank(*message) && code_point_count(*message) <= kMaxServerMessageChars) return *message;
  return std::string(failed_code);
}

std::optional<std::string> passed_through_failure_text(const ApiEnvelope& envelope, std::string_view failed_code) {
  if (envelope.error == 0) return std::nullopt;
  if (envelope.message && !blank(*envelope.message)) return *envelope.message;
  return std::string(failed_code);
}

std::optional<std::string> verbatim_failure_text(const ApiEnvelope& envelope, std::string_view failed_code) {
  if (envelope.error == 0) return std::nullopt;
  if (envelope.message) return *envelope.message;
  return std::string(failed_code);
}

std::optional<std::string> lenient_failure_text(const Json& body, std::string_view failed_code) {
  const auto error = json_i64(body, {"error"});
  // When json_i64 yields nothing the reply counts as a success, whereas the strict envelope
  // refuses a body without a usable error.
  if (!error || *error == 0) return std::nullopt;
  if (auto message = json_text(body, {"message"}, kMaxServerMessageChars)) return message;
  return std::string(failed_code);
}

Result<ApiEnvelope> read_typed_envelope(const HttpResponse& response, const ReplyRules& rules) {
  // Runs before the body is looked at, so a 401 clears the session even when its body is oversized
  // or cut short.
  if (auto failure = unauthorized_failure(response, rules.session)) return fail(std::move(*failure));
  return response_envelope(response, rules.label, rules.cap);
}

std::optional<std::string> typed_reply_failure(const ApiEnvelope& envelope, const ReplyRules& rules) {
  std::optional<std::string> failure;
  switch (rules.rule) {
    case MessageRule::Typed:
      failure = typed_failure_text(envelope, rules.failed_code);
      break;
    case MessageRule::PassedThrough:
      failure = passed_through_failure_text(envelope, rules.failed_code);
      break;
    case MessageRule::Verbatim:
      failure = verbatim_failure_text(envelope, rules.failed_code);
      break;
  }
  // A failure reported by the service comes before the payload check: error 7 without data gives
  // the message or failed_code, not invalid_code.
  if (failure) return failure;
  if (rules.needs_payload && envelope.data.is_null()) return std::string(rules.invalid_code);
  return std::nullopt;
}

Result<Json> read_typed_reply(const HttpResponse& response, const ReplyRules& rules) {
  auto envelope = read_typed_envelope(response, rules);
  if (!envelope) return std::move(envelope).take_error();
  if (auto failure = typed_reply_failure(*envelope, rules)) return fail(std::move(*failure));
  // Only an error of 0 gets this far, since each message rule falls back to failed_code when it
  // has no message to use.
  return std::move(envelope->data);
}

Result<Json> read_lenient_reply(const HttpResponse& response, const ReplyRules& rules) {
  if (auto failure = unauthorized_failure(response, rules.session)) return fail(std::move(*failure));
  auto body = response_json_with_limit(response, rules.label, rules.cap);
  if (!body) return body;
  if (auto failure = lenient_failure_text(*body, rules.failed_code)) return fail(std::move(*failure));
  return body;
}

}  // namespace zuvo::service
