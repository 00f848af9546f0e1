/*
 * Turns the account's stored avatar into a data URL, and replaces it with an image file the user
 * picks. Loading fetches the account value, checks the stored address against the permitted hosts,
 * downloads the image and encodes its bytes. Replacing takes the session snapshot, opens the
 * dialog, reads the file and sends the data URL as a JSON field. Both paths meet in
 * avatar_data_url, so a downloaded and a picked image pass the same test of size and kind. No
 * avatar, an image that is gone and a cancelled dialog are plain results, not errors.
 */
#include "account/account_avatar.h"

#include "service/http_client.h"
#include "service/json_readers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

constexpr std::chrono::milliseconds kDownloadTimeout{30000};
constexpr std::chrono::milliseconds kUploadTimeout{60000};

constexpr std::string_view kUrlRejected = "ACCOUNT_AVATAR_URL_REJECTED";
constexpr std::string_view kLoadFailed = "ACCOUNT_AVATAR_LOAD_FAILED";
constexpr std::string_view kInvalidSize = "ACCOUNT_AVATAR_INVALID_SIZE";
constexpr std::string_view kInvalidType = "ACCOUNT_AVATAR_INVALID_TYPE";
constexpr std::string_view kInvalidPath = "ACCOUNT_AVATAR_INVALID_PATH";
constexpr std::string_view kReadFailed = "ACCOUNT_AVATAR_READ_FAILED";

Error failure(std::string_view code) {
  return fail(std::string(code));
}

// Both ends are allowed: 64 and 5,242,880 bytes pass, 63 and 5,242,881 do not.
bool within_bounds(std::size_t size) {
  return size >= kAvatarMinBytes && size <= kAvatarMaxBytes;
}

// A Content-Length that announces more than an avatar may hold.
bool announced_too_large(const HttpResponse& response) {
  auto announced = response.header("content-length");
  if (!announced || announced->empty()) return false;
  std::size_t length = 0;
  for (char c : *announced) {
    // A header that is not a plain decimal number counts as no announcement; the flags on the
    // received body then decide.
    if (c < '0' || c > '9') return false;
    // Tested before the next digit is added, so a very long number cannot overflow. For
    // "99999999999" the length is 9,999,999 after seven digits, already over the cap, and the
    // eighth digit returns true.
    if (length > kAvatarMaxBytes) return true;
    length = length * 10 + static_cast<std::size_t>(c - '0');
  }
  return length > kAvatarMaxBytes;
}

// The data URL of an image of the right size and kind.
Result<std::string> avatar_data_url(std::string_view bytes) {
  // Size comes before kind, so a 10-byte text file is reported as an invalid size, not an invalid
  // type.
  if (!within_bounds(bytes.size())) return failure(kInvalidSize);
  auto kind = biometric_image_kind(bytes);
  if (!kind) return failure(kInvalidType);
  return image_data_url(*kind, bytes);
}

Result<DesktopAccountAvatarData> download_avatar(const shell::AppHandle& app, const AccountValue& account,
                                                 const ImageHostPolicy& hosts) {
  const auto stored = json_text(account.user, {"avatar"}, kAvatarUrlMaxChars);
  // An account without a stored avatar gets an empty result, and no request is made.
  if (!stored) return DesktopAccountAvatarData{};
  const auto allowed = allowed_account_avatar_url(*stored, hosts);
  if (!allowed) return failure(kUrlRejected);

  auto client = api_client_with_timeout(app, kDownloadTimeout);
  if (!client) return std::move(client).take_error();
  // The token goes only to the API's own origin, never to another image host.
  ApiRequest request = allowed->on_api_origin ? ApiRequest::on_api_origin(app, HttpMethod::Get, allowed->url)
                                              : ApiRequest::to_url(app, HttpMethod::Get, allowed->url);
  if (allowed->on_api_origin) request.bearer(account.token);
  request.body_cap(kAvatarMaxBytes);
  auto response = send_once(*client, request, "ACCOUNT_AVATAR_NETWORK_ERROR");
  if (!response) return std::move(response).take_error();

  const int status = response->status;
  // The image is gone or withheld, which the page sees as having no avatar. Other statuses outside
  // 200 to 299 are load failures.
  if (status == 403 || status == 404 || status == 410) return DesktopAccountAvatarData{};
  if (status < 200 || status > 299) return failure(kLoadFailed);
  // An announced length over the cap was refused before any body byte.
  if (announced_too_large(*response) || response->body_incomplete) return failure(kLoadFailed);
  // Reached when the body overran the cap without a usable announcement. An announced overrun has
  // already returned the load code above, so the order of these two tests decides which code the
  // page gets.
  if (response->body_over_cap) return failure(kInvalidSize);
  auto data_url = avatar_data_url(response->body);
  if (!data_url) return std::move(data_url).take_error();
  return DesktopAccountAvatarData{std::move(*data_url)};
}

