/*
 * Fetches one image while the calling thread waits and turns the outcome into a data URL, an
 * expired marker or one of the caller's error strings. The checks run from transport to status,
 * length and leading bytes, and the first that fails picks the error.
 */
#include "service/image_download.h"

#include "service/http_client.h"

namespace zuvo::service {

Result<DesktopFeedbackImageData> download_allowed_image(const shell::AppHandle& app, const AllowedImageUrl& url,
                                                        const std::string& token, std::size_t max_bytes,
                                                        std::chrono::milliseconds timeout,
                                                        const ImageDownloadCodes& codes) {
  auto client = api_client_with_timeout(app, timeout);
  if (!client) return std::move(client).take_error();
  ApiRequest request = url.on_api_origin ? ApiRequest::on_api_origin(app, HttpMethod::Get, url.url)
                                         : ApiRequest::to_url(app, HttpMethod::Get, url.url);
  if (url.on_api_origin) request.bearer(token);
  request.body_cap(max_bytes);
  auto response = send_once(*client, request, codes.network);
  if (!response) return std::move(response).take_error();

  const int status = response->status;
  if (status == 403 || status == 404 || status == 410) return DesktopFeedbackImageData{std::nullopt, true};
  // An image host's 401 says nothing about the session: it stays as it is.
  if (status < 200 || status > 299) return fail(std::string(codes.load_failed));
  // An announced length over the cap leaves the body unread, so testing this after the next check
  // would report a size error instead.
  if (response->length_over_cap || response->body_incomplete) return fail(std::string(codes.load_failed));
  // The body may hold one byte more than the cap: with a cap of 100, 100 bytes pass and 101 are
  // refused.
  if (response->body_over_cap || response->body.empty() || response->body.size() > max_bytes) {
    return fail(std::string(codes.invalid_size));
  }
  const auto kind = biometric_image_kind(response->body);
  if (!kind) return fail(std::string(codes.invalid_type));
  return DesktopFeedbackImageData{image_data_url(*kind, response->body), false};
}

}  // namespace zuvo::service
