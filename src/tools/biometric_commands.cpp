/*
 * Carries out the commands on palm and face readings: list, delete, upload of a picked photo and
 * load of a stored one. The commands at the end take the account state, platform services and
 * image hosts from the environment and pass them to functions that do the work. Upload runs
 * straight through from input checks to dialog, file, request and reply, while the photo load
 * first fetches the full record and then downloads the image it names. Failures travel back as
 * error codes, and the first one ends the command.
 */
#include "tools/biometric_commands.h"

#include "account/session_request.h"
#include "platform/capped_file.h"
#include "service/http_client.h"
#include "service/image_download.h"
#include "service/json_readers.h"
#include "service/reply.h"
#include "shell/record_args.h"
#include "tools/tool_records.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace zuvo::tools {

using namespace service;

namespace {

constexpr std::chrono::milliseconds kUploadTimeout{60000};
constexpr std::chrono::milliseconds kDownloadTimeout{30000};
constexpr std::size_t kUploadReplyCap = 1'048'576;
constexpr std::size_t kReportReplyCap = 4'194'304;
constexpr std::size_t kImageUrlChars = 4096;

constexpr std::string_view kInvalidPath = "BIOMETRIC_IMAGE_INVALID_PATH";
constexpr std::string_view kReadFailed = "BIOMETRIC_IMAGE_READ_FAILED";
constexpr std::string_view kInvalidSize = "BIOMETRIC_IMAGE_INVALID_SIZE";
constexpr std::string_view kInvalidType = "BIOMETRIC_IMAGE_INVALID_TYPE";
constexpr std::string_view kLoadFailed = "BIOMETRIC_IMAGE_LOAD_FAILED";
constexpr std::string_view kUploadInvalid = "BIOMETRIC_UPLOAD_INVALID_RESPONSE";

Error failure(std::string_view code) {
  return fail(std::string(code));
}

// The lower bound refuses an empty file, which the reader's cap alone would let through.
bool within_bounds(std::size_t size) {
  return size >= 1 && size <= kBiometricImageMaxBytes;
}

// Changes A to Z only, whatever the C locale; bytes of multi-byte characters stay as they are.
std::string ascii_lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

// A plain text field: the last two values, file name and content type, are filled for the image
// part only.
FormPart field(std::string name, std::string value) {
  return FormPart{std::move(name), std::make_shared<const std::string>(std::move(value)), {}, {}};
}

// A photo that is gone is a successful answer with no image and the flag set, not an error.
DesktopFeedbackImageData expired() {
  return DesktopFeedbackImageData{std::nullopt, true};
}

// The stored photo of a record: expired answers, the allow-list, then the
// one download (the token only to the API origin).
Result<DesktopFeedbackImageData> download_stored_photo(const shell::AppHandle& app, const Json& record,
                                                       const std::string& token, const ImageHostPolicy& hosts) {
  // The deletion time is looked at before the URL, so a record that still has both counts as
  // expired and nothing is downloaded.
  if (json_text(record, {"imageDeletedAt", "image_deleted_at"}, 128)) return expired();
  const auto stored = json_text(record, {"imageUrl", "image_url"}, kImageUrlChars);
  if (!stored) return expired();
  // The URL comes out of a service reply, so it has to pass the host policy before any request is
  // made for it.
  const auto allowed = allowed_image_url(*stored, hosts);
  if (!allowed) return failure("BIOMETRIC_IMAGE_URL_REJECTED");

  return download_allowed_image(app, *allowed, token, kBiometricImageMaxBytes, kDownloadTimeout,
                                {"BIOMETRIC_IMAGE_NETWORK_ERROR", kLoadFailed, kInvalidSize, kInvalidType});
}

}  // namespace

// The order of these calls is the order of the array form: [true, null, "palmistry", null] is
// consent, no baziId, module, no message. All four places must be there, even for absent optional
// members, as a shorter array is an error. Reordering the calls would change what callers using
// the array form send. The values are only checked for type here; the upload checks their meaning.
std::optional<std::string> BiometricUploadInput::read_arg(const Json& value, BiometricUploadInput& out) {
  BiometricUploadInput read;
  auto error = shell::RecordArgs(value, "BiometricUploadInput")
                   .required("aiConsent", read.ai_consent)
                   .optional("baziId", read.bazi_id)
                   .required("module", read.module)
                   .optional("userMessage", read.user_message)
                   .finish();
  // Assigned only on success, so a failed read leaves the caller's object untouched.
  if (!error) out = std::move(read);
  return error;
}

// Absent values are written as null, so the page finds all three keys even after a cancelled
// dialog.
void to_json(Json& j, const DesktopBiometricUploadSummary& summary) {
  j = Json::object();
  j["cancelled"] = summary.cancelled;
  j["previewDataUrl"] = summary.preview_data_url ? Json(*summary.preview_data_url) : Json(nullptr);
  j["record"] = summary.record ? Json(*summary.record) : Json(nullptr);
}

