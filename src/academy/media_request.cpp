/*
 * Parses a media request into a lesson id, language, preview flag and byte range, and builds the
 * reply objects, all without network or shared state. academy_media_protocol_input drives the
 * parsing: it splits the URI, reads the id from the path and the options from the query, then
 * narrows the Range header. The split parts are views into the request's own text, so the request
 * must outlive them; the finished AcademyMediaRequest owns its strings. Replies, errors included,
 * are put together by academy_media_response, which checks the value of each extra header.
 */
#include "academy/media_request.h"

#include "shell/config.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace zuvo::academy {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_scheme_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '+' || c == '-' || c == '.';
}

// One or more digits after at most one plus sign, fitting 64 unsigned bits.
std::optional<std::uint64_t> unsigned_decimal(std::string_view text) {
  // One plus is dropped, so "+5" reads as 5, while "++5" fails at the digit check.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so the value never wraps. With 1844674407370955161 read so far, a
    // next digit 5 gives exactly the 64-bit maximum and passes; a 6 lowers the bound to
    // 1844674407370955160 and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// An optional sign and one or more digits, fitting 64 signed bits.
std::optional<std::int64_t> signed_decimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // unsigned_decimal would accept a plus of its own, so without this test "-+5" would read as -5.
  if (text.empty() || text.front() == '+') return std::nullopt;
  const auto magnitude = unsigned_decimal(text);
  if (!magnitude) return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (*magnitude > kMax + 1) return std::nullopt;
    // The negative side reaches one further than the positive. 9223372036854775808 is returned as
    // the minimum directly, since its positive form does not fit the signed type and cannot be
    // negated there.
    return *magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(*magnitude);
  }
  if (*magnitude > kMax) return std::nullopt;
  return static_cast<std::int64_t>(*magnitude);
}

// Spaces and tabs are enough: the caller has already refused values with other control bytes.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool same_name(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::string academy_media_locale(const std::optional<std::string_view>& locale) {
  if (!locale || locale->empty() || locale->size() > 16) return std::string(kDefaultMediaLocale);
  const bool plain = std::all_of(locale->begin(), locale->end(),
                                 [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; });
  // The match is exact, so "EN" falls back to the default. The result is always one of the fixed
  // names, which lets academy_video_source_url put it into a query without escaping.
  if (plain && std::find(kOtherMediaLocales.begin(), kOtherMediaLocales.end(), *locale) != kOtherMediaLocales.end()) {
    return std::string(*locale);
  }
  return std::string(kDefaultMediaLocale);
}

MediaUriParts media_uri_parts(std::string_view uri) {
  std::string_view rest = uri;
  const std::size_t colon = uri.find(':');
  // The text before the colon counts as a scheme only if it could be one: in "/a:b" the slash
  // rules it out and the colon stays in the path.
  if (colon != std::string_view::npos && colon > 0 &&
      std::all_of(uri.begin(), uri.begin() + static_cast<std::ptrdiff_t>(colon), is_scheme_char)) {
    rest = uri.substr(colon + 1);
  }
  if (rest.substr(0, 2) == "//") {
    const std::size_t end = rest.find_first_of("/?#", 2);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  }
  // The fragment goes before the search for "?", so a question mark behind "#" does not start a
  // query.
  if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  MediaUriParts parts;
  const std::size_t question = rest.find('?');
  parts.path = rest.substr(0, question);
  if (question != std::string_view::npos) parts.query = rest.substr(question + 1);
  if (parts.path.empty()) parts.path = "/";
  return parts;
}

std::optional<std::int64_t> lesson_id_of_path(std::string_view path) {
  // A path no longer than the prefix has no id and is refused too.
  if (path.size() <= kLessonPathPrefix.size() || path.substr(0, kLessonPathPrefix.size()) != kLessonPathPrefix) {
    return std::nullopt;
  }
  const std::string_view lesson = path.substr(kLessonPathPrefix.size());
  if (lesson.find('/') != std::string_view::npos) return std::nullopt;
  // Signs and leading zeros are accepted, so "+7" and "007" both mean lesson 7. "-7" parses but
  // fails the lower bound, and percent-encoded digits fail as non-digits.
  const auto id = signed_decimal(lesson);
  if (!id || *id < 1 || *id > kMaxLessonId) return std::nullopt;
  return id;
}

MediaQuery media_query(std::string_view query) {
  MediaQuery out;
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    // Split at the first "=", so "locale=a=b" gives "a=b". A piece without one is skipped: a bare
    // "preview" leaves the flag as it was, and "preview=1&preview=0" ends as false.
    if (const std::size_t eq = piece.find('='); eq != std::string_view::npos) {
      const std::string_view key = piece.substr(0, eq);
      const std::string_view value = piece.substr(eq + 1);
      if (key == "locale") out.locale = value;
      if (key == "preview") out.preview = value == "1";
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

bool visible_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == '\t' || (b >= 0x20 && b < 0x7F);
  });
}

