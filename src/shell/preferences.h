// The desktop preferences record, its field checks and its file
// "preferences.json" in the configuration directory. Nothing is cached: every
// caller reads the file afresh.
#pragma once

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::shell {

inline constexpr std::string_view kPreferencesFileName = "preferences.json";
// Both reading and writing stop at this size; a larger file is never parsed.
inline constexpr std::size_t kPreferencesMaxBytes = 8192;
inline constexpr std::uint8_t kPreferencesVersion = 5;
inline constexpr std::uint16_t kBaziInspectorMinWidth = 260;
inline constexpr std::uint16_t kBaziInspectorMaxWidth = 520;
inline constexpr std::uint8_t kBirthdayMutationsPerDay = 3;

inline constexpr std::string_view default_divination_tool() {
  return "yijing";
}
inline constexpr std::string_view default_qimen_ding_ju_method() {
  return "chaibu";
}
inline constexpr std::string_view default_ziwei_day_divide() {
  return "forward";
}

// Default construction gives the default record.
struct DesktopPreferences {
  bool bazi_inspector_collapsed = false;
  std::uint16_t bazi_inspector_width = 326;
  bool bazi_is_mang_pai = false;
  bool bazi_late_zi_sect = false;
  bool bazi_reverse_zhu_order = false;
  bool bazi_show_liu_shi = false;
  bool bazi_show_shen_sha = true;
  bool bazi_show_tms_zhu = false;
  std::string coin_code = "CLASSIC";
  std::string divination_tool = std::string(default_divination_tool());
  std::string qimen_ding_ju_method = std::string(default_qimen_ding_ju_method());
  bool qimen_show_an_gan = false;
  std::string qimen_true_solar_city;
  bool qimen_true_solar_enabled = false;
  std::optional<double> qimen_true_solar_longitude;
  std::uint8_t profile_birthday_mutation_count = 0;
  std::string profile_birthday_mutation_date;
  std::string ziwei_day_divide = std::string(default_ziwei_day_divide());
  std::uint8_t version = kPreferencesVersion;

  bool operator==(const DesktopPreferences&) const = default;
};

// The reply form of the preference commands (same keys and values as the file).
void to_json(Json& j, const DesktopPreferences& prefs);

// Field checks: trim Unicode white space at both ends, then accept or answer
// the field's error code.
Result<std::string> normalized_coin_code(std::string_view text);
Result<std::string> normalized_divination_tool(std::string_view text);
Result<std::string> normalized_qimen_ding_ju_method(std::string_view text);
Result<std::string> normalized_ziwei_day_divide(std::string_view text);
Result<std::string> normalized_qimen_true_solar_city(std::string_view text);
Result<std::string> normalized_preference_date(std::string_view text);

// A longitude the record may hold: finite and within -180..180.
bool is_valid_longitude(double degrees);

// The file's compact form, keys in their fixed order; nullopt when a text is
// not valid UTF-8.
std::optional<std::string> serialize_desktop_preferences(const DesktopPreferences& prefs);

// The commands answer the record in the file's own form, so a longitude
// reads back as the same text the file holds.
inline std::optional<std::string> reply_text(const DesktopPreferences& prefs) {
  return serialize_desktop_preferences(prefs);
}

// The strict reading of file content, before clean-up: nullopt for anything
// that is not exactly a record (wrong types, a known key twice, a required
// key missing, surrounding bytes other than JSON white space).
std::optional<DesktopPreferences> parse_desktop_preferences(std::string_view text);

// Each field brought within the record's invariants; version set to 5.
DesktopPreferences cleaned_desktop_preferences(DesktopPreferences prefs);

// What file content reads as: the defaults when it is over the cap or does not
// parse, else the parsed record cleaned up.
DesktopPreferences desktop_preferences_from_content(std::string_view content);

// config_dir / "preferences.json"; "PREFERENCES_PATH_UNAVAILABLE" when the
// configuration directory is not known (empty or not absolute).
Result<std::filesystem::path> desktop_preferences_path(const AppHandle& app);

// Never writes. A missing file reads as the defaults; one that cannot be read
// answers "PREFERENCES_READ_FAILED".
Result<DesktopPreferences> read_desktop_preferences(const AppHandle& app);

// Writes the record as given (no clean-up), replacing the file atomically and
// creating the directory when missing. "PREFERENCES_WRITE_FAILED" on failure.
Result<NoReply> write_desktop_preferences(const AppHandle& app, const DesktopPreferences& prefs);

}  // namespace zuvo::shell
