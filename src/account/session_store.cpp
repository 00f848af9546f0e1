/*
 * Keeps the signed-in session in step across the secret store, the cache in AuthState and a
 * revision counter. A snapshot loads the store only when the cache is empty; replacing and
 * clearing change the store first, the cache second and the counter last. The counter lets a slow
 * command find out that the session it started with is gone. SessionWriter takes no write lock
 * itself, so it must be reached through the functions at the end, which do.
 */
#include "account/session_store.h"

#include "service/json_readers.h"
#include "account/session_keychain.h"

#include <exception>
#include <limits>
#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

constexpr std::size_t kMinTokenBytes = 24;
constexpr std::size_t kMaxTokenBytes = 8192;

constexpr std::string_view kKeychainUnavailable = "keychain unavailable: ";
constexpr std::string_view kWriteFailed = "无法安全保存登录会话: ";
constexpr std::string_view kReadFailed = "could not read the saved session: ";
constexpr std::string_view kRemoveFailed = "could not remove the saved session: ";

// Trimmed text, or nothing when the bytes are not UTF-8 (trimming needs code points).
std::optional<std::string_view> trimmed(std::string_view text) {
  if (!is_valid_utf8(text)) return std::nullopt;
  return trim_unicode_whitespace(text);
}

// An unreachable store gets the same prefix whichever operation met it; the operation's own prefix
// serves the other failures.
std::string store_error(std::string_view prefix, const SessionSecretStore::Failure& failure) {
  if (failure.unavailable) return std::string(kKeychainUnavailable) + failure.description;
  return std::string(prefix) + failure.description;
}

// `expiresAtUnixSeconds`: absent or null, else an unsigned 64-bit integer.
bool read_expiry(const Json& object, std::optional<std::uint64_t>& out) {
  auto it = object.find("expiresAtUnixSeconds");
  if (it == object.end() || it->is_null()) return true;
  // Accepts a non-negative integer whether it is held as signed or unsigned. A value such as -1,
  // 1.5 or "100" makes the whole stored session unusable.
  if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<std::int64_t>() >= 0)) return false;
  out = it->get<std::uint64_t>();
  return true;
}

std::optional<StoredSession> read_json_session(std::string_view text) {
  auto parsed = parse_service_json(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  StoredSession session;
  if (!read_expiry(*parsed, session.expires_at_unix_seconds)) return std::nullopt;
  auto token = parsed->find("token");
  auto version = parsed->find("version");
  if (token == parsed->end() || !token->is_string()) return std::nullopt;
  if (version == parsed->end() || !version->is_number_integer()) return std::nullopt;
  // Compared at full width: narrowed to the one-byte version field first, 257 would wrap to 1 and
  // pass.
  if (version->is_number_unsigned() ? version->get<std::uint64_t>() != 1 : version->get<std::int64_t>() != 1) {
    return std::nullopt;
  }
  auto clean = trimmed(token->get_ref<const std::string&>());
  if (!clean || !valid_session_token(*clean)) return std::nullopt;
  session.token = std::string(*clean);
  return session;
}

std::size_t segment_count(std::string_view token) {
  // Starts at 1 because there is one more segment than there are dots: "a.b.c" gives 3, a token
  // without dots 1.
  std::size_t n = 1;
  for (char c : token) n += c == '.';
  return n;
}

// The 401 rule for the tickets of one AuthState.
class RevisionHooks final : public SessionHooks {
 public:
  explicit RevisionHooks(AuthState& state) : state_(state) {}
  Result<bool> clear_session_for_revision(std::uint64_t revision) override {
    // Qualified because the plain name would find this one-argument member instead of the free
    // function.
    return account::clear_session_for_revision(state_, revision);
  }

 private:
  AuthState& state_;
};

}  // namespace

// The operations' shared steps; each runs with the write lock held.
struct SessionWriter {
  static SessionSecretStore& store(AuthState& state) {
    if (!state.store_) state.store_ = keychain_session_store();
    return *state.store_;
  }

  static SessionTicket ticket(AuthState& state, std::uint64_t revision) {
    if (!state.hooks_) state.hooks_ = std::make_unique<RevisionHooks>(state);
    // The ticket gets a plain pointer to hooks the state owns, so it must not be used after the
    // AuthState is gone.
    return SessionTicket{state.hooks_.get(), revision};
  }

