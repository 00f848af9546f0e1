// The signed-in session: AuthState (the managed state every session-aware
// command reaches), the stored form of the session, and the operations that
// replace, clear and read it. The durable copy lives in the Secret Service
// (session_keychain.h) and nowhere else.
//
// A remote command's use:
//   auto snapshot = stored_session_snapshot(env.states.auth_state);
//   if (!snapshot) return fail(snapshot.error());          // "AUTH_REQUIRED" ...
//   request.bearer(snapshot->session.token);
//   ReplyRules rules{.label = ..., .session = snapshot->ticket};  // the 401 rule
// (session_request.h does the first steps, with the client and common headers.)
//
// Sign-in stores a new session with replace_session; a command that keeps
// data per session compares AuthState::revision() with its snapshot's.
#pragma once

#include "service/reply.h"
#include "account/session_attempts.h"
#include "shell/local_state.h"
#include "shell/result.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zuvo::account {

inline constexpr std::string_view kAuthRequired = "AUTH_REQUIRED";
inline constexpr const char* kSessionStateUnavailable = "登录会话状态不可用";
inline constexpr const char* kQrStateUnavailable = "扫码登录状态不可用";
inline constexpr const char* kBindStateUnavailable = "ACCOUNT_BIND_STATE_UNAVAILABLE";
inline constexpr std::string_view kInvalidSession = "服务器返回了无效会话";
inline constexpr std::string_view kSessionEncodeFailed = "无法准备登录会话";

// Time to live of a saved session when the service gives none in range.
inline constexpr std::uint64_t kDefaultSessionSeconds = 1'209'600;  // 14 days
inline constexpr std::uint64_t kMinSessionSeconds = 60;
inline constexpr std::uint64_t kMaxSessionSeconds = 7'776'000;  // 90 days

// The keychain copy of the session and the session cache.
struct StoredSession {
  std::optional<std::uint64_t> expires_at_unix_seconds;  // none: no known expiry
  std::string token;
  std::uint8_t version = 1;
};

// 24 to 8,192 bytes of UTF-8 without white space or control characters.
bool valid_session_token(std::string_view token);

// The compact JSON form written to the keychain.
std::string stored_session_json(const StoredSession& session);

// The session a keychain text holds: the JSON form (strict: a key given
// twice, a `version` other than 1, a bad token or expiry make it unusable) or
// the bare token of older saves. Nothing when unusable.
std::optional<StoredSession> read_stored_session(std::string_view keychain_text);

// Where the session text is kept. The keychain in the application; tests use
// session_memory_store.h. Every call is made under the session-write lock.
class SessionSecretStore {
 public:
  struct Failure {
    bool unavailable = false;  // the store itself could not be reached
    std::string description;   // the store's own words; never holds the secret
  };

  virtual ~SessionSecretStore() = default;
  // The stored text, nothing when there is no item, or why it cannot be read.
  virtual std::variant<std::optional<std::string>, Failure> read() = 0;
  // Creates or replaces the item; a failure leaves the old one as it was.
  virtual std::optional<Failure> write(const std::string& text) = 0;
  // Deletes the item; a missing item counts as deleted.
  virtual std::optional<Failure> remove() = 0;
};

// One of the three atomic in-progress flags, held until the last copy of the
// claim is gone: every way out of a command releases it, a cancelled or
// dropped task included. Copies may ride in Deferred continuations.
class InProgressClaim {
 public:
  // Lets go of this copy; the flag is released once no copy is left.
  void release() { hold_.reset(); }

 private:
  friend class AuthState;
  explicit InProgressClaim(std::atomic<bool>& flag)
      : hold_(&flag, [](std::atomic<bool>* f) { f->store(false, std::memory_order_release); }) {}
  std::shared_ptr<std::atomic<bool>> hold_;
};

enum class Activity {
  CodeDispatch,  // send_login_code and the account's binding code
  SignIn,        // login_with_code and the start of a QR sign-in
  Refresh,       // ensure_session's renewal
};

class AuthState;

// The revision and a copy of the session, taken before a request.
struct SessionSnapshot {
  std::uint64_t revision = 0;
  StoredSession session;
  service::SessionTicket ticket;  // for ReplyRules::session
};

// Answers a snapshot, or "AUTH_REQUIRED" when no usable session is stored, or
// the store's error text. Loads the keychain copy into the cache once.
Result<SessionSnapshot> stored_session_snapshot(AuthState& state);

