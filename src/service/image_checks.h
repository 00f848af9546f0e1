// Checks of the images the service names or the user picks: the kind by its
// first bytes, the data URL the page gets instead of a remote address, and
// the allow-list of hosts an image is fetched from. Shared by the avatar,
// the palm and face images and the feedback screenshots.
#pragma once

#include "platform/json.h"
#include "shell/command_env.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::service {

struct ImageKind {
  std::string_view mime_type;  // "image/jpeg", "image/png" or "image/webp"
  std::string_view file_name;  // "photo.jpg", "photo.png" or "photo.webp"
};

// JPEG (FF D8 FF), PNG (its 8-byte signature) or WebP ("RIFF" at 0 and "WEBP"
// at 8), tested in that order; nothing for anything else. The file name of a
// picked file plays no part.
std::optional<ImageKind> biometric_image_kind(std::string_view bytes);

// "data:<mime>;base64,<standard padded base64 of the bytes>".
std::string image_data_url(const ImageKind& kind, std::string_view bytes);

// Where images may be fetched from.
struct ImageHostPolicy {
  // The canonical API origin (url_origin form). Its host is allowed; a URL on
  // exactly this origin passes whatever its port, and only such a URL may
  // carry the session token.
  std::string api_origin;
  std::vector<std::string> hosts;  // further hosts, lower case, each compared whole
  std::string storage_domain;      // its subdomains pass (not the domain itself); empty: none
  unsigned https_port = 443;       // the one explicit port other hosts may name
};

struct AllowedImageUrl {
  std::string url;             // as the URL parser wrote it back, without a fragment: what is fetched
  bool on_api_origin = false;  // scheme, host and port those of the API origin
};

// An absolute https URL (parsed as given, not trimmed) without user name or
// password, on an allowed host with no port or the https port, or on the API
// origin itself; nothing otherwise.
std::optional<AllowedImageUrl> allowed_image_url(std::string_view text, const ImageHostPolicy& policy);

// The hosts of the images the service stores (palm and face photos, feedback
// screenshots): the API origin, the maker's asset host and the subdomains of
// the object-storage domain; a test build adds its own hosts.
ImageHostPolicy biometric_image_hosts(const shell::AppHandle& app);
std::optional<AllowedImageUrl> allowed_biometric_image_url(const shell::AppHandle& app, std::string_view text);

// A stored image as the page gets it.
struct DesktopFeedbackImageData {
  std::optional<std::string> data_url;  // none when expired
  bool expired = false;
};
void to_json(Json& j, const DesktopFeedbackImageData& data);

// The member "record" of `value` when that is an object; else `value`.
const Json& record_value(const Json& value);

}  // namespace zuvo::service
