// libFuzzer target: arbitrary bytes as a tool record list reply through the
// page reader with the lucky-number, marriage, partnership and naming
// projections, as a single server item with and without content, and as a
// chart value. No input may crash them; every record they answer must hold
// only values within its limits.
#include "service/json_readers.h"
#include "tools/haoma_record.h"
#include "tools/hehun_record.h"
#include "tools/hehuo_record.h"
#include "tools/qiming_record.h"
#include "tools/tool_checks.h"
#include "tools/tool_paging.h"

#include "record_fuzz_checks.h"
#include "tool_page_checks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zuvo;
using namespace zuvo::tools;
using namespace zuvo::fuzz;

// No value passes with either flag. A present one fails when content wasn't asked for, and
// otherwise is measured by its length as written JSON text, not by its size in memory.
bool content_within(const std::optional<Json>& value, bool include_content) {
  return !value || (include_content && value->dump().size() <= kBoundedFieldBytes);
}

// Absent is accepted, but an empty string is not: a gender that is present must be one of the two
// words.
bool gender_or_null(const std::optional<std::string>& gender) {
  return !gender || *gender == "male" || *gender == "female";
}

// The rules shared by the four tool records, passed as separate fields so that the record types
// need no common base. The creation time is a plain string and may be empty, while the other two
// times may be absent.
bool common_within(std::int64_t id, std::int8_t status, const std::string& created_at,
                   const std::optional<std::string>& estimated_end_time, const std::optional<std::string>& updated_at) {
  return id >= 1 && status >= -1 && status <= 2 && (created_at.empty() || text_within(created_at, 128)) &&
         optional_within(estimated_end_time, 128) && optional_within(updated_at, 128);
}

// Caps both the number of entries and each entry's length. The UTF-16 count is asked for besides
// text_within because a character outside the basic plane takes two units: three of them make 6
// units and fail a cap of 5.
bool list_within(const std::vector<std::string>& list, std::size_t entries, std::size_t units) {
  return list.size() <= entries && std::all_of(list.begin(), list.end(), [units](const std::string& text) {
           return text_within(text, units) && utf16_unit_count(text) <= units;
         });
}

// A person of a matched record: a valid chart, a known gender, a name and a
// birth time within their caps, a valid life palace or none.
bool matched_person_within(const TaohuaPersonInfoInput& p) {
  // Unlike the gender of a single-person record, this one is required, so an empty string fails.
  // The chart must be valid as well, while the archive id may be absent but not below 1.
  return valid_qiming_bazi(p.bazi) && (p.gender == "male" || p.gender == "female") && text_within(p.nickname, 80) &&
         text_within(p.birth_time, 128) && (!p.bazi_id || *p.bazi_id >= 1) &&
         (p.ming_gong.empty() || valid_taohua_gan_zhi(p.ming_gong, false));
}

// Serves both paths: check_tool_page takes it as the check for list records, and the entry point
// calls it for a single item. The content flag must match the one given to the projection, or
// content_within judges by the wrong rule.
void check_haoma(const DesktopHaomaRecord& r, bool content) {
  require(common_within(r.id, r.status, r.created_at, r.estimated_end_time, r.updated_at));
  // A record keeps one to three numbers; one left with none must not be answered at all.
  require(!r.phone_numbers.empty() && r.phone_numbers.size() <= 3);
  // Each kept number must be accepted by the normaliser again, so the record holds nothing that
  // the normaliser itself would refuse.
  for (const std::string& number : r.phone_numbers) require(normalized_haoma_number(number).ok());
  require(!r.bazi_id || *r.bazi_id >= 1);
  require(optional_within(r.bazi_info, 32) && optional_within(r.birth_time, 128) && optional_within(r.nickname, 80));
  require(gender_or_null(r.gender));
  require(content_within(r.analysis_result, content) && content_within(r.answer_content, content));
  (void)Json(r).dump();
}

void check_hehun(const DesktopHehunRecord& r, bool content) {
  require(common_within(r.id, r.status, r.created_at, r.estimated_end_time, r.updated_at));
  // Both persons are plain members here, so a record with only one usable person can't pass.
  require(matched_person_within(r.person1) && matched_person_within(r.person2));
  require(r.match_type == "archive" || r.match_type == "pool" || r.match_type == "celebrity");
  // An absent score and a score of 0 are different things, and both are valid; 101 or -1 is not.
  require(!r.match_score || (*r.match_score >= 0 && *r.match_score <= 100));
  require(!r.score_algo_version || (*r.score_algo_version >= 1 && *r.score_algo_version <= 20));
  require(optional_within(r.compatibility_type, 100) && optional_within(r.match_level, 50));
  require(content_within(r.analysis_result, content) && content_within(r.answer_content, content));
  (void)Json(r).dump();
}

