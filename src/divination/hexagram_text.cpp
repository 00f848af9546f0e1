/*
 * Turns the service's two-character line breaks into real line feeds, both for texts read by alias
 * and for optional stored texts. Both readers pass through with_line_feeds. The alias path answers
 * a bad text with nothing, while the stored-text path tells absent from invalid and returns an
 * error for the latter.
 */
#include "divination/hexagram_text.h"

#include "service/input_checks.h"
#include "service/json_readers.h"

namespace zuvo::divination {

std::string with_line_feeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bounds test comes before the look-ahead, so a lone backslash at the end is copied as it
    // is. The four characters a, backslash, n, b become three.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<std::string> hexagram_text(const Json& value, std::initializer_list<std::string_view> keys,
                                         std::size_t max_chars) {
  auto text = service::json_text(value, keys, max_chars);
  if (!text) return std::nullopt;
  return with_line_feeds(*text);
}

Result<std::optional<std::string>> normalized_optional_hexagram_text(const std::optional<std::string>& text,
                                                                     std::size_t max_chars) {
  if (!text) return std::optional<std::string>{};
  if (!service::is_valid_utf8(*text)) return fail(std::string(kInvalidDailyHexagramState));
  // Trimmed again once the pairs are line feeds, so that a stored text reads
  // back as it was saved (a trailing "\\n" would otherwise survive one pass).
  std::string normalized =
      std::string(service::trim_unicode_whitespace(with_line_feeds(service::trim_unicode_whitespace(*text))));
  if (normalized.empty()) return std::optional<std::string>{};
  // The limit applies to the restored text, where a former pair counts as one character.
  if (service::code_point_count(normalized) > max_chars ||
      service::contains_control_character_except_line_breaks(normalized)) {
    return fail(std::string(kInvalidDailyHexagramState));
  }
  return std::optional<std::string>(std::move(normalized));
}

}  // namespace zuvo::divination
