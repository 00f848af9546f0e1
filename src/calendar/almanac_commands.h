// The almanac commands: get_desktop_almanac_state, toggle_almanac_favorite,
// clear_almanac_favorites and record_almanac_query. Synchronous; each holds
// the almanac lock of DesktopLocalState from before it reads "almanac.json"
// until after it wrote it, and checks its arguments before it reads the
// clock or takes the lock.
#pragma once

#include "calendar/almanac_state.h"
#include "shell/command_env.h"
#include "shell/local_state.h"
#include "shell/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace zuvo::calendar {

using AlmanacClock = std::function<std::chrono::system_clock::time_point()>;

// config_dir / "almanac.json"; "ALMANAC_STATE_PATH_UNAVAILABLE" when the
// configuration folder is not known (empty or not absolute).
Result<std::filesystem::path> desktop_almanac_state_path(const shell::AppHandle& app);

// Never writes. A missing, oversized or unparsable file reads as the default
// state; one that is there but cannot be read answers "ALMANAC_STATE_READ_FAILED".
Result<DesktopAlmanacState> read_desktop_almanac_state(const shell::AppHandle& app);

// Writes the state as given, replacing the file atomically (a failed write
// leaves the old file whole) and creating the folder when missing.
// "ALMANAC_STATE_WRITE_FAILED" on failure, also for a text over 128 KiB.
Result<NoReply> write_desktop_almanac_state(const shell::AppHandle& app, const DesktopAlmanacState& state);

// Milliseconds at whole seconds, saturated at the largest u64; "系统时间不可用"
// for a clock before 1970.
Result<std::uint64_t> almanac_timestamp(std::chrono::system_clock::time_point now);

// Where the commands work: the folder, the lock and the clock.
struct AlmanacContext {
  const shell::AppHandle& app;
  shell::DesktopLocalState& local;
  AlmanacClock clock;  // the system clock when empty
};

Result<DesktopAlmanacState> get_desktop_almanac_state_in(const AlmanacContext& ctx);
Result<AlmanacFavoriteMutationSummary> toggle_almanac_favorite_in(const AlmanacContext& ctx,
                                                                  const std::string& activity_key,
                                                                  const std::string& date_key, std::uint8_t type);
Result<DesktopAlmanacState> clear_almanac_favorites_in(const AlmanacContext& ctx);
Result<DesktopAlmanacState> record_almanac_query_in(const AlmanacContext& ctx, const std::string& activity_key,
                                                    std::uint8_t type);

// The commands as the dispatcher calls them (system clock, managed lock).
Result<DesktopAlmanacState> get_desktop_almanac_state(const shell::CommandEnv& env);
Result<AlmanacFavoriteMutationSummary> toggle_almanac_favorite(const shell::CommandEnv& env, std::string activity_key,
                                                               std::string date_key, std::uint8_t type);
Result<DesktopAlmanacState> clear_almanac_favorites(const shell::CommandEnv& env);
Result<DesktopAlmanacState> record_almanac_query(const shell::CommandEnv& env, std::string activity_key,
                                                 std::uint8_t type);

}  // namespace zuvo::calendar
