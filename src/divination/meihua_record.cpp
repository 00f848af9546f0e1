/*
 * Checks meihua castings for saving, builds their request body, and reads stored items back into
 * records for the page. Saving runs from read_arg through normalized_meihua_save_input to
 * meihua_save_payload, which relies on the checks having passed. The casting details are placed in
 * "extraData", and public_meihua_record recovers them from there through meihua_extra_data. Saving
 * is strict, while reading drops an unusable detail and keeps the record.
 */
#include "divination/meihua_record.h"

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

constexpr std::string_view kInvalidInput = "INVALID_MEIHUA_INPUT";
constexpr std::size_t kMaxDetailsBytes = 32'768;
constexpr std::size_t kMaxCategoryKeyChars = 32;
constexpr std::size_t kMaxGuaChars = 12;

constexpr std::array<std::string_view, 8> kBaguaKeys = {"qian", "dui", "li", "zhen", "xun", "kan", "gen", "kun"};

bool number_fits(const std::optional<std::uint16_t>& n) {
  // Presence is tested before the value is read, so an absent number simply does not fit.
  return n && *n >= 1 && *n <= 999;
}

// What each method wants of the optional members.
bool members_fit_method(const MeihuaSaveInput& in) {
  const bool no_numbers = !in.number1 && !in.number2;
  const bool no_trigrams = !in.upper_gua && !in.lower_gua && !in.moving_yao;
  // A member that belongs to another method is refused rather than ignored, so stored details
  // cannot contradict the method. Method 1 with a number1 fails, for example, even if the number
  // is in range.
  switch (in.method) {
    case 1:
      return no_numbers && no_trigrams && !in.use_time_for_yao;
    case 2:
      // The use_time_for_yao flag is left out of this test on purpose of the rule: both settings
      // are valid for number casting.
      return number_fits(in.number1) && number_fits(in.number2) && no_trigrams;
    case 3:
      // The order within the chain matters: each optional is tested for presence before it is
      // dereferenced.
      return no_numbers && in.upper_gua && valid_bagua_key(*in.upper_gua) && in.lower_gua &&
             valid_bagua_key(*in.lower_gua) && in.moving_yao && *in.moving_yao >= 1 && *in.moving_yao <= 6 &&
             !in.use_time_for_yao;
    default:
      // Method 0, the default of the struct, ends here along with anything above 3.
      return false;
  }
}

template <class T>
std::string decimal_or_empty(const std::optional<T>& n) {
  // std::to_string promotes an eight-bit value to int, so a moving line of 3 becomes the digit "3"
  // and not the character with code 3.
  return n ? std::to_string(*n) : std::string();
}

