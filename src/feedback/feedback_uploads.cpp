/*
 * Uploads picked images ahead of the ticket or message that will carry them. The service's address
 * for an image stays in a pending store, and the page receives only a numeric handle and a
 * preview. When a ticket or message is sent, feedback_upload_urls turns handles back into
 * addresses, and consume_feedback_uploads removes them after success. Each entry belongs to one
 * session revision and has a limited life. The pending map is reached only inside with_pending, so
 * its iterators and references must not leave those callbacks.
 */
#include "feedback/feedback_uploads.h"

#include "account/session_request.h"
#include "feedback/feedback_reply.h"
#include "platform/capped_file.h"
#include "service/http_client.h"
#include "service/image_checks.h"
#include "service/json_readers.h"

#include <memory>
#include <set>
#include <utility>

namespace zuvo::feedback {

using namespace service;

namespace {

// 45 seconds, passed to the session request for the image upload only.
constexpr std::chrono::milliseconds kUploadTimeout{45000};
constexpr std::size_t kUploadReplyCap = 1'048'576;
constexpr std::size_t kUploadUrlChars = 4096;

constexpr std::string_view kReadFailed = "FEEDBACK_IMAGE_READ_FAILED";
constexpr std::string_view kInvalidSize = "FEEDBACK_IMAGE_INVALID_SIZE";
constexpr std::string_view kInvalidType = "FEEDBACK_IMAGE_INVALID_TYPE";

Error failure(std::string_view code) {
  return fail(std::string(code));
}

// A clock that a test set back reads as no age at all.
UploadClock::duration age_of(const FeedbackUpload& upload, UploadClock::time_point now) {
  return now > upload.created ? now - upload.created : UploadClock::duration::zero();
}

// The picked file read through one open descriptor, at most the cap and a byte.
Result<std::string> read_picked_image(const std::filesystem::path& path) {
  platform::CappedFileRead read = platform::read_file_capped(path, kFeedbackImageMaxBytes);
  // Something that is not a regular file, such as a folder, is answered as a bad size; other
  // failed reads get the read error. This test must come first, or the next line would catch both.
  if (read.status == platform::CappedFileRead::Status::Failed && read.not_regular) return failure(kInvalidSize);
  if (read.status != platform::CappedFileRead::Status::Content) return failure(kReadFailed);
  // An empty file is refused with the same code as one over the cap.
  if (read.over_cap || read.bytes.empty()) return failure(kInvalidSize);
  return std::move(read.bytes);
}

}  // namespace

// All three keys are written each time, with null for an absent value, so a cancelled pick gives a
// null handle and preview.
void to_json(Json& j, const DesktopFeedbackUploadSummary& summary) {
  j = Json::object();
  j["cancelled"] = summary.cancelled;
  j["handle"] = summary.handle ? Json(*summary.handle) : Json(nullptr);
  j["previewDataUrl"] = summary.preview_data_url ? Json(*summary.preview_data_url) : Json(nullptr);
}

// All or nothing: the result lists one address per handle, in the order given, or is a single
// error. Nothing is removed here, so a failed send can be tried again.
Result<std::vector<std::string>> feedback_upload_urls(FeedbackUploadState& uploads, std::uint64_t revision,
                                                      const std::vector<std::uint64_t>& handles,
                                                      std::size_t max_count) {
  if (handles.size() > max_count) return failure(kInvalidFeedbackUploadHandles);
  std::set<std::uint64_t> seen;
  for (std::uint64_t handle : handles) {
    // Zero and repeats are refused before the store is opened: {7, 7} fails even if 7 is pending,
    // so one upload cannot fill two places.
    if (handle == 0 || !seen.insert(handle).second) return failure(kInvalidFeedbackUploadHandles);
  }
  const auto now = uploads.now();
  auto urls = uploads.with_pending([&](PendingUploads& pending) -> Result<std::vector<std::string>> {
    std::vector<std::string> out;
    for (std::uint64_t handle : handles) {
      auto it = pending.find(handle);
      // An unknown handle, one from another session and one past its lifetime all get the same
      // answer; the caller cannot tell which it was.
      if (it == pending.end() || it->second.revision != revision ||
          age_of(it->second, now) > kFeedbackUploadLifetime) {
        return failure(kFeedbackUploadExpired);
      }
      out.push_back(it->second.url);
    }
    return out;
  });
  if (!urls) return failure(kFeedbackUploadUnavailable);
  return std::move(*urls);
}

void consume_feedback_uploads(FeedbackUploadState& uploads, const std::vector<std::uint64_t>& handles) {
  // A poisoned store is left as it is: the send itself already succeeded.
  (void)uploads.with_pending([&](PendingUploads& pending) {
    // Erasing an absent key does nothing, so a handle discarded while the send was under way
    // causes no trouble. Session ownership is not checked again; callers pass handles that
    // feedback_upload_urls has already accepted.
    for (std::uint64_t handle : handles) pending.erase(handle);
    return true;
  });
}

Result<std::uint64_t> store_feedback_upload(FeedbackUploadState& uploads, std::string url, std::uint64_t revision) {
  // Taken before the limit is checked, so a refused upload leaves its number unused.
  const std::uint64_t handle = uploads.take_handle();
  const auto now = uploads.now();
  auto stored = uploads.with_pending([&](PendingUploads& pending) -> Result<std::uint64_t> {
    // Clears old entries before counting. A store filled by an earlier sign-in is thus emptied on
    // the first upload of the new one and does not block it.
    std::erase_if(pending, [&](const auto& entry) {
      const auto& upload = entry.second;
      return upload.revision != revision ||
             std::chrono::duration_cast<std::chrono::seconds>(age_of(upload, now)) >= kFeedbackUploadLifetime;
    });
    if (pending.size() >= kMaxPendingUploads) return failure("FEEDBACK_UPLOAD_LIMIT_REACHED");
    // emplace leaves an existing entry alone, so this depends on take_handle giving a number that
    // is not in the map.
    pending.emplace(handle, FeedbackUpload{std::move(url), now, revision});
    return handle;
  });
  if (!stored) return failure(kFeedbackUploadUnavailable);
  return std::move(*stored);
}

shell::OpenDialogOptions feedback_open_dialog() {
  // The patterns only narrow what the picker offers; the type is decided later from the file's
  // content.
  return shell::OpenDialogOptions{
      {}, {shell::FileFilter{"JPG, PNG, or WebP image", {"*.jpg", "*.jpeg", "*.png", "*.webp"}}}};
}

Result<DesktopFeedbackUploadSummary> upload_feedback_image_state(const shell::AppHandle& app,
                                                                 account::AuthState& state,
                                                                 FeedbackUploadState& uploads,
                                                                 shell::PlatformServices& platform,
                                                                 const std::optional<std::string>& locale) {
  // Signed out: answered before any dialog opens.
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();

  const auto chosen = platform.choose_open_path(feedback_open_dialog());
  // Closing the dialog is a success with `cancelled` set, not an error.
  if (!chosen) return DesktopFeedbackUploadSummary{true, std::nullopt, std::nullopt};
  if (chosen->empty() || !chosen->is_absolute()) return failure("FEEDBACK_IMAGE_INVALID_PATH");
  auto bytes = read_picked_image(*chosen);
  if (!bytes) return std::move(bytes).take_error();
  // The kind comes from the bytes; the file's name plays no part.
  const auto kind = biometric_image_kind(*bytes);
  if (!kind) return failure(kInvalidType);
  // Built now because the bytes are moved into the form below.
  std::string preview = image_data_url(*kind, *bytes);

  // Copied before the snapshot is moved into the request. It is needed twice after the upload: to
  // detect a session change and to mark the stored entry.
  const std::uint64_t revision = snapshot->revision;
  auto call = account::session_request(app, std::move(*snapshot), HttpMethod::Post, "/v1/feedback/upload-screenshot",
                                       locale, kUploadTimeout);
  if (!call) return std::move(call).take_error();
  // Remembers whether the request was sound before the form was added. Only an error that the form
  // itself brings is reported as a bad image type; an earlier one is not blamed on the image.
  const bool sendable = call->request.build_error().empty();
  std::vector<FormPart> parts;
  parts.push_back(FormPart{"file", std::make_shared<const std::string>(std::move(*bytes)),
                           std::string(kind->file_name), std::string(kind->mime_type)});
  call->request.form(std::move(parts)).body_cap(kUploadReplyCap);
  if (sendable && !call->request.build_error().empty()) return failure(kInvalidType);

  const FeedbackReplyRules rules{"反馈截图", kUploadReplyCap, "FEEDBACK_IMAGE_UPLOAD_FAILED", call->snapshot.ticket};
  auto data = read_feedback_reply(send_once(call->client, call->request, "FEEDBACK_IMAGE_NETWORK_ERROR"), rules);
  if (!data) return std::move(data).take_error();
  auto url = json_text(*data, {"url"}, kUploadUrlChars);
  if (!url) return failure("FEEDBACK_IMAGE_INVALID_RESPONSE");
  // The address is tested before it is stored, so feedback_upload_urls hands out only addresses
  // that passed.
  if (!allowed_biometric_image_url(app, *url)) return failure("FEEDBACK_IMAGE_URL_REJECTED");
  // A sign-out or new sign-in during the upload: the screenshot is not kept.
  if (state.revision() != revision) return failure("AUTH_SESSION_CHANGED");

  auto handle = store_feedback_upload(uploads, std::move(*url), revision);
  if (!handle) return std::move(handle).take_error();
  return DesktopFeedbackUploadSummary{false, *handle, std::move(preview)};
}

// Removes the entry only if it belongs to the current session. A handle that is unknown, already
// used or from another session still gives success, so discarding twice is harmless; only 0 is an
// error.
Result<NoReply> discard_feedback_upload_state(account::AuthState& state, FeedbackUploadState& uploads,
                                              std::uint64_t handle) {
  if (handle == 0) return failure("INVALID_FEEDBACK_UPLOAD_HANDLE");
  auto snapshot = account::stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  const std::uint64_t revision = snapshot->revision;
  auto done = uploads.with_pending([&](PendingUploads& pending) {
    if (auto it = pending.find(handle); it != pending.end() && it->second.revision == revision) pending.erase(it);
    return true;
  });
  if (!done) return failure(kFeedbackUploadUnavailable);
  return NoReply{};
}

Result<DesktopFeedbackUploadSummary> upload_feedback_image(const shell::CommandEnv& env,
                                                           std::optional<std::string> locale) {
  return upload_feedback_image_state(env.app, env.states.get<account::AuthState>(),
                                     env.states.get<FeedbackUploadState>(), env.platform, locale);
}

// Takes no locale, as discarding only edits the local store and builds no request.
Result<NoReply> discard_feedback_upload(const shell::CommandEnv& env, std::uint64_t handle) {
  return discard_feedback_upload_state(env.states.get<account::AuthState>(), env.states.get<FeedbackUploadState>(),
                                       handle);
}

}  // namespace zuvo::feedback