void check_hehuo(const DesktopHehuoRecord& r, bool content) {
  require(common_within(r.id, r.status, r.created_at, r.estimated_end_time, r.updated_at));
  // The number of persons varies here, from 2 to 9, and both ends are allowed.
  require(r.persons.size() >= 2 && r.persons.size() <= 9);
  for (const HehuoPersonInfoInput& p : r.persons) {
    require(matched_person_within(p));
    // The birth place and time zone are checked here and not in matched_person_within, so the
    // marriage check, which shares that helper, doesn't cover them.
    require(optional_within(p.birth_location, 160) && optional_within(p.birth_timezone, 80));
  }
  require(!r.match_score || (*r.match_score >= 0 && *r.match_score <= 100));
  require(text_within(r.partnership_type, 40) && optional_within(r.user_message, 500));
  require(content_within(r.analysis_result, content) && content_within(r.answer_content, content));
  (void)Json(r).dump();
}

void check_qiming(const DesktopQimingRecord& r, bool content) {
  require(common_within(r.id, r.status, r.created_at, r.estimated_end_time, r.updated_at));
  require(r.naming_type == "personal" || r.naming_type == "company" || r.naming_type == "product");
  // The first number caps the entries and the second the length of each: up to 5 avoided
  // characters of 5 units, but up to 10 selected names of 40.
  require(list_within(r.avoid_chars, 5, 5) && list_within(r.brand_values, 5, 40) && list_within(r.positioning, 5, 40) &&
          list_within(r.selected_names, 10, 40));
  require(!r.bazi_id || *r.bazi_id >= 1);
  require(optional_within(r.bazi_info, 32) && optional_within(r.birth_time, 128) && optional_within(r.nickname, 80));
  require(optional_within(r.category, 100) && optional_within(r.industry, 100) &&
          optional_within(r.target_audience, 100) && optional_within(r.surname, 10));
  require(gender_or_null(r.gender));
  // The name type is checked by itself and isn't tied to the naming type, so a company record that
  // carries one still passes.
  require(!r.name_type || *r.name_type == "single" || *r.name_type == "double" || *r.name_type == "triple");
  require(content_within(r.analysis_result, content) && content_within(r.answer_content, content));
  (void)Json(r).dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = reply_of(data, size);
  if (!value) return 0;

  // The page size comes from the input length, so no byte of the reply is spent on it. The added 1
  // keeps it from 1 to kMaxToolPageSize: a length equal to the maximum gives 1, and one byte less
  // gives the maximum.
  const std::uint32_t asked = 1 + static_cast<std::uint32_t>(size % kMaxToolPageSize);
  // The same reply is read as a page of each record type in turn. Each lambda fixes the content
  // flag to false, so list records are projected without content.
  check_tool_page<DesktopHaomaRecord>(
      *value, asked, [](const Json& item) { return public_haoma_record(item, false); }, check_haoma);
  check_tool_page<DesktopHehunRecord>(
      *value, asked, [](const Json& item) { return public_hehun_record(item, false); }, check_hehun);
  check_tool_page<DesktopHehuoRecord>(
      *value, asked, [](const Json& item) { return public_hehuo_record(item, false); }, check_hehuo);
  check_tool_page<DesktopQimingRecord>(
      *value, asked, [](const Json& item) { return public_qiming_record(item, false); }, check_qiming);

  // The whole value is now taken as one item, once without and once with content; each check gets
  // the flag its projection had.
  for (bool content : {false, true}) {
    if (auto r = public_haoma_record(*value, content)) check_haoma(*r, content);
    if (auto r = public_hehun_record(*value, content)) check_hehun(*r, content);
    if (auto r = public_hehuo_record(*value, content)) check_hehuo(*r, content);
    if (auto r = public_qiming_record(*value, content)) check_qiming(*r, content);
  }

  // The function takes a pointer, so &*value passes the address of the parsed JSON held in value.
  // A chart it answers must already be valid; no answer is fine.
  if (auto chart = hehun_bazi_string(&*value)) require(valid_qiming_bazi(*chart));
  // Reads both person positions straight from the item, so a person is checked even when the
  // record as a whole is refused.
  for (int position : {1, 2}) {
    if (auto person = public_hehun_person(*value, position)) require(matched_person_within(*person));
  }
  return 0;
}