// Saves a new session (token trimmed; expires-in outside 60 s to 90 days
// means 14 days) in the keychain, then the cache, and raises the revision.
// Errors: "服务器返回了无效会话", "系统时间不可用", the store's texts.
Result<NoReply> replace_session(AuthState& state, std::string_view token, std::optional<std::uint64_t> expires_in);

// The same only while the revision is still `revision`: false (nothing
// written) when another sign-in, renewal or sign-out came in between.
Result<bool> replace_session_for_revision(AuthState& state, std::uint64_t revision, std::string_view token,
                                          std::optional<std::uint64_t> expires_in);

// Removes the session only while the revision is still `revision`: true when
// removed (a missing keychain item counts as removed), false when the
// session changed after the caller's snapshot and stays.
Result<bool> clear_session_for_revision(AuthState& state, std::uint64_t revision);

// Sign-out: empties the binding attempt, deletes the keychain item, empties
// the cache and raises the revision. The QR attempt is left alone.
Result<NoReply> sign_out_session(AuthState& state);

// Constructed without touching anything outside the process: the keychain
// is reached on first use, so any code may hold the managed states.
class AuthState {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // Composed records that never hold the token (session_save_written).
  using DiagnosticSink = std::function<void(const std::string&)>;

  struct Options {
    std::shared_ptr<SessionSecretStore> store;  // the keychain when empty
    Clock clock;                                // the system clock when empty
    DiagnosticSink diagnostics;                 // discarded when empty
  };

  AuthState() = default;
  explicit AuthState(Options options)
      : store_(std::move(options.store)),
        clock_(std::move(options.clock)),
        diagnostics_(std::move(options.diagnostics)) {}
  AuthState(const AuthState&) = delete;
  AuthState& operator=(const AuthState&) = delete;

  // Grows by 1 on every replace, clear and sign-out; read without a lock.
  std::uint64_t revision() const { return revision_.load(std::memory_order_acquire); }

  // Claims a flag by compare-and-exchange; nothing when another holder has it.
  std::optional<InProgressClaim> try_claim(Activity activity);
  bool in_progress(Activity activity) const;

  // Runs fn(std::optional<QrLoginAttempt>&) -> Result<T> under the QR slot's
  // lock; a holder that threw leaves "扫码登录状态不可用" for good.
  template <class Fn>
  auto with_qr_attempt(Fn&& fn) {
    return qr_lock_.with_lock(kQrStateUnavailable, [&] { return std::forward<Fn>(fn)(qr_attempt_); });
  }
  // The same for the binding slot; "ACCOUNT_BIND_STATE_UNAVAILABLE".
  template <class Fn>
  auto with_binding_attempt(Fn&& fn) {
    return binding_lock_.with_lock(kBindStateUnavailable, [&] { return std::forward<Fn>(fn)(binding_attempt_); });
  }

  // Whole Unix seconds of this state's clock, or "系统时间不可用".
  Result<std::uint64_t> now_unix_seconds() const;

 private:
  friend Result<SessionSnapshot> stored_session_snapshot(AuthState&);
  friend Result<NoReply> replace_session(AuthState&, std::string_view, std::optional<std::uint64_t>);
  friend Result<bool> replace_session_for_revision(AuthState&, std::uint64_t, std::string_view,
                                                   std::optional<std::uint64_t>);
  friend Result<bool> clear_session_for_revision(AuthState&, std::uint64_t);
  friend Result<NoReply> sign_out_session(AuthState&);
  friend struct SessionWriter;

  std::atomic<bool>& flag(Activity activity);

  // Set on first use, under the write lock.
  std::shared_ptr<SessionSecretStore> store_;
  std::unique_ptr<service::SessionHooks> hooks_;  // the 401 rule of the tickets handed out
  Clock clock_;
  DiagnosticSink diagnostics_;

  shell::PoisoningMutex binding_lock_;
  std::optional<AccountBindingAttempt> binding_attempt_;
  shell::PoisoningMutex qr_lock_;
  std::optional<QrLoginAttempt> qr_attempt_;
  shell::PoisoningMutex write_lock_;  // guards no data: one session operation at a time
  shell::PoisoningMutex cache_lock_;  // taken only inside the write lock
  std::optional<StoredSession> cache_;
  std::atomic<std::uint64_t> revision_{0};  // raised only under the write lock

  std::atomic<bool> code_dispatch_{false};
  std::atomic<bool> sign_in_{false};
  std::atomic<bool> refresh_{false};
};

}  // namespace zuvo::account
