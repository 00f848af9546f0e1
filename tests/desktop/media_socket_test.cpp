/*
 * Runs a MediaSocketServer and its clients on the test's own thread. The fixture starts the server
 * on a socket in a fresh temporary folder, and pump_until turns the default GLib main context, so
 * the server's callbacks run between the clients' non-blocking reads. Each request the server
 * parses reaches a handler that records it and then either answers with a fixed 206 reply or keeps
 * the responder for the test to call later. The tests cover requests sent in pieces, idle and
 * queued connections, the time-out, malformed text and an answer given after the server is gone.
 */
#include "desktop/media_socket.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zuvo::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One client end: a plain Unix socket that never blocks (a full backlog
// fails the connect), so the test thread runs the server's main loop in between.
class Client {
 public:
  explicit Client(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and its last byte is never written, so the path ends in a NUL
    // whatever its length.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // A Unix stream connect succeeds as soon as the connection is in the listen queue, so
    // connected() does not mean that the server has accepted it.
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() { ::close(fd_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return connected_; }
  void send(std::string_view text) {
    // MSG_NOSIGNAL turns a write to a closed connection into a failed assertion; without it
    // SIGPIPE would end the whole test program.
    ASSERT_EQ(::send(fd_, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size()));
  }
  // Reads what has arrived; true once the server has closed its end.
  bool poll() {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        received_.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      // Zero is an orderly close, and the three listed errors mean nothing to read for now. Other
      // errors count as the end too, such as the reset a Unix socket reports when its peer closes
      // with data unread.
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) ended_ = true;
      return ended_;
    }
  }
  bool ended() const { return ended_; }
  const std::string& received() const { return received_; }

 private:
  int fd_;
  bool connected_ = false;
  bool ended_ = false;
  std::string received_;
};

class MediaSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "media-socket-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so afterwards the pattern itself is the
    // folder's path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    socket_ = dir_ / "player.sock";
  }
  void TearDown() override {
    server_.reset();
    pump_until([] { return false; }, 50ms);  // lets the closed connections' callbacks finish
    fs::remove_all(dir_);
  }

  void start(MediaSocketLimits limits = {}) {
    fs::remove(socket_);
    server_ = std::make_unique<MediaSocketServer>(
        socket_.string(),
        [this](shell::SchemeRequest request, shell::SchemeResponder respond) {
          // Recorded before the answer is decided, so a test can count a request whose answer is
          // held back.
          requests_.push_back(request);
          if (hold_answers_) {
            held_.push_back(std::move(respond));
            return;
          }
          shell::SchemeResponse response;
          response.status = 206;
          response.headers = {{"Content-Range", "bytes 0-4/10"}};
          const std::string body = "hello";
          response.body.assign(body.begin(), body.end());
          respond(std::move(response));
        },
        limits);
    ASSERT_TRUE(server_->listening());
  }

  // Runs the main loop until `done` or the time is up; answers `done()`.
  static bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // The iteration does not block, so done() and the deadline are looked at again at least
      // about every millisecond when nothing happens. Callers that just want the loop to run for a
      // while pass a condition that is never true and ignore the result.
      if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  static constexpr std::string_view kRequest = "GET zuvo-media://localhost/academy/lessons/7\nRange: bytes=0-\n\n";
  // The first line is the status and the body's length, here 206 and the 5 bytes of "hello"; an
  // empty line parts the headers from the body.
  static constexpr std::string_view kReply = "206 5\nContent-Range: bytes 0-4/10\n\nhello";

  fs::path dir_;
  fs::path socket_;
  std::unique_ptr<MediaSocketServer> server_;
  std::vector<shell::SchemeRequest> requests_;
  // Read by the handler at each request, so a test may switch it while the server runs.
  bool hold_answers_ = false;
  std::vector<shell::SchemeResponder> held_;
};

TEST_F(MediaSocketTest, AnswersARequestWithStatusLengthHeadersAndBody) {
  start();
  Client client(socket_);
  ASSERT_TRUE(client.connected());
  // Sent in pieces, as a slow writer would.
  client.send("GET zuvo-media://localhost/academy/lessons/7\nRan");
  // Lets the server read the first piece by itself. The cut falls inside "Range", so the header
  // has to be joined across two reads.
  pump_until([] { return false; }, 100ms);
  EXPECT_TRUE(requests_.empty());
  EXPECT_FALSE(client.poll());
  client.send("ge: bytes=0-\n\n");
  ASSERT_TRUE(pump_until([&] { return client.poll(); }));
  EXPECT_EQ(client.received(), kReply);
  ASSERT_EQ(requests_.size(), 1U);
  EXPECT_EQ(requests_[0].method, "GET");
  EXPECT_EQ(requests_[0].uri, "zuvo-media://localhost/academy/lessons/7");
  EXPECT_EQ(requests_[0].headers, (shell::HeaderList{{"Range", "bytes=0-"}}));
}

