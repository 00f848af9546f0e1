// The projections of the user record for the page: lenient, they never
// fail, and need no session or network.
#include "account/account_profile.h"

#include "service/input_checks.h"
#include "service/json_readers.h"

#include <algorithm>
#include <cmath>

namespace zuvo::account {

using namespace service;

namespace {

constexpr double kMaxBalance = 1'000'000'000'000.0;
constexpr double kMinPrice = 1;
constexpr double kMaxPrice = 1'000'000;

constexpr std::array<double, kAccountReportPriceCount> kReportPriceDefaults{
    300, 300, 200, 50, 100, 200, 200, 200, 100, 300, 300, 200, 100};

double balance(const Json& user, std::initializer_list<std::string_view> keys) {
  return std::clamp(json_f64(user, keys).value_or(0), 0.0, kMaxBalance);
}

// A price the service gives when above 0, else the default; then within 1 … 1,000,000.
double price(const Json& user, std::string_view key, double fallback) {
  const auto read = json_f64(user, {key});
  return std::clamp(read && *read > 0 ? *read : fallback, kMinPrice, kMaxPrice);
}

std::string text_or(const Json& user, std::initializer_list<std::string_view> keys, std::size_t cap,
                    std::string_view fallback = {}) {
  return json_text(user, keys, cap).value_or(std::string(fallback));
}

Json nullable(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// The default chart as a text, or as an object holding it under `bazi`.
std::optional<std::string> default_bazi(const Json& user) {
  auto chart = json_text(user, {"defaultBazi", "default_bazi"}, 32);
  if (!chart) {
    if (const Json* member = json_field(user, {"defaultBazi", "default_bazi"})) chart = json_text(*member, {"bazi"}, 32);
  }
  if (!chart || chart->empty() || !valid_bazi(*chart)) return std::nullopt;
  return chart;
}

}  // namespace

const std::array<std::string_view, kAccountReportPriceCount> kAccountReportPriceKeys{
    "bazi_analysis",         "dayun_analysis",         "liunian_analysis",      "liuri_analysis",
    "liuyue_analysis",       "meihua_analysis",        "najia_liuyao_analysis", "qimen_analysis",
    "xiaoliuren_analysis",   "ziwei_analysis",         "ziwei_dayun_analysis",  "ziwei_liunian_analysis",
    "ziwei_liuyue_analysis",
};

void to_json(Json& j, const DesktopAccountEntitlements& e) {
  Json prices = Json::object();
  for (std::size_t i = 0; i < kAccountReportPriceCount; ++i) prices[std::string(kAccountReportPriceKeys[i])] = e.report_prices[i];
  j = Json::object();
  j["account"] = e.account;
  j["creditsMultiplier"] = e.credits_multiplier;
  j["defaultHighAnalysisPrice"] = e.default_high_analysis_price;
  j["defaultLowAnalysisPrice"] = e.default_low_analysis_price;
  j["defaultMiddleAnalysisPrice"] = e.default_middle_analysis_price;
  j["defaultMinAnalysisPrice"] = e.default_min_analysis_price;
  j["extraAccount"] = e.extra_account;
  j["klineAnalysisPrice"] = e.kline_analysis_price;
  j["liuyaoReportPrice"] = e.liuyao_report_price;
  j["memberLevel"] = e.member_level;
  j["reportPrices"] = std::move(prices);
}

void to_json(Json& j, const DesktopAccountProfile& p) {
  j = Json::object();
  j["account"] = p.account;
  j["avatarAvailable"] = p.avatar_available;
  j["birthTimezone"] = p.birth_timezone;
  j["birthday"] = nullable(p.birthday);
  j["city"] = p.city;
  j["country"] = p.country;
  j["createdAt"] = nullable(p.created_at);
  j["defaultBazi"] = nullable(p.default_bazi);
  j["district"] = p.district;
  j["email"] = nullable(p.email);
  j["extraAccount"] = p.extra_account;
  j["gender"] = p.gender;
  j["isDST"] = p.is_dst;
  j["isTrueSun"] = p.is_true_sun;
  j["latitude"] = p.latitude;
  j["longitude"] = p.longitude;
  j["memberExpiredAt"] = nullable(p.member_expired_at);
  j["memberLevel"] = p.member_level;
  j["nickname"] = p.nickname;
  j["phone"] = nullable(p.phone);
  j["province"] = p.province;
  j["status"] = p.status;
  j["updatedAt"] = nullable(p.updated_at);
  j["willCloseAt"] = nullable(p.will_close_at);
}

std::optional<AllowedImageUrl> allowed_account_avatar_url(std::string_view url, const ImageHostPolicy& hosts) {
  return allowed_image_url(url, hosts);
}

DesktopAccountEntitlements public_account_entitlements(const Json& user) {
  DesktopAccountEntitlements e;
  e.account = balance(user, {"account"});
  e.credits_multiplier = std::clamp(json_f64(user, {"creditsMultiplier", "credits_multiplier"}).value_or(1), 1.0, 100.0);
  e.default_high_analysis_price = price(user, "default_high_analysis", 300);
  e.default_low_analysis_price = price(user, "default_low_analysis", 100);
  e.default_middle_analysis_price = price(user, "default_middle_analysis", 200);
  e.default_min_analysis_price = price(user, "default_min_analysis", 50);
  e.extra_account = balance(user, {"extraAccount", "extra_account"});
  e.kline_analysis_price = price(user, "kline_analysis", 600);
  e.liuyao_report_price = price(user, "najia_liuyao_analysis", 200);
  e.member_level =
      static_cast<std::uint8_t>(std::clamp<std::int64_t>(json_i64(user, {"memberLevel", "member_level"}).value_or(0), 0, 5));
  for (std::size_t i = 0; i < kAccountReportPriceCount; ++i) {
    e.report_prices[i] = price(user, kAccountReportPriceKeys[i], kReportPriceDefaults[i]);
  }
  return e;
}

DesktopAccountProfile public_account_profile(const Json& user, const ImageHostPolicy& avatar_hosts) {
  const DesktopAccountEntitlements entitlements = public_account_entitlements(user);
  DesktopAccountProfile p;
  p.account = entitlements.account;
  const auto avatar = json_text(user, {"avatar"}, kAvatarUrlMaxChars);
  p.avatar_available = avatar && allowed_account_avatar_url(*avatar, avatar_hosts).has_value();
  p.birth_timezone = text_or(user, {"birthTimezone", "birth_timezone"}, 100, "Asia/Shanghai");
  p.birthday = json_text(user, {"birthday"}, 128);
  p.city = text_or(user, {"city"}, 100);
  p.country = text_or(user, {"country"}, 100);
  p.created_at = json_text(user, {"createdAt", "created_at"}, 128);
  p.default_bazi = default_bazi(user);
  p.district = text_or(user, {"district"}, 100);
  p.email = json_text(user, {"email"}, 254);
  p.extra_account = entitlements.extra_account;
  const auto gender = json_i64(user, {"gender"});
  p.gender = gender == 1 ? 1 : 0;
  p.is_dst = json_flag(user, {"isDST", "is_dst"});
  p.is_true_sun = json_flag(user, {"isTrueSun", "is_true_sun"});
  const double latitude = json_f64(user, {"latitude"}).value_or(0);
  p.latitude = std::fabs(latitude) <= 90 ? latitude : 0;
  const double longitude = json_f64(user, {"longitude"}).value_or(0);
  p.longitude = std::fabs(longitude) <= 180 ? longitude : 0;
  p.member_expired_at = json_text(user, {"memberExpireAt", "memberExpiredAt", "member_expired_at"}, 128);
  p.member_level = entitlements.member_level;
  p.nickname = text_or(user, {"nickName", "nickname", "nick_name", "name"}, 50);
  p.phone = json_text(user, {"phone"}, 50);
  p.province = text_or(user, {"province"}, 100);
  const auto status = json_i64(user, {"status"});
  p.status = status && *status >= -2 && *status <= 1 ? static_cast<std::int8_t>(*status) : 0;
  p.updated_at = json_text(user, {"updatedAt", "updated_at"}, 128);
  p.will_close_at = json_text(user, {"willCloseAt", "will_close_at"}, 128);
  return p;
}

}  // namespace zuvo::account
