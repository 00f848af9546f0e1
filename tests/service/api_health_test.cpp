// check_api_health end to end: the page's command name through the
// application's dispatcher, real libcurl, the loopback fake service.
#include "platform/worker_pool.h"
#include "shell/command_env.h"
#include "shell/dispatcher.h"
#include "support/fake_service.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <future>

namespace zuvo::service {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;
using test::FakeService;

class ApiHealthTest : public ::testing::Test {
 protected:
  // Dispatches check_api_health against `origin` and waits for its one answer.
  shell::Reply check(const std::string& origin, std::string ca_file = {}) {
    const shell::AppHandle app{config_.path(), origin, std::move(ca_file)};
    shell::ManagedStates states;
    shell::HeadlessPlatform platform;
    const shell::CommandEnv env{app, states, platform};
    shell::Dispatcher dispatcher(shell::application_commands(), env, pool_);
    std::promise<shell::Reply> answered;
    int answers = 0;
    shell::Invocation inv{"check_api_health",
                          Json::object(),
                          [&](shell::Reply r) {
                            if (++answers == 1) answered.set_value(std::move(r));
                          },
                          {}};
    EXPECT_TRUE(dispatcher.dispatch_command(std::move(inv)));
    shell::Reply reply = answered.get_future().get();
    EXPECT_EQ(answers, 1);
    return reply;
  }

  test::TempDir config_;
  platform::WorkerPool pool_{2};
};

TEST_F(ApiHealthTest, AnyResponseCountsAsReachableAndNothingIsRetriedOrFollowed) {
  FakeService fake;
  struct Case {
    const char* what;
    FakeReply reply;
    Json status;  // null: not reachable
  };
  const Case cases[] = {
      {"ok", FakeReply::json(200, "{}"), 200},
      {"unavailable", FakeReply::json(503, R"({"error":1,"message":"down"})"), 503},
      {"unauthorised", FakeReply::json(401, "{}"), 401},
      {"redirect", FakeReply::redirect("/elsewhere"), 302},
      {"endless body", FakeReply::endless(false), 200},
      {"endless announced body", FakeReply::endless(true), 200},
      {"HTML", FakeReply::text(200, "<html></html>", "text/html"), 200},
      {"dropped", FakeReply::dropped(), nullptr},
  };
  for (const Case& c : cases) {
    fake.on("GET", "/", c.reply);
    const std::size_t before = fake.requests().size();
    shell::Reply reply = check(fake.origin());
    ASSERT_TRUE(reply.ok) << c.what;
    EXPECT_EQ(reply.value["reachable"], !c.status.is_null()) << c.what;
    EXPECT_EQ(reply.value["statusCode"], c.status) << c.what;
    EXPECT_TRUE(reply.value["latencyMs"].is_number_unsigned()) << c.what;
    EXPECT_EQ(fake.requests().size(), before + 1) << "sent once: " << c.what;
  }
  EXPECT_TRUE(fake.requests("GET", "/elsewhere").empty());
}

TEST_F(ApiHealthTest, TheCheckCarriesTheCommonHeadersOnly) {
  FakeService fake;
  fake.on("GET", "/", FakeReply::json(200, "{}"));
  shell::Reply reply = check(fake.origin());
  ASSERT_TRUE(reply.ok);
  const Json expected_keys = Json::array({"latencyMs", "reachable", "statusCode"});
  Json keys = Json::array();
  for (auto it = reply.value.begin(); it != reply.value.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, expected_keys);

  auto seen = fake.requests("GET", "/");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("x-platform"), "macos");
  EXPECT_EQ(seen[0].header("user-agent"), "TevrandoDesktop/1.0.2");
  EXPECT_TRUE(seen[0].header("x-client-installation-id").has_value());
  EXPECT_FALSE(seen[0].header("authorization").has_value());
  EXPECT_FALSE(seen[0].header("x-custom-lang").has_value());
}

TEST_F(ApiHealthTest, LatencyCoversTheWaitForTheAnswer) {
  FakeService fake;
  fake.on("GET", "/", FakeReply::json(204, "").after(300ms));
  shell::Reply reply = check(fake.origin());
  ASSERT_TRUE(reply.ok);
  EXPECT_EQ(reply.value["statusCode"], 204);
  EXPECT_GE(reply.value["latencyMs"].get<std::uint64_t>(), 300u);
}

TEST_F(ApiHealthTest, UnreachableOriginsAnswerNotReachableRatherThanAnError) {
  // A bound port that never listens refuses connections.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
  const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

  FakeService tls(FakeService::Tls);
  tls.on("GET", "/", FakeReply::json(200, "{}"));
  struct Case {
    const char* what;
    std::string origin;
    std::string ca_file;
    Json status;
  };
  const Case cases[] = {
      {"connection refused", refused, "", nullptr},
      {"not an origin", "not a url", "", nullptr},
      {"unreadable CA file", tls.origin(), "/nonexistent/ca.pem", nullptr},
      {"certificate of an unknown authority", tls.origin(), "", nullptr},
      {"certificate of the given authority", tls.origin(), tls.ca_file(), 200},
  };
  for (const Case& c : cases) {
    shell::Reply reply = check(c.origin, c.ca_file);
    ASSERT_TRUE(reply.ok) << c.what;
    EXPECT_EQ(reply.value["reachable"], !c.status.is_null()) << c.what;
    EXPECT_EQ(reply.value["statusCode"], c.status) << c.what;
  }
  ::close(fd);
}

}  // namespace
}  // namespace zuvo::service
