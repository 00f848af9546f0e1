#include "account/account_profile_update.h"

#include "service/input_checks.h"
#include "service/json_readers.h"
#include "shell/record_args.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace zuvo::account {

using namespace service;

namespace {

constexpr std::string_view kUpdatePath = "/v1/users/update_user";
constexpr std::chrono::milliseconds kUpdateTimeout{40000};
constexpr std::size_t kMaxLocationChars = 100;
constexpr std::size_t kMaxNicknameChars = 50;
constexpr std::size_t kMaxTimezoneBytes = 100;
// True solar time needs a longitude; one this close to 0 counts as none given.
constexpr double kMinTrueSunLongitude = 2.220446049250313e-16;

std::string trimmed(std::string_view text) {
  return std::string(trim_unicode_whitespace(text));
}

}  // namespace

std::optional<std::string> AccountProfileUpdateInput::read_arg(const Json& value, AccountProfileUpdateInput& out) {
  AccountProfileUpdateInput read;
  auto error = shell::RecordArgs(value, "AccountProfileUpdateInput")
                   .required("birthTimezone", read.birth_timezone)
                   .optional("birthday", read.birthday)
                   .required("city", read.city)
                   .required("country", read.country)
                   .required("district", read.district)
                   .required("gender", read.gender)
                   .required("isDST", read.is_dst)
                   .required("isTrueSun", read.is_true_sun)
                   .required("latitude", read.latitude)
                   .required("longitude", read.longitude)
                   .required("nickname", read.nickname)
                   .required("province", read.province)
                   .finish();
  if (!error) out = std::move(read);
  return error;
}

Result<std::string> normalized_account_location(std::string_view text) {
  std::string place = trimmed(text);
  if (contains_control_character(place) || code_point_count(place) > kMaxLocationChars) {
    return fail("INVALID_ACCOUNT_LOCATION");
  }
  return place;
}

Result<AccountProfileUpdateInput> normalized_account_profile_update(AccountProfileUpdateInput in) {
  in.nickname = trimmed(in.nickname);
  in.birth_timezone = trimmed(in.birth_timezone);
  for (std::string* place : {&in.city, &in.country, &in.district, &in.province}) {
    auto cleaned = normalized_account_location(*place);
    if (!cleaned) return std::move(cleaned).take_error();
    *place = std::move(*cleaned);
  }
  if (in.birthday) {
    in.birthday = trimmed(*in.birthday);
    if (in.birthday->empty()) in.birthday.reset();
  }
  if (contains_control_character(in.nickname) || in.nickname.empty() ||
      code_point_count(in.nickname) > kMaxNicknameChars) {
    return fail("INVALID_ACCOUNT_NICKNAME");
  }
  if (in.gender > 1) return fail("INVALID_ACCOUNT_GENDER");
  if (in.birthday && !valid_utc_timestamp(*in.birthday)) return fail("INVALID_ACCOUNT_BIRTHDAY");
  if (in.birth_timezone.empty() || in.birth_timezone.size() > kMaxTimezoneBytes ||
      !valid_timezone_chars(in.birth_timezone)) {
    return fail("INVALID_ACCOUNT_TIMEZONE");
  }
  if (!std::isfinite(in.latitude) || !std::isfinite(in.longitude) || std::fabs(in.latitude) > 90 ||
      std::fabs(in.longitude) > 180) {
    return fail("INVALID_ACCOUNT_COORDINATES");
  }
  if (in.is_true_sun) {
    if (std::fabs(in.longitude) < kMinTrueSunLongitude) return fail("ACCOUNT_LONGITUDE_REQUIRED");
    in.is_dst = false;
  }
  return in;
}

Json account_profile_update_payload(const AccountProfileUpdateInput& in) {
  Json body = Json::object();
  body["birth_timezone"] = in.birth_timezone;
  if (in.birthday) body["birthday"] = *in.birthday;
  body["city"] = in.city;
  body["country"] = in.country;
  body["district"] = in.district;
  body["gender"] = in.gender;
  body["isDST"] = in.is_dst ? 1 : 0;
  body["is_true_sun"] = in.is_true_sun ? 1 : 0;
  body["latitude"] = in.latitude;
  body["longitude"] = in.longitude;
  body["nick_name"] = in.nickname;
  body["province"] = in.province;
  return body;
}

Deferred<DesktopAccountProfile> update_account_profile_state(const shell::AppHandle& app, AuthState& state,
                                                             AccountProfileUpdateInput input,
                                                             const std::optional<std::string>& locale) {
  auto cleaned = normalized_account_profile_update(std::move(input));
  if (!cleaned) return std::move(cleaned).take_error();
  auto snapshot = stored_session_snapshot(state);
  if (!snapshot) return std::move(snapshot).take_error();
  const std::string language = normalized_locale(locale);

  auto sent = send_account_change(app, *snapshot, language,
                                  AccountChange{kUpdatePath, kUpdateTimeout, account_profile_update_payload(*cleaned),
                                                "ACCOUNT_PROFILE_UPDATE_NETWORK_ERROR", "账号资料更新",
                                                "ACCOUNT_PROFILE_UPDATE_FAILED"});
  if (!sent) return std::move(sent).take_error();
  return fresh_account_profile(app, state, language);
}

Deferred<DesktopAccountProfile> update_account_profile(const shell::CommandEnv& env, AccountProfileUpdateInput input,
                                                       std::optional<std::string> locale) {
  return update_account_profile_state(env.app, env.states.get<AuthState>(), std::move(input), locale);
}

}  // namespace zuvo::account
