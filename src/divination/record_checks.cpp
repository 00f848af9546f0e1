/*
 * Decides whether the texts, numbers and JSON documents of a divination record keep within fixed
 * bounds. The record readers and the save checks pick the pieces they need; each piece works on
 * its arguments alone, so the calls depend on no shared state.
 */
#include "divination/record_checks.h"

#include "service/json_readers.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace zuvo::divination {

using service::json_i64;
using service::json_text;

namespace {

constexpr std::array<std::string_view, 14> kCategories = {
    "findPerson", "wealth",      "findObject", "health",    "lawsuit",    "travel",     "loveMarriage",
    "partnership", "career",     "premonition", "studyExam", "investment", "homeProperty", "other"};

}  // namespace

bool is_liuyao_category(std::string_view text) {
  return std::find(kCategories.begin(), kCategories.end(), text) != kCategories.end();
}

bool valid_liuyao_text(std::string_view text, std::size_t max_chars, bool allow_breaks) {
  // Validity comes first because the loop below decodes code points and moves `i` through
  // next_code_point. Characters are counted, not bytes: "财运\n" is 7 bytes but 3 characters, the
  // admitted line break included.
  if (text.empty() || !service::is_valid_utf8(text)) return false;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = service::next_code_point(text, i);
    ++chars;
    if (allow_breaks && (c == U'\t' || c == U'\n' || c == U'\r')) continue;
    if (service::is_unicode_control(c)) return false;
  }
  return chars <= max_chars;
}

std::optional<Json> bounded_liuyao_answer(const Json& item, bool include_content) {
  if (!include_content) return std::nullopt;
  const Json* answer = service::json_field(item, {"answerContent", "answer_content"});
  if (answer == nullptr) return std::nullopt;
  std::size_t bytes = 0;
  try {
    bytes = answer->dump().size();
  } catch (const Json::exception&) {
    return std::nullopt;  // text that is not UTF-8 cannot be passed on
  }
  if (bytes < 1 || bytes > kMaxAnswerBytes) return std::nullopt;
  return *answer;
}

bool json_depth_within(const Json& value, std::size_t max_depth) {
  // The number stored with a node is how many containers enclose it. For {"a":[1]} the object
  // enters at 0 and the array at 1, so a limit of 2 passes and a limit of 1 fails; the scalar
  // inside costs nothing.
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth + 1 > max_depth) return false;
    if (node->is_object()) {
      for (const auto& member : node->items()) pending.emplace_back(&member.value(), depth + 1);
    } else {
      for (const Json& element : *node) pending.emplace_back(&element, depth + 1);
    }
  }
  return true;
}

void trim_in_place(std::string& text) {
  // The result is built as a separate string first, so `text` is not overwritten while it is still
  // being read.
  text = std::string(service::trim_unicode_whitespace(text));
}

std::optional<std::int64_t> ranged_i64(const Json& item, std::initializer_list<std::string_view> keys,
                                       std::int64_t lo, std::int64_t hi) {
  auto value = json_i64(item, keys);
  if (!value || *value < lo || *value > hi) return std::nullopt;
  return value;
}

std::optional<std::string> record_created_at(const Json& item) {
  return json_text(item, {"createdAt", "created_at"}, kMaxRecordTimeChars);
}
std::optional<std::string> record_estimated_end_time(const Json& item) {
  return json_text(item, {"estimatedEndTime", "estimated_end_time"}, kMaxRecordTimeChars);
}
std::optional<std::string> record_updated_at(const Json& item) {
  return json_text(item, {"updatedAt", "updated_at"}, kMaxRecordTimeChars);
}

}  // namespace zuvo::divination