  // Writes the keychain copy of a new session; AuthState is not touched.
  static Result<StoredSession> save(AuthState& state, std::string_view token, std::optional<std::uint64_t> expires_in) {
    auto clean = trimmed(token);
    if (!clean || !valid_session_token(*clean)) return fail(std::string(kInvalidSession));
    // An out-of-range lifetime is replaced, not clamped: 60 and 7,776,000 are kept, while 59,
    // 7,776,001 or none become 1,209,600.
    const std::uint64_t ttl = expires_in && *expires_in >= kMinSessionSeconds && *expires_in <= kMaxSessionSeconds
                                  ? *expires_in
                                  : kDefaultSessionSeconds;
    auto now = state.now_unix_seconds();
    if (!now) return std::move(now).take_error();
    // The version must be the one read_json_session accepts, or the next load would find no usable
    // session.
    StoredSession session{*now + ttl, std::string(*clean), 1};
    std::string text;
    // An exception leaving this function would pass through the holder of the write lock and make
    // that lock unusable for good, so it becomes an error result.
    try {
      text = stored_session_json(session);
    } catch (const std::exception&) {
      return fail(std::string(kSessionEncodeFailed));
    }
    if (auto failure = store(state).write(text)) return fail(store_error(kWriteFailed, *failure));
    if (state.diagnostics_) {
      state.diagnostics_("session_save_written tokenBytes=" + std::to_string(session.token.size()) + " segments=" +
                         std::to_string(segment_count(session.token)) + " ttlSeconds=" + std::to_string(ttl));
    }
    return session;
  }

  // Save, then cache, then the revision; the write lock is held by the caller.
  static Result<NoReply> replace(AuthState& state, std::string_view token, std::optional<std::uint64_t> expires_in) {
    // A failed save returns before the cache and revision change, so the old session stays in use
    // and its snapshots stay current.
    auto saved = save(state, token, expires_in);
    if (!saved) return std::move(saved).take_error();
    auto cached = state.cache_lock_.with_lock(kSessionStateUnavailable, [&]() -> Result<NoReply> {
      state.cache_ = std::move(*saved);
      return NoReply{};
    });
    if (!cached) return cached;
    // Raised last because revision() is read without a lock: whoever sees the new number must find
    // the new session already cached.
    state.revision_.fetch_add(1, std::memory_order_acq_rel);
    return NoReply{};
  }

  // Keychain item, then cache, then the revision; the write lock is held by the caller.
  static Result<NoReply> clear(AuthState& state) {
    // The store goes first: were the cache emptied and the removal then to fail, the next snapshot
    // would load the same session back.
    if (auto failure = store(state).remove()) return fail(store_error(kRemoveFailed, *failure));
    auto emptied = state.cache_lock_.with_lock(kSessionStateUnavailable, [&]() -> Result<NoReply> {
      state.cache_.reset();
      return NoReply{};
    });
    if (!emptied) return emptied;
    state.revision_.fetch_add(1, std::memory_order_acq_rel);
    return NoReply{};
  }

  static Result<StoredSession> load(AuthState& state) {
    auto read = store(state).read();
    if (auto* failure = std::get_if<SessionSecretStore::Failure>(&read)) {
      return fail(store_error(kReadFailed, *failure));
    }
    const auto& text = std::get<std::optional<std::string>>(read);
    if (!text) return fail(std::string(kAuthRequired));
    // An unusable item is answered like a missing one but stays in the store until a later save or
    // clear.
    auto session = read_stored_session(*text);
    if (!session) return fail(std::string(kAuthRequired));
    return std::move(*session);
  }
};

bool valid_session_token(std::string_view token) {
  if (token.size() < kMinTokenBytes || token.size() > kMaxTokenBytes || !is_valid_utf8(token)) return false;
  // The loop has no step of its own; next_code_point moves i past the character it reads, which
  // relies on the UTF-8 check above.
  for (std::size_t i = 0; i < token.size();) {
    const char32_t c = next_code_point(token, i);
    if (is_unicode_white_space(c) || is_unicode_control(c)) return false;
  }
  return true;
}

std::string stored_session_json(const StoredSession& session) {
  // The keychain item's form: compact, keys sorted.
  Json j = Json::object();
  j["expiresAtUnixSeconds"] = session.expires_at_unix_seconds ? Json(*session.expires_at_unix_seconds) : Json(nullptr);
  j["token"] = session.token;
  j["version"] = session.version;
  return platform::sorted_json_text(j);
}

