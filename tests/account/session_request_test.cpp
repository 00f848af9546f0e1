// The one way a command prepares its request: the session before the
// client, the token only on a signed-in request, the language normalised,
// and the snapshot's ticket handed back for the 401 rule.
#include "account/session_request.h"

#include "support/signed_in.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zuvo::account {
namespace {

using service::HttpMethod;

const std::string kToken = "request.session-token-0123456789";

TEST(SessionRequestTest, CarriesTheTokenOnlyWhenAskedAndTheLanguageAlways) {
  struct Case {
    const char* what;
    bool with_session;
    std::optional<std::string> locale;
    std::optional<std::string> authorization;
    std::string language;
  };
  const Case cases[] = {
      {"signed in", true, "ja", "Bearer " + kToken, "ja"},
      {"signed in, bad locale", true, "ja_JP!", "Bearer " + kToken, "zh-Hans"},
      {"public", false, std::nullopt, std::nullopt, "zh-Hans"},
  };
  for (const Case& c : cases) {
    test::ServiceApp service;
    test::MemorySession session(kToken);
    service.fake.on("GET", "/v1/things", test::ok_reply("{}"));
    auto call = c.with_session ? session_request(service.app, session.state, HttpMethod::Get, "/v1/things", c.locale)
                               : public_request(service.app, HttpMethod::Get, "/v1/things", c.locale);
    ASSERT_TRUE(call.ok()) << c.what << ": " << call.error();
    EXPECT_EQ(call->snapshot.ticket.hooks != nullptr, c.with_session) << c.what << ": the 401 rule";
    ASSERT_TRUE(service::send_once(call->client, call->request, "NETWORK").ok()) << c.what;
    const auto seen = service.fake.requests("GET", "/v1/things");
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_EQ(seen[0].header("authorization"), c.authorization) << c.what;
    EXPECT_EQ(seen[0].header("x-custom-lang"), c.language) << c.what;
  }
}

TEST(SessionRequestTest, WithoutASessionNothingIsPrepared) {
  test::ServiceApp service;
  test::MemorySession signed_out(kToken, false);
  auto call = session_request(service.app, signed_out.state, HttpMethod::Post, "/v1/things", "en");
  ASSERT_FALSE(call.ok());
  EXPECT_EQ(call.error(), kAuthRequired);
}

}  // namespace
}  // namespace zuvo::account
