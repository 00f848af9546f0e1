/*
 * Checks a dream entry on its way to a save and projects a server item into the record that
 * to_json writes. On the way in, read_arg fills a DreamSaveInput from JSON and
 * normalized_dream_save_input swaps both texts for their checked forms. On the way out,
 * public_dream_record drops items without a usable id or text and reads the rest leniently.
 */
#include "tools/dream_record.h"

#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"
#include "tools/tool_checks.h"

#include <utility>

namespace zuvo::tools {

using service::json_i64;
using service::json_text;

namespace {

constexpr std::size_t kMinDreamUnits = 10;
constexpr std::size_t kMaxDreamUnits = 800;
// Counted in characters, while the save counts UTF-16 units. A character outside the basic plane
// is one here and two there, so a text the save accepts never exceeds this limit.
constexpr std::size_t kMaxDreamChars = 800;

}  // namespace

std::optional<std::string> DreamSaveInput::read_arg(const Json& value, DreamSaveInput& out) {
  DreamSaveInput read;
  auto error = shell::RecordArgs(value, "DreamSaveInput")
                   .required("dreamContent", read.dream_content)
                   .required("dreamDate", read.dream_date)
                   .finish();
  // The caller's object is replaced only after a full read; on an error it keeps its old content.
  if (!error) out = std::move(read);
  return error;
}

void to_json(Json& j, const DesktopDreamRecord& record) {
  j = Json::object();
  if (record.answer_content) j["answerContent"] = *record.answer_content;
  j["createdAt"] = record.created_at;
  j["dreamContent"] = record.dream_content;
  j["estimatedEndTime"] = text_or_null(record.estimated_end_time);
  j["id"] = record.id;
  j["status"] = static_cast<int>(record.status);
  j["updatedAt"] = text_or_null(record.updated_at);
}

Result<DreamSaveInput> normalized_dream_save_input(DreamSaveInput input) {
  auto date = service::normalized_liuyao_datetime(input.dream_date);
  if (!date) return fail(std::string(kInvalidDreamDate));
  auto content = normalized_multiline_text(input.dream_content, kMinDreamUnits, kMaxDreamUnits, kInvalidDreamContent);
  if (!content) return std::move(content).take_error();
  // Both members are texts, so the order must follow the struct, content then date, the reverse of
  // the checks.
  return DreamSaveInput{std::move(*content), std::move(*date)};
}

std::optional<DesktopDreamRecord> public_dream_record(const Json& item, bool include_content) {
  const auto id = json_i64(item, {"id"});
  if (!id || *id < 1) return std::nullopt;
  auto content = json_text(item, {"dreamContent", "dream_content", "content"}, kMaxDreamChars);
  if (!content) return std::nullopt;

  DesktopDreamRecord record;
  record.id = *id;
  record.status = tool_record_status(item);
  record.dream_content = std::move(*content);
  // `report` comes first here: the interpretation the service wrote last.
  record.answer_content =
      bounded_qiming_field(item, {"report", "answerContent", "answer_content", "result"}, include_content);
  record.created_at =
      json_text(item, {"createdAt", "created_at", "dreamDate", "dream_date"}, kRecordTimeChars).value_or("");
  record.estimated_end_time = json_text(item, {"estimatedEndTime", "estimated_end_time"}, kRecordTimeChars);
  record.updated_at = json_text(item, {"updatedAt", "updated_at"}, kRecordTimeChars);
  return record;
}

}  // namespace zuvo::tools
