// The user record: its projections into the profile and the entitlements,
// the avatar allow-list with the compiled-in hosts, and the one read of the
// record against the loopback fake service (request, reply rules, 401).
#include "account/account_profile.h"

#include "shell/config.h"

#include "account_test_support.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

namespace zuvo::account {
namespace {

using namespace account_test;
using namespace std::chrono_literals;
using test::FakeReply;

// Builds the policy from the compiled-in API origin instead of the fake service's loopback
// address, so the avatar cases are judged against the real host names. No request is made with
// this handle.
service::ImageHostPolicy production_hosts() {
  shell::AppHandle app;
  app.api_origin = std::string(config::kApiOrigin);
  return account_avatar_hosts(app);
}

// Projects with the same host policy each time, because the profile only tells whether an avatar
// is available and that depends on the allowed hosts.
Json profile_of(std::string_view user) {
  return Json(public_account_profile(Json::parse(user), production_hosts()));
}

Json entitlements_of(std::string_view user) {
  return Json(public_account_entitlements(Json::parse(user)));
}

// Every expected key holds its value in the projection.
void expect_fields(const Json& projected, const Json& expected, const std::string& what) {
  // The check runs one way. Keys that the projection has but the case does not name are ignored,
  // so a case lists only the fields it is about.
  for (const auto& [key, value] : expected.items()) {
    // A failed assertion leaves only this helper, so the caller's loop goes on to its next case.
    // It also guards the line below, since a const JSON object has no value to return for a
    // missing key.
    ASSERT_TRUE(projected.contains(key)) << what << ": " << key;
    EXPECT_EQ(projected[key], value) << what << ": " << key;
  }
}

TEST(AccountProfileProjection, AnEmptyRecordGivesEveryDefaultInTheRepliesOrder) {
  const std::string defaults =
      R"({"account":0.0,"avatarAvailable":false,"birthTimezone":"Asia/Shanghai","birthday":null,"city":"",)"
      R"("country":"","createdAt":null,"defaultBazi":null,"district":"","email":null,"extraAccount":0.0,)"
      R"("gender":0,"isDST":false,"isTrueSun":false,"latitude":0.0,"longitude":0.0,"memberExpiredAt":null,)"
      R"("memberLevel":0,"nickname":"","phone":null,"province":"","status":0,"updatedAt":null,"willCloseAt":null})";
  // Input that is not an object is treated like an empty record instead of failing. Comparing the
  // dumped text also fixes the order of the keys and the number form, so 0.0 for a balance and 0
  // for a level are not interchangeable.
  for (const char* user : {"{}", "[]", "null", R"("text")", "42"}) EXPECT_EQ(profile_of(user).dump(), defaults) << user;
}

// Where a field has several names, the first one present decides, even when its value is useless:
// a null nickName hides a good nickname, and an empty defaultBazi hides default_bazi. Texts are
// trimmed, and a nickname over its cap is emptied rather than cut.
TEST(AccountProfileProjection, FieldsFollowTheirAliasesCapsAndBounds) {
  // Eight characters in four pairs, each with a heavenly stem before an earthly branch. The cases
  // below break that form once by length, with only two pairs, and once by order, with the branch
  // put first.
  const std::string chart = "甲子乙丑丙寅丁卯";
  struct Case {
    const char* what;
    std::string user;
    Json expected;
  };
  // Values out of bounds are treated in two ways. Coordinates, gender and status fall back to 0,
  // so latitude 91.5, gender 2 and status -3 all give 0 while status -2 is kept. The member level
  // is clamped instead, so 9 becomes 5. In the long avatar case 26 characters of scheme, host and
  // slash plus 480 letters make 506, on a host that is otherwise allowed, so only the length can
  // refuse it.
  const Case cases[] = {
      {"null nickName hides nickname", R"({"nickName":null,"nickname":"Ann"})", {{"nickname", ""}}},
      {"nick_name read", R"({"nick_name":" Bo "})", {{"nickname", "Bo"}}},
      {"name last", R"({"name":"Cy"})", {{"nickname", "Cy"}}},
      {"51-character nickname", R"({"nickname":")" + std::string(51, 'a') + R"("})", {{"nickname", ""}}},
      {"memberExpireAt wins", R"({"memberExpireAt":"2030-01-01","memberExpiredAt":"2029-01-01"})",
       {{"memberExpiredAt", "2030-01-01"}}},
      {"latitude out of range", R"({"latitude":91.5,"longitude":-180})", {{"latitude", 0.0}, {"longitude", -180.0}}},
      {"latitude as text", R"({"latitude":"31.2"})", {{"latitude", 31.2}}},
      {"longitude out of range", R"({"longitude":180.5})", {{"longitude", 0.0}}},
      {"gender 2", R"({"gender":2})", {{"gender", 0}}},
      {"gender 1 as text", R"({"gender":"1"})", {{"gender", 1}}},
      {"status -3", R"({"status":-3})", {{"status", 0}}},
      {"status text 1", R"({"status":"1","willCloseAt":"2030-05-01"})", {{"status", 1}, {"willCloseAt", "2030-05-01"}}},
      {"status -2", R"({"status":-2})", {{"status", -2}}},
      {"chart in an object", R"({"defaultBazi":{"bazi":"  )" + chart + R"(  "}})", {{"defaultBazi", chart}}},
      {"chart as snake text", R"({"default_bazi":")" + chart + R"("})", {{"defaultBazi", chart}}},
      {"four-character chart", R"({"defaultBazi":"甲子乙丑"})", {{"defaultBazi", nullptr}}},
      {"empty chart hides default_bazi", R"({"defaultBazi":"","default_bazi":")" + chart + R"("})",
       {{"defaultBazi", nullptr}}},
      {"chart with a branch first", R"({"defaultBazi":"子甲乙丑丙寅丁卯"})", {{"defaultBazi", nullptr}}},
      {"isDST true over is_dst 0", R"({"isDST":true,"is_dst":0})", {{"isDST", true}}},
      {"isDST the number 1", R"({"isDST":1})", {{"isDST", true}}},
      {"isDST the text 0", R"({"isDST":"0"})", {{"isDST", false}}},
      {"is_true_sun text 1", R"({"is_true_sun":"1"})", {{"isTrueSun", true}}},
      {"blank birthday", R"({"birthday":"  "})", {{"birthday", nullptr}}},
      {"numeric phone", R"({"phone":13800138000})", {{"phone", "13800138000"}}},
      {"snake dates", R"({"created_at":"c","updated_at":"u","will_close_at":"w"})",
       {{"createdAt", "c"}, {"updatedAt", "u"}, {"willCloseAt", "w"}}},
      {"time zone alias", R"({"birth_timezone":"Europe/Paris"})", {{"birthTimezone", "Europe/Paris"}}},
      {"places", R"({"city":" 上海 ","country":"中国","district":"黄浦","province":"上海"})",
       {{"city", "上海"}, {"country", "中国"}, {"district", "黄浦"}, {"province", "上海"}}},
      {"balances and level", R"({"account":-5,"extra_account":"12.5","member_level":9})",
       {{"account", 0.0}, {"extraAccount", 12.5}, {"memberLevel", 5}}},
      {"https avatar on the docs host", R"({"avatar":"https://docs.tevrando.com/a.png"})", {{"avatarAvailable", true}}},
      {"http avatar", R"({"avatar":"http://docs.tevrando.com/a.png"})", {{"avatarAvailable", false}}},
      {"avatar with user information", R"({"avatar":"https://u:p@api.tevrando.com/a.png"})",
       {{"avatarAvailable", false}}},
      {"avatar on port 8443", R"({"avatar":"https://api.tevrando.com:8443/a.png"})", {{"avatarAvailable", false}}},
      {"avatar on port 443", R"({"avatar":"https://api.tevrando.com:443/a.png"})", {{"avatarAvailable", true}}},
      {"avatar over 500 characters", R"({"avatar":"https://docs.tevrando.com/)" + std::string(480, 'a') + R"("})",
       {{"avatarAvailable", false}}},
  };
  // Each case is projected from its own small record, so all fields it does not name hold their
  // defaults and cannot influence it.
  for (const Case& c : cases) expect_fields(profile_of(c.user), c.expected, c.what);
}

TEST(AccountProfileProjection, TheAvatarHostsAreTheCompiledInOnes) {
  const auto hosts = production_hosts();
  // Object storage is matched by its subdomains. A bucket name needs its dot before the domain:
  // the bare domain is refused, and so is a name that merely ends in the same letters.
  const std::string storage(config::kObjectStorageDomain);
  struct Case {
    std::string url;
    bool allowed;
  };
  // The other hosts are matched as whole names. Sharing a parent domain with an allowed host is
  // not enough, as the www case shows.
  const Case cases[] = {
      {std::string(config::kApiOrigin) + "/avatars/1.png", true},
      {"https://" + std::string(config::kDocsHost) + "/a.png", true},
      {"https://" + std::string(config::kTestApiHost) + "/a.png", true},
      {"https://" + std::string(config::kMakerAssetHost) + "/a.png", true},
      {"https://bucket." + storage + "/a.png", true},
      {"https://" + storage + "/a.png", false},
      {"https://bucket" + storage + "/a.png", false},
      {"https://www.tevrando.com/a.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(allowed_account_avatar_url(c.url, hosts).has_value(), c.allowed) << c.url;
  // Being allowed and being on the API origin are separate answers. The second one decides whether
  // the session token may go along with the download, so it must hold for the API origin alone.
  auto on_api = allowed_account_avatar_url(std::string(config::kApiOrigin) + "/a.png", hosts);
  ASSERT_TRUE(on_api.has_value());
  EXPECT_TRUE(on_api->on_api_origin);
  auto test_host = allowed_account_avatar_url("https://" + std::string(config::kTestApiHost) + "/a.png", hosts);
  // Stops the test if the URL was refused, because reading through an empty optional in the next
  // line is undefined.
  ASSERT_TRUE(test_host.has_value());
  EXPECT_FALSE(test_host->on_api_origin) << "the test API host is not the API origin: no token";
}

TEST(AccountEntitlementsProjection, EveryFieldHasItsDefaultAndBounds) {
  // The whole text is compared, so a new or renamed field, a changed default or an integer in
  // place of a decimal number fails here. The cases further down then check one field at a time.
  EXPECT_EQ(entitlements_of("{}").dump(),
            R"({"account":0.0,"creditsMultiplier":1.0,"defaultHighAnalysisPrice":300.0,"defaultLowAnalysisPrice":100.0,)"
            R"("defaultMiddleAnalysisPrice":200.0,"defaultMinAnalysisPrice":50.0,"extraAccount":0.0,)"
            R"("klineAnalysisPrice":600.0,"liuyaoReportPrice":200.0,"memberLevel":0,"reportPrices":{)"
            R"("bazi_analysis":300.0,"dayun_analysis":300.0,"liunian_analysis":200.0,"liuri_analysis":50.0,)"
            R"("liuyue_analysis":100.0,"meihua_analysis":200.0,"najia_liuyao_analysis":200.0,"qimen_analysis":200.0,)"
            R"("xiaoliuren_analysis":100.0,"ziwei_analysis":300.0,"ziwei_dayun_analysis":300.0,)"
            R"("ziwei_liunian_analysis":200.0,"ziwei_liuyue_analysis":100.0}})");

  struct Case {
    const char* what;
    const char* user;
    Json expected;  // top-level keys, or reportPrices entries under "prices"
  };
  // Balances, the multiplier and the level are clamped: 2e12 gives 1e12, 0.5 gives 1, 250 gives
  // 100 and level -1 gives 0. Prices differ, because zero or a negative price means the default,
  // so a record can never make an analysis free by sending 0.
  const Case cases[] = {
      {"negative balance", R"({"account":-5})", {{"account", 0.0}}},
      {"huge balance", R"({"account":2e12})", {{"account", 1e12}}},
      {"balance as text", R"({"account":"12.5"})", {{"account", 12.5}}},
      {"snake multiplier", R"({"credits_multiplier":2})", {{"creditsMultiplier", 2.0}}},
      {"null multiplier hides snake", R"({"creditsMultiplier":null,"credits_multiplier":2})",
       {{"creditsMultiplier", 1.0}}},
      {"small multiplier", R"({"creditsMultiplier":0.5})", {{"creditsMultiplier", 1.0}}},
      {"large multiplier", R"({"creditsMultiplier":250})", {{"creditsMultiplier", 100.0}}},
      {"member level 9", R"({"member_level":9})", {{"memberLevel", 5}}},
      {"member level -1", R"({"memberLevel":-1})", {{"memberLevel", 0}}},
      {"price 0 is the default", R"({"kline_analysis":0})", {{"klineAnalysisPrice", 600.0}}},
      {"negative price is the default", R"({"default_min_analysis":-10})", {{"defaultMinAnalysisPrice", 50.0}}},
      {"liuyao price feeds both", R"({"najia_liuyao_analysis":88})", {{"liuyaoReportPrice", 88.0}}},
      {"price as text", R"({"default_high_analysis":"450"})", {{"defaultHighAnalysisPrice", 450.0}}},
  };
  // Only top-level keys are looked up by this helper, which is why the nested report prices have a
  // table of their own.
  for (const Case& c : cases) expect_fields(entitlements_of(c.user), c.expected, c.what);

  struct PriceCase {
    const char* user;
    const char* key;
    double price;
  };
  // A positive price is held between 1 and 1,000,000, so 0.2 rises to 1 and 1,500,000 falls to the
  // upper end. Exactly 0 does not rise to 1 but takes the default of 300, which means the test for
  // a default has to come before the clamping.
  const PriceCase prices[] = {
      {R"({"bazi_analysis":0})", "bazi_analysis", 300},
      {R"({"bazi_analysis":0.2})", "bazi_analysis", 1},
      {R"({"ziwei_liuyue_analysis":1500000})", "ziwei_liuyue_analysis", 1'000'000},
      {R"({"baziAnalysis":50})", "bazi_analysis", 300},  // the camelCase form is not read
      {R"({"najia_liuyao_analysis":88})", "najia_liuyao_analysis", 88},
  };
  // The prices compare as numbers, so the integer 300 in the table matches 300.0 in the
  // projection.
  for (const PriceCase& p : prices) EXPECT_EQ(entitlements_of(p.user)["reportPrices"][p.key], p.price) << p.user;
}

class AccountProfileFetchTest : public ::testing::Test {
 protected:
  // Calls the read directly, below the command, with a language that is already settled. The
  // handling of odd locales belongs to the command and is tested through the page.
  std::string fetch(Session& session, const std::string& language = "zh-Hans") {
    return seen_by_page(fresh_account_profile(service_.app, session.state, language));
  }
  Service service_;
};

TEST_F(AccountProfileFetchTest, TheReadCarriesTheTokenLanguageAndCommonHeaders) {
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply(R"({"nickname":"Ann"})")));
  Session session;
  EXPECT_EQ(Json::parse(fetch(session, "en"))["nickname"], "Ann");
  const auto seen = service_.fake.requests("GET", kUserInfo);
  // The exact count shows that a successful read is not repeated, and it makes the index 0 below
  // valid.
  ASSERT_EQ(seen.size(), 1u);
  // The language travels only as a header. Neither the query nor the body carries anything for
  // this read.
  EXPECT_TRUE(seen[0].query.empty());
  EXPECT_EQ(seen[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(seen[0].header("x-custom-lang"), "en");
  EXPECT_EQ(seen[0].header("x-platform"), "macos");
  EXPECT_TRUE(seen[0].header("x-client-installation-id").has_value());
  EXPECT_EQ(seen[0].body, "");
}

TEST_F(AccountProfileFetchTest, TheCommandNormalisesItsLocale) {
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply("{}")));
  Session session;
  shell::HeadlessPlatform platform;
  AccountPage page(service_.app, session, platform);
  struct Case {
    Json locale;
    std::string sent;
  };
  // A locale that cannot be used falls back to zh-Hans instead of failing the call: the underscore
  // form, a 17-character text, null and an empty text all end there, while en and zh-Hant are sent
  // unchanged.
  const Case cases[] = {{"en", "en"},        {"zh-Hant", "zh-Hant"},    {"zh_CN", "zh-Hans"},
                        {std::string(17, 'a'), "zh-Hans"}, {nullptr, "zh-Hans"}, {"", "zh-Hans"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(page.call("get_account_profile", Json{{"locale", c.locale}}).ok);
    // Each call sends one read, so the newest request of any kind belongs to this case.
    EXPECT_EQ(service_.fake.requests().back().header("x-custom-lang"), c.sent) << c.locale.dump();
  }
}

TEST_F(AccountProfileFetchTest, RepliesMapToTheProfileOrOneErrorText) {
  const std::string long_message(241, 'm');
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;  // an error text, or a key=value the profile shows
  };
  // A message is shown as received when it is not blank and has at most 240 characters, so its
  // outer blanks survive while 241 characters or only blanks give the error code. Such a message
  // also wins over an error status. Missing or null data is an error, but an array is accepted and
  // gives the default profile, in line with the projection of a record that is not an object.
  const Case cases[] = {
      {"message with blanks", FakeReply::json(200, R"({"error":1,"message":"  余额不足  "})"), "  余额不足  "},
      {"240-character message", FakeReply::json(200, R"({"error":1,"message":")" + std::string(240, 'm') + R"("})"),
       std::string(240, 'm')},
      {"241-character message", FakeReply::json(200, R"({"error":1,"message":")" + long_message + R"("})"),
       "ACCOUNT_PROFILE_LOAD_FAILED"},
      {"blank message", FakeReply::json(200, R"({"error":7,"message":" \t "})"), "ACCOUNT_PROFILE_LOAD_FAILED"},
      {"no message", FakeReply::json(200, R"({"error":7})"), "ACCOUNT_PROFILE_LOAD_FAILED"},
      {"null data", FakeReply::json(200, R"({"error":0,"data":null})"), "ACCOUNT_PROFILE_INVALID_RESPONSE"},
      {"no data", FakeReply::json(200, R"({"error":0})"), "ACCOUNT_PROFILE_INVALID_RESPONSE"},
      {"array data", FakeReply::json(200, R"({"error":0,"data":[]})"), "nickname="},
      {"error as text", FakeReply::json(200, R"({"error":"0","data":{}})"), "账号资料返回了无法识别的结果"},
      {"not JSON", FakeReply::text(200, "<html>"), "账号资料返回了无法识别的结果"},
      {"a key twice", FakeReply::json(200, R"({"error":0,"data":{},"data":{}})"), "账号资料返回了无法识别的结果"},
      {"error status with message", FakeReply::json(400, R"({"error":400,"message":" bad "})"), " bad "},
      {"error status without message", FakeReply::json(418, "{}"), "账号资料暂不可用（418）"},
      {"over 1 MiB", FakeReply::json(200, R"({"error":0,"data":")" + std::string(1'048'576, 'a') + R"("})"),
       "账号资料返回内容异常"},
      {"broken transfer", FakeReply::truncated(user_reply("{}")), "无法读取账号资料结果"},
  };
  for (const Case& c : cases) {
    // Takes the place of the reply registered for the case before, so every round sees its own
    // answer.
    service_.fake.on("GET", std::string(kUserInfo), c.reply);
    Session session;
    const std::string answer = fetch(session);
    // A trailing equals sign marks a case that succeeds. The text before it is the key to look up
    // and its value must be empty: nickname= becomes the key nickname.
    if (c.answer.ends_with("=")) {
      // An error text is not JSON and parsing it would throw, so the opening brace is checked
      // first and the text is shown on failure.
      ASSERT_TRUE(answer.starts_with("{")) << c.what << ": " << answer;
      EXPECT_EQ(Json::parse(answer)[c.answer.substr(0, c.answer.size() - 1)], "") << c.what;
    } else {
      EXPECT_EQ(answer, c.answer) << c.what;
    }
  }
}

TEST_F(AccountProfileFetchTest, NoSessionNoRequestAndNoAnswerNetworkError) {
  Session signed_out(false);
  EXPECT_EQ(fetch(signed_out), "AUTH_REQUIRED");
  // Checked before the second half, whose count of two requests is only right if the signed-out
  // call sent none.
  EXPECT_TRUE(service_.fake.requests().empty());

  service_.fake.on("GET", std::string(kUserInfo), FakeReply::dropped());
  Session session;
  EXPECT_EQ(fetch(session), "ACCOUNT_PROFILE_NETWORK_ERROR");
  EXPECT_EQ(service_.fake.requests("GET", kUserInfo).size(), 2u) << "a GET is repeated once";
}

TEST_F(AccountProfileFetchTest, A401EndsOnlyTheSessionTheReadWasSentWith) {
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(401, R"({"error":401})"));
  Session session;
  EXPECT_EQ(fetch(session), "AUTH_EXPIRED");
  // The 401 removes the stored session, because the token it refused is still the current one.
  EXPECT_EQ(session.store->contents(), std::nullopt);

  // The delay holds the 401 back long enough for the session to be replaced while the read is
  // still under way.
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(401, "{}").after(2s));
  Session renewed;
  // The read blocks until its reply arrives, so it needs a thread of its own. Without the async
  // policy it might start only at get(), and the wait below would run out. The future is destroyed
  // before the session the lambda refers to, and its destructor waits for the thread, so an early
  // return from an assertion does not leave the read with a dead session.
  auto answer = std::async(std::launch::async, [&] { return fetch(renewed); });
  // The count covers the whole test: the first 401 was request one and the delayed read is request
  // two. Waiting for it ensures that the read has already left with the old token when the session
  // is replaced.
  ASSERT_TRUE(service_.fake.wait_for_requests(2, 10s));
  ASSERT_TRUE(replace_session(renewed.state, kOtherToken, 7200).ok());
  // The refused token is no longer the stored one, so the late 401 is reported as a changed
  // session and must not sign the user out of the new one. The checks below confirm that the
  // second token is still stored.
  EXPECT_EQ(answer.get(), "AUTH_SESSION_CHANGED");
  auto now = stored_session_snapshot(renewed.state);
  ASSERT_TRUE(now.ok());
  EXPECT_EQ(now->session.token, kOtherToken);
}

TEST_F(AccountProfileFetchTest, ThePageReachesProfileAndEntitlementsByName) {
  // One record serves both commands. Each projects its own part of it, and the liuyao price must
  // show up in the entitlements twice, as a report price and as a field of its own.
  service_.fake.on("GET", std::string(kUserInfo),
                   FakeReply::json(200, user_reply(R"({"nickname":"Ann","account":5,"najia_liuyao_analysis":88})")));
  Session session;
  shell::HeadlessPlatform platform;
  AccountPage page(service_.app, session, platform);
  auto call = [&](const std::string& name, Json args) { return page.call(name, std::move(args)); };
  shell::Reply profile = call("get_account_profile", Json{{"locale", "ko"}});
  ASSERT_TRUE(profile.ok) << profile.value;
  EXPECT_EQ(profile.value["nickname"], "Ann");
  EXPECT_EQ(profile.value["account"], 5.0);
  // An explicit empty object, because a default-constructed JSON value would be null rather than a
  // set of arguments.
  shell::Reply entitlements = call("get_account_entitlements", Json::object());
  ASSERT_TRUE(entitlements.ok) << entitlements.value;
  EXPECT_EQ(entitlements.value["reportPrices"]["najia_liuyao_analysis"], 88.0);
  EXPECT_EQ(entitlements.value["liuyaoReportPrice"], 88.0);
  // A locale of the wrong type is refused by the dispatcher. That differs from an unusable text,
  // which quietly becomes the default language.
  shell::Reply wrong = call("get_account_profile", Json{{"locale", 5}});
  EXPECT_FALSE(wrong.ok);
}

}  // namespace
}  // namespace zuvo::account