// The filter only narrows what the dialog offers; a file with a matching name can still be refused
// for its bytes.
shell::OpenDialogOptions biometric_open_dialog() {
  return shell::OpenDialogOptions{
      {}, {shell::FileFilter{"JPG, PNG, or WebP image", {"*.jpg", "*.jpeg", "*.png", "*.webp"}}}};
}

Result<std::string> read_biometric_image_file(const std::filesystem::path& path) {
  // Opened once and checked through the open descriptor; at most the cap
  // and one byte are read, so a file that grew after its size was taken is
  // refused without holding it whole.
  platform::CappedFileRead read = platform::read_file_capped(path, kBiometricImageMaxBytes);
  // Has to come before the general check: a folder or device also ends as Failed, but is reported
  // as a wrong size, not as a read error.
  if (read.status == platform::CappedFileRead::Status::Failed && read.not_regular) return failure(kInvalidSize);
  if (read.status != platform::CappedFileRead::Status::Content) return failure(kReadFailed);
  // 0 bytes and 8,388,609 bytes are refused, 8,388,608 bytes pass.
  if (read.over_cap || !within_bounds(read.bytes.size())) return failure(kInvalidSize);
  // The explicit move matters, since a member of a local object would otherwise be copied, here up
  // to 8 MiB.
  return std::move(read.bytes);
}

Deferred<BiometricReportValue> fetch_biometric_report_value(const shell::AppHandle& app, account::AuthState& state,
                                                            BiometricModule module, std::int64_t record_id,
                                                            const std::string& locale) {
  // Checked before the session is touched, so a bad id costs no request.
  if (record_id < 1) return failure("INVALID_BIOMETRIC_RECORD_ID");
  const std::string path = "/v1/" + biometric_family(module).path + "/report/" + std::to_string(record_id);
  auto call = account::session_request(app, state, HttpMethod::Get, path, locale);
  if (!call) return std::move(call).take_error();
  // The same cap goes to the request and to the reply rules below; change both together.
  call->request.body_cap(kReportReplyCap);

  // The rules own their texts: the continuation runs after this returns.
  struct ReportRules {
    std::string label;
    SessionTicket session;
    std::string token;
  };
  // The token is kept beside the rules so that a later photo download runs under the same session
  // that fetched the record, even if the account state has changed by then.
  ReportRules owned{biometric_label(module, "报告"), call->snapshot.ticket, call->snapshot.session.token};
  return send_idempotent_get(call->client, std::move(call->request), "BIOMETRIC_REPORT_NETWORK_ERROR")
      .then([owned = std::move(owned)](Result<HttpResponse> response) -> Result<BiometricReportValue> {
        // A failure in transport passes through with its own code; the reply rules apply only once
        // there is a response.
        if (!response) return std::move(response).take_error();
        const ReplyRules rules{.label = owned.label,
                               .cap = kReportReplyCap,
                               .failed_code = "BIOMETRIC_REPORT_LOAD_FAILED",
                               .invalid_code = "BIOMETRIC_REPORT_INVALID_RESPONSE",
                               .session = owned.session};
        auto data = read_typed_reply(*response, rules);
        if (!data) return std::move(data).take_error();
        return BiometricReportValue{std::move(*data), owned.token};
      });
}

