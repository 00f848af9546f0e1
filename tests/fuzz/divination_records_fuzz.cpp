// libFuzzer target: arbitrary bytes as a server item or list reply through
// every divination record projection (with and without content), the page
// assembly and the delete summary. No input may crash them, and every record
// they answer must hold only values within its limits.
#include "divination/liuyao_record.h"
#include "divination/meihua_record.h"
#include "divination/qimen_record.h"
#include "divination/record_checks.h"
#include "divination/record_paging.h"
#include "divination/xiao_liu_ren_record.h"
#include "service/json_readers.h"

#include "record_fuzz_checks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace zuvo;
using namespace zuvo::divination;
using namespace zuvo::fuzz;

// Holds the checks that the four record types share, so a Record needs an id, status, matter,
// answer content, three times and a category key under these names. Pass the same include_content
// the projection was called with: it alone decides whether an answer may be present.
template <class Record>
void check_common(const Record& r, bool include_content) {
  require(r.id >= 1);
  require(r.status >= -2 && r.status <= 2);
  require(text_within(r.matter, kMaxMatterChars));
  // Works one way only: without content a present answer fails, while with content asked for the
  // answer may still be absent.
  require(include_content || !r.answer_content);
  require(optional_within(r.created_at, kMaxRecordTimeChars));
  require(optional_within(r.estimated_end_time, kMaxRecordTimeChars));
  require(optional_within(r.updated_at, kMaxRecordTimeChars));
  require(!r.category_key || is_liuyao_category(*r.category_key));
  // The reply must be writable as JSON text.
  (void)Json(r).dump();
}

// An item the projection turns down ends the check at once, since refusing is a valid outcome for
// arbitrary bytes; only an answered record has rules to keep. The three checks below work the same
// way.
void check_liuyao(const Json& item, bool content) {
  auto r = public_liuyao_record(item, content);
  if (!r) return;
  check_common(*r, content);
  require(r->method >= 1 && r->method <= 3);
  require(text_within(r->qike_time, kMaxRecordTimeChars));
  // An empty category name passes before its length is looked at; only a non-empty one is held to
  // 100.
  require(r->category_name.empty() || text_within(r->category_name, 100));
  if (r->lines) {
    require(r->lines->size() == 6);
    // Each kept line goes through the input normaliser again, so a record can't hold a line that
    // the normaliser would refuse from a user.
    for (const LiuyaoLineInput& line : *r->lines) require(normalized_liuyao_line(line).ok());
  }
  if (r->numbers) {
    for (std::uint16_t n : *r->numbers) require(n >= 1 && n <= 999);
  }
}

void check_meihua(const Json& item, bool content) {
  auto r = public_meihua_record(item, content);
  if (!r) return;
  check_common(*r, content);
  require(r->method >= 1 && r->method <= 3);
  require(text_within(r->result, 255));
  // The trigrams, moving line and numbers are each optional on their own; nothing here ties them
  // to the method.
  require(!r->lower_gua || valid_bagua_key(*r->lower_gua));
  require(!r->upper_gua || valid_bagua_key(*r->upper_gua));
  require(!r->moving_yao || (*r->moving_yao >= 1 && *r->moving_yao <= 6));
  require(!r->number1 || (*r->number1 >= 1 && *r->number1 <= 999));
  require(!r->number2 || (*r->number2 >= 1 && *r->number2 <= 999));
}

void check_xiao_liu_ren(const Json& item, bool content) {
  auto r = public_xiao_liu_ren_record(item, content);
  if (!r) return;
  check_common(*r, content);
  require(r->method == 1 || r->method == 2);
  require(!r->heart_number || valid_heart_number(*r->heart_number));
  // Method 1 can't go without its heart number, while method 2 may: with method 2 and no number
  // the first half is already true.
  require(r->method != 1 || r->heart_number);
  require(text_within(r->result, 255));
}

void check_qimen(const Json& item, bool content) {
  auto r = public_qimen_record(item, content);
  if (!r) return;
  check_common(*r, content);
  require(valid_qimen_client_ref(r->client_ref));
  require(r->late_zi_sect == 1 || r->late_zi_sect == 2);
  require(!r->purpose || valid_qimen_purpose(*r->purpose));
  // The pan is bounded a second time, which must still succeed: what the projection let through
  // can't be over the bound itself.
  require(bounded_qimen_pan(r->pan).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = reply_of(data, size);
  if (!value) return 0;

  for (bool content : {false, true}) {
    check_liuyao(*value, content);
    check_meihua(*value, content);
    check_xiao_liu_ren(*value, content);
    check_qimen(*value, content);
  }

  // The same bytes as a list reply.
  for (ItemLocation location : {ItemLocation::Generic, ItemLocation::ContainerOnly}) {
    // The page is asked for with 20 records and no content; the location changes only where the
    // items are looked for.
    auto page = assemble_divination_page<DesktopMeihuaRecord>(
        *value, 20, location, [](const Json& item) { return public_meihua_record(item, false); });
    require(page.limit >= 1 && page.limit <= kMaxPageSize);
    // A reply may state a total smaller than its own list, so the assembled total must be at least
    // the number of items kept.
    require(page.total >= page.items.size());
    // Starts at 1, so an empty or one-item page compares nothing. Order is newest id first with
    // equal neighbours allowed: 9, 9, 4 passes and 4, 9 fails.
    for (std::size_t i = 1; i < page.items.size(); ++i) require(page.items[i - 1].id >= page.items[i].id);
    require(!page.last_id || *page.last_id >= 1);
  }
  // Reads the summary from the "data" field when there is one, otherwise from the whole value, so
  // both wrapped and bare replies are reached.
  const auto summary = delete_summary_from(service::json_field(*value, {"data"}) ? *service::json_field(*value, {"data"})
                                                                                  : *value);
  for (const auto* ids : {&summary.archived, &summary.deleted, &summary.not_found, &summary.skipped}) {
    require(ids->size() <= kMaxSummaryIds);
    for (std::int64_t id : *ids) require(id >= 1);
  }
  return 0;
}
