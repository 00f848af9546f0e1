/*
 * Guards both directions of a qimen chart. Save input is read, trimmed and checked before it
 * becomes a request body, and a server record is rebuilt field by field into the one the page
 * receives. The chart meets the same bounds check on both paths, so one that could not be saved is
 * not shown either. A save runs read_arg, then normalized_qimen_save_input, then
 * qimen_save_payload, which checks nothing itself. No state is kept between calls.
 */
#include "divination/qimen_record.h"

#include "divination/record_checks.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace zuvo::divination {

using service::json_field;
using service::json_text;

namespace {

constexpr std::size_t kMaxClientRefBytes = 64;
constexpr std::size_t kMaxPurposeChars = 50;
constexpr std::size_t kMaxCategoryKeyChars = 32;

constexpr std::array<std::string_view, 8> kPurposes = {"失物", "财运", "健康", "事业", "出行", "婚姻", "学业", "综合"};

// A missing key and a member of another type, null included, both count as absent.
bool object_member(const Json& value, std::string_view key) {
  auto it = value.find(key);
  return it != value.end() && it->is_object();
}

}  // namespace

std::optional<std::string> QimenPanArg::read_arg(const Json& value, QimenPanArg& out) {
  out.value = value;
  return std::nullopt;
}

std::optional<std::string> QimenSaveInput::read_arg(const Json& value, QimenSaveInput& out) {
  // Filled apart from `out`, so a failed read leaves the caller's value as it was.
  QimenSaveInput read;
  auto error = shell::RecordArgs(value, "QimenSaveInput")
                   .required("categoryKey", read.category_key)
                   .required("clientRef", read.client_ref)
                   .required("divineAt", read.divine_at)
                   .required("lateZiSect", read.late_zi_sect)
                   .required("matter", read.matter)
                   .required("pan", read.pan)
                   .required("purpose", read.purpose)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

std::optional<Json> bounded_qimen_pan(const Json& pan) {
  if (!pan.is_object() || !object_member(pan, "basicInfo") || !object_member(pan, "siZhu") ||
      !object_member(pan, "juShu")) {
    return std::nullopt;
  }
  const Json* analysis = json_field(pan, {"jiuGongAnalysis"});
  if (analysis == nullptr || !analysis->is_object()) return std::nullopt;
  // Depth first: the size is measured by writing the chart out.
  if (!json_depth_within(pan, kRecordJsonDepth)) return std::nullopt;
  std::size_t bytes = 0;
  try {
    // dump() throws on text that is not UTF-8; such a chart is refused here instead of the
    // exception reaching the caller.
    bytes = pan.dump().size();
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  if (bytes < 1 || bytes > kMaxQimenPanBytes) return std::nullopt;
  return pan;
}

bool valid_qimen_purpose(std::string_view text) {
  return std::find(kPurposes.begin(), kPurposes.end(), text) != kPurposes.end();
}

bool valid_qimen_client_ref(std::string_view text) {
  return !text.empty() && text.size() <= kMaxClientRefBytes && service::valid_identifier_chars(text);
}

Result<QimenSaveInput> normalized_qimen_save_input(QimenSaveInput in) {
  trim_in_place(in.category_key);
  trim_in_place(in.client_ref);
  auto time = service::normalized_liuyao_datetime(in.divine_at);
  if (!time) return std::move(time).take_error();
  in.divine_at = std::move(*time);
  trim_in_place(in.matter);
  trim_in_place(in.purpose);
  // Only the verdict is used; the chart itself stays in `in` and is sent as it came.
  if (!bounded_qimen_pan(in.pan.value)) return fail("INVALID_QIMEN_PAN");
  // Judges the trimmed texts, so " 财运 " passes as 财运. A `late_zi_sect` left at its default 0
  // fails.
  const bool valid = is_liuyao_category(in.category_key) && valid_qimen_client_ref(in.client_ref) &&
                     valid_liuyao_text(in.matter, kMaxMatterChars, true) && valid_qimen_purpose(in.purpose) &&
                     (in.late_zi_sect == 1 || in.late_zi_sect == 2);
  if (!valid) return fail("INVALID_QIMEN_INPUT");
  return in;
}

// The category travels to the server as `category`, while to_json hands it to the page as
// `categoryKey`; the two key sets are not interchangeable.
Json qimen_save_payload(const QimenSaveInput& in) {
  return Json{{"category", in.category_key}, {"clientRef", in.client_ref}, {"divineAt", in.divine_at},
              {"lateZiSect", in.late_zi_sect},  {"matter", in.matter},        {"pan", in.pan.value},
              {"purpose", in.purpose}};
}

void to_json(Json& j, const DesktopQimenRecord& r) {
  j = Json::object();
  // An answer that is JSON null is still present and is written as null; only an absent one drops
  // the key. The other optional fields become null.
  if (r.answer_content) j["answerContent"] = *r.answer_content;
  j["categoryKey"] = json_or_null(r.category_key);
  j["clientRef"] = r.client_ref;
  j["createdAt"] = json_or_null(r.created_at);
  j["divineAt"] = r.divine_at;
  j["estimatedEndTime"] = json_or_null(r.estimated_end_time);
  j["id"] = r.id;
  j["lateZiSect"] = r.late_zi_sect;
  j["matter"] = r.matter;
  j["pan"] = r.pan;
  j["purpose"] = json_or_null(r.purpose);
  j["status"] = r.status;
  j["updatedAt"] = json_or_null(r.updated_at);
}

// Fields fall into two groups. Without a valid id, status, late_zi_sect, client_ref, divine_at,
// matter or chart there is no record at all; a bad category, purpose, time or answer only leaves
// that one field empty.
std::optional<DesktopQimenRecord> public_qimen_record(const Json& item, bool include_content) {
  DesktopQimenRecord record;
  auto id = ranged_i64(item, {"id"}, 1, std::numeric_limits<std::int64_t>::max());
  auto status = ranged_i64(item, {"status"}, -2, 2);
  auto late_zi_sect = ranged_i64(item, {"lateZiSect", "late_zi_sect"}, 1, 2);
  auto client_ref = json_text(item, {"clientRef", "client_ref"}, kMaxClientRefBytes);
  auto divine_at = json_text(item, {"divineAt", "divine_at"}, kMaxRecordTimeChars);
  auto matter = json_text(item, {"matter"}, kMaxMatterChars);
  if (!id || !status || !late_zi_sect || !client_ref || !valid_qimen_client_ref(*client_ref) || !divine_at ||
      !matter) {
    return std::nullopt;
  }
  const auto pan = item.find("pan");
  if (pan == item.end()) return std::nullopt;
  auto bounded = bounded_qimen_pan(*pan);
  if (!bounded) return std::nullopt;
  record.id = *id;
  // The ranges checked above, -2 to 2 and 1 to 2, fit the narrower types, so the casts lose
  // nothing.
  record.status = static_cast<std::int8_t>(*status);
  record.late_zi_sect = static_cast<std::uint8_t>(*late_zi_sect);
  record.client_ref = std::move(*client_ref);
  record.divine_at = std::move(*divine_at);
  record.matter = std::move(*matter);
  record.pan = std::move(*bounded);

  auto category = json_text(item, {"category"}, kMaxCategoryKeyChars);
  // An unknown key, say "weather", ends as null in the page's record rather than rejecting the
  // record.
  if (category && is_liuyao_category(*category)) record.category_key = std::move(category);
  auto purpose = json_text(item, {"purpose"}, kMaxPurposeChars);
  if (purpose && valid_qimen_purpose(*purpose)) record.purpose = std::move(purpose);
  read_record_times(item, record);
  record.answer_content = bounded_liuyao_answer(item, include_content);
  return record;
}

}  // namespace zuvo::divination
