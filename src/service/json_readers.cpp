/*
 * Turns untrusted JSON and text into checked values, with std::optional standing for anything
 * unusable. Text enters through parse_service_json; the typed readers then find a field with
 * json_field, trim it if it is a string, and hand it to the strict decimal parsers. The parsers
 * take no surrounding white space, so trimming is the readers' part. The lower half holds the
 * UTF-8 and number formatting helpers the readers rest on; they keep no state, and the decoding
 * ones expect text that is_valid_utf8 would accept.
 */
#include "service/json_readers.h"

#include "service/input_checks.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zuvo::service {

namespace {

constexpr std::string_view kDefaultLocale = "zh-Hans";


bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Checks the characters first, then converts, so a second sign as in "+-5" or a lone "-" is
// refused before from_chars sees it.
std::optional<std::int64_t> parse_decimal_i64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view digits = text;
  const bool negative = digits.front() == '-';
  if (digits.front() == '+' || negative) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (!is_ascii_digit(c)) return std::nullopt;
  }
  // Parse the magnitude as unsigned so the most negative value fits.
  std::uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    // The negative side reaches one further than the positive: "-9223372036854775808" has the
    // magnitude kMax + 1. It is answered as min() directly, because that magnitude does not fit
    // the signed type and could not be negated after a cast.
    if (magnitude > kMax + 1) return std::nullopt;
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kMax) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

// Walks the grammar by hand before converting, because from_chars takes "inf" and "nan" but no
// leading plus. The walk also records the digit counts and exponent that later tell overflow from
// underflow.
std::optional<double> parse_decimal_f64(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissa_start = i;
  std::size_t int_digits = 0, frac_digits = 0;
  while (i < text.size() && is_ascii_digit(text[i])) ++i, ++int_digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_ascii_digit(text[i])) ++i, ++frac_digits;
  }
  // Either side of the point may be empty, as in "5." or ".5", but not both.
  if (int_digits + frac_digits == 0) return std::nullopt;
  const std::size_t mantissa_end = i;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exp_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
    if (i >= text.size() || !is_ascii_digit(text[i])) return std::nullopt;
    while (i < text.size() && is_ascii_digit(text[i])) {
      // Stops growing once it reaches a million, so a very long exponent cannot overflow the
      // counter. Its exact size no longer matters there, only its sign and that it is huge.
      if (exponent < 1'000'000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exp_negative) exponent = -exponent;
  }
  // Anything left over, a trailing space included, refuses the whole text.
  if (i != text.size()) return std::nullopt;

  std::string_view unsigned_text = text.substr(mantissa_start);
  double value = 0;
  auto [end, ec] = std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Overflow gives nothing; underflow reads as zero. The sign of the first
    // significant digit's decimal position tells them apart.
    std::string_view mantissa = text.substr(mantissa_start, mantissa_end - mantissa_start);
    // Becomes the power of ten of the first non-zero digit. For "0.001e400" it goes from 1 down to
    // -3, and -3 + 400 is not negative, so the value overflowed. For "1e-400" it is 0, and 0 - 400
    // is negative, so the result is zero.
    long long position = static_cast<long long>(int_digits);
    for (char c : mantissa) {
      if (c == '.') continue;
      --position;
      if (c != '0') break;
    }
    if (position + exponent >= 0) return std::nullopt;
    return negative ? -0.0 : 0.0;
  }
  if (ec != std::errc() || end != unsigned_text.data() + unsigned_text.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

namespace {

// True when a number token outside the strings of a JSON text overflows a
// double (1e400). A linear scan of the text, cheaper than walking the tree.
bool has_overflowing_number(std::string_view text) {
  // Expects text that has already parsed as JSON: strings are closed and number tokens well
  // formed, so tracking quotes is enough to find the numbers.
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
      continue;
    }
    if (!is_ascii_digit(c) && c != '-') continue;
    std::size_t end = i;
    bool exponent = false;
    while (end < text.size() && (is_ascii_digit(text[end]) || text[end] == '-' || text[end] == '+' ||
                                 text[end] == '.' || text[end] == 'e' || text[end] == 'E')) {
      exponent = exponent || text[end] == 'e' || text[end] == 'E';
      ++end;
    }
    // Only an exponent or a very long mantissa can leave the range of a double.
    if (exponent || end - i > 300) {
      // The token is valid JSON and underflow reads as zero, so an empty answer here means
      // overflow.
      if (!parse_decimal_f64(text.substr(i, end - i))) return true;
    }
    // The loop's own increment then lands on the first character after the number.
    i = end - 1;
  }
  return false;
}

