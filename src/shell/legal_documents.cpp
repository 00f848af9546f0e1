/*
 * Builds product-site addresses and opens one of two legal documents in the browser. The locale
 * may come from the page, so it only selects a prefix from a fixed table and its own text is never
 * copied into the URL.
 */
#include "shell/legal_documents.h"

#include "shell/config.h"

#include <algorithm>

namespace zuvo::shell {

namespace {

constexpr std::size_t kMaxLocaleLength = 16;

// Digits and underscores make a locale malformed. So "es-419" is treated as "zh-Hans" and gets
// "/hans", while "en" is well formed but not in the table and gets no prefix.
bool is_well_formed_locale(std::string_view locale) {
  const auto allowed = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; };
  return !locale.empty() && locale.size() <= kMaxLocaleLength && std::all_of(locale.begin(), locale.end(), allowed);
}

struct LocalePrefix {
  std::string_view locale;
  std::string_view prefix;
};

// Exact, case-sensitive; every other well-formed locale has no prefix.
constexpr LocalePrefix kPrefixes[] = {
    {"zh-Hans", "/hans"}, {"zh-Hant", "/hant"}, {"es", "/es"}, {"ja", "/ja"}, {"ko", "/ko"}, {"th", "/th"},
};

std::string_view language_prefix(std::string_view locale) {
  for (const auto& entry : kPrefixes) {
    if (entry.locale == locale) return entry.prefix;
  }
  return "";
}

}  // namespace

std::string website_url(std::optional<std::string_view> locale, std::string_view path) {
  const std::string_view chosen = locale && is_well_formed_locale(*locale) ? *locale : "zh-Hans";
  std::string url(config::kWebsiteOrigin);
  url += language_prefix(chosen);
  url += path;
  return url;
}

Result<NoReply> open_legal_document(const CommandEnv& env, std::string document, std::optional<std::string> locale) {
  // Only the two fixed names reach the URL; nothing from the page shapes its path.
  if (document != "agreement" && document != "privacy") return fail("INVALID_LEGAL_DOCUMENT");
  // The view points into `locale`, which this function owns, so it stays valid while the URL is
  // built.
  const std::string url =
      website_url(locale ? std::optional<std::string_view>(*locale) : std::nullopt, "/legal/tevrando/" + document);
  if (!env.platform.open_url(url)) return fail("LEGAL_DOCUMENT_OPEN_FAILED");
  return NoReply{};
}

}  // namespace zuvo::shell
