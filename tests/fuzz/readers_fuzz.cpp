// libFuzzer target: arbitrary bytes as a server object through the lenient
// readers and the shared checks. The readers never fail, a text answer is
// trimmed and within its cap, a number answer is finite.
#include "service/json_readers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zuvo::service;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  (void)valid_utc_timestamp(text);
  const std::string locale = normalized_locale(std::string(text));
  if (locale.empty() || locale.size() > 16) std::abort();
  (void)parsed_jsonish(zuvo::Json(std::string(text)));
  if (is_valid_utf8(text) && trim_unicode_whitespace(text).size() > text.size()) std::abort();

  auto value = parse_service_json(text);
  if (!value) return 0;
  const std::initializer_list<std::string_view> aliases = {"id", "item_id", "v"};
  for (std::size_t max : {std::size_t{0}, std::size_t{1}, std::size_t{240}}) {
    if (auto t = json_text(*value, aliases, max)) {
      if (t->empty() || code_point_count(*t) > max) std::abort();
      if (trim_unicode_whitespace(*t).size() != t->size()) std::abort();
    }
  }
  if (auto f = json_f64(*value, aliases)) {
    if (!std::isfinite(*f)) std::abort();
  }
  (void)json_i64(*value, aliases);
  (void)json_flag(*value, aliases);
  (void)json_field(*value, aliases);
  if (value->is_object()) {
    for (auto it = value->begin(); it != value->end(); ++it) {
      const std::string_view key = it.key();
      (void)json_text(*value, {key}, 240);
      (void)json_i64(*value, {key});
      (void)json_f64(*value, {key});
      (void)json_flag(*value, {key});
      (void)parsed_jsonish(it.value());
    }
  }
  return 0;
}
