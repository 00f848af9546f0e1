// libFuzzer target: arbitrary bytes as a palm or face reading list reply
// through the page reader and `public_biometric_record`, as one server item
// with and without the report, and as the texts of the list filters and the
// note. No input may crash them; every record keeps its values within their
// limits and never carries the image address.
#include "service/json_readers.h"
#include "tools/biometric_record.h"
#include "tools/tool_checks.h"
#include "tools/tool_paging.h"

#include "record_fuzz_checks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace zuvo;
using namespace zuvo::tools;
using namespace zuvo::fuzz;

void check(const DesktopBiometricRecord& r, bool content) {
  require(r.id >= 1);
  require(r.status >= -2 && r.status <= 3);
  require(!r.bazi_id || *r.bazi_id >= 1);
  require(r.created_at.empty() || text_within(r.created_at, 128));
  for (const auto* time : {&r.end_time, &r.estimated_end_time, &r.image_deleted_at, &r.start_time, &r.updated_at}) {
    require(optional_within(*time, 128));
  }
  require(!r.has_image || !r.image_deleted_at);
  require(optional_within(r.language, 32));
  require(optional_within(r.user_message, 500));
  require(!r.narrative_markdown || (content && text_within(*r.narrative_markdown, 200'000)));
  if (const auto& s = r.bazi_snapshot) {
    require(s->bazi || s->birth_time || s->birth_timezone || s->gender || s->name);
    require(optional_within(s->bazi, 32) && optional_within(s->birth_time, 128) &&
            optional_within(s->birth_timezone, 100) && optional_within(s->gender, 24) && optional_within(s->name, 80));
  }
  const Json written = r;
  require(!written.contains("imageUrl") && !written.contains("image_url"));
  (void)written.dump();
}

void check_filters(std::string_view text) {
  const std::string given(text);
  if (auto status = normalized_biometric_status(given); status && *status) {
    require(normalized_biometric_status(*status) && **normalized_biometric_status(*status) == **status);
  }
  if (auto date = normalized_biometric_date(given, "CODE"); date && *date)
    require(service::valid_utc_timestamp(**date));
  if (auto note = normalized_biometric_message(given); note && *note) {
    require(utf16_unit_count(**note) <= 500 && text_within(**note, 500));
  }
  (void)biometric_module(given);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_filters(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto reply = reply_of(data, size);
  if (!reply) return 0;
  const auto page = tool_record_page<DesktopBiometricRecord>(
      *reply, 30, [](const Json& item) { return public_biometric_record(item, false); });
  for (std::size_t i = 0; i < page.items.size(); ++i) {
    check(page.items[i], false);
    if (i > 0) require(page.items[i - 1].id >= page.items[i].id);
  }
  require(page.limit >= 1 && page.limit <= kMaxToolPageSize);
  (void)Json(page).dump();
  for (bool content : {false, true}) {
    if (auto record = public_biometric_record(*reply, content)) check(*record, content);
  }
  return 0;
}
