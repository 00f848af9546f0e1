// get_daily_hexagram_state and save_daily_hexagram_state (synchronous, each
// holding the daily-hexagram lock of DesktopLocalState for its whole file
// access) and get_daily_hexagram_analysis (asynchronous, the service's
// reading of the day's lines; it touches no file and takes no lock).
#pragma once

#include "account/session_store.h"
#include "divination/daily_hexagram.h"
#include "shell/command_env.h"
#include "shell/local_state.h"
#include "shell/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zuvo::divination {

// config_dir / "daily-hexagram.json"; "DAILY_HEXAGRAM_STATE_PATH_UNAVAILABLE"
// when the configuration folder is not known (empty or not absolute).
Result<std::filesystem::path> desktop_daily_hexagram_state_path(const shell::AppHandle& app);

// Never writes or repairs. A missing file and every unusable one (oversized,
// garbled, a bad record) read as no state; one that is there but cannot be
// read answers "DAILY_HEXAGRAM_STATE_READ_FAILED".
Result<std::optional<DesktopDailyHexagramState>> get_daily_hexagram_state_in(const shell::AppHandle& app,
                                                                             shell::DesktopLocalState& local);

// Normalises first (a bad state is refused before the lock and the file),
// then replaces the file atomically, creating its folder when missing: a
// failed write leaves the previous file whole.
Result<DesktopDailyHexagramState> save_daily_hexagram_state_in(const shell::AppHandle& app,
                                                               shell::DesktopLocalState& local,
                                                               DesktopDailyHexagramState input);

Result<std::optional<DesktopDailyHexagramState>> get_daily_hexagram_state(const shell::CommandEnv& env);
Result<DesktopDailyHexagramState> save_daily_hexagram_state(const shell::CommandEnv& env,
                                                            DesktopDailyHexagramState input);

// The lines are checked before the session is read.
Result<DesktopDailyHexagramAnalysis> get_daily_hexagram_analysis_state(const shell::AppHandle& app,
                                                                       account::AuthState& state,
                                                                       const std::optional<std::string>& locale,
                                                                       const std::string& yin_yang_string);
Result<DesktopDailyHexagramAnalysis> get_daily_hexagram_analysis(const shell::CommandEnv& env,
                                                                 std::optional<std::string> locale,
                                                                 std::string yin_yang_string);

}  // namespace zuvo::divination