// Floats give nothing, even whole ones such as 2.0. Unsigned values are tested first because
// is_number_integer is also true for them, and those above the signed maximum are refused instead
// of wrapping to negative.
std::optional<std::int64_t> integer_of(const Json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

std::optional<Json> parse_service_json(std::string_view text, std::string* error) {
  platform::JsonReadOptions options;
  options.max_depth = kServiceJsonDepth;
  options.reject_duplicate_keys = true;
  auto parsed = platform::parse_json(text, options, error);
  // Runs only after a successful parse, which the scan relies on.
  if (parsed && has_overflowing_number(text)) {
    if (error) *error = "number out of range";
    return std::nullopt;
  }
  return parsed;
}

// Presence alone decides: a null under the first alias is returned as a null value, not skipped in
// favour of the second alias. Only a nullptr means that no alias was found.
const Json* json_field(const Json& value, Aliases keys) {
  if (!value.is_object() || value.empty()) return nullptr;
  for (std::string_view key : keys) {
    auto it = value.find(key);
    if (it != value.end()) return &*it;
  }
  return nullptr;
}

std::optional<std::string> json_text(const Json& value, Aliases keys, std::size_t max_chars) {
  const Json* field = json_field(value, keys);
  if (field == nullptr) return std::nullopt;
  std::string text;
  if (field->is_string()) {
    text = std::string(trim_unicode_whitespace(field->get_ref<const std::string&>()));
    if (text.empty()) return std::nullopt;
  } else if (field->is_number_unsigned()) {
    text = std::to_string(field->get<std::uint64_t>());
  } else if (field->is_number_integer()) {
    text = std::to_string(field->get<std::int64_t>());
  } else if (field->is_number_float()) {
    text = shortest_number_text(field->get<double>());
  } else {
    return std::nullopt;
  }
  // Applies after trimming, so surrounding white space does not count towards the limit, and it
  // covers the text made from numbers too.
  if (code_point_count(text) > max_chars) return std::nullopt;
  return text;
}

std::optional<std::int64_t> json_i64(const Json& value, Aliases keys) {
  const Json* field = json_field(value, keys);
  if (field == nullptr) return std::nullopt;
  if (field->is_string()) return parse_decimal_i64(trim_unicode_whitespace(field->get_ref<const std::string&>()));
  return integer_of(*field);
}

std::optional<double> json_f64(const Json& value, Aliases keys) {
  const Json* field = json_field(value, keys);
  if (field == nullptr) return std::nullopt;
  if (field->is_string()) return parse_decimal_f64(trim_unicode_whitespace(field->get_ref<const std::string&>()));
  if (!field->is_number()) return std::nullopt;
  // Integers beyond 2^53 may be rounded here, since a double cannot hold each of them exactly.
  const double d = field->is_number_unsigned()  ? static_cast<double>(field->get<std::uint64_t>())
                   : field->is_number_integer() ? static_cast<double>(field->get<std::int64_t>())
                                                : field->get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

bool json_flag(const Json& value, Aliases keys) {
  const Json* field = json_field(value, keys);
  if (field == nullptr) return false;
  if (field->is_boolean()) return field->get<bool>();
  if (auto i = integer_of(*field)) return *i != 0;
  // Reached by text fields: "1" or " 2 " gives true, while "0" and the word "true" give false, as
  // neither reads as a non-zero integer.
  auto read = json_i64(value, keys);
  return read && *read != 0;
}

// The span built here borrows the list's array, which lives until the call ends. The returned
// pointer refers to the JSON value and not to the aliases, so it outlives the list.
const Json* json_field(const Json& value, std::initializer_list<std::string_view> keys) {
  return json_field(value, Aliases(keys.begin(), keys.size()));
}
std::optional<std::string> json_text(const Json& value, std::initializer_list<std::string_view> keys,
                                     std::size_t max_chars) {
  return json_text(value, Aliases(keys.begin(), keys.size()), max_chars);
}
std::optional<std::int64_t> json_i64(const Json& value, std::initializer_list<std::string_view> keys) {
  return json_i64(value, Aliases(keys.begin(), keys.size()));
}
std::optional<double> json_f64(const Json& value, std::initializer_list<std::string_view> keys) {
  return json_f64(value, Aliases(keys.begin(), keys.size()));
}
bool json_flag(const Json& value, std::initializer_list<std::string_view> keys) {
  return json_flag(value, Aliases(keys.begin(), keys.size()));
}

// An array or object is copied out. Text may hold any JSON kind, so a string containing "5" yields
// a number, and callers must still check what they got.
std::optional<Json> parsed_jsonish(const Json& value) {
  if (value.is_array() || value.is_object()) return value;
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text.size() > kJsonishTextCap) return std::nullopt;
  return parse_service_json(text);
}

std::string normalized_locale(const std::optional<std::string>& locale) {
  // The size is in bytes, which equals characters for whatever passes the loop, since it admits
  // ASCII only. "zh_CN" falls back to the default because of its underscore.
  if (!locale || locale->empty() || locale->size() > 16) return std::string(kDefaultLocale);
  for (char c : *locale) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && c != '-') return std::string(kDefaultLocale);
  }
  return *locale;
}

