// The palm and face reading commands: the list and delete on the tool record
// frame, the upload of a photo picked in the native open dialog, which makes
// a new reading, and the load of the photo the service still keeps for a
// reading. The full record fetch is shared with the report reading.
#pragma once

#include "account/session_store.h"
#include "platform/json.h"
#include "service/image_checks.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/platform_services.h"
#include "shell/result.h"
#include "tools/biometric_record.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::tools {

using service::DesktopFeedbackImageData;

// A photo, uploaded or downloaded, holds 1 byte to 8 MiB.
inline constexpr std::size_t kBiometricImageMaxBytes = 8'388'608;

struct BiometricUploadInput {
  bool ai_consent = false;
  std::optional<std::int64_t> bazi_id;
  std::string module;
  std::optional<std::string> user_message;

  static std::optional<std::string> read_arg(const Json& value, BiometricUploadInput& out);
};

struct DesktopBiometricUploadSummary {
  bool cancelled = false;
  std::optional<std::string> preview_data_url;
  std::optional<DesktopBiometricRecord> record;
};

void to_json(Json& j, const DesktopBiometricUploadSummary& summary);

// The dialog the photo is picked in: one filter, no title, no start folder.
shell::OpenDialogOptions biometric_open_dialog();

// A picked file read whole through one open descriptor:
// "BIOMETRIC_IMAGE_READ_FAILED" when it cannot be opened or read,
// "BIOMETRIC_IMAGE_INVALID_SIZE" unless it is a regular file of 1 byte to
// 8 MiB, before reading and after (it may have grown).
Result<std::string> read_biometric_image_file(const std::filesystem::path& path);

// The full record of one reading and the token it was fetched with.
struct BiometricReportValue {
  Json data;
  std::string token;
};

// GET /v1/{module}/report/{id} with the session (one retry): `data` or the
// family's report codes. `locale` is already normalised.
Deferred<BiometricReportValue> fetch_biometric_report_value(const shell::AppHandle& app, account::AuthState& state,
                                                            BiometricModule module, std::int64_t record_id,
                                                            const std::string& locale);

Deferred<DesktopBiometricRecordPage> list_biometric_records(const shell::CommandEnv& env,
                                                            std::optional<std::string> locale,
                                                            BiometricListInput query);
Result<NoReply> delete_biometric_records(const shell::CommandEnv& env, std::string module,
                                         std::vector<std::int64_t> ids, std::optional<std::string> locale);
Result<DesktopBiometricUploadSummary> upload_biometric_image(const shell::CommandEnv& env, BiometricUploadInput input,
                                                             std::optional<std::string> locale);
Deferred<DesktopFeedbackImageData> load_biometric_image(const shell::CommandEnv& env, std::string module,
                                                        std::int64_t record_id, std::optional<std::string> locale);

// The same on given states and image hosts (the commands pass the managed
// ones and biometric_image_hosts of the app).
Result<DesktopBiometricUploadSummary> upload_biometric_image_state(const shell::AppHandle& app,
                                                                   account::AuthState& state,
                                                                   shell::PlatformServices& platform,
                                                                   BiometricUploadInput input,
                                                                   const std::optional<std::string>& locale);
Deferred<DesktopFeedbackImageData> load_biometric_image_state(const shell::AppHandle& app, account::AuthState& state,
                                                              const std::string& module, std::int64_t record_id,
                                                              const std::optional<std::string>& locale,
                                                              service::ImageHostPolicy hosts);

}  // namespace zuvo::tools
