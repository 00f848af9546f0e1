/*
 * Accepts an address only if it is an https address on the documentation host under a permitted
 * path, and returns it as the parser writes it. Both public functions share one check; the image
 * variant first reads the text from a JSON item and afterwards also requires an image file ending.
 * Any failed test gives an empty result without a reason.
 */
#include "academy/docs_url.h"

#include "platform/url.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/config.h"

#include <algorithm>

namespace zuvo::academy {

namespace {

constexpr std::array<std::string_view, 6> kImageEndings{".avif", ".gif", ".jpeg", ".jpg", ".png", ".webp"};

std::optional<platform::Url> accepted_docs_url(std::string_view text, std::span<const std::string_view> prefixes) {
  if (!service::is_valid_utf8(text)) return std::nullopt;
  const std::string_view trimmed = service::trim_unicode_whitespace(text);
  // The limit counts bytes after trimming, so surrounding spaces do not use it up.
  if (trimmed.empty() || trimmed.size() > kMaxDocsUrlBytes) return std::nullopt;
  if (service::contains_control_character(trimmed)) return std::nullopt;
  auto url = platform::parse_url(trimmed);
  if (!url || url->scheme != "https" || url->host != config::kDocsHost || url->port) return std::nullopt;
  if (!url->username.empty() || !url->password.empty() || url->fragment) return std::nullopt;
  const std::string path = url->pathname();
  const bool under_prefix = std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view prefix) {
    // A path shorter than the prefix is no problem: substr from 0 gives the whole path, which then
    // differs. "/app" does not match "/app/".
    return std::string_view(path).substr(0, prefix.size()) == prefix;
  });
  if (!under_prefix) return std::nullopt;
  return url;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  // The size test must come first, since the unsigned subtraction would wrap round for a text
  // shorter than the suffix.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::optional<std::string> validated_docs_asset_url(std::string_view text,
                                                    std::span<const std::string_view> prefixes) {
  auto url = accepted_docs_url(text, prefixes);
  if (!url) return std::nullopt;
  return url->href();
}

std::optional<std::string> public_docs_image_url(const Json& item, std::string_view key) {
  auto text = service::json_text(item, {key}, kMaxDocsUrlBytes);
  if (!text) return std::nullopt;
  auto url = accepted_docs_url(*text, kDocsImagePrefixes);
  if (!url) return std::nullopt;
  std::string path = url->pathname();
  // Only this copy is lowered, so "/app/A.PNG" passes as ".png" while the returned address keeps
  // its capitals.
  std::transform(path.begin(), path.end(), path.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  const bool image = std::any_of(kImageEndings.begin(), kImageEndings.end(),
                                 [&](std::string_view ending) { return ends_with(path, ending); });
  if (!image) return std::nullopt;
  return url->href();
}

}  // namespace zuvo::academy