// Runs to its end before it returns, unlike the Deferred commands here: the dialog, the file read
// and the request all happen inside the call. The steps go from cheap to costly, so wrong input is
// answered before the user picks a file, and a wrong file before anything is sent.
Result<DesktopBiometricUploadSummary> upload_biometric_image_state(const shell::AppHandle& app,
                                                                   account::AuthState& state,
                                                                   shell::PlatformServices& platform,
                                                                   BiometricUploadInput input,
                                                                   const std::optional<std::string>& locale) {
  if (!input.ai_consent) return failure("BIOMETRIC_CONSENT_REQUIRED");
  auto module = biometric_module(input.module);
  if (!module) return std::move(module).take_error();
  // No id at all is fine; a given one must be at least 1.
  if (input.bazi_id && *input.bazi_id < 1) return failure("INVALID_BIOMETRIC_BAZI_ID");
  auto message = normalized_biometric_message(input.user_message);
  if (!message) return std::move(message).take_error();
  // Signed out: answered before any dialog opens.
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();

  const auto chosen = platform.choose_open_path(biometric_open_dialog());
  // Closing the dialog is a successful answer with `cancelled` set, so the page has no error to
  // show.
  if (!chosen) return DesktopBiometricUploadSummary{true, std::nullopt, std::nullopt};
  // A relative path would depend on the process's working directory, so it is refused.
  if (chosen->empty() || !chosen->is_absolute()) return failure(kInvalidPath);
  auto bytes = read_biometric_image_file(*chosen);
  if (!bytes) return std::move(bytes).take_error();
  // The kind comes from the bytes; the file's name plays no part.
  const auto kind = biometric_image_kind(*bytes);
  if (!kind) return failure(kInvalidType);
  // Must be made before the bytes are moved into the form below; afterwards the string no longer
  // holds the photo.
  std::string preview = image_data_url(*kind, *bytes);

  // The normalised language is used twice: in lower case as a form field, and unchanged as the
  // locale of the session request.
  const std::string language = normalized_locale(locale);
  std::vector<FormPart> parts;
  parts.push_back(FormPart{"image", std::make_shared<const std::string>(std::move(*bytes)),
                           std::string(kind->file_name), std::string(kind->mime_type)});
  parts.push_back(field("language", ascii_lower(language)));
  // An absent id or message leaves its field out of the form instead of sending it empty.
  if (input.bazi_id) parts.push_back(field("baziId", std::to_string(*input.bazi_id)));
  // The first star opens the Result, the second the optional inside it.
  if (*message) parts.push_back(field("userMessage", std::move(**message)));

  const ToolFamily& family = biometric_family(*module);
  // Uses the snapshot taken before the dialog instead of reading the account state again, so a
  // change of account while the dialog is open does not alter whose session is used.
  auto call = account::session_request(app, std::move(*snapshot), HttpMethod::Post, "/v1/" + family.path, language,
                                       kUploadTimeout);
  if (!call) return std::move(call).take_error();
  // Remembers whether the request was good before the form was added. Only an error that the form
  // itself brings in is reported as a wrong image type; an earlier one goes on to send_once and is
  // reported from there.
  const bool sendable = call->request.build_error().empty();
  call->request.form(std::move(parts)).body_cap(kUploadReplyCap);
  if (sendable && !call->request.build_error().empty()) return failure(kInvalidType);
  // An upload creates a reading, so a repeated one could create a second; it does not take the
  // idempotent route of the report fetch.
  auto response = send_once(call->client, call->request, "BIOMETRIC_UPLOAD_NETWORK_ERROR");
  if (!response) return std::move(response).take_error();

  const ReplyRules rules{.label = family.save_label,
                         .cap = kUploadReplyCap,
                         .failed_code = "BIOMETRIC_UPLOAD_FAILED",
                         .invalid_code = kUploadInvalid,
                         .session = call->snapshot.ticket};
  auto data = read_typed_reply(*response, rules);
  if (!data) return std::move(data).take_error();
  // The reply must hold a record with an id of at least 1, or it counts as invalid. `false` leaves
  // the narrative text out of the summary.
  auto record = public_biometric_record(record_value(*data), false);
  if (!record) return failure(kUploadInvalid);
  // The preview is made from the local file, so showing it needs no download.
  return DesktopBiometricUploadSummary{false, std::move(preview), std::move(*record)};
}

// Joins two requests: the record is fetched first, because the photo's URL is not given to the
// page and has to be read from there. The app handle and the hosts are captured by value, since
// the continuation can run after this function has returned; the module text is used only before
// that.
Deferred<DesktopFeedbackImageData> load_biometric_image_state(const shell::AppHandle& app, account::AuthState& state,
                                                              const std::string& module, std::int64_t record_id,
                                                              const std::optional<std::string>& locale,
                                                              ImageHostPolicy hosts) {
  auto checked = biometric_module(module);
  if (!checked) return std::move(checked).take_error();
  return fetch_biometric_report_value(app, state, *checked, record_id, normalized_locale(locale))
      .then([app, hosts = std::move(hosts)](Result<BiometricReportValue> value) -> Result<DesktopFeedbackImageData> {
        if (!value) return std::move(value).take_error();
        return download_stored_photo(app, record_value(value->data), value->token, hosts);
      });
}

Deferred<DesktopBiometricRecordPage> list_biometric_records(const shell::CommandEnv& env,
                                                            std::optional<std::string> locale,
                                                            BiometricListInput query) {
  // All filters are checked before the account state is looked up.
  auto checked = checked_biometric_list(query);
  if (!checked) return std::move(checked).take_error();
  // Moving the plan while reading the module in the same call is fine in any evaluation order, as
  // they are separate members. List rows are built without the narrative; a row that gives no
  // record is left to list_tool_records.
  return list_tool_records<DesktopBiometricRecord>(
      env.app, env.states.get<account::AuthState>(), locale, biometric_family(checked->module),
      std::move(checked->plan), [](const Json& item) { return public_biometric_record(item, false); });
}

Result<NoReply> delete_biometric_records(const shell::CommandEnv& env, std::string module,
                                         std::vector<std::int64_t> ids, std::optional<std::string> locale) {
  auto checked = biometric_module(module);
  if (!checked) return std::move(checked).take_error();
  // Only the module is checked here; the ids go on as given.
  return delete_tool_records(env.app, env.states.get<account::AuthState>(), locale, biometric_family(*checked), ids);
}

Result<DesktopBiometricUploadSummary> upload_biometric_image(const shell::CommandEnv& env, BiometricUploadInput input,
                                                             std::optional<std::string> locale) {
  return upload_biometric_image_state(env.app, env.states.get<account::AuthState>(), env.platform, std::move(input),
                                      locale);
}

Deferred<DesktopFeedbackImageData> load_biometric_image(const shell::CommandEnv& env, std::string module,
                                                        std::int64_t record_id, std::optional<std::string> locale) {
  // The host list is built per call and moved along the chain, so it outlives this function.
  return load_biometric_image_state(env.app, env.states.get<account::AuthState>(), module, record_id, locale,
                                    biometric_image_hosts(env.app));
}

}  // namespace zuvo::tools
