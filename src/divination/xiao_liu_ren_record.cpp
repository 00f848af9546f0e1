/*
 * Carries a casting from the page's argument to the save body, and from a service item back to the
 * page. On the way in, read_arg parses, normalized_xiao_liu_ren_save_input checks, and only then
 * may xiao_liu_ren_save_payload build the body, since it checks nothing itself. On the way back,
 * public_xiao_liu_ren_record projects an item and to_json writes it. Both ways share
 * valid_heart_number and the category check.
 */
#include "divination/xiao_liu_ren_record.h"

#include "divination/record_checks.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <limits>
#include <utility>

namespace zuvo::divination {

using service::json_text;

namespace {

constexpr std::size_t kMaxCategoryKeyChars = 32;

}  // namespace

std::optional<std::string> XiaoLiuRenSaveInput::read_arg(const Json& value, XiaoLiuRenSaveInput& out) {
  // Parsed into a local first, so `out` stays untouched on an error. An empty return value means
  // success.
  XiaoLiuRenSaveInput read;
  auto error = shell::RecordArgs(value, "XiaoLiuRenSaveInput")
                   .required("categoryKey", read.category_key)
                   .optional("heartNumber", read.heart_number)
                   .required("matter", read.matter)
                   .required("method", read.method)
                   .required("qikeTime", read.qike_time)
                   .required("result", read.result)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

bool valid_heart_number(std::uint16_t number) {
  if (number < 111 || number > 999) return false;
  // Takes the digits from the right: 305 gives 5, then 0, and fails; 123 gives 3, 2, 1 and passes.
  // The range test above is needed too, as 0 would skip the loop.
  for (unsigned rest = number; rest > 0; rest /= 10) {
    if (rest % 10 == 0) return false;
  }
  return true;
}

Result<XiaoLiuRenSaveInput> normalized_xiao_liu_ren_save_input(XiaoLiuRenSaveInput in) {
  // Runs before the checks below so that they judge the normalized texts.
  if (auto error = normalize_cast_texts(in)) return std::move(*error);

  // Method 1 needs a valid number, method 2 must come without one, and any other method fails.
  const bool heart_fits = in.method == 1   ? in.heart_number && valid_heart_number(*in.heart_number)
                          : in.method == 2 ? !in.heart_number
                                           : false;
  const bool valid = heart_fits && is_liuyao_category(in.category_key) &&
                     valid_liuyao_text(in.matter, kMaxMatterChars, true) &&
                     valid_liuyao_text(in.result, kMaxResultChars, false);
  if (!valid) return fail("INVALID_XIAOLIU_INPUT");
  return in;
}

Json xiao_liu_ren_save_payload(const XiaoLiuRenSaveInput& in) {
  // The category key goes out as `categoryName`, the name the projection reads it back from.
  return Json{{"categoryName", in.category_key}, {"heartNumber", json_or_null(in.heart_number)},
              {"matter", in.matter},             {"method", in.method},
              {"qikeTime", in.qike_time},        {"result", in.result}};
}

void to_json(Json& j, const DesktopXiaoLiuRenRecord& r) {
  j = Json::object();
  if (r.answer_content) j["answerContent"] = *r.answer_content;
  j["categoryKey"] = json_or_null(r.category_key);
  j["createdAt"] = json_or_null(r.created_at);
  j["estimatedEndTime"] = json_or_null(r.estimated_end_time);
  j["heartNumber"] = json_or_null(r.heart_number);
  j["id"] = r.id;
  j["matter"] = r.matter;
  j["method"] = r.method;
  j["qikeTime"] = r.qike_time;
  j["result"] = r.result;
  j["status"] = r.status;
  j["updatedAt"] = json_or_null(r.updated_at);
}

std::optional<DesktopXiaoLiuRenRecord> public_xiao_liu_ren_record(const Json& item, bool include_content) {
  DesktopXiaoLiuRenRecord record;
  // Has to come first: the heart number rule below depends on the method it reads.
  if (!read_cast_fields(item, 2, record)) return std::nullopt;

  // The range makes the cast lossless; without it 65659 would wrap to 123 and pass as valid.
  if (auto heart = ranged_i64(item, {"heartNumber", "heart_number"}, 0, 65'535)) {
    if (valid_heart_number(static_cast<std::uint16_t>(*heart))) record.heart_number = static_cast<std::uint16_t>(*heart);
  }
  // An unusable number drops a method 1 record, while a method 2 record is kept without it.
  if (record.method == 1 && !record.heart_number) return std::nullopt;

  auto category = json_text(item, {"categoryName", "category_name"}, kMaxCategoryKeyChars);
  // An unknown category only leaves the key empty; the record stays.
  if (category && is_liuyao_category(*category)) record.category_key = std::move(category);
  read_record_times(item, record);
  record.answer_content = bounded_liuyao_answer(item, include_content);
  return record;
}

}  // namespace zuvo::divination
