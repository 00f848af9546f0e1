// libFuzzer target: arbitrary bytes as a lesson scheme request (the first
// line the URI, the rest the Range value). A read request names a lesson in
// range, one of the seven languages and one window of at most 2 MiB; every
// reply carries only header values the HTTP layer can send.
#include "academy/media_request.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace zuvo::academy;

std::uint64_t number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) std::abort();
  // Plain decimal: no sign, no leading zero.
  if (text.size() > 1 && text.front() == '0') std::abort();
  return value;
}

void check_window(const std::string& range) {
  if (range.rfind("bytes=", 0) != 0) std::abort();
  const std::string_view rest = std::string_view(range).substr(6);
  const std::size_t hyphen = rest.find('-');
  if (hyphen == std::string_view::npos) std::abort();
  const std::uint64_t start = number(rest.substr(0, hyphen));
  const std::uint64_t end = number(rest.substr(hyphen + 1));
  if (end < start || end - start >= kMediaWindowBytes) std::abort();
}

void check_reply(const zuvo::shell::SchemeResponse& reply) {
  for (const auto& [name, value] : reply.headers) {
    if (!visible_ascii(value)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = text.find('\n');
  const std::string uri(text.substr(0, newline));
  const std::string range(newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1));

  if (auto window = upstream_media_range(range)) check_window(*window);

  const auto input = academy_media_protocol_input({"GET", uri, {{"Range", range}}, {}});
  if (const auto* request = std::get_if<AcademyMediaRequest>(&input)) {
    if (request->lesson_id < 1 || request->lesson_id > kMaxLessonId) std::abort();
    if (request->locale != kDefaultMediaLocale &&
        std::find(kOtherMediaLocales.begin(), kOtherMediaLocales.end(), request->locale) == kOtherMediaLocales.end()) {
      std::abort();
    }
    check_window(request->range);
    // The page's own URL for that lesson reads back as the same request.
    const auto again = academy_media_protocol_input(
        {"HEAD", academy_video_source_url(request->lesson_id, request->locale, request->preview), {}, {}});
    const auto* same = std::get_if<AcademyMediaRequest>(&again);
    if (!same || same->lesson_id != request->lesson_id || same->locale != request->locale ||
        same->preview != request->preview) {
      std::abort();
    }
  } else {
    const int status = std::get<int>(input);
    if (status != 400 && status != 416) std::abort();
    const auto error = academy_media_error(status);
    if (error.status != status || std::string(error.body.begin(), error.body.end()) != std::to_string(status)) {
      std::abort();
    }
  }

  const auto reply = academy_media_response(206, {}, {{"content-type", media_content_type(range)}, {"x", range}});
  check_reply(reply);
  if (reply.status == 500 && (!reply.headers.empty() || !reply.body.empty())) std::abort();
  return 0;
}
