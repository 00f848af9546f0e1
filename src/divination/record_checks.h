// What the four divination record families (liuyao, meihua, qimen, xiao liu
// ren) share: the question categories, the text rule of their save checks,
// the report answer they carry, and the reading of the fields every server
// record has. Pure functions, safe from any thread.
#pragma once

#include "platform/json.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zuvo::divination {

inline constexpr std::size_t kMaxMatterChars = 300;
// The result line a meihua or xiao liu ren casting keeps.
inline constexpr std::size_t kMaxResultChars = 255;
inline constexpr std::size_t kMaxRecordTimeChars = 128;
// Largest report answer kept, as compact JSON.
inline constexpr std::size_t kMaxAnswerBytes = 4'194'304;
// Nesting allowed in the JSON documents a record carries (a chart, a cast):
// theirs are a few levels deep, so anything deeper is not one of them.
inline constexpr std::size_t kRecordJsonDepth = 32;

// One of the fourteen question category keys, compared exactly.
bool is_liuyao_category(std::string_view text);

// 1 to `max_chars` characters without control characters; with
// `allow_breaks`, tab, line feed and carriage return are admitted.
bool valid_liuyao_text(std::string_view text, std::size_t max_chars, bool allow_breaks);

// The report of a record (`answerContent`, else `answer_content`, null
// included) when content is asked for and its compact JSON is 1 byte to 4 MiB.
std::optional<Json> bounded_liuyao_answer(const Json& item, bool include_content);

// True when no array or object in `value` lies deeper than `max_depth`
// levels (a scalar is depth 0). Walks without recursion.
bool json_depth_within(const Json& value, std::size_t max_depth);

// An integer field (json_i64, first alias present decides) within [lo, hi].
std::optional<std::int64_t> ranged_i64(const Json& item, std::initializer_list<std::string_view> keys,
                                       std::int64_t lo, std::int64_t hi);

// The creation, report end and update times of a server record, each a
// trimmed text of at most 128 characters or nothing.
std::optional<std::string> record_created_at(const Json& item);
std::optional<std::string> record_estimated_end_time(const Json& item);
std::optional<std::string> record_updated_at(const Json& item);

template <class Record>
void read_record_times(const Json& item, Record& record) {
  record.created_at = record_created_at(item);
  record.estimated_end_time = record_estimated_end_time(item);
  record.updated_at = record_updated_at(item);
}

// Removes white space at both ends.
void trim_in_place(std::string& text);

// The fields a meihua or xiao liu ren record requires: `id` of at least 1,
// `method` 1 to `max_method`, `status` -2 to 2, and the texts `qikeTime`
// (or `qike_time`), `matter` and `result`. False, with the record
// untouched, when any of them is missing or out of range.
template <class Record>
bool read_cast_fields(const Json& item, std::int64_t max_method, Record& record);

// The first steps of the meihua and xiao liu ren save checks: the category
// and matter trimmed, the casting time checked and put in place (its error
// is the answer), the result trimmed.
template <class Input>
std::optional<Error> normalize_cast_texts(Input& input) {
  trim_in_place(input.category_key);
  trim_in_place(input.matter);
  auto time = service::normalized_liuyao_datetime(input.qike_time);
  if (!time) return std::move(time).take_error();
  input.qike_time = std::move(*time);
  trim_in_place(input.result);
  return std::nullopt;
}

// The value, or null when absent.
template <class T>
Json json_or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

template <class Record>
bool read_cast_fields(const Json& item, std::int64_t max_method, Record& record) {
  auto id = ranged_i64(item, {"id"}, 1, std::numeric_limits<std::int64_t>::max());
  auto method = ranged_i64(item, {"method"}, 1, max_method);
  auto status = ranged_i64(item, {"status"}, -2, 2);
  auto qike_time = service::json_text(item, {"qikeTime", "qike_time"}, kMaxRecordTimeChars);
  auto matter = service::json_text(item, {"matter"}, kMaxMatterChars);
  auto result = service::json_text(item, {"result"}, kMaxResultChars);
  if (!id || !method || !status || !qike_time || !matter || !result) return false;
  record.id = *id;
  record.method = static_cast<std::uint8_t>(*method);
  record.status = static_cast<std::int8_t>(*status);
  record.qike_time = std::move(*qike_time);
  record.matter = std::move(*matter);
  record.result = std::move(*result);
  return true;
}

}  // namespace zuvo::divination
