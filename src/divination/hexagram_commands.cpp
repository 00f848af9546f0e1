/*
 * Fetches the texts and the picture of one hexagram with GET requests that need no session. Both
 * commands check their arguments first and answer a fault at once; otherwise they return a
 * Deferred whose continuation turns the HTTP reply into the record for the page. The texts come
 * from the API and pass through the typed reply reader, while the picture comes from the
 * documentation host and is judged by status, size and bytes. The continuations hold copies or
 * nothing, never a reference to the command's arguments or locals, because they can run after the
 * command has returned.
 */
#include "divination/hexagram_commands.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/reply.h"
#include "shell/config.h"

#include <chrono>
#include <utility>

namespace zuvo::divination {

using namespace service;

namespace {

constexpr std::chrono::milliseconds kHexagramTimeout{20000};
constexpr std::size_t kContentReplyCap = 4'194'304;

constexpr std::string_view kInvalidNumber = "INVALID_HEXAGRAM_NUMBER";
constexpr std::string_view kInvalidKind = "INVALID_HEXAGRAM_IMAGE_KIND";
constexpr std::string_view kContentNetworkError = "HEXAGRAM_CONTENT_NETWORK_ERROR";
constexpr std::string_view kContentInvalid = "HEXAGRAM_CONTENT_INVALID_RESPONSE";
constexpr std::string_view kImageNetworkError = "HEXAGRAM_IMAGE_NETWORK_ERROR";
constexpr std::string_view kImageTooLarge = "HEXAGRAM_IMAGE_TOO_LARGE";
constexpr std::string_view kImageReadFailed = "HEXAGRAM_IMAGE_READ_FAILED";
constexpr std::string_view kImageInvalid = "HEXAGRAM_IMAGE_INVALID_RESPONSE";

Error failure(std::string_view code) {
  return fail(std::string(code));
}

// Tests run from the outside in: status, then transfer, then content. The first fault decides the
// code, so a 404 answers "HEXAGRAM_IMAGE_LOAD_FAILED_404" whatever its body holds.
Result<DesktopHexagramImageData> read_hexagram_image(const HttpResponse& response) {
  if (response.status < 200 || response.status > 299) {
    return fail("HEXAGRAM_IMAGE_LOAD_FAILED_" + std::to_string(response.status));
  }
  // The pipeline stopped at the headers: no byte of such a body was read.
  if (response.length_over_cap) return failure(kImageTooLarge);
  // Comes before any look at the bytes, so a picture cut short is reported as a read failure and
  // not as a bad picture.
  if (response.body_incomplete) return failure(kImageReadFailed);
  if (response.body_over_cap) return failure(kImageInvalid);
  // Without a Content-Type header the type is taken as "image/webp", so PNG bytes sent without one
  // are refused below.
  const std::string type = hexagram_image_content_type(response.header("content-type"));
  auto data_url = hexagram_image_data_url(response.body, type);
  if (!data_url) return failure(kImageInvalid);
  return DesktopHexagramImageData{std::move(*data_url)};
}

}  // namespace

// Folder "64hexagram_folk" and number 7 give the path "/vesko/64hexagram_folk/7.webp". Trailing
// slashes of the origin are dropped because the path brings its own.
std::string hexagram_image_url(const shell::AppHandle& app, std::string_view folder, std::uint8_t number) {
  std::string url = app.docs_origin.empty() ? "https://" + std::string(config::kDocsHost) : app.docs_origin;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += "/vesko/";
  url += folder;
  url += '/';
  // to_string writes the digits; appending the std::uint8_t itself would add a single character
  // with that value.
  url += std::to_string(number);
  url += ".webp";
  return url;
}

Deferred<DesktopHexagramContent> get_hexagram_content(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                      std::uint8_t number) {
  if (!valid_hexagram_number(number)) return failure(kInvalidNumber);
  auto call = account::public_request(env.app, HttpMethod::Get, "/v1/hexagram/content/" + std::to_string(number),
                                      locale, kHexagramTimeout);
  if (!call) return std::move(call).take_error();
  call->request.body_cap(kContentReplyCap);
  const ReplyRules rules{.label = "卦象内容",
                         .cap = kContentReplyCap,
                         .failed_code = "HEXAGRAM_CONTENT_LOAD_FAILED",
                         .invalid_code = kContentInvalid};
  return send_idempotent_get(call->client, std::move(call->request), std::string(kContentNetworkError))
      .then([rules, number](Result<HttpResponse> response) -> Result<DesktopHexagramContent> {
        if (!response) return std::move(response).take_error();
        auto data = read_typed_reply(*response, rules);
        if (!data) return std::move(data).take_error();
        // The requested number goes along so that a reply about another hexagram is refused.
        auto content = public_hexagram_content(*data, number);
        if (!content) return failure(kContentInvalid);
        return std::move(*content);
      });
}

Deferred<DesktopHexagramImageData> get_hexagram_image(const shell::CommandEnv& env, std::string kind,
                                                      std::uint8_t number) {
  if (!valid_hexagram_number(number)) return failure(kInvalidNumber);
  // The kind only selects one of two fixed folder names and is never itself put into the address.
  // The view points to a literal, so it does not depend on `kind`.
  const auto folder = hexagram_image_folder(kind);
  if (!folder) return failure(kInvalidKind);
  auto client = api_client_with_timeout(env.app, kHexagramTimeout);
  if (!client) return std::move(client).take_error();
  // Off the API origin: the common headers, never the token or a language.
  ApiRequest request = ApiRequest::to_url(env.app, HttpMethod::Get, hexagram_image_url(env.app, *folder, number));
  desktop_request(request, env.app);
  request.body_cap(kHexagramImageMaxBytes);
  return send_idempotent_get(*client, std::move(request), std::string(kImageNetworkError))
      .then([](Result<HttpResponse> response) -> Result<DesktopHexagramImageData> {
        if (!response) return std::move(response).take_error();
        return read_hexagram_image(*response);
      });
}

}  // namespace zuvo::divination
