/*
 * Builds the wording of argument errors in layers: describe_json_value names the value that came,
 * mismatch and invalid_value wrap it in a sentence, and argument_error puts the key and command in
 * front of such a detail. The readers in args.h use mismatch for a wrong JSON type and
 * invalid_value for an integer out of range.
 */
#include "shell/args.h"

#include <charconv>

namespace zuvo::shell {

namespace {

std::string shortest(double d) {
  // Without a precision, to_chars writes the fewest digits that read back to the same double (0.1
  // gives "0.1"), which fit easily in 64 characters.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}

// The views may point at temporaries such as std::to_string results, which live only until the
// calling expression ends, so they must not be stored.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto p : parts) out += p;
  return out;
}

}  // namespace

std::string describe_json_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_integer: return cat({"integer `", std::to_string(value.get<std::int64_t>()), "`"});
    case Json::value_t::number_unsigned:
      return cat({"integer `", std::to_string(value.get<std::uint64_t>()), "`"});
    case Json::value_t::number_float: return cat({"floating point `", shortest(value.get<double>()), "`"});
    case Json::value_t::string:
      // Dumping adds the quotes and escapes. The replace handler matters because the default one
      // throws on invalid UTF-8.
      return "string " + Json(value.get_ref<const std::string&>()).dump(-1, ' ', false, Json::error_handler_t::replace);
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "unexpected value";
  }
}

std::string mismatch(const Json& value, std::string_view expected) {
  return cat({"invalid type: ", describe_json_value(value), ", expected ", expected});
}

std::string invalid_value(const Json& value, std::string_view expected) {
  return cat({"invalid value: ", describe_json_value(value), ", expected ", expected});
}

std::string argument_error(std::string_view key, std::string_view command, std::string_view detail) {
  return cat({"invalid args `", key, "` for command `", command, "`: ", detail});
}

std::string missing_key_detail(std::string_view command, std::string_view key) {
  return cat({"command ", command, " missing required key ", key});
}

std::string bytes_payload_detail(std::string_view command, std::string_view key) {
  return cat({"command ", command, " expected a value for key ", key,
              " but the IPC call used a bytes payload"});
}

}  // namespace zuvo::shell
