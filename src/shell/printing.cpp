/*
 * Reads a print orientation from JSON, answering an error text or nullopt for success, and hands
 * print requests to the platform, turning its refusal into an error result.
 */
#include "shell/printing.h"

namespace zuvo::shell {

namespace {

constexpr std::string_view kExpectedVariants = "`landscape` or `portrait`";

// Sets out only on a match. Names compare exactly, so "Portrait" answers the error text.
std::optional<std::string> variant_named(std::string_view name, PrintOrientation& out) {
  if (name == "landscape") {
    out = PrintOrientation::Landscape;
    return std::nullopt;
  }
  if (name == "portrait") {
    out = PrintOrientation::Portrait;
    return std::nullopt;
  }
  return "unknown variant `" + std::string(name) + "`, expected " + std::string(kExpectedVariants);
}

}  // namespace

std::optional<std::string> read_print_orientation(const Json& value, PrintOrientation& out) {
  if (value.is_string()) return variant_named(value.get_ref<const std::string&>(), out);
  if (!value.is_object()) return mismatch(value, "string or map");
  // The object form names the value as its single key.
  if (value.size() != 1) return invalid_value(value, "map with a single key");
  const auto member = value.begin();
  // The name is checked before the member's value, so an unknown name is what gets reported when
  // both are wrong. The temporary keeps out unchanged until both pass.
  PrintOrientation named{};
  if (auto unknown = variant_named(member.key(), named)) return unknown;
  if (!member.value().is_null()) return mismatch(member.value(), "unit");
  out = named;
  return std::nullopt;
}

Result<NoReply> print_webview(const CommandEnv& env, WindowRef window, PrintOrientation orientation) {
  if (!env.platform.print_webview(window, orientation)) return fail(std::string(kPrintDialogFailed));
  return NoReply{};
}

}  // namespace zuvo::shell