TEST_F(MediaSocketTest, IdleConnectionsNeverKeepARealRequestWaiting) {
  for (const std::size_t idle_count : {std::size_t{9}, std::size_t{40}}) {
    SCOPED_TRACE(idle_count);
    MediaSocketLimits limits;
    limits.max_waiting = 32;
    start(limits);
    requests_.clear();
    std::vector<std::unique_ptr<Client>> idle;
    for (std::size_t i = 0; i < idle_count; ++i) {
      idle.push_back(std::make_unique<Client>(socket_));
      ASSERT_TRUE(idle.back()->connected());
      if (i % 2 == 1) idle.back()->send("GET zuvo-media://localhost/academy/lessons/7\n");  // half a request
      pump_until([] { return false; }, 10ms);                                               // the server takes each in
    }

    Client real(socket_);
    real.send(kRequest);
    // Answered well before the idle ones time out: they are all still there.
    ASSERT_TRUE(pump_until([&] { return real.poll(); }, 3s));
    EXPECT_EQ(real.received(), kReply);
    // With a cap of 32, min(9, 31) leaves all 9 idle clients open, and min(40, 31) leaves 31 of
    // the 40, because the real connection needs one place.
    std::size_t still_open = 0;
    for (const auto& client : idle) still_open += client->poll() ? 0 : 1;
    // Past the cap the oldest idle ones make room; the rest wait their time.
    EXPECT_EQ(still_open, std::min<std::size_t>(idle_count, limits.max_waiting - 1));
    EXPECT_EQ(requests_.size(), 1U);
    // start() constructs the next server before it assigns over the old one, so without this reset
    // two servers would exist at once.
    server_.reset();
  }
}

TEST_F(MediaSocketTest, ABurstOfConnectionsWaitsInTheQueueAndTheRealRequestIsAnswered) {
  start();
  // Another process of the user opens many connections before the server takes any in.
  std::vector<std::unique_ptr<Client>> burst;
  // The main loop does not turn during these connects, so all 200 connections have to fit in the
  // listen queue.
  for (int i = 0; i < 200; ++i) {
    burst.push_back(std::make_unique<Client>(socket_));
    ASSERT_TRUE(burst.back()->connected()) << "refused after " << i;
  }
  Client real(socket_);
  ASSERT_TRUE(real.connected());
  real.send(kRequest);
  ASSERT_TRUE(pump_until([&] { return real.poll(); }));
  EXPECT_EQ(real.received(), kReply);
  EXPECT_EQ(requests_.size(), 1U);
}

TEST_F(MediaSocketTest, AConnectionWithoutAWholeRequestIsClosedAfterTheTimeOut) {
  MediaSocketLimits limits;
  limits.request_time = 300ms;
  start(limits);
  Client silent(socket_);
  Client partial(socket_);
  // Every line is complete, but the empty line that ends a request is missing.
  partial.send("GET zuvo-media://localhost/academy/lessons/7\nRange: bytes=0-\n");
  ASSERT_TRUE(pump_until([&] { return silent.poll() && partial.poll(); }, 5s));
  EXPECT_EQ(silent.received(), "");
  EXPECT_EQ(partial.received(), "");
  EXPECT_TRUE(requests_.empty());

  // A request that arrives in time is answered, however long its answer takes.
  hold_answers_ = true;
  Client waiting(socket_);
  waiting.send(kRequest);
  ASSERT_TRUE(pump_until([&] { return held_.size() == 1; }));
  // Twice the request time: a connection still open after it shows that the time-out no longer
  // applies once the request is whole.
  pump_until([] { return false; }, 600ms);
  EXPECT_FALSE(waiting.poll());
  // The responder is called from another thread while the main loop stands still; the loop then
  // runs until the client has its reply.
  std::thread([respond = held_[0]] {
    shell::SchemeResponse response;
    response.status = 404;
    respond(std::move(response));
  }).join();
  ASSERT_TRUE(pump_until([&] { return waiting.poll(); }));
  EXPECT_EQ(waiting.received(), "404 0\n\n");
}

TEST_F(MediaSocketTest, MalformedRequestsAreClosedUnanswered) {
  start();
  const std::string headers_17 = [] {
    std::string text = "GET x\n";
    for (int i = 0; i < 17; ++i) text += "H: v\n";
    return text + "\n";
  }();
  const std::vector<std::string> cases{
      "GETNOSPACE\n\n",
      "GET x\nno colon\n\n",
      headers_17,
      "GET " + std::string(9000, 'a') + "\n\n",
      "GET x\n" + std::string(40000, 'a'),  // never ends
      "\n\n",
  };
  // One server takes the cases in turn, so each case also shows that it still accepts connections
  // after the one before.
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    Client client(socket_);
    client.send(text);
    ASSERT_TRUE(pump_until([&] { return client.poll(); }, 3s));
    EXPECT_EQ(client.received(), "");
  }
  EXPECT_TRUE(requests_.empty());
}

TEST_F(MediaSocketTest, AnAnswerAfterTheServerStoppedGoesNowhere) {
  hold_answers_ = true;
  start();
  Client client(socket_);
  client.send(kRequest);
  ASSERT_TRUE(pump_until([&] { return held_.size() == 1; }));
  server_.reset();
  ASSERT_TRUE(pump_until([&] { return client.poll(); }));
  shell::SchemeResponse response;
  // The responder outlives its server here, and calling it must neither crash nor reach the
  // client.
  held_[0](std::move(response));
  pump_until([] { return false; }, 50ms);
  EXPECT_EQ(client.received(), "");
  // Either the socket file is gone or nobody listens behind it; the connect is tried just when the
  // file exists.
  EXPECT_FALSE(fs::exists(socket_) && Client(socket_).connected());
}

}  // namespace
}  // namespace zuvo::desktop
