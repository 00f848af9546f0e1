// The profile update: the input checks in their order, the exact request
// body, and the answer (the profile read afresh) against the fake service.
#include "account/account_profile_update.h"


#include "account_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zuvo::account {
namespace {

using namespace account_test;
using test::FakeReply;

constexpr std::string_view kUpdate = "/v1/users/update_user";

// Passes every check as it stands, so the answer of a case is due to the fields it changes. The
// longitude is not 0, which lets a case turn true sun on without failing for lack of a place.
AccountProfileUpdateInput valid_input() {
  AccountProfileUpdateInput in;
  in.birth_timezone = "Asia/Shanghai";
  in.birthday = "1990-05-01T08:30:00.000Z";
  in.city = "上海";
  in.country = "中国";
  in.district = "黄浦";
  in.gender = 1;
  in.is_dst = true;
  in.is_true_sun = false;
  in.latitude = 31.23;
  in.longitude = 121.47;
  in.nickname = "Ann";
  in.province = "上海";
  return in;
}

using Change = std::function<void(AccountProfileUpdateInput&)>;

// Runs the two pure steps of the update, cleaning and building the body, without a service. The
// result is either the error code or the body with sorted keys, which is also the text the request
// test expects on the wire.
std::string checked(const Change& change) {
  AccountProfileUpdateInput in = valid_input();
  change(in);
  auto cleaned = normalized_account_profile_update(std::move(in));
  return cleaned ? platform::sorted_json_text(account_profile_update_payload(*cleaned)) : cleaned.error();
}

TEST(AccountProfileUpdateRules, ChecksRunInTheirOrderAndTheBodyIsExact) {
  // The body's names differ from the input's: the nickname goes out as nick_name and the two
  // booleans as 1 or 0, with isDST keeping its camelCase form beside is_true_sun.
  EXPECT_EQ(checked([](auto&) {}),
            R"({"birth_timezone":"Asia/Shanghai","birthday":"1990-05-01T08:30:00.000Z","city":"上海","country":"中国",)"
            R"("district":"黄浦","gender":1,"isDST":1,"is_true_sun":0,"latitude":31.23,"longitude":121.47,)"
            R"("nick_name":"Ann","province":"上海"})");

  // Fifty Han characters take 150 bytes in UTF-8, so accepting them shows that the limit counts
  // characters and not bytes.
  std::string han50;
  for (int i = 0; i < 50; ++i) han50 += "汉";
  struct Case {
    const char* what;
    Change change;
    std::string answer;  // an error code, or a fragment the body holds
  };
  // Two cases break two rules at once to fix the order: places are checked before the nickname and
  // gender before the birthday. A blank or absent birthday is left out of the body, which the
  // fragment shows by running straight from the time zone to the city. True sun forces DST to 0
  // and needs a longitude other than 0, while a longitude of 0 is accepted without it. Latitude 90
  // is still valid and 90.0001 is not.
  const Case cases[] = {
      {"50 characters trimmed", [&](auto& in) { in.nickname = "  " + han50 + "\u3000"; }, R"("nick_name":")" + han50},
      {"51 characters", [&](auto& in) { in.nickname = han50 + "汉"; }, "INVALID_ACCOUNT_NICKNAME"},
      {"blank nickname", [](auto& in) { in.nickname = " \t "; }, "INVALID_ACCOUNT_NICKNAME"},
      {"control in nickname", [](auto& in) { in.nickname = "A\u0085B"; }, "INVALID_ACCOUNT_NICKNAME"},
      {"tab in city", [](auto& in) { in.city = "上\t海"; }, "INVALID_ACCOUNT_LOCATION"},
      {"place before nickname", [](auto& in) { in.province = "x\x01"; in.nickname = ""; }, "INVALID_ACCOUNT_LOCATION"},
      {"101-character district", [](auto& in) { in.district = std::string(101, 'd'); }, "INVALID_ACCOUNT_LOCATION"},
      {"100-character district", [](auto& in) { in.district = std::string(100, 'd'); }, std::string(100, 'd')},
      {"empty places", [](auto& in) { in.city = in.country = in.district = in.province = " "; },
       R"("city":"","country":"","district":"")"},
      {"blank birthday", [](auto& in) { in.birthday = "   "; }, R"({"birth_timezone":"Asia/Shanghai","city")"},
      {"no birthday", [](auto& in) { in.birthday.reset(); }, R"({"birth_timezone":"Asia/Shanghai","city")"},
      {"birthday trimmed", [](auto& in) { in.birthday = " 1990-05-01T08:30:00.000Z "; },
       R"("birthday":"1990-05-01T08:30:00.000Z")"},
      {"birthday without milliseconds", [](auto& in) { in.birthday = "1990-05-01T08:30:00Z"; },
       "INVALID_ACCOUNT_BIRTHDAY"},
      {"February 30", [](auto& in) { in.birthday = "1990-02-30T08:30:00.000Z"; }, "INVALID_ACCOUNT_BIRTHDAY"},
      {"gender 2", [](auto& in) { in.gender = 2; }, "INVALID_ACCOUNT_GENDER"},
      {"gender before birthday", [](auto& in) { in.gender = 2; in.birthday = "x"; }, "INVALID_ACCOUNT_GENDER"},
      {"gender 0", [](auto& in) { in.gender = 0; }, R"("gender":0)"},
      {"time zone with a blank", [](auto& in) { in.birth_timezone = "Asia/ Shanghai"; }, "INVALID_ACCOUNT_TIMEZONE"},
      {"time zone with a colon", [](auto& in) { in.birth_timezone = "UTC+08:00"; }, "INVALID_ACCOUNT_TIMEZONE"},
      {"time zone of 101", [](auto& in) { in.birth_timezone = std::string(101, 'A'); }, "INVALID_ACCOUNT_TIMEZONE"},
      {"blank time zone", [](auto& in) { in.birth_timezone = "  "; }, "INVALID_ACCOUNT_TIMEZONE"},
      {"time zone trimmed", [](auto& in) { in.birth_timezone = " Etc/GMT-8 "; }, R"("birth_timezone":"Etc/GMT-8")"},
      {"edge coordinates", [](auto& in) { in.latitude = 90; in.longitude = -180; },
       R"("latitude":90.0,"longitude":-180.0)"},
      {"latitude 90.0001", [](auto& in) { in.latitude = 90.0001; }, "INVALID_ACCOUNT_COORDINATES"},
      {"infinite longitude", [](auto& in) { in.longitude = std::numeric_limits<double>::infinity(); },
       "INVALID_ACCOUNT_COORDINATES"},
      {"true sun drops DST", [](auto& in) { in.is_true_sun = true; in.is_dst = true; },
       R"("isDST":0,"is_true_sun":1)"},
      {"true sun without longitude", [](auto& in) { in.is_true_sun = true; in.longitude = 0; },
       "ACCOUNT_LONGITUDE_REQUIRED"},
      {"longitude 0 without true sun", [](auto& in) { in.longitude = 0; }, R"("isDST":1,"is_true_sun":0)"},
  };
  for (const Case& c : cases) {
    const std::string answer = checked(c.change);
    // Codes are told from body fragments by their prefix, which no fragment in the table starts
    // with. A code has to match in full, while a fragment may sit anywhere in the body.
    if (c.answer.starts_with("INVALID_") || c.answer.starts_with("ACCOUNT_")) {
      EXPECT_EQ(answer, c.answer) << c.what;
    } else {
      EXPECT_NE(answer.find(c.answer), std::string::npos) << c.what << ": " << answer;
    }
  }
}

class AccountProfileUpdateTest : public ::testing::Test {
 protected:
  // Runs the whole command, the POST followed by the read of the profile, and returns the
  // profile's JSON or the error text of whichever step failed.
  std::string update(Session& session, AccountProfileUpdateInput input, std::optional<std::string> locale = {}) {
    return seen_by_page(update_account_profile_state(service_.app, session.state, std::move(input), locale));
  }
  Service service_;
};

TEST_F(AccountProfileUpdateTest, BadInputIsRefusedBeforeTheSessionIsRead) {
  Session signed_out(false);
  AccountProfileUpdateInput bad = valid_input();
  // City and nickname are both wrong and nobody is signed in. The location code shows that the
  // input is checked first, in the same order as in the rules above, and the valid input that
  // follows then reaches the session check.
  bad.city = "a\nb";
  bad.nickname = "";
  EXPECT_EQ(update(signed_out, bad), "INVALID_ACCOUNT_LOCATION");
  EXPECT_EQ(update(signed_out, valid_input()), "AUTH_REQUIRED");
  EXPECT_TRUE(service_.fake.requests().empty());
}

TEST_F(AccountProfileUpdateTest, TheUpdateIsPostedOnceAndAnsweredWithTheFreshProfile) {
  // This reply holds no profile at all, so the values checked below can only come from the read
  // that follows the POST.
  service_.fake.on("POST", std::string(kUpdate), FakeReply::json(200, R"({"error":0})"));
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply(R"({"nickname":"Ann","gender":1})")));
  Session session;
  const Json profile = Json::parse(update(session, valid_input(), "th"));
  EXPECT_EQ(profile["nickname"], "Ann");
  EXPECT_EQ(profile["gender"], 1);

  const auto posts = service_.fake.requests("POST", kUpdate);
  ASSERT_EQ(posts.size(), 1u);
  // The body on the wire must equal the sorted text of the unchanged valid input, byte for byte.
  EXPECT_EQ(posts[0].body, checked([](auto&) {}));
  EXPECT_EQ(posts[0].header("content-type"), "application/json");
  EXPECT_EQ(posts[0].header("authorization"), "Bearer " + kToken);
  EXPECT_EQ(posts[0].header("x-custom-lang"), "th");
  const auto reads = service_.fake.requests("GET", kUserInfo);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].header("x-custom-lang"), "th") << "the re-read uses the same language";
}

