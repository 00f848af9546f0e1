/*
 * Keeps the almanac's favourites and recent queries in one JSON file and edits it as a whole.
 * Where a command has arguments or needs a time, both are settled first; change_state then reads,
 * edits, cleans up and writes inside a single with_almanac callback. The reply therefore carries
 * the same cleaned state that went to the file, and a failed read stops the command before the
 * edit. The _in functions get their folder, lock and clock from an AlmanacContext, which the thin
 * versions at the end build from the dispatcher's environment.
 */
#include "calendar/almanac_commands.h"

#include "platform/atomic_file.h"
#include "platform/capped_file.h"
#include "service/input_checks.h"
#include "service/json_readers.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

namespace zuvo::calendar {

namespace {

constexpr std::string_view kPathUnavailable = "ALMANAC_STATE_PATH_UNAVAILABLE";
constexpr std::string_view kReadFailed = "ALMANAC_STATE_READ_FAILED";
constexpr std::string_view kWriteFailed = "ALMANAC_STATE_WRITE_FAILED";

Error write_failed() {
  return fail(std::string(kWriteFailed));
}

// The clock is tested first because calling an empty std::function throws std::bad_function_call.
Result<std::uint64_t> timestamp_now(const AlmanacClock& clock) {
  return almanac_timestamp(clock ? clock() : std::chrono::system_clock::now());
}

// The change of one command under the lock: read, change, clean up, write.
// `change` edits the state and answers what the reply needs besides it.
template <class Change>
auto change_state(const AlmanacContext& ctx, Change change)
    -> Result<std::pair<std::invoke_result_t<Change&, DesktopAlmanacState&>, DesktopAlmanacState>> {
  using Out = std::pair<std::invoke_result_t<Change&, DesktopAlmanacState&>, DesktopAlmanacState>;
  // Read and write must stay in one callback. If the read moved outside it, two commands could
  // start from the same old state and the later write would undo the earlier change.
  return ctx.local.with_almanac([&]() -> Result<Out> {
    auto state = read_desktop_almanac_state(ctx.app);
    if (!state) return std::move(state).take_error();
    auto extra = change(*state);
    // Runs after the edit, so the caps and the order also cover the entry just added: with 100
    // valid favourites stored, one more makes 101 and the one that sorts last is cut before the
    // write.
    DesktopAlmanacState cleaned = normalize_almanac_state(std::move(*state));
    auto written = write_desktop_almanac_state(ctx.app, cleaned);
    if (!written) return std::move(written).take_error();
    return Out{std::move(extra), std::move(cleaned)};
  });
}

}  // namespace

Result<std::filesystem::path> desktop_almanac_state_path(const shell::AppHandle& app) {
  // A relative folder would depend on the working directory of the moment.
  if (app.config_dir.empty() || !app.config_dir.is_absolute()) return fail(std::string(kPathUnavailable));
  return app.config_dir / kAlmanacFileName;
}

Result<DesktopAlmanacState> read_desktop_almanac_state(const shell::AppHandle& app) {
  auto path = desktop_almanac_state_path(app);
  if (!path) return std::move(path).take_error();
  auto file = platform::read_file_capped(*path, kAlmanacMaxBytes);
  switch (file.status) {
    case platform::CappedFileRead::Status::Missing:
      // A file standing where the folder should be is not an absent state:
      // answering the default would show the favourites as gone.
      if (file.folder_is_file) return fail(std::string(kReadFailed));
      // The first run ends here: empty lists are answered and no file is created.
      return DesktopAlmanacState{};
    case platform::CappedFileRead::Status::Failed:
      return fail(std::string(kReadFailed));
    case platform::CappedFileRead::Status::Content:
      break;
  }
  // Content that does not parse is no error here. It becomes the default state, and the next
  // changing command replaces the file with what it builds from that.
  return desktop_almanac_state_from_content(file.bytes);
}

Result<NoReply> write_desktop_almanac_state(const shell::AppHandle& app, const DesktopAlmanacState& state) {
  auto path = desktop_almanac_state_path(app);
  if (!path) return std::move(path).take_error();
  std::error_code ec;
  // ec is tested rather than the return value, since create_directories also returns false, with
  // ec clear, when the folder already exists.
  std::filesystem::create_directories(path->parent_path(), ec);
  if (ec) return write_failed();
  const auto text = serialize_desktop_almanac_state(state);
  // The text is measured before the old file is touched. A file over the cap would read back as
  // the default state, so writing one would lose both lists.
  if (!text || text->size() > kAlmanacMaxBytes) return write_failed();
  if (!platform::write_file_atomically(*path, *text)) return write_failed();
  return NoReply{};
}

Result<std::uint64_t> almanac_timestamp(std::chrono::system_clock::time_point now) {
  auto seconds = service::current_unix_seconds(now);
  if (!seconds) return seconds;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  // Comparing with kMax / 1000 first keeps the multiplication from wrapping. 1,700,000,000 seconds
  // give 1,700,000,000,000; anything above 18,446,744,073,709,551 seconds gives kMax.
  return *seconds > kMax / 1000 ? kMax : *seconds * 1000;
}

Result<DesktopAlmanacState> get_desktop_almanac_state_in(const AlmanacContext& ctx) {
  // Reads only: a file that needed cleaning stays as it is until the next change.
  return ctx.local.with_almanac([&] { return read_desktop_almanac_state(ctx.app); });
}

Result<AlmanacFavoriteMutationSummary> toggle_almanac_favorite_in(const AlmanacContext& ctx,
                                                                  const std::string& activity_key,
                                                                  const std::string& date_key, std::uint8_t type) {
  auto key = normalized_almanac_activity_key(activity_key);
  if (!key) return std::move(key).take_error();
  auto date = service::normalized_prediction_date(date_key);
  if (!date) return std::move(date).take_error();
  // Without this check a type of 2 would be inserted, reported as added and then dropped by the
  // clean-up.
  if (type > 1) return fail(std::string(kInvalidAlmanacType));
  auto timestamp = timestamp_now(ctx.clock);
  if (!timestamp) return std::move(timestamp).take_error();

  auto changed = change_state(ctx, [&](DesktopAlmanacState& state) {
    // Date, activity and type make the identity; the timestamp plays no part, so a second toggle
    // removes the entry however old it is. erase_if takes out every match, so one toggle is enough
    // even if there were several.
    const auto removed = std::erase_if(state.favorites, [&](const AlmanacFavorite& f) {
      return f.date_key == *date && f.activity_key == *key && f.type == type;
    });
    if (removed > 0) return false;
    // The front position decides ties. Timestamps are whole seconds and the later sort is stable,
    // so of two favourites added within the same second the second one stays ahead.
    state.favorites.insert(state.favorites.begin(), AlmanacFavorite{*key, *date, *timestamp, type});
    return true;
  });
  if (!changed) return std::move(changed).take_error();
  return AlmanacFavoriteMutationSummary{changed->first, std::move(changed->second)};
}

Result<DesktopAlmanacState> clear_almanac_favorites_in(const AlmanacContext& ctx) {
  // Written even when there was nothing to clear.
  auto changed = change_state(ctx, [](DesktopAlmanacState& state) {
    // Only the favourites go; the recent queries stay and come back in the reply.
    state.favorites.clear();
    return NoReply{};
  });
  if (!changed) return std::move(changed).take_error();
  return std::move(changed->second);
}

Result<DesktopAlmanacState> record_almanac_query_in(const AlmanacContext& ctx, const std::string& activity_key,
                                                    std::uint8_t type) {
  auto key = normalized_almanac_activity_key(activity_key);
  if (!key) return std::move(key).take_error();
  if (type > 1) return fail(std::string(kInvalidAlmanacType));
  auto timestamp = timestamp_now(ctx.clock);
  if (!timestamp) return std::move(timestamp).take_error();

  // The clean-up drops the oldest query of the type beyond the cap.
  auto changed = change_state(ctx, [&](DesktopAlmanacState& state) {
    // Repeating a query moves it to the front with a new timestamp instead of listing it twice.
    // The same activity under the other type is a separate entry and stays.
    std::erase_if(state.recent_queries,
                  [&](const AlmanacRecentQuery& q) { return q.activity_key == *key && q.type == type; });
    state.recent_queries.insert(state.recent_queries.begin(), AlmanacRecentQuery{*key, *timestamp, type});
    return NoReply{};
  });
  if (!changed) return std::move(changed).take_error();
  return std::move(changed->second);
}

namespace {

AlmanacContext managed_context(const shell::CommandEnv& env) {
  // The context borrows the app handle and the local state by reference, so it must not outlive
  // them. The empty braces leave the clock unset, which timestamp_now takes as system time.
  return AlmanacContext{env.app, env.states.get<shell::DesktopLocalState>(), {}};
}

}  // namespace

Result<DesktopAlmanacState> get_desktop_almanac_state(const shell::CommandEnv& env) {
  return get_desktop_almanac_state_in(managed_context(env));
}

Result<AlmanacFavoriteMutationSummary> toggle_almanac_favorite(const shell::CommandEnv& env, std::string activity_key,
                                                               std::string date_key, std::uint8_t type) {
  return toggle_almanac_favorite_in(managed_context(env), activity_key, date_key, type);
}

Result<DesktopAlmanacState> clear_almanac_favorites(const shell::CommandEnv& env) {
  return clear_almanac_favorites_in(managed_context(env));
}

Result<DesktopAlmanacState> record_almanac_query(const shell::CommandEnv& env, std::string activity_key,
                                                 std::uint8_t type) {
  return record_almanac_query_in(managed_context(env), activity_key, type);
}

}  // namespace zuvo::calendar
