// One download of a stored image the service named, already through the
// host allow-list: a single GET without the common headers, the session
// token only on the API origin, the announced length refused over the cap
// before any body byte, then the kind checked by the image's own bytes.
#pragma once

#include "service/image_checks.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace zuvo::service {

// The error strings of the command that downloads.
struct ImageDownloadCodes {
  std::string_view network;       // transport failure or time-out
  std::string_view load_failed;   // status, announced length or broken body
  std::string_view invalid_size;  // empty or over the cap
  std::string_view invalid_type;  // not JPEG, PNG or WebP
};

// 403, 404 and 410 answer an expired image; a redirect is not followed.
Result<DesktopFeedbackImageData> download_allowed_image(const shell::AppHandle& app, const AllowedImageUrl& url,
                                                        const std::string& token, std::size_t max_bytes,
                                                        std::chrono::milliseconds timeout,
                                                        const ImageDownloadCodes& codes);

}  // namespace zuvo::service
