/*
 * Builds the client and request that a command sends later; nothing goes out from here. The entry
 * points differ only in whether the snapshot is read from the state, handed in or left empty, and
 * all of them end in prepared().
 */
#include "account/session_request.h"

#include "service/json_readers.h"

#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

Result<PreparedRequest> prepared(const shell::AppHandle& app, SessionSnapshot snapshot, bool with_token,
                                 HttpMethod method, std::string_view path, const std::optional<std::string>& locale,
                                 std::chrono::milliseconds timeout) {
  const std::string language = normalized_locale(locale);
  auto client = api_client_with_timeout(app, timeout);
  if (!client) return std::move(client).take_error();
  ApiRequest request(app, method, path);
  desktop_request(request, app);
  // Done while the snapshot still owns its token, since the return below moves it into the result.
  if (with_token) request.bearer(snapshot.session.token);
  request.language(language);
  return PreparedRequest{std::move(snapshot), std::move(*client), std::move(request)};
}

}  // namespace

Result<PreparedRequest> session_request(const shell::AppHandle& app, AuthState& state, HttpMethod method,
                                        std::string_view path, const std::optional<std::string>& locale,
                                        std::chrono::milliseconds timeout) {
  auto snapshot = stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  return prepared(app, std::move(*snapshot), true, method, path, locale, timeout);
}

// The snapshot is not compared with the current revision. One taken before a newer sign-in still
// sends its old token, but its ticket carries the old revision too, so a clear made through it
// leaves the newer session alone.
Result<PreparedRequest> session_request(const shell::AppHandle& app, SessionSnapshot snapshot, HttpMethod method,
                                        std::string_view path, const std::optional<std::string>& locale,
                                        std::chrono::milliseconds timeout) {
  return prepared(app, std::move(snapshot), true, method, path, locale, timeout);
}

Result<PreparedRequest> public_request(const shell::AppHandle& app, HttpMethod method, std::string_view path,
                                       const std::optional<std::string>& locale, std::chrono::milliseconds timeout) {
  // The false flag keeps bearer() from being called with the default snapshot, which holds no
  // session.
  return prepared(app, SessionSnapshot{}, false, method, path, locale, timeout);
}

}  // namespace zuvo::account
