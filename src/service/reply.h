// Turning an HTTP answer into a command's payload or its one error text: the
// 401 rule, the size-capped decoding, the service's envelope and the three
// rules for the service's own message. Free of the HTTP library.
#pragma once

#include "platform/json.h"
#include "service/http_response.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::service {

// What the session store does after an HTTP 401; the session work implements it.
class SessionHooks {
 public:
  virtual ~SessionHooks() = default;
  // Removes the session if it is still the one at `revision`: true when
  // removed, false when another sign-in, renewal or sign-out came in between,
  // or the store's error text.
  virtual Result<bool> clear_session_for_revision(std::uint64_t revision) = 0;
};

// The session a request was sent with. Without hooks (public reads) a 401 is
// read like any other error status.
struct SessionTicket {
  SessionHooks* hooks = nullptr;
  std::uint64_t revision = 0;
};

inline constexpr SessionTicket kPublicRead{};

// The 401 rule: "AUTH_EXPIRED", "AUTH_SESSION_CHANGED" or the store's error
// for a signed-in request answered 401; nothing otherwise.
std::optional<std::string> unauthorized_failure(const HttpResponse& response, const SessionTicket& session);

// The fixed sentences around a command's context label.
std::string unreadable_reply_text(std::string_view label);               // 无法读取{}结果
std::string oversized_reply_text(std::string_view label);                // {}返回内容异常
std::string unrecognized_reply_text(std::string_view label);             // {}返回了无法识别的结果
std::string unavailable_reply_text(std::string_view label, int status);  // {}暂不可用（{}）

// Reads the body under `cap` and parses a 2xx body as JSON (a key given twice
// makes it unrecognised); an error status answers the envelope's non-blank
// message unchanged, else the unavailable text.
Result<Json> response_json_with_limit(const HttpResponse& response, std::string_view label, std::size_t cap);
Result<Json> response_json(const HttpResponse& response, std::string_view label);

// The same with a typed decoder (`decode(const Json&) -> std::optional<T>`);
// a decoder refusal makes the body unrecognised.
template <class T, class Decode>
Result<T> response_json_with_limit(const HttpResponse& response, std::string_view label, std::size_t cap,
                                   Decode&& decode) {
  auto parsed = response_json_with_limit(response, label, cap);
  if (!parsed) return std::move(parsed).take_error();
  std::optional<T> decoded = decode(static_cast<const Json&>(*parsed));
  if (!decoded) return fail(unrecognized_reply_text(label));
  return std::move(*decoded);
}

// The service's reply wrapper read strictly: `error` a JSON integer in the
// signed 64-bit range, `message` a text, null or absent; `data` null when absent.
struct ApiEnvelope {
  std::int64_t error = 0;
  std::optional<std::string> message;
  Json data;
};

std::optional<ApiEnvelope> decode_api_envelope(const Json& body);
Result<ApiEnvelope> response_envelope(const HttpResponse& response, std::string_view label,
                                      std::size_t cap = kDefaultBodyCap);

// After a successful typed decode with a non-zero `error`: the command's
// error text; nothing when `error` is 0.
// Typed: the message as received when not blank and at most 240 code points.
std::optional<std::string> typed_failure_text(const ApiEnvelope& envelope, std::string_view failed_code);
// Passed through: the message as received, whatever its length; a blank one
// gives the failure code (an empty error text would tell the user nothing).
std::optional<std::string> passed_through_failure_text(const ApiEnvelope& envelope, std::string_view failed_code);
// Verbatim: the message as received, also when empty or blank; only a missing
// (or null) message gives the failure code.
std::optional<std::string> verbatim_failure_text(const ApiEnvelope& envelope, std::string_view failed_code);
// Lenient (generic body): the trimmed message of 1 to 240 code points, a
// number counting as its text; `error` read leniently (absent means success).
std::optional<std::string> lenient_failure_text(const Json& body, std::string_view failed_code);

enum class MessageRule { Typed, PassedThrough, Verbatim };

// One command's reading of its reply.
struct ReplyRules {
  std::string_view label{};               // context label in the fixed sentences
  std::size_t cap = kDefaultBodyCap;      // largest accepted body
  std::string_view failed_code{};         // ..._FAILED or ..._LOAD_FAILED
  std::string_view invalid_code{};        // ..._INVALID_RESPONSE (typed, no payload)
  SessionTicket session = kPublicRead;    // for the 401 rule
  MessageRule rule = MessageRule::Typed;  // typed readings only
  bool needs_payload = true;              // typed: `error` 0 without `data` is invalid
};

// The 401 rule, the capped read and the strict envelope of a typed reply.
Result<ApiEnvelope> read_typed_envelope(const HttpResponse& response, const ReplyRules& rules);
// The message rule, then the payload check, on a decoded envelope.
std::optional<std::string> typed_reply_failure(const ApiEnvelope& envelope, const ReplyRules& rules);

// Everything after the send for a typed reply. Answers `data` (null when the
// command needs no payload and none came).
Result<Json> read_typed_reply(const HttpResponse& response, const ReplyRules& rules);

// The same with `data` decoded by `decode(const Json&) -> std::optional<T>`.
// A payload of the wrong shape makes the reply unrecognised whatever its
// `error`, as a strict decode of the whole envelope would.
template <class T, class Decode>
Result<T> read_typed_reply_as(const HttpResponse& response, const ReplyRules& rules, Decode&& decode) {
  auto envelope = read_typed_envelope(response, rules);
  if (!envelope) return std::move(envelope).take_error();
  std::optional<T> decoded;
  if (!envelope->data.is_null()) {
    decoded = decode(static_cast<const Json&>(envelope->data));
    if (!decoded) return fail(unrecognized_reply_text(rules.label));
  }
  if (auto failure = typed_reply_failure(*envelope, rules)) return fail(std::move(*failure));
  if (!decoded) {
    decoded = decode(static_cast<const Json&>(envelope->data));
    if (!decoded) return fail(unrecognized_reply_text(rules.label));
  }
  return std::move(*decoded);
}

// Everything after the send for a lenient reply (the record lists): the 401
// rule, the capped read, the lenient message rule. Answers the whole body
// for the readers of json_readers.h.
Result<Json> read_lenient_reply(const HttpResponse& response, const ReplyRules& rules);

}  // namespace zuvo::service
