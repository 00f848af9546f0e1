/*
 * Cleans and bounds the texts that the notification and feedback commands receive or send. Both
 * text cleaners refuse invalid UTF-8 first, then unify line breaks and trim, and only then count
 * characters and look for control characters, so the limits apply to the text that is returned and
 * not to the one that arrived.
 */
#include "service/text_checks.h"

#include "service/input_checks.h"
#include "service/json_readers.h"

#include <array>

namespace zuvo::service {


namespace {

constexpr std::size_t kMaxFeedbackMessageChars = 240;

// CR LF and a lone CR both become LF.
std::string unified_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out.push_back(text[i]);
      continue;
    }
    out.push_back('\n');
    // Skipping the LF of a pair keeps CR LF from becoming two breaks: "a\r\nb\rc" gives "a\nb\nc".
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

}  // namespace

std::optional<std::string> notification_text(const Json& value, std::initializer_list<std::string_view> keys,
                                             std::size_t cap) {
  if (!value.is_object()) return std::nullopt;
  for (std::string_view key : keys) {
    auto it = value.find(key);
    if (it == value.end()) continue;
    const Json& field = *it;
    // A number is returned at once and is not measured against the cap.
    if (field.is_number()) return field.dump();
    if (!field.is_string()) return std::nullopt;
    const std::string& raw = field.get_ref<const std::string&>();
    // Values built in memory need not be UTF-8; such a text is unusable.
    if (!is_valid_utf8(raw)) return std::nullopt;
    const std::string unified = unified_line_breaks(raw);
    const std::string_view text = trim_unicode_whitespace(unified);
    if (text.empty() || code_point_count(text) > cap || contains_control_character_except_tab_lf(text)) {
      return std::nullopt;
    }
    // The view points into the local unified string, so the text has to be copied out before
    // returning.
    return std::string(text);
  }
  return std::nullopt;
}

Result<std::string> feedback_text(std::string_view text, std::size_t min, std::size_t max) {
  if (!is_valid_utf8(text)) return fail(std::string(kInvalidFeedbackText));
  const std::string cleaned = unified_line_breaks(trim_unicode_whitespace(text));
  // Counted after cleaning: "a\r\nb" is 3 characters here, not 4, for both min and max.
  const std::size_t chars = code_point_count(cleaned);
  if (chars < min || chars > max || contains_control_character_except_tab_lf(cleaned)) {
    return fail(std::string(kInvalidFeedbackText));
  }
  return cleaned;
}

std::optional<std::string> feedback_type(std::string_view text) {
  static constexpr std::array<std::string_view, 4> kTypes = {"bug", "suggestion", "complaint", "other"};
  if (!is_valid_utf8(text)) return std::nullopt;
  const std::string_view trimmed = trim_unicode_whitespace(text);
  for (std::string_view type : kTypes) {
    if (trimmed == type) return std::string(type);
  }
  return std::nullopt;
}

Result<std::int64_t> valid_feedback_id(std::int64_t id) {
  if (id < 1) return fail(std::string(kInvalidFeedbackId));
  return id;
}

Result<Json> feedback_data(const service::ApiEnvelope& envelope, std::string_view failed_code) {
  if (envelope.error != 0) {
    const auto& message = envelope.message;
    // Stricter than typed_failure_text in one point: a message that is not valid UTF-8 also gives
    // failed_code. Validity is tested first, before the text is trimmed and counted.
    if (message && is_valid_utf8(*message) && !trim_unicode_whitespace(*message).empty() &&
        code_point_count(*message) <= kMaxFeedbackMessageChars) {
      return fail(*message);
    }
    return fail(std::string(failed_code));
  }
  if (envelope.data.is_null()) return fail(std::string(kFeedbackInvalidResponse));
  return envelope.data;
}

}  // namespace zuvo::service
