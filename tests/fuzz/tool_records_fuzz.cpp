// libFuzzer target: arbitrary bytes as a tool record list reply through the
// page reader with the peach-blossom, life K-line and dream projections, and
// as a single server item with and without content. No input may crash them;
// every page and record they answer must hold only values within its limits.
#include "service/json_readers.h"
#include "tools/dream_record.h"
#include "tools/kline_record.h"
#include "tools/taohua_record.h"
#include "tools/tool_checks.h"
#include "tools/tool_paging.h"

#include "record_fuzz_checks.h"
#include "tool_page_checks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace zuvo;
using namespace zuvo::tools;
using namespace zuvo::fuzz;

// Absent content passes in both modes. Present content passes only if it was asked for, is not a
// JSON null and serialises to at most kBoundedFieldBytes bytes.
bool content_within(const std::optional<Json>& value, bool include_content) {
  if (!value) return true;
  return include_content && !value->is_null() && value->dump().size() <= kBoundedFieldBytes;
}

// The rules that check_taohua and check_kline share; each adds its own content rules afterwards.
void check_fields(const TaohuaRecordFields& r) {
  require(r.id >= 1);
  require(r.status >= -1 && r.status <= 2);
  require(!r.bazi_id || *r.bazi_id >= 1);
  require(text_within(r.person_name, 80));
  // The eight entries must be one character each, and joined in order they must also pass the rule
  // for the whole chart. Eight single characters alone are not enough.
  require(r.person_bazi.size() == 8);
  std::string chart;
  for (const std::string& character : r.person_bazi) {
    require(service::code_point_count(character) == 1);
    chart += character;
  }
  require(valid_qiming_bazi(chart));
  require(r.person_gender == "male" || r.person_gender == "female");
  require(text_within(r.person_birth_time, 128));
  require(!r.person_ming_gong || valid_taohua_gan_zhi(*r.person_ming_gong, false));
  // created_at is a plain string, so empty stands for no time. The optional times below may be
  // absent but not present and empty.
  require(r.created_at.empty() || text_within(r.created_at, 128));
  require(optional_within(r.estimated_end_time, 128));
  require(optional_within(r.updated_at, 128));
  require(r.dayun_list.empty() || valid_taohua_dayun_list(r.dayun_list));
}

void check_taohua(const DesktopTaohuaRecord& r, bool content) {
  check_fields(r);
  require(optional_within(r.user_message, 200));
  require(content_within(r.analysis_result, content));
  require(content_within(r.answer_content, content));
  (void)Json(r).dump();
}

void check_kline(const DesktopKlineRecord& r, bool content) {
  check_fields(r);
  require(content_within(r.answer_content, content));
  (void)Json(r).dump();
}

void check_dream(const DesktopDreamRecord& r, bool content) {
  require(r.id >= 1);
  require(r.status >= -1 && r.status <= 2);
  require(text_within(r.dream_content, 800));
  require(r.created_at.empty() || text_within(r.created_at, 128));
  require(optional_within(r.estimated_end_time, 128));
  require(optional_within(r.updated_at, 128));
  require(content_within(r.answer_content, content));
  (void)Json(r).dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = reply_of(data, size);
  if (!value) return 0;

  // The page size follows from the input length and stays between 1 and kMaxToolPageSize: a length
  // of kMaxToolPageSize wraps round to 1.
  const std::uint32_t asked = 1 + static_cast<std::uint32_t>(size % kMaxToolPageSize);
  // List items are projected without content, and check_tool_page passes false to the check, so a
  // list record that carries content aborts.
  check_tool_page<DesktopTaohuaRecord>(
      *value, asked, [](const Json& item) { return public_taohua_record(item, false); }, check_taohua);
  check_tool_page<DesktopKlineRecord>(
      *value, asked, [](const Json& item) { return public_kline_record(item, false); }, check_kline);
  check_tool_page<DesktopDreamRecord>(
      *value, asked, [](const Json& item) { return public_dream_record(item, false); }, check_dream);

  // The whole value is now read as one record, in both modes. With false, any content left in the
  // record aborts.
  for (bool content : {false, true}) {
    if (auto r = public_taohua_record(*value, content)) check_taohua(*r, content);
    if (auto r = public_kline_record(*value, content)) check_kline(*r, content);
    if (auto r = public_dream_record(*value, content)) check_dream(*r, content);
  }
  return 0;
}