bool valid_utc_timestamp(std::string_view t) {
  if (t.size() != 24) return false;
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd.dddZ";
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    // Every position marked d is proved a digit here, so number() below can subtract '0' without
    // further checks.
    if (kShape[i] == 'd' ? !is_ascii_digit(t[i]) : t[i] != kShape[i]) return false;
  }
  auto number = [&](std::size_t at, std::size_t len) {
    int n = 0;
    for (std::size_t i = at; i < at + len; ++i) n = n * 10 + (t[i] - '0');
    return n;
  };
  // Two digits reach 99 at most, so month and day fit std::uint8_t without wrapping.
  if (!valid_calendar_date(number(0, 4), static_cast<std::uint8_t>(number(5, 2)),
                           static_cast<std::uint8_t>(number(8, 2)))) {
    return false;
  }
  // A leap second written as 60 is refused.
  return number(11, 2) <= 23 && number(14, 2) <= 59 && number(17, 2) <= 59;
}

Result<std::uint64_t> current_unix_seconds() {
  return current_unix_seconds(std::chrono::system_clock::now());
}

Result<std::uint64_t> current_unix_seconds(std::chrono::system_clock::time_point now) {
  const auto since = now.time_since_epoch();
  // Tested on the clock's own ticks: half a second before 1970 would otherwise truncate to 0
  // seconds and pass, and earlier times would wrap to huge unsigned values.
  if (since.count() < 0) return fail("系统时间不可用");
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

// Answers a view into the caller's text, valid only as long as that text is. Text made only of
// white space gives an empty view.
std::string_view trim_unicode_whitespace(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!is_unicode_white_space(next_code_point(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so that the last character
    // can be decoded forwards. The probe is a separate index because decoding moves it, while
    // start must remain as the new end.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t probe = start;
    if (!is_unicode_white_space(next_code_point(text, probe))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::size_t code_point_count(std::string_view text) {
  std::size_t n = 0;
  // Counts the bytes that are not continuation bytes, one per character: "甲a" has 4 bytes and
  // gives 2.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    // The lead byte sets how many bytes follow and the smallest code point that needs that length.
    // C0, C1 and F5 upwards never start a character.
    int extra = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3, min = 0x10000;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past U+10FFFF. E0 80 80, for instance, decodes
    // to 0, below the minimum of 0x800 for three bytes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

std::string shortest_number_text(double value) {
  if (!std::isfinite(value)) return "null";
  std::string out;
  // signbit also sees negative zero, which a comparison with 0 would miss, so -0.0 is written as
  // "-0.0".
  if (std::signbit(value)) {
    out += '-';
    value = -value;
  }
  if (value == 0) return out + "0.0";
  // Shortest round-trip digits and decimal exponent, then the layout JSON
  // writers commonly use: plain up to 16 integer digits, else an exponent.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (ec != std::errc()) return "null";
  const std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exp10 = 0;
  std::string_view exp_text = sci.substr(e + 1);
  // from_chars does not accept a leading plus, which to_chars writes for exponents such as e+02.
  if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp10);
  const int length = static_cast<int>(digits.size());
  // For 1.5 the digits are "15" and exp10 is 0, so k is -1 and kk is 1: the point goes after the
  // first digit. For 100 the digits are "1", k is 2 and kk is 3, which gives "100.0".
  const int k = exp10 - (length - 1);  // value = digits * 10^k
  const int kk = length + k;           // position of the decimal point
  if (k >= 0 && kk <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    out += digits.substr(0, static_cast<std::size_t>(kk));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    // Small values keep up to four zeros after the point: 0.00012 has the digits "12" and kk -3,
    // so three zeros are added. 1e-6 has kk -5 and takes the exponent form.
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else {
    out += digits.substr(0, 1);
    if (length > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += std::to_string(kk - 1);
  }
  return out;
}

// Needs i below the size and on a lead byte. It checks nothing about the bytes; the bound in the
// loop only stops reads past the end.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
  // bytes.
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_unicode_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

}  // namespace zuvo::service