std::optional<std::string> trigram(const Json& details, std::string_view key) {
  auto text = json_text(details, {key}, kMaxGuaChars);
  // An unknown name is treated like a missing one, so the page gets null instead of a trigram it
  // cannot place.
  if (!text || !valid_bagua_key(*text)) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> MeihuaSaveInput::read_arg(const Json& value, MeihuaSaveInput& out) {
  // A failed read leaves out untouched, since the members are collected in a local first.
  MeihuaSaveInput read;
  auto error = shell::RecordArgs(value, "MeihuaSaveInput")
                   .required("categoryKey", read.category_key)
                   .optional("lowerGua", read.lower_gua)
                   .required("matter", read.matter)
                   .required("method", read.method)
                   .optional("movingYao", read.moving_yao)
                   .optional("number1", read.number1)
                   .optional("number2", read.number2)
                   .required("qikeTime", read.qike_time)
                   .required("result", read.result)
                   .optional("upperGua", read.upper_gua)
                   .required("useTimeForYao", read.use_time_for_yao)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

bool valid_bagua_key(std::string_view text) {
  // The comparison is exact and does no trimming, so "Qian" or a name with a trailing space is not
  // found.
  return std::find(kBaguaKeys.begin(), kBaguaKeys.end(), text) != kBaguaKeys.end();
}

Result<MeihuaSaveInput> normalized_meihua_save_input(MeihuaSaveInput in) {
  if (auto error = normalize_cast_texts(in)) return std::move(*error);
  // Trimming must come before members_fit_method, whose trigram lookup is exact. A blank trigram
  // becomes empty but still counts as present, so it fails under method 1 as well as method 3.
  if (in.lower_gua) trim_in_place(*in.lower_gua);
  if (in.upper_gua) trim_in_place(*in.upper_gua);

  const bool valid = is_liuyao_category(in.category_key) && valid_liuyao_text(in.matter, kMaxMatterChars, true) &&
                     valid_liuyao_text(in.result, kMaxResultChars, false) && members_fit_method(in);
  if (!valid) return fail(std::string(kInvalidInput));
  return in;
}

Json meihua_save_payload(const MeihuaSaveInput& in) {
  // Numbers and method go out as decimal text and absent members as empty text, while
  // useTimeForYao stays a boolean, the one form the record reader accepts for it.
  const Json details{{"category", in.category_key},
                     {"dateTime", in.qike_time},
                     {"lowerGua", in.lower_gua.value_or("")},
                     {"matter", in.matter},
                     {"method", std::to_string(in.method)},
                     {"movingYao", decimal_or_empty(in.moving_yao)},
                     {"number1", decimal_or_empty(in.number1)},
                     {"number2", decimal_or_empty(in.number2)},
                     {"upperGua", in.upper_gua.value_or("")},
                     {"useTimeForYao", in.use_time_for_yao}};
  // The category key also goes out as "categoryName", which is where public_meihua_record looks
  // when the details give no category text.
  return Json{{"categoryName", in.category_key}, {"extraData", details}, {"matter", in.matter},
              {"method", in.method},             {"qikeTime", in.qike_time}, {"result", in.result}};
}

void to_json(Json& j, const DesktopMeihuaRecord& r) {
  j = Json::object();
  if (r.answer_content) j["answerContent"] = *r.answer_content;
  j["categoryKey"] = json_or_null(r.category_key);
  j["createdAt"] = json_or_null(r.created_at);
  j["estimatedEndTime"] = json_or_null(r.estimated_end_time);
  j["id"] = r.id;
  j["lowerGua"] = json_or_null(r.lower_gua);
  j["matter"] = r.matter;
  j["method"] = r.method;
  j["movingYao"] = json_or_null(r.moving_yao);
  j["number1"] = json_or_null(r.number1);
  j["number2"] = json_or_null(r.number2);
  j["qikeTime"] = r.qike_time;
  j["result"] = r.result;
  j["status"] = r.status;
  j["updatedAt"] = json_or_null(r.updated_at);
  j["upperGua"] = json_or_null(r.upper_gua);
  j["useTimeForYao"] = r.use_time_for_yao;
}

std::optional<Json> meihua_extra_data(const Json& item) {
  const Json* details = json_field(item, {"extraData", "extra_data"});
  if (details == nullptr) return std::nullopt;
  if (details->is_object()) return *details;
  // The type test has to stand first, because get_ref throws on a value that is not a string. The
  // size is then checked before any parsing.
  if (!details->is_string() || details->get_ref<const std::string&>().size() > kMaxDetailsBytes) return std::nullopt;
  auto parsed = service::parse_service_json(details->get_ref<const std::string&>());
  // Text that parses to something else, such as an array or a number, counts as no details at all,
  // so callers can look up keys directly.
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

std::optional<DesktopMeihuaRecord> public_meihua_record(const Json& item, bool include_content) {
  DesktopMeihuaRecord record;
  // A failure in the shared cast fields is the one thing that rejects the item. Details that are
  // missing or unusable do not.
  if (!read_cast_fields(item, 3, record)) return std::nullopt;

  const auto details = meihua_extra_data(item);
  // The details' category decides when it gives a text, even an unknown one.
  std::optional<std::string> category;
  if (details) category = json_text(*details, {"category"}, kMaxCategoryKeyChars);
  if (!category) category = json_text(item, {"categoryName", "category_name"}, kMaxCategoryKeyChars);
  // With "category" unknown in the details and a valid "categoryName" on the item, the key stays
  // absent, because the fallback above was already skipped.
  if (category && is_liuyao_category(*category)) record.category_key = std::move(category);

  if (details) {
    record.lower_gua = trigram(*details, "lowerGua");
    record.upper_gua = trigram(*details, "upperGua");
    // The details are read one by one, unlike the three liuyao numbers: a number1 of 1000 is
    // dropped while a number2 of 5 is kept. The ranges also make the narrowing casts lossless.
    if (auto n = ranged_i64(*details, {"number1"}, 1, 999)) record.number1 = static_cast<std::uint16_t>(*n);
    if (auto n = ranged_i64(*details, {"number2"}, 1, 999)) record.number2 = static_cast<std::uint16_t>(*n);
    if (auto n = ranged_i64(*details, {"movingYao"}, 1, 6)) record.moving_yao = static_cast<std::uint8_t>(*n);
    const Json* use_time = json_field(*details, {"useTimeForYao"});
    // The flag is set by a boolean true alone. A 1, the text "true" or a missing key reads as
    // false.
    record.use_time_for_yao = use_time != nullptr && use_time->is_boolean() && use_time->get<bool>();
  }
  record.answer_content = bounded_liuyao_answer(item, include_content);
  read_record_times(item, record);
  return record;
}

}  // namespace zuvo::divination
