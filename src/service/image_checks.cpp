/*
 * Recognises images by their leading bytes, packs them into data URLs and decides which remote
 * image addresses may be fetched. The app's settings are turned into a host policy, the address is
 * taken apart by libcurl's URL parser, and the answer carries the address as rewritten plus a flag
 * for the API origin, which later decides whether the token is sent. No state is kept between
 * calls, and a refused address or unknown image comes back as an empty optional without a reason.
 */
#include "service/image_checks.h"

#include "platform/base64.h"
#include "platform/curl_library.h"
#include "service/http_client.h"
#include "shell/config.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace libcurl = zuvo::platform::curl;

namespace zuvo::service {

namespace {

constexpr std::array<unsigned char, 3> kJpegStart{0xFF, 0xD8, 0xFF};
constexpr std::array<unsigned char, 8> kPngSignature{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

bool starts_with_bytes(std::string_view bytes, std::span<const unsigned char> prefix, std::size_t at = 0) {
  // std::equal reads as many bytes as the prefix has, so the length must be known first. For a
  // 4-byte prefix at 8, 12 bytes are enough and 11 give false.
  if (bytes.size() < at + prefix.size()) return false;
  // char may be signed, where the byte 0xFF would compare as -1 with 255; the cast puts both sides
  // in 0 to 255.
  return std::equal(prefix.begin(), prefix.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](unsigned char want, char got) { return static_cast<unsigned char>(got) == want; });
}

std::string ascii_lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

struct UrlHandle {
  void operator()(CURLU* u) const { libcurl::url_cleanup(u); }
};

// One part of a parsed URL; nothing when the URL has none.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (libcurl::url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  // The text belongs to libcurl's allocator, so it is copied out before being freed with the
  // library's own function.
  std::string out(text);
  libcurl::free(text);
  return out;
}

// Compares byte by byte, so `host` must already be lower case.
bool on_allowed_host(const std::string& host, const ImageHostPolicy& policy) {
  if (auto api = url_origin(policy.api_origin)) {
    // "scheme://host:port": the host sits between the scheme and the last colon.
    const std::size_t start = api->find("://") + 3;
    if (host == api->substr(start, api->rfind(':') - start)) return true;
  }
  if (std::find(policy.hosts.begin(), policy.hosts.end(), host) != policy.hosts.end()) return true;
  const std::string& domain = policy.storage_domain;
  // The dot test keeps look-alikes out. With domain "b.test" (6 bytes), "x.b.test" passes because
  // host[1] is the dot, "xxb.test" has an x there and fails, and "b.test" itself is too short.
  return !domain.empty() && host.size() > domain.size() + 1 && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

std::optional<ImageKind> biometric_image_kind(std::string_view bytes) {
  static constexpr std::array<unsigned char, 4> kRiff{'R', 'I', 'F', 'F'};
  static constexpr std::array<unsigned char, 4> kWebp{'W', 'E', 'B', 'P'};
  if (starts_with_bytes(bytes, kJpegStart)) return ImageKind{"image/jpeg", "photo.jpg"};
  if (starts_with_bytes(bytes, kPngSignature)) return ImageKind{"image/png", "photo.png"};
  // Other formats also begin with RIFF, so the tag at 8 is needed too; the four bytes between hold
  // a size and are not compared.
  if (starts_with_bytes(bytes, kRiff) && starts_with_bytes(bytes, kWebp, 8)) {
    return ImageKind{"image/webp", "photo.webp"};
  }
  return std::nullopt;
}

std::string image_data_url(const ImageKind& kind, std::string_view bytes) {
  const std::span<const std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return "data:" + std::string(kind.mime_type) + ";base64," + platform::base64_encode(raw);
}

std::optional<AllowedImageUrl> allowed_image_url(std::string_view text, const ImageHostPolicy& policy) {
  std::unique_ptr<CURLU, UrlHandle> url(libcurl::url());
  if (!url) return std::nullopt;
  // The view need not end in a zero byte, which libcurl's C interface requires.
  const std::string copy(text);
  // Without a default scheme the parser takes absolute URLs only.
  if (libcurl::url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto scheme = part(url.get(), CURLUPART_SCHEME);
  auto host = part(url.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty() || ascii_lower(*scheme) != "https") return std::nullopt;
  // Any user information, even an empty "@", makes the URL one the download refuses.
  if (part(url.get(), CURLUPART_USER) || part(url.get(), CURLUPART_PASSWORD)) return std::nullopt;
  // The fragment never reaches the server; the request is made without it.
  if (libcurl::url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK) return std::nullopt;
  // Read back from the handle that was just checked, so the caller fetches the parsed address and
  // not its own text.
  auto written = part(url.get(), CURLUPART_URL);
  if (!written) return std::nullopt;

  AllowedImageUrl allowed{*written, false};
  const auto origin = url_origin(*written);
  const auto api_origin = url_origin(policy.api_origin);
  // Runs before the port rule, so an API origin on port 8443 passes with that port. The same host
  // on another port falls through to the rules below and never gets the flag.
  if (origin && api_origin && *origin == *api_origin) {
    allowed.on_api_origin = true;
    return allowed;
  }
  // The parser is asked without a default-port flag, so an address that names no port yields
  // nothing here and passes.
  if (auto port = part(url.get(), CURLUPART_PORT); port && *port != std::to_string(policy.https_port)) {
    return std::nullopt;
  }
  if (!on_allowed_host(ascii_lower(*host), policy)) return std::nullopt;
  return allowed;
}

ImageHostPolicy biometric_image_hosts(const shell::AppHandle& app) {
  ImageHostPolicy hosts;
  hosts.api_origin = url_origin(app.api_origin).value_or("");
  hosts.hosts = {std::string(config::kMakerAssetHost)};
  for (const std::string& host : app.test_image_hosts) hosts.hosts.push_back(ascii_lower(host));
  hosts.storage_domain = config::kObjectStorageDomain;
  return hosts;
}

std::optional<AllowedImageUrl> allowed_biometric_image_url(const shell::AppHandle& app, std::string_view text) {
  return allowed_image_url(text, biometric_image_hosts(app));
}

void to_json(Json& j, const DesktopFeedbackImageData& data) {
  j = Json::object();
  j["dataUrl"] = data.data_url ? Json(*data.data_url) : Json(nullptr);
  j["expired"] = data.expired;
}

// Returns a reference into the argument, so the argument must outlive the result.
const Json& record_value(const Json& value) {
  if (value.is_object()) {
    if (auto it = value.find("record"); it != value.end() && it->is_object()) return *it;
  }
  return value;
}

}  // namespace zuvo::service
