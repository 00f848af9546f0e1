// libFuzzer target: the account readers of outside input. The first byte
// picks the reader, the second a page size; the rest is a reply body.
//   even: the points history reply through the reply pipeline and the page;
//   odd: a user record through the profile and entitlement projections.
// Whatever comes out stays within the bounds the page relies on.
#include "account/account_points.h"
#include "account/account_profile.h"
#include "service/http_response.h"
#include "service/input_checks.h"
#include "service/json_readers.h"
#include "service/reply.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace zuvo;
using namespace zuvo::account;

void check(bool ok) {
  if (!ok) std::abort();
}

bool within(double value, double low, double high) {
  return std::isfinite(value) && value >= low && value <= high;
}

void fuzz_points(std::uint8_t page_size, std::string_view body) {
  service::HttpResponse response;
  response.status = 200;
  response.body.assign(body);
  auto reply = service::response_json_with_limit<AccountPointsEnvelope>(response, "泓贝明细", service::kDefaultBodyCap,
                                                                        decode_account_points_envelope);
  if (!reply) {
    check(!reply.error().empty());
    return;
  }
  if (reply->envelope.data.is_null()) return;
  const auto page = account_points_page(reply->envelope.data, reply->pagination, page_size);
  check(page.limit == page_size && page.items.size() <= page_size);
  for (const auto& record : page.items) {
    check(record.action <= 1);
    check(within(record.amount, 0, 1'000'000'000));
    check(!record.id.empty() && service::code_point_count(record.id) <= 32 && !record.created_at.empty());
    check(service::is_valid_utf8(record.id) && service::is_valid_utf8(record.note) &&
          service::is_valid_utf8(record.created_at) && service::is_valid_utf8(record.action_type));
  }
  (void)Json(page).dump();
}

void fuzz_profile(std::string_view body) {
  auto user = platform::parse_json(body);
  if (!user) return;
  service::ImageHostPolicy hosts;
  hosts.api_origin = "https://api.example.com:443";
  hosts.hosts = {"docs.example.com"};
  hosts.storage_domain = "storage.example.com";

  const auto e = public_account_entitlements(*user);
  check(within(e.account, 0, 1e12) && within(e.extra_account, 0, 1e12));
  check(within(e.credits_multiplier, 1, 100) && e.member_level <= 5);
  for (double price : e.report_prices) check(within(price, 1, 1'000'000));
  (void)Json(e).dump();

  const auto p = public_account_profile(*user, hosts);
  check(p.account == e.account && p.member_level == e.member_level);
  check(p.gender <= 1 && p.status >= -2 && p.status <= 1);
  check(within(p.latitude, -90, 90) && within(p.longitude, -180, 180));
  check(!p.default_bazi || service::valid_bazi(*p.default_bazi));
  if (p.avatar_available) {
    // The download reads the address the same way: trimmed, within its length.
    const auto avatar = service::json_text(*user, {"avatar"}, kAvatarUrlMaxChars);
    check(avatar.has_value());
    check(allowed_account_avatar_url(*avatar, hosts).has_value());
  }
  (void)Json(p).dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
  if (data[0] % 2 == 0) {
    fuzz_points(static_cast<std::uint8_t>(1 + data[1] % 50), body);
  } else {
    fuzz_profile(body);
  }
  return 0;
}
