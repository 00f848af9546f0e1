// Lenient readers of server objects and the value checks every remote command
// shares. A field is named by an alias list (camelCase first, then snake_case)
// and the first alias present decides, even when its value is null or
// mistyped. The readers never fail: a bad field is simply absent.
#pragma once

#include "platform/json.h"
#include "shell/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zuvo::service {

using Aliases = std::span<const std::string_view>;

// Nesting cap for every JSON document that comes from outside the process.
inline constexpr std::size_t kServiceJsonDepth = 64;
// Largest text that parsed_jsonish parses.
inline constexpr std::size_t kJsonishTextCap = 4'194'304;

// Parses JSON from outside the process: nesting capped, a key given twice
// and a number that overflows a double (1e400) make the text unreadable, so
// no two readers can see different values for one field.
std::optional<Json> parse_service_json(std::string_view text, std::string* error = nullptr);

// The value under the first alias present in an object, or null when none is
// (or `value` is not an object). Points into `value`.
const Json* json_field(const Json& value, Aliases keys);
// Trimmed text (a number as its JSON text), absent when blank, of another
// kind or longer than `max_chars` code points.
std::optional<std::string> json_text(const Json& value, Aliases keys, std::size_t max_chars);
// A signed 64-bit integer, or decimal text of one; never a float.
std::optional<std::int64_t> json_i64(const Json& value, Aliases keys);
// Any number, or decimal text of one; only finite values.
std::optional<double> json_f64(const Json& value, Aliases keys);
// A boolean, a non-zero integer, or decimal text of a non-zero integer.
bool json_flag(const Json& value, Aliases keys);

const Json* json_field(const Json& value, std::initializer_list<std::string_view> keys);
std::optional<std::string> json_text(const Json& value, std::initializer_list<std::string_view> keys,
                                     std::size_t max_chars);
std::optional<std::int64_t> json_i64(const Json& value, std::initializer_list<std::string_view> keys);
std::optional<double> json_f64(const Json& value, std::initializer_list<std::string_view> keys);
bool json_flag(const Json& value, std::initializer_list<std::string_view> keys);

// Decimal integer text, untrimmed: an optional sign and one or more ASCII
// digits, nothing else; nothing when it overflows the signed 64-bit range.
std::optional<std::int64_t> parse_decimal_i64(std::string_view text);

// Decimal floating-point text, untrimmed: sign, digits with an optional point
// (one side may be empty), an optional exponent. Finite values only: no inf,
// nan or hexadecimal; overflow gives nothing, underflow zero.
std::optional<double> parse_decimal_f64(std::string_view text);

// A field holding JSON, or JSON written into a text of at most 4 MiB.
std::optional<Json> parsed_jsonish(const Json& value);

// The command's locale when it is 1 to 16 ASCII letters or hyphens, else "zh-Hans".
std::string normalized_locale(const std::optional<std::string>& locale);

// Exactly YYYY-MM-DDTHH:MM:SS.mmmZ naming a real Gregorian date and time.
bool valid_utc_timestamp(std::string_view text);

// Whole seconds since 1970, or "系统时间不可用" for a clock before then.
Result<std::uint64_t> current_unix_seconds();
Result<std::uint64_t> current_unix_seconds(std::chrono::system_clock::time_point now);

// Text helpers the readers use; inputs are valid UTF-8.
std::string_view trim_unicode_whitespace(std::string_view text);
std::size_t code_point_count(std::string_view text);
bool is_valid_utf8(std::string_view bytes);
// Decodes the code point at `i` of valid UTF-8 text and moves `i` past it.
char32_t next_code_point(std::string_view text, std::size_t& i);
// The Unicode White_Space property, and the C0/C1 control characters.
bool is_unicode_white_space(char32_t c);
bool is_unicode_control(char32_t c);
// The shortest decimal text that reads back to `value` (1.5, 100.0, 1e21).
std::string shortest_number_text(double value);

}  // namespace zuvo::service