std::optional<StoredSession> read_stored_session(std::string_view keychain_text) {
  auto text = trimmed(keychain_text);
  if (!text || text->empty()) return std::nullopt;
  // A leading brace commits to the JSON form; text that fails there is not tried again as a bare
  // token.
  if (text->front() == '{') return read_json_session(*text);
  if (!valid_session_token(*text)) return std::nullopt;
  // With no expiry known, ensure_session_state goes straight to a renewal, and a successful one
  // saves the JSON form.
  return StoredSession{std::nullopt, std::string(*text), 1};
}

std::atomic<bool>& AuthState::flag(Activity activity) {
  switch (activity) {
    case Activity::CodeDispatch:
      return code_dispatch_;
    case Activity::SignIn:
      return sign_in_;
    case Activity::Refresh:
      break;
  }
  return refresh_;
}

bool AuthState::in_progress(Activity activity) const {
  // The const is cast away only to share flag(); the value is loaded, not changed.
  return const_cast<AuthState*>(this)->flag(activity).load(std::memory_order_acquire);
}

std::optional<InProgressClaim> AuthState::try_claim(Activity activity) {
  std::atomic<bool>& f = flag(activity);
  bool expected = false;
  // Test and set are one step: of two threads arriving together one swaps false for true and the
  // other gets nothing. A separate load and store could let both through.
  if (!f.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return std::nullopt;
  return InProgressClaim(f);
}

Result<std::uint64_t> AuthState::now_unix_seconds() const {
  return current_unix_seconds(clock_ ? clock_() : std::chrono::system_clock::now());
}

Result<SessionSnapshot> stored_session_snapshot(AuthState& state) {
  // Takes the write lock even to read, so that the revision and the session copied beside it
  // belong together. Without it, a replacement in between could pair the old number with the new
  // token. A load runs under both locks, so a slow store holds up other session operations.
  return state.write_lock_.with_lock(kSessionStateUnavailable, [&]() -> Result<SessionSnapshot> {
    const std::uint64_t revision = state.revision_.load(std::memory_order_acquire);
    return state.cache_lock_.with_lock(kSessionStateUnavailable, [&]() -> Result<SessionSnapshot> {
      if (!state.cache_) {
        auto loaded = SessionWriter::load(state);
        // A failed load is not remembered: the cache stays empty and the next snapshot asks the
        // store again.
        if (!loaded) return std::move(loaded).take_error();
        state.cache_ = std::move(*loaded);
      }
      return SessionSnapshot{revision, *state.cache_, SessionWriter::ticket(state, revision)};
    });
  });
}

Result<NoReply> replace_session(AuthState& state, std::string_view token, std::optional<std::uint64_t> expires_in) {
  return state.write_lock_.with_lock(kSessionStateUnavailable,
                                     [&] { return SessionWriter::replace(state, token, expires_in); });
}

Result<bool> replace_session_for_revision(AuthState& state, std::uint64_t revision, std::string_view token,
                                          std::optional<std::uint64_t> expires_in) {
  return state.write_lock_.with_lock(kSessionStateUnavailable, [&]() -> Result<bool> {
    // Compared under the write lock, where the number can no longer move. If two callers both hold
    // revision 5, the first raises it to 6 and the second writes nothing.
    if (state.revision_.load(std::memory_order_acquire) != revision) return false;
    auto replaced = SessionWriter::replace(state, token, expires_in);
    if (!replaced) return std::move(replaced).take_error();
    return true;
  });
}

Result<bool> clear_session_for_revision(AuthState& state, std::uint64_t revision) {
  return state.write_lock_.with_lock(kSessionStateUnavailable, [&]() -> Result<bool> {
    // A late 401 for a request sent at revision 5 must not end the session saved as revision 6.
    if (state.revision_.load(std::memory_order_acquire) != revision) return false;
    auto cleared = SessionWriter::clear(state);
    if (!cleared) return std::move(cleared).take_error();
    return true;
  });
}

Result<NoReply> sign_out_session(AuthState& state) {
  return state.write_lock_.with_lock(kSessionStateUnavailable, [&]() -> Result<NoReply> {
    // The binding slot's lock is taken inside the write lock; an error here ends the sign-out
    // before the session is touched.
    auto forgotten = state.with_binding_attempt([](std::optional<AccountBindingAttempt>& slot) -> Result<NoReply> {
      slot.reset();
      return NoReply{};
    });
    if (!forgotten) return forgotten;
    // Tied to no revision, so it removes whatever session is stored. The counter rises even when
    // there was none, which makes a renewal already under way discard its answer.
    return SessionWriter::clear(state);
  });
}

}  // namespace zuvo::account
