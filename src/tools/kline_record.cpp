/*
 * Builds K-line records by handing the work to the peach-blossom functions and converting their
 * result. Server items and saved inputs both pass through `kline_from_taohua`, so the choice of
 * the report value is made in one place.
 */
#include "tools/kline_record.h"

#include "shell/record_args.h"

#include <utility>

namespace zuvo::tools {

namespace {

// Takes the record apart: the shared fields are moved over as a base part, then the answer, or the
// analysis when there is no answer, becomes the single report value.
DesktopKlineRecord kline_from_taohua(DesktopTaohuaRecord&& taohua) {
  DesktopKlineRecord record;
  static_cast<TaohuaRecordFields&>(record) = std::move(static_cast<TaohuaRecordFields&>(taohua));
  record.answer_content = taohua.answer_content ? std::move(taohua.answer_content) : std::move(taohua.analysis_result);
  return record;
}

}  // namespace

std::optional<std::string> KlineListInput::read_arg(const Json& value, KlineListInput& out) {
  KlineListInput read;
  auto error = shell::RecordArgs(value, "KlineListInput")
                   .optional("lastId", read.last_id)
                   .optional("limit", read.limit)
                   .optional("status", read.status)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const DesktopKlineRecord& record) {
  j = Json::object();
  // The key is left out, not null, when there is no report.
  if (record.answer_content) j["answerContent"] = *record.answer_content;
  write_taohua_fields(j, record);
}

std::optional<DesktopKlineRecord> public_kline_record(const Json& item, bool include_content) {
  auto taohua = public_taohua_record(item, include_content);
  if (!taohua) return std::nullopt;
  return kline_from_taohua(std::move(*taohua));
}

Json kline_save_payload(const KlineSaveInput& input) {
  // The empty last member is the question, which a K-line input does not have.
  return taohua_save_payload(TaohuaSaveInput{input.person_info, input.dayun_list, std::nullopt});
}

DesktopKlineRecord kline_record_from_input(const KlineSaveInput& input, std::int64_t id) {
  return kline_from_taohua(taohua_record_from_input(id, TaohuaSaveInput{input.person_info, input.dayun_list, {}}));
}

}  // namespace zuvo::tools
