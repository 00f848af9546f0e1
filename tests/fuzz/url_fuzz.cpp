// libFuzzer target: arbitrary bytes through the URL parser and the
// documentation-host checks. A parsed URL serialises to printable ASCII that
// reads back as itself; an accepted documentation address is its own
// normal form on the documentation host.
#include "academy/docs_url.h"
#include "platform/url.h"
#include "service/json_readers.h"
#include "shell/config.h"

#include <optional>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zuvo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  platform::UrlParseError error = platform::UrlParseError::Invalid;
  if (auto url = platform::parse_url(text, &error)) {
    const std::string href = url->href();
    for (char c : href) {
      const auto b = static_cast<unsigned char>(c);
      // Only an opaque path (mailto:a b) keeps a space as it was written.
      if (b < 0x20 || b > 0x7E || (b == ' ' && !url->opaque_path)) std::abort();
    }
    if (url->is_special() && (!url->host || url->host->empty() || url->opaque_path)) std::abort();
    if (url->port && url->port == platform::default_port(url->scheme)) std::abort();
    auto again = platform::parse_url(href);
    if (!again || again->href() != href) std::abort();
  }

  const std::string prefix = "https://" + std::string(config::kDocsHost) + "/";
  // Server JSON texts are always UTF-8; the plain check takes any bytes.
  std::optional<std::string> image;
  if (service::is_valid_utf8(text)) image = academy::public_docs_image_url(Json{{"coverImage", std::string(text)}}, "coverImage");
  for (const auto& checked : {academy::validated_docs_asset_url(text, academy::kDocsImagePrefixes), image}) {
    if (!checked) continue;
    if (checked->compare(0, prefix.size(), prefix) != 0 || checked->find('#') != std::string::npos) std::abort();
    if (academy::validated_docs_asset_url(*checked, academy::kDocsImagePrefixes) != checked) std::abort();
  }
  return 0;
}
