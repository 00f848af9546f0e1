// Start-up steps that can fail: each failure ends the process with status 101
// after one line on standard error.
#pragma once

#include "shell/context.h"

#include <functional>
#include <string_view>

namespace zuvo::shell {

inline constexpr int kStartupFailureStatus = 101;

[[noreturn]] void exit_startup_failure(std::string_view line);

// Runs `build` on a named thread with an 8 MiB stack and waits for it.
ApplicationContext build_context_on_thread(const std::function<ApplicationContext()>& build);

}  // namespace zuvo::shell
