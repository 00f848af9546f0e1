// The signed-in user's record on the service: the one authenticated read of
// it (fetch_account_value), its projections for the page (profile and
// entitlements), the avatar allow-list, and the one POST every account change
// makes (send_account_change). Nothing is cached: every call asks the service.
#pragma once

#include "account/session_store.h"
#include "platform/json.h"
#include "service/image_checks.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <array>
#include <cstddef>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::account {

inline constexpr std::size_t kAccountReportPriceCount = 13;

// Balances, member level and report prices, each present and within bounds.
struct DesktopAccountEntitlements {
  double account = 0;
  double credits_multiplier = 1;
  double default_high_analysis_price = 300;
  double default_low_analysis_price = 100;
  double default_middle_analysis_price = 200;
  double default_min_analysis_price = 50;
  double extra_account = 0;
  double kline_analysis_price = 600;
  double liuyao_report_price = 200;
  std::uint8_t member_level = 0;
  // In the order of kAccountReportPriceKeys (byte order of the keys).
  std::array<double, kAccountReportPriceCount> report_prices{};
};

// The server keys of `reportPrices`, in byte order.
extern const std::array<std::string_view, kAccountReportPriceCount> kAccountReportPriceKeys;

struct DesktopAccountProfile {
  double account = 0;
  bool avatar_available = false;
  std::string birth_timezone = "Asia/Shanghai";
  std::optional<std::string> birthday;
  std::string city;
  std::string country;
  std::optional<std::string> created_at;
  std::optional<std::string> default_bazi;
  std::string district;
  std::optional<std::string> email;
  double extra_account = 0;
  std::uint8_t gender = 0;
  bool is_dst = false;
  bool is_true_sun = false;
  double latitude = 0;
  double longitude = 0;
  std::optional<std::string> member_expired_at;
  std::uint8_t member_level = 0;
  std::string nickname;
  std::optional<std::string> phone;
  std::string province;
  std::int8_t status = 0;
  std::optional<std::string> updated_at;
  std::optional<std::string> will_close_at;
};

void to_json(Json& j, const DesktopAccountEntitlements& entitlements);
void to_json(Json& j, const DesktopAccountProfile& profile);

// The hosts an avatar may come from: the API host, the documentation host,
// the test API host, the maker's asset host and the object-storage domain.
service::ImageHostPolicy account_avatar_hosts(const shell::AppHandle& app);

// The longest avatar address read from a user record.
inline constexpr std::size_t kAvatarUrlMaxChars = 500;

// The avatar URL as the host would fetch it, or nothing (no error text).
std::optional<service::AllowedImageUrl> allowed_account_avatar_url(std::string_view url,
                                                                   const service::ImageHostPolicy& hosts);

// Projections of the user record; they never fail (a record that is not an
// object gives every default).
DesktopAccountEntitlements public_account_entitlements(const Json& user);
DesktopAccountProfile public_account_profile(const Json& user, const service::ImageHostPolicy& avatar_hosts);

// The user record and the token it was read with.
struct AccountValue {
  Json user;
  std::string token;
};

// GET /v1/users/get_user_info with the session's token (retried once as any
// GET). `language` is already normalised.
Deferred<AccountValue> fetch_account_value(const shell::AppHandle& app, AuthState& state, const std::string& language);

// The same read projected into the profile: the answer of every account change.
Deferred<DesktopAccountProfile> fresh_account_profile(const shell::AppHandle& app, AuthState& state,
                                                      const std::string& language);

// One POST to the account API, sent once, and the service's verdict on it.
struct AccountChange {
  std::string_view path;
  std::chrono::milliseconds timeout;
  std::optional<Json> body;  // sorted compact JSON; none: no body and no content type
  std::string_view network_code;
  std::string_view label;
  std::string_view failed_code;
};

// Common headers, the snapshot's token and the language; a 401 clears the
// session for the snapshot's revision. The reply's `data` is not looked at.
Result<NoReply> send_account_change(const shell::AppHandle& app, const SessionSnapshot& snapshot,
                                    const std::string& language, const AccountChange& change);

// The commands.
Deferred<DesktopAccountProfile> get_account_profile(const shell::CommandEnv& env, std::optional<std::string> locale);
Deferred<DesktopAccountEntitlements> get_account_entitlements(const shell::CommandEnv& env,
                                                              std::optional<std::string> locale);

}  // namespace zuvo::account