std::optional<std::string> upstream_media_range(const std::optional<std::string_view>& range_header) {
  // A missing header still yields a range, so the video host is asked for one window even when the
  // player wants the whole file.
  if (!range_header || !visible_ascii(*range_header)) return std::string(kDefaultMediaRange);
  std::string_view value = trimmed(*range_header);
  constexpr std::string_view kUnit = "bytes=";
  if (value.substr(0, kUnit.size()) != kUnit) return std::nullopt;
  value.remove_prefix(kUnit.size());
  if (value.find(',') != std::string_view::npos) return std::nullopt;
  const std::size_t hyphen = value.find('-');
  if (hyphen == std::string_view::npos) return std::nullopt;
  // A start is required: the suffix form "bytes=-500" has no digits here and is refused.
  const auto start = unsigned_decimal(value.substr(0, hyphen));
  if (!start) return std::nullopt;
  // Keeps the sum below from wrapping for a start close to the 64-bit maximum.
  if (*start > std::numeric_limits<std::uint64_t>::max() - (kMediaWindowBytes - 1)) return std::nullopt;
  const std::uint64_t largest = *start + (kMediaWindowBytes - 1);
  const std::string_view end_text = value.substr(hyphen + 1);
  std::uint64_t end = largest;
  if (!end_text.empty()) {
    const auto given = unsigned_decimal(end_text);
    if (!given) return std::nullopt;
    // A long or open end is cut to the window: "bytes=1000-" becomes "bytes=1000-2098151", while
    // "bytes=0-99" stays as it is.
    end = std::min(*given, largest);
  }
  if (end < *start) return std::nullopt;
  return "bytes=" + std::to_string(*start) + "-" + std::to_string(end);
}

MediaInput academy_media_protocol_input(const shell::SchemeRequest& request) {
  if (request.method != "GET" && request.method != "HEAD") return 405;
  const MediaUriParts parts = media_uri_parts(request.uri);
  const auto lesson = lesson_id_of_path(parts.path);
  if (!lesson) return 400;
  const MediaQuery query = media_query(parts.query);
  std::optional<std::string_view> range_header;
  // Bound by reference because range_header keeps a view of the value. The first Range header
  // counts and later ones are ignored.
  for (const auto& [name, value] : request.headers) {
    if (same_name(name, "range")) {
      range_header = value;
      break;
    }
  }
  auto range = upstream_media_range(range_header);
  if (!range) return 416;
  return AcademyMediaRequest{academy_media_locale(query.locale), *lesson, query.preview, std::move(*range)};
}

std::string media_content_type(const std::optional<std::string_view>& upstream) {
  if (upstream && visible_ascii(*upstream) &&
      (upstream->substr(0, 6) == "video/" || *upstream == "application/octet-stream")) {
    return std::string(*upstream);
  }
  return "application/octet-stream";
}

shell::SchemeResponse academy_media_response(int status, std::vector<std::uint8_t> body, shell::HeaderList extra) {
  shell::SchemeResponse reply;
  reply.status = status;
  // Only the app's own page may read the bytes: lessons can be session-authorised.
  reply.headers = {{"access-control-allow-origin", std::string(config::kAppOrigin)},
                   {"cache-control", "no-store"},
                   {"x-content-type-options", "nosniff"}};
  for (auto& header : extra) {
    if (!visible_ascii(header.second)) {
      // A fresh reply, so neither the body nor the headers added so far go out with the 500.
      shell::SchemeResponse bare;
      bare.status = 500;
      return bare;
    }
    reply.headers.push_back(std::move(header));
  }
  reply.body = std::move(body);
  return reply;
}

shell::SchemeResponse academy_media_error(int status) {
  const std::string digits = std::to_string(status);
  return academy_media_response(status, std::vector<std::uint8_t>(digits.begin(), digits.end()),
                                {{"content-type", "text/plain; charset=utf-8"}});
}

// The counterpart of lesson_id_of_path and media_query: lesson 7 without a locale or preview ends
// in "/academy/lessons/7?locale=zh-Hans&preview=0", which they read back to the same values.
std::string academy_video_source_url(std::int64_t lesson_id, const std::optional<std::string_view>& locale,
                                     bool preview) {
  return std::string(kMediaOrigin) + std::string(kLessonPathPrefix) + std::to_string(lesson_id) +
         "?locale=" + academy_media_locale(locale) + "&preview=" + (preview ? "1" : "0");
}

}  // namespace zuvo::academy