TEST_F(AccountProfileUpdateTest, FailuresOfTheUpdateStopBeforeTheReRead) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // The table has no reply for the read, because none of these outcomes may get that far. The
  // texts name the update, not the profile read, so a user can tell which step failed.
  const Case cases[] = {
      {"service message", FakeReply::json(200, R"({"error":3,"message":" 昵称已被占用 "})"), " 昵称已被占用 "},
      {"long message", FakeReply::json(200, R"({"error":3,"message":")" + std::string(241, 'x') + R"("})"),
       "ACCOUNT_PROFILE_UPDATE_FAILED"},
      {"error status", FakeReply::json(500, "{}"), "账号资料更新暂不可用（500）"},
      {"unrecognised", FakeReply::text(200, "ok"), "账号资料更新返回了无法识别的结果"},
      {"no answer", FakeReply::dropped(), "ACCOUNT_PROFILE_UPDATE_NETWORK_ERROR"},
      {"401", FakeReply::json(401, "{}"), "AUTH_EXPIRED"},
  };
  for (const Case& c : cases) {
    service_.fake.on("POST", std::string(kUpdate), c.reply);
    // A new session for each case keeps one outcome, such as the 401 ending its session, from
    // reaching another.
    Session session;
    EXPECT_EQ(update(session, valid_input()), c.answer) << c.what;
  }
  // Six cases must give exactly six requests, including the dropped one. A read is tried twice
  // after a dropped connection, but repeating an update could apply it a second time.
  EXPECT_EQ(service_.fake.requests("POST", kUpdate).size(), std::size(cases)) << "a POST is never repeated";
  EXPECT_TRUE(service_.fake.requests("GET", kUserInfo).empty());

  // Null data is accepted here, because the update needs only error 0 from its reply. The same
  // reply to the profile read would be an error.
  service_.fake.on("POST", std::string(kUpdate), FakeReply::json(200, R"({"error":0,"data":null})"));
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, R"({"error":9,"message":"读不到"})"));
  Session session;
  // By now the service has accepted the update, so an error text from this command does not prove
  // that nothing was changed.
  EXPECT_EQ(update(session, valid_input()), "读不到") << "a failed re-read is the answer";
}

