// Screenshots picked for a ticket or a reply, uploaded at once and held in
// memory until the ticket or message that names them is accepted. The page
// only ever sees numeric handles and a preview; the service's URLs stay here,
// bound to the session revision they were uploaded under, for one hour.
#pragma once

#include "account/session_store.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/platform_services.h"
#include "shell/result.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zuvo::feedback {

inline constexpr std::string_view kInvalidFeedbackUploadHandles = "INVALID_FEEDBACK_UPLOAD_HANDLES";
inline constexpr std::string_view kFeedbackUploadExpired = "FEEDBACK_UPLOAD_EXPIRED";
inline constexpr std::string_view kFeedbackUploadUnavailable = "FEEDBACK_UPLOAD_UNAVAILABLE";
inline constexpr std::size_t kFeedbackImageMaxBytes = 5'242'880;
inline constexpr std::size_t kMaxPendingUploads = 20;
inline constexpr std::chrono::seconds kFeedbackUploadLifetime{3600};

using UploadClock = std::chrono::steady_clock;

struct FeedbackUpload {
  std::string url;
  UploadClock::time_point created;
  std::uint64_t revision = 0;
};

using PendingUploads = std::map<std::uint64_t, FeedbackUpload>;

class FeedbackUploadState {
 public:
  using Now = std::function<UploadClock::time_point()>;

  FeedbackUploadState() : FeedbackUploadState(Now{}) {}
  // `now` stands in for the monotonic clock (tests); empty: the real one.
  explicit FeedbackUploadState(Now now) : now_(std::move(now)) {}
  FeedbackUploadState(const FeedbackUploadState&) = delete;
  FeedbackUploadState& operator=(const FeedbackUploadState&) = delete;

  UploadClock::time_point now() const { return now_ ? now_() : UploadClock::now(); }

  // The next handle, taken outside the lock: a refused upload uses it up.
  std::uint64_t take_handle() { return next_handle_.fetch_add(1, std::memory_order_relaxed) + 1; }
  std::uint64_t handles_issued() const { return next_handle_.load(std::memory_order_relaxed); }

  // fn(pending) under the lock; nothing once a holder has left it by an
  // exception (the map may be half-changed), which poisons it for good.
  template <class F>
  auto with_pending(F&& fn) -> std::optional<std::invoke_result_t<F&, PendingUploads&>> {
    std::lock_guard lock(mutex_);
    if (poisoned_) return std::nullopt;
    try {
      return fn(pending_);
    } catch (...) {
      poisoned_ = true;
      throw;
    }
  }

 private:
  Now now_;
  std::atomic<std::uint64_t> next_handle_{0};
  std::mutex mutex_;
  bool poisoned_ = false;
  PendingUploads pending_;
};

// The reply of an upload.
struct DesktopFeedbackUploadSummary {
  bool cancelled = false;
  std::optional<std::uint64_t> handle;
  std::optional<std::string> preview_data_url;
};
void to_json(Json& j, const DesktopFeedbackUploadSummary& summary);

// The URLs of `handles` in their order: at most `max_count`, none 0 or
// repeated ("INVALID_FEEDBACK_UPLOAD_HANDLES"); each pending under `revision`
// and at most an hour old ("FEEDBACK_UPLOAD_EXPIRED"). Nothing is removed.
Result<std::vector<std::string>> feedback_upload_urls(FeedbackUploadState& uploads, std::uint64_t revision,
                                                      const std::vector<std::uint64_t>& handles,
                                                      std::size_t max_count);

// Drops the handles once their ticket or message was accepted.
void consume_feedback_uploads(FeedbackUploadState& uploads, const std::vector<std::uint64_t>& handles);

// Keeps an uploaded URL under a new handle after pruning the entries an hour
// old or of another revision; at 20 left: "FEEDBACK_UPLOAD_LIMIT_REACHED".
Result<std::uint64_t> store_feedback_upload(FeedbackUploadState& uploads, std::string url, std::uint64_t revision);

// The dialog a screenshot is picked in: one filter, no title.
shell::OpenDialogOptions feedback_open_dialog();

Result<DesktopFeedbackUploadSummary> upload_feedback_image_state(const shell::AppHandle& app,
                                                                 account::AuthState& state,
                                                                 FeedbackUploadState& uploads,
                                                                 shell::PlatformServices& platform,
                                                                 const std::optional<std::string>& locale);
Result<NoReply> discard_feedback_upload_state(account::AuthState& state, FeedbackUploadState& uploads,
                                              std::uint64_t handle);

// The commands (arguments in the table's order).
Result<DesktopFeedbackUploadSummary> upload_feedback_image(const shell::CommandEnv& env,
                                                           std::optional<std::string> locale);
Result<NoReply> discard_feedback_upload(const shell::CommandEnv& env, std::uint64_t handle);

}  // namespace zuvo::feedback