// Closes the descriptor on every way out of read_avatar_file. It must not be copied, since each
// copy would close the same descriptor again.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

void to_json(Json& j, const DesktopAccountAvatarData& data) {
  // The key is present even without an avatar, with null as its value.
  j = Json{{"dataUrl", data.data_url ? Json(*data.data_url) : Json(nullptr)}};
}

void to_json(Json& j, const DesktopAccountAvatarUpdateSummary& summary) {
  j = Json::object();
  j["cancelled"] = summary.cancelled;
  j["dataUrl"] = summary.data_url ? Json(*summary.data_url) : Json(nullptr);
}

shell::OpenDialogOptions avatar_open_dialog() {
  // The patterns go by file name alone. What the file really is gets decided from its bytes in
  // avatar_data_url.
  return shell::OpenDialogOptions{{}, {shell::FileFilter{"JPG, PNG, or WebP image", {"*.jpg", "*.jpeg", "*.png", "*.webp"}}}};
}

Result<std::string> read_avatar_file(const std::filesystem::path& path) {
  // Opened once and checked through the open file, so the size and kind
  // belong to what is read even if the path is swapped meanwhile; a FIFO
  // does not block the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return failure(kReadFailed);
  const FileCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failure(kReadFailed);
  // A directory, FIFO or device is refused with the size code too, before anything is read from
  // it.
  if (!S_ISREG(info.st_mode) || info.st_size < 0 || !within_bounds(static_cast<std::size_t>(info.st_size))) {
    return failure(kInvalidSize);
  }
  // One byte more than the cap tells a file that grew since its size was read.
  std::string bytes(kAvatarMaxBytes + 1, '\0');
  std::size_t filled = 0;
  // A read may deliver less than was asked for, so it repeats until end of file or a full buffer;
  // a call interrupted by a signal is tried again. A file that grew to 6 MiB stops at 5,242,881
  // bytes and fails the second bounds check.
  while (filled < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(kReadFailed);
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  if (!within_bounds(bytes.size())) return failure(kInvalidSize);
  return bytes;
}

Deferred<DesktopAccountAvatarData> load_account_avatar_state(const shell::AppHandle& app, AuthState& state,
                                                             const std::optional<std::string>& locale,
                                                             ImageHostPolicy hosts) {
  // The continuation may run after this function has returned, so it owns its copies of the app
  // handle and the hosts and does not touch the state.
  return fetch_account_value(app, state, normalized_locale(locale))
      .then([app, hosts = std::move(hosts)](Result<AccountValue> account) -> Result<DesktopAccountAvatarData> {
        if (!account) return std::move(account).take_error();
        return download_avatar(app, *account, hosts);
      });
}

Result<DesktopAccountAvatarUpdateSummary> update_account_avatar_state(const shell::AppHandle& app, AuthState& state,
                                                                      shell::PlatformServices& platform,
                                                                      const std::optional<std::string>& locale) {
  // Signed out: answered before any dialog opens.
  auto snapshot = stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  const auto chosen = platform.choose_open_path(avatar_open_dialog());
  // Closing the dialog without a choice is a success with the cancelled mark, and nothing is sent.
  if (!chosen) return DesktopAccountAvatarUpdateSummary{true, std::nullopt};
  if (chosen->empty() || !chosen->is_absolute()) return failure(kInvalidPath);
  auto bytes = read_avatar_file(*chosen);
  if (!bytes) return std::move(bytes).take_error();
  auto data_url = avatar_data_url(*bytes);
  if (!data_url) return std::move(data_url).take_error();
  // Swapping with a temporary frees the raw image, up to 5 MiB, before the upload starts; clear()
  // could keep the memory.
  std::string().swap(*bytes);

  // The snapshot dates from before the dialog, so the change is sent with the session the command
  // began under, however long the user took to choose.
  auto sent = send_account_change(app, *snapshot, normalized_locale(locale),
                                  AccountChange{"/v1/users/update_user", kUploadTimeout, Json{{"avatar", *data_url}},
                                                "ACCOUNT_AVATAR_UPDATE_NETWORK_ERROR", "头像更新",
                                                "ACCOUNT_AVATAR_UPDATE_FAILED"});
  if (!sent) return std::move(sent).take_error();
  // The JSON body took a copy of the data URL, so it is still whole here and can be moved into the
  // answer.
  return DesktopAccountAvatarUpdateSummary{false, std::move(*data_url)};
}

Deferred<DesktopAccountAvatarData> load_account_avatar(const shell::CommandEnv& env, std::optional<std::string> locale) {
  return load_account_avatar_state(env.app, env.states.get<AuthState>(), locale, account_avatar_hosts(env.app));
}

Result<DesktopAccountAvatarUpdateSummary> update_account_avatar(const shell::CommandEnv& env,
                                                                std::optional<std::string> locale) {
  return update_account_avatar_state(env.app, env.states.get<AuthState>(), env.platform, locale);
}

}  // namespace zuvo::account