TEST_F(AccountProfileUpdateTest, TheInputRecordIsReadStrictlyByTheDispatcher) {
  service_.fake.on("POST", std::string(kUpdate), FakeReply::json(200, R"({"error":0})"));
  service_.fake.on("GET", std::string(kUserInfo), FakeReply::json(200, user_reply("{}")));
  Session session;
  shell::HeadlessPlatform platform;
  AccountPage page(service_.app, session, platform);
  auto call = [&](Json input) { return page.call("update_account_profile", Json{{"input", std::move(input)}}); };
  // These are the names the page uses, not those of the request body. A null birthday counts as
  // absent, the whole-number coordinates are accepted and sent as 31.0 and 121.0, and the unknown
  // key is ignored.
  const Json input{{"birthTimezone", "Asia/Shanghai"}, {"birthday", nullptr}, {"city", ""},
                   {"country", ""},                    {"district", ""},    {"gender", 0},
                   {"isDST", false},                   {"isTrueSun", false}, {"latitude", 31},
                   {"longitude", 121},                 {"nickname", "Bo"},  {"province", ""},
                   {"extra", "ignored"}};
  shell::Reply ok = call(input);
  ASSERT_TRUE(ok.ok) << ok.value;
  EXPECT_EQ(service_.fake.requests("POST", kUpdate).back().body,
            R"({"birth_timezone":"Asia/Shanghai","city":"","country":"","district":"","gender":0,"isDST":0,)"
            R"("is_true_sun":0,"latitude":31.0,"longitude":121.0,"nick_name":"Bo","province":""})");

  // Nothing is converted for the caller: 256 and -1 are outside the range of gender, 1 is no
  // boolean, a quoted 31 is no number, and null is refused for the nickname although the optional
  // birthday allows it.
  for (const auto& [key, value] : {std::pair<std::string, Json>{"gender", 256}, {"gender", -1}, {"isDST", 1},
                                   {"latitude", "31"}, {"nickname", nullptr}}) {
    // Starts from the input that was accepted above, so the one replaced key is the only possible
    // reason for the refusal.
    Json bad = input;
    bad[key] = value;
    EXPECT_FALSE(call(bad).ok) << key << "=" << value.dump();
  }
  Json missing = input;
  missing.erase("province");
  shell::Reply refused = call(missing);
  EXPECT_FALSE(refused.ok);
  // The refusal has to name the missing field, and reading the value as a string also requires
  // that it is a plain text.
  EXPECT_NE(refused.value.get<std::string>().find("province"), std::string::npos);
  // Still the single POST of the accepted input, so all the refused calls ended before anything
  // was sent.
  EXPECT_EQ(service_.fake.requests("POST", kUpdate).size(), 1u);
}

}  // namespace
}  // namespace zuvo::account
