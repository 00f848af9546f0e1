// update_account_profile: the profile editor's save of nickname, gender,
// birth data and birthplace. The input is cleaned here, before the session is
// read; the answer is the profile as the service has it afterwards.
#pragma once

#include "account/account_profile.h"
#include "account/session_store.h"
#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::account {

struct AccountProfileUpdateInput {
  std::string birth_timezone;
  std::optional<std::string> birthday;  // absent, null or blank: no birthday
  std::string city;
  std::string country;
  std::string district;
  std::uint8_t gender = 0;
  bool is_dst = false;
  bool is_true_sun = false;
  double latitude = 0;
  double longitude = 0;
  std::string nickname;
  std::string province;

  static std::optional<std::string> read_arg(const Json& value, AccountProfileUpdateInput& out);
};

// A place name trimmed, at most 100 characters, no control characters (it
// may be empty); else "INVALID_ACCOUNT_LOCATION".
Result<std::string> normalized_account_location(std::string_view text);

// The cleaned input, or the code of the first failing check (place names
// first, then nickname, gender, birthday, time zone, coordinates and the
// longitude true solar time needs). True solar time sends `isDST` false.
Result<AccountProfileUpdateInput> normalized_account_profile_update(AccountProfileUpdateInput input);

// The request body (keys sorted when sent); flags as the numbers 0 and 1.
Json account_profile_update_payload(const AccountProfileUpdateInput& input);

Deferred<DesktopAccountProfile> update_account_profile(const shell::CommandEnv& env, AccountProfileUpdateInput input,
                                                       std::optional<std::string> locale);
Deferred<DesktopAccountProfile> update_account_profile_state(const shell::AppHandle& app, AuthState& state,
                                                             AccountProfileUpdateInput input,
                                                             const std::optional<std::string>& locale);

}  // namespace zuvo::account
