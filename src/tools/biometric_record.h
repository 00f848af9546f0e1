// Palm and face readings (`/v1/palmistry`, `/v1/physiognomy`): the module
// rule every command of the family shares, the list filters, the note and
// the record the page gets for one server item. A record is made by its
// photo upload (biometric_commands.h), never by a save.
#pragma once

#include "platform/json.h"
#include "shell/result.h"
#include "tools/tool_paging.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::tools {

inline constexpr std::string_view kInvalidBiometricModule = "INVALID_BIOMETRIC_MODULE";

enum class BiometricModule { Palmistry, Physiognomy };

// The trimmed text must be exactly "palmistry" or "physiognomy".
Result<BiometricModule> biometric_module(std::string_view text);

// The module's row: its path after "/v1/" (never the caller's text), its
// context labels and its codes, on the tool record frame.
const ToolFamily& biometric_family(BiometricModule module);
// "手相" or "面相", followed by what the label names.
std::string biometric_label(BiometricModule module, std::string_view what);

struct BiometricListInput {
  std::optional<std::string> end_date;
  std::optional<std::int64_t> last_id;
  std::optional<std::uint32_t> limit;
  std::string module;
  std::optional<std::string> start_date;
  std::optional<std::string> status;

  static std::optional<std::string> read_arg(const Json& value, BiometricListInput& out);
};

struct DesktopBiometricBaziSnapshot {
  std::optional<std::string> bazi;
  std::optional<std::string> birth_time;
  std::optional<std::string> birth_timezone;
  std::optional<std::string> gender;
  std::optional<std::string> name;
};

struct DesktopBiometricRecord {
  std::optional<std::int64_t> bazi_id;
  std::optional<DesktopBiometricBaziSnapshot> bazi_snapshot;
  std::string created_at;
  std::optional<std::string> end_time;
  std::optional<std::string> estimated_end_time;
  bool has_image = false;
  std::int64_t id = 0;
  std::optional<std::string> image_deleted_at;
  std::optional<std::string> language;
  std::optional<std::string> narrative_markdown;  // only with the include-content flag
  std::optional<std::string> start_time;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
  std::optional<std::string> user_message;
};

void to_json(Json& j, const DesktopBiometricBaziSnapshot& snapshot);
void to_json(Json& j, const DesktopBiometricRecord& record);

using DesktopBiometricRecordPage = RecordCursorPage<DesktopBiometricRecord>;

// Nothing (no filter), or 1 to 6 distinct report statuses of -2..3 joined by
// commas ("2 , 3" gives "2,3"), else "INVALID_BIOMETRIC_STATUS".
Result<std::optional<std::string>> normalized_biometric_status(const std::optional<std::string>& text);

// Nothing, or the trimmed strict UTC timestamp; a blank text is `code` too.
Result<std::optional<std::string>> normalized_biometric_date(const std::optional<std::string>& text,
                                                             std::string_view code);

// The record of one server item, or nothing without an id of at least 1.
// The image URL never reaches the record; the narrative only with the flag.
std::optional<DesktopBiometricRecord> public_biometric_record(const Json& item, bool include_content);

// The checked list request: the module, then cursor, status and the dates
// (no range check), then the page size. The query begins page=1 and `limit`.
struct BiometricListPlan {
  BiometricModule module = BiometricModule::Palmistry;
  ToolListPlan plan;
};
Result<BiometricListPlan> checked_biometric_list(const BiometricListInput& query);

// Nothing for an absent or blank note; else the trimmed note of at most 500
// UTF-16 units with TAB, LF and CR its only controls, or
// "INVALID_BIOMETRIC_MESSAGE".
Result<std::optional<std::string>> normalized_biometric_message(const std::optional<std::string>& text);

}  // namespace zuvo::tools
