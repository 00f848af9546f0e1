// libFuzzer target: arbitrary bytes as an image (its kind by the first bytes
// and its data URL) and as an image address the service names (the allow-list
// of the stored photos). No input may crash them; an accepted address is an
// https URL on an allowed host without user information, and only one on
// the API origin may carry the token.
#include "platform/base64.h"
#include "service/http_client.h"
#include "service/image_checks.h"
#include "shell/config.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace zuvo;

void require(bool condition) {
  if (!condition) std::abort();
}

const shell::AppHandle& app() {
  static const shell::AppHandle handle{{}, std::string(config::kApiOrigin), {}};
  return handle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto kind = service::biometric_image_kind(bytes)) {
    require(size >= 3);
    const std::string url = service::image_data_url(*kind, bytes);
    const std::string prefix = "data:" + std::string(kind->mime_type) + ";base64,";
    require(url.starts_with(prefix));
    const auto decoded = platform::base64_decode(std::string_view(url).substr(prefix.size()));
    require(decoded && std::string(decoded->begin(), decoded->end()) == bytes);
  }

  if (const auto allowed = service::allowed_biometric_image_url(app(), bytes)) {
    const auto origin = service::url_origin(allowed->url);
    require(origin.has_value() && origin->starts_with("https://"));
    require(allowed->url.find('#') == std::string::npos);
    require(!allowed->on_api_origin || *origin == *service::url_origin(app().api_origin));
    // What is fetched parses to the same origin again.
    const auto again = service::allowed_biometric_image_url(app(), allowed->url);
    require(again && again->url == allowed->url && again->on_api_origin == allowed->on_api_origin);
  }
  return 0;
}
