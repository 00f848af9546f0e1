// The preference commands: each reads preferences.json afresh, applies its
// change and writes the whole record back, answering the record as stored.
#pragma once

#include "shell/command_env.h"
#include "shell/preferences.h"
#include "shell/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::shell {

// Reads only; a missing file stays missing.
Result<DesktopPreferences> get_desktop_preferences(const CommandEnv& env);

Result<DesktopPreferences> set_desktop_coin_code(const CommandEnv& env, std::string coin_code);
Result<DesktopPreferences> set_desktop_divination_tool(const CommandEnv& env, std::string divination_tool);
Result<DesktopPreferences> set_desktop_ziwei_day_divide(const CommandEnv& env, std::string ziwei_day_divide);

Result<DesktopPreferences> set_desktop_bazi_preferences(const CommandEnv& env, bool is_mang_pai, bool late_zi_sect,
                                                        bool reverse_zhu_order, bool show_liu_shi, bool show_shen_sha,
                                                        bool show_tms_zhu);

// The width is clamped to the panel's range, never refused.
Result<DesktopPreferences> set_desktop_bazi_inspector_preferences(const CommandEnv& env, bool collapsed,
                                                                  std::uint16_t width);

Result<DesktopPreferences> set_desktop_qimen_preferences(const CommandEnv& env, std::string ding_ju_method,
                                                         bool show_an_gan, bool true_solar_enabled,
                                                         std::string true_solar_city,
                                                         std::optional<double> true_solar_longitude);

// Counts a birthday change on `date_key`; at most three per date key.
Result<DesktopPreferences> record_desktop_profile_birthday_mutation(const CommandEnv& env, std::string date_key);

}  // namespace zuvo::shell
