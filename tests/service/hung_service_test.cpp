// A service that takes connections and never answers: requests waiting on it,
// twice as many as there are cores, hold up no local work, and a request
// sent meanwhile still ends within its own time-out.
#include "platform/json.h"
#include "platform/worker_pool.h"
#include "service/http_client.h"
#include "shell/command_env.h"
#include "shell/dispatcher.h"
#include "support/fake_service.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace zuvo::service {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Listens on a loopback port and never accepts: the kernel completes each
// connection, the request is sent, and no byte ever comes back. Closing it
// resets the connections waiting on it.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), size), 0);
    EXPECT_EQ(::listen(fd_, 4096), 0);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size);
    origin_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  }
  ~SilentListener() { close(); }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  const std::string& origin() const { return origin_; }

 private:
  int fd_ = -1;
  std::string origin_;
};

// The app's arrangement: commands and scheme reads on the process-wide pool.
class SharedPool final : public platform::TaskRunner {
 public:
  void spawn(std::function<void()> task) override { platform::shared_worker_pool().spawn(std::move(task)); }
};

// Answers of dispatched calls, each with when it came.
struct Answers {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t count = 0;

  std::function<void(shell::Reply)> one() {
    return [this](shell::Reply) {
      std::lock_guard lock(mutex);
      ++count;
      changed.notify_all();
    };
  }
  std::size_t seen() {
    std::lock_guard lock(mutex);
    return count;
  }
  bool wait_for_all(std::size_t n, std::chrono::seconds bound) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, bound, [&] { return count == n; });
  }
};

TEST(HungServiceTest, LocalWorkAndANewCheckAreNotHeldByWaitingRequests) {
  SilentListener service;
  test::TempDir config;
  const shell::AppHandle app{config.path(), service.origin(), {}};
  shell::ManagedStates states;
  shell::HeadlessPlatform platform;
  const shell::CommandEnv env{app, states, platform};
  SharedPool pool;
  shell::Dispatcher dispatcher(shell::application_commands(), env, pool);

  const unsigned waiting = 2 * std::max(1u, std::thread::hardware_concurrency());
  Answers hung;
  for (unsigned i = 0; i < waiting; ++i) {
    ASSERT_TRUE(dispatcher.dispatch_command({"check_api_health", Json::object(), hung.one(), {}}));
  }

  // A local command: an image that fails its checks is answered without the network.
  std::promise<shell::Reply> local;
  const auto local_called = Clock::now();
  ASSERT_TRUE(dispatcher.dispatch_command(
      {"save_png_export",
       Json{{"input", {{"pngBase64", "not base64!"}, {"suggestedName", "x"}}}},
       [&](shell::Reply r) { local.set_value(std::move(r)); },
       {}}));
  // A read of the kind the page's assets are served by, on the same pool.
  std::promise<void> read;
  platform::shared_worker_pool().spawn([&] { read.set_value(); });

  auto local_answer = local.get_future();
  ASSERT_EQ(local_answer.wait_for(kDefaultRequestTimeout), std::future_status::ready);
  const auto local_ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - local_called);
  EXPECT_EQ(local_answer.get().error(), "PNG_EXPORT_INVALID_DATA");
  ASSERT_EQ(read.get_future().wait_for(kDefaultRequestTimeout), std::future_status::ready);
  // Nothing waiting has timed out yet: the local work did not wait for any of it.
  EXPECT_EQ(hung.seen(), 0u) << "the local answer came after a waiting request gave up";
  EXPECT_LT(local_ms, 1000ms);

  // A health check sent now, while all of them still wait, ends within its own
  // time-out, and its latency is the time since its call.
  std::promise<shell::Reply> health;
  const auto health_called = Clock::now();
  ASSERT_TRUE(dispatcher.dispatch_command(
      {"check_api_health", Json::object(), [&](shell::Reply r) { health.set_value(std::move(r)); }, {}}));
  auto health_answer = health.get_future();
  // Slack for a loaded machine; a check that queued behind the others would
  // begin only when their 20 s are over.
  const auto bound = kDefaultRequestTimeout + 8s;
  ASSERT_EQ(health_answer.wait_for(bound), std::future_status::ready);
  const auto health_ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - health_called);
  shell::Reply reply = health_answer.get();
  ASSERT_TRUE(reply.ok);
  EXPECT_EQ(reply.value["reachable"], false);
  const auto latency = reply.value["latencyMs"].get<std::uint64_t>();
  EXPECT_GE(latency, static_cast<std::uint64_t>(kDefaultRequestTimeout.count()) - 100);
  EXPECT_LE(latency, static_cast<std::uint64_t>(health_ms.count()));

  // The calls hold `env`: every one is answered before it goes.
  service.close();
  EXPECT_TRUE(hung.wait_for_all(waiting, 60s));
}

}  // namespace
}  // namespace zuvo::service
