// print_webview: prints the calling window's page through the system print
// dialog, in the orientation the page asks for.
#pragma once

#include "platform/json.h"
#include "shell/args.h"
#include "shell/command_env.h"
#include "shell/platform_services.h"
#include "shell/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace zuvo::shell {

inline constexpr std::string_view kPrintDialogFailed = "PRINT_DIALOG_FAILED";

// Accepts exactly "landscape" or "portrait", or an object whose one member is
// named after the value and holds null; otherwise answers the mismatch.
std::optional<std::string> read_print_orientation(const Json& value, PrintOrientation& out);

template <>
struct ArgReader<PrintOrientation> {
  static std::optional<std::string> read(const Json& value, PrintOrientation& out) {
    return read_print_orientation(value, out);
  }
};

// Answers once the print dialog has been asked for; the user's choice in it
// is never reported back.
Result<NoReply> print_webview(const CommandEnv& env, WindowRef window, PrintOrientation orientation);

}  // namespace zuvo::shell
