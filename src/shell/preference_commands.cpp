/*
 * Reads and changes the desktop preferences, one command for each group of settings. The setters
 * pass a small change function to update_preferences, which reads the stored preferences, applies
 * the change, writes the whole record back and returns it. A change that answers an error stops
 * the write, so stored settings stay as they were.
 */
#include "shell/preference_commands.h"

#include <algorithm>
#include <utility>

namespace zuvo::shell {

namespace {

// Read, check and change, write: `change` answers an error to refuse, and then
// nothing is written.
template <class Change>
Result<DesktopPreferences> update_preferences(const CommandEnv& env, Change change) {
  // A failed read ends the command here, so nothing is written over preferences that could not be
  // read.
  auto prefs = read_desktop_preferences(env.app);
  if (!prefs) return std::move(prefs).take_error();
  // `change` works on the copy in memory, so a refusal discards whatever it had already altered.
  if (std::optional<Error> refused = change(*prefs)) return std::move(*refused);
  // Every write carries the current version, whichever one was read.
  prefs->version = kPreferencesVersion;
  auto written = write_desktop_preferences(env.app, *prefs);
  if (!written) return std::move(written).take_error();
  return prefs;
}

// Stores the normalised text in `field`, or refuses with the check's code.
std::optional<Error> assign_checked(std::string& field, Result<std::string> checked) {
  // On an error `field` keeps its old value, and the check's own code goes back to the page.
  if (!checked) return std::move(checked).take_error();
  field = std::move(checked).value();
  return std::nullopt;
}

}  // namespace

Result<DesktopPreferences> get_desktop_preferences(const CommandEnv& env) {
  return read_desktop_preferences(env.app);
}

Result<DesktopPreferences> set_desktop_coin_code(const CommandEnv& env, std::string coin_code) {
  // The code is normalised inside the change, after the read, so a failing read is reported ahead
  // of an invalid code. The capture by reference is sound because update_preferences calls the
  // change before it returns.
  return update_preferences(
      env, [&](DesktopPreferences& p) { return assign_checked(p.coin_code, normalized_coin_code(coin_code)); });
}

Result<DesktopPreferences> set_desktop_divination_tool(const CommandEnv& env, std::string divination_tool) {
  return update_preferences(env, [&](DesktopPreferences& p) {
    return assign_checked(p.divination_tool, normalized_divination_tool(divination_tool));
  });
}

Result<DesktopPreferences> set_desktop_ziwei_day_divide(const CommandEnv& env, std::string ziwei_day_divide) {
  return update_preferences(env, [&](DesktopPreferences& p) {
    return assign_checked(p.ziwei_day_divide, normalized_ziwei_day_divide(ziwei_day_divide));
  });
}

Result<DesktopPreferences> set_desktop_bazi_preferences(const CommandEnv& env, bool is_mang_pai, bool late_zi_sect,
                                                        bool reverse_zhu_order, bool show_liu_shi, bool show_shen_sha,
                                                        bool show_tms_zhu) {
  return update_preferences(env, [&](DesktopPreferences& p) -> std::optional<Error> {
    // All six flags are replaced together, so a caller must send the current value of those it
    // does not mean to change.
    p.bazi_is_mang_pai = is_mang_pai;
    p.bazi_late_zi_sect = late_zi_sect;
    p.bazi_reverse_zhu_order = reverse_zhu_order;
    p.bazi_show_liu_shi = show_liu_shi;
    p.bazi_show_shen_sha = show_shen_sha;
    p.bazi_show_tms_zhu = show_tms_zhu;
    return std::nullopt;
  });
}

Result<DesktopPreferences> set_desktop_bazi_inspector_preferences(const CommandEnv& env, bool collapsed,
                                                                  std::uint16_t width) {
  return update_preferences(env, [&](DesktopPreferences& p) -> std::optional<Error> {
    p.bazi_inspector_collapsed = collapsed;
    // A width outside the range is moved to the nearest limit rather than refused, so the returned
    // preferences may hold a different width from the one sent.
    p.bazi_inspector_width = std::clamp(width, kBaziInspectorMinWidth, kBaziInspectorMaxWidth);
    return std::nullopt;
  });
}

Result<DesktopPreferences> set_desktop_qimen_preferences(const CommandEnv& env, std::string ding_ju_method,
                                                         bool show_an_gan, bool true_solar_enabled,
                                                         std::string true_solar_city,
                                                         std::optional<double> true_solar_longitude) {
  return update_preferences(env, [&](DesktopPreferences& p) -> std::optional<Error> {
    // A longitude is checked whenever one is given, even with true solar time off. Turning true
    // solar time on without a longitude is refused; leaving it off without one is allowed and
    // clears the stored longitude. The order of these checks decides which error is answered when
    // several apply.
    if (true_solar_longitude && !is_valid_longitude(*true_solar_longitude)) {
      return fail("INVALID_QIMEN_TRUE_SOLAR_LONGITUDE");
    }
    if (!true_solar_longitude && true_solar_enabled) return fail("QIMEN_TRUE_SOLAR_LOCATION_REQUIRED");
    auto method = normalized_qimen_ding_ju_method(ding_ju_method);
    if (!method) return std::move(method).take_error();
    auto city = normalized_qimen_true_solar_city(true_solar_city);
    if (!city) return std::move(city).take_error();
    // Assignment starts only after both normalised texts have passed, so the fields change as a
    // group.
    p.qimen_ding_ju_method = std::move(method).value();
    p.qimen_show_an_gan = show_an_gan;
    p.qimen_true_solar_city = std::move(city).value();
    p.qimen_true_solar_enabled = true_solar_enabled;
    p.qimen_true_solar_longitude = true_solar_longitude;
    return std::nullopt;
  });
}

Result<DesktopPreferences> record_desktop_profile_birthday_mutation(const CommandEnv& env, std::string date_key) {
  // The key is checked before the file is read, so a bad key answers its own code.
  auto key = normalized_preference_date(date_key);
  if (!key) return std::move(key).take_error();
  return update_preferences(env, [&](DesktopPreferences& p) -> std::optional<Error> {
    // Any key other than the stored one, earlier or later, replaces it and starts the count at 1,
    // since this call is itself the first change. With the same key the count grows until it
    // reaches kBirthdayMutationsPerDay; the next call is refused and the stored count stays at the
    // limit.
    if (p.profile_birthday_mutation_date != key.value()) {
      p.profile_birthday_mutation_date = key.value();
      p.profile_birthday_mutation_count = 1;
    } else if (p.profile_birthday_mutation_count >= kBirthdayMutationsPerDay) {
      return fail("PROFILE_BIRTHDAY_MODIFY_LIMIT");
    } else {
      ++p.profile_birthday_mutation_count;
    }
    return std::nullopt;
  });
}

}  // namespace zuvo::shell
