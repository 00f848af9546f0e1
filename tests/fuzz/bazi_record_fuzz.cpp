// libFuzzer target: arbitrary bytes as the `data` of the bazi list reply (and
// as one record) through the strict decoder and the projection. Decoding
// never throws, and a projected record keeps its limits: at most 12 tags of
// 1 to 48 characters, finite coordinates, a non-empty id, and an id the host
// made up never passes the record id rule. The page writes as strict UTF-8.
#include "bazi/bazi_record.h"
#include "service/input_checks.h"
#include "service/json_readers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(const zuvo::bazi::DesktopBaziRecord& record) {
  using namespace zuvo::service;
  if (record.tags.size() > 12) std::abort();
  for (const std::string& tag : record.tags) {
    if (tag.empty() || code_point_count(tag) > 48) std::abort();
  }
  for (const auto& coordinate : {record.birth_latitude, record.birth_longitude}) {
    if (coordinate && !std::isfinite(*coordinate)) std::abort();
  }
  if (record.id.empty()) std::abort();
  if (record.id.rfind(zuvo::bazi::kLocalRecordIdPrefix, 0) == 0 && valid_record_id(record.id)) std::abort();
  (void)zuvo::Json(record).dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zuvo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto value = service::parse_service_json(text);
  if (!value) return 0;

  if (auto list = bazi::decode_bazi_list_data(*value)) {
    bazi::DesktopBaziRecordPage page;
    for (auto& record : list->list) page.items.push_back(bazi::public_bazi_record(std::move(record)));
    for (const auto& record : page.items) check(record);
    (void)Json(page).dump();
  }
  if (auto record = bazi::decode_bazi_record_data(*value)) check(bazi::public_bazi_record(std::move(*record)));
  return 0;
}
