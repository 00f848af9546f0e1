// libFuzzer target: a picture's Content-Type header (the input up to its
// first line feed) and body (the rest), and the whole input as a content
// reply's data. A picture passes only as one of the three kinds its bytes
// show, within 1 byte to 4 MiB, and its data URL holds exactly those bytes;
// the content projection never fails on any JSON.
#include "divination/hexagram_content.h"
#include "platform/base64.h"
#include "platform/json.h"
#include "service/image_checks.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zuvo;
  using namespace zuvo::divination;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::size_t newline = input.find('\n');
  const std::optional<std::string_view> header =
      newline == std::string_view::npos ? std::nullopt : std::optional(input.substr(0, newline));
  const std::string_view body = newline == std::string_view::npos ? input : input.substr(newline + 1);

  const std::string type = hexagram_image_content_type(header);
  if (type.empty() || type.find(';') != std::string::npos || type.front() == ' ' || type.back() == ' ') std::abort();
  const bool valid = valid_hexagram_image(body, type);
  if (valid && type != "image/png" && type != "image/jpeg" && type != "image/webp") std::abort();
  const auto url = hexagram_image_data_url(body, type);
  if (url.has_value() != (valid && !body.empty() && body.size() <= kHexagramImageMaxBytes)) std::abort();
  if (url) {
    const std::string prefix = "data:" + type + ";base64,";
    if (url->rfind(prefix, 0) != 0) std::abort();
    const auto decoded = platform::base64_decode(std::string_view(*url).substr(prefix.size()));
    if (!decoded || std::string_view(reinterpret_cast<const char*>(decoded->data()), decoded->size()) != body) {
      std::abort();
    }
    const auto kind = service::biometric_image_kind(body);
    if (!kind || kind->mime_type != type) std::abort();
  }

  if (const auto parsed = platform::parse_json(input, {.max_depth = 64, .reject_duplicate_keys = true})) {
    for (std::uint8_t number : {std::uint8_t{1}, std::uint8_t{11}}) {
      if (const auto content = public_hexagram_content(*parsed, number)) {
        if (content->number != number || content->source != "remote") std::abort();
        if (content->jiexi && content->jiexi->items.size() > kHexagramExplanationItems) std::abort();
        if (content->zhanduan_data && content->zhanduan_data->yao.size() > kHexagramLineReadings) std::abort();
        (void)Json(*content).dump();
      }
    }
  }
  return 0;
}
