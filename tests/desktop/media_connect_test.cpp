// The lesson-video element's connect to the app's media socket while the
// socket's listen queue is full: tried again until there is room, given up
// after its attempts, and never past a cancel.
#include "desktop/gst/media_connect.h"
#include "support/fake_service.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zuvo::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int unix_socket(bool nonblocking) {
  return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (nonblocking ? SOCK_NONBLOCK : 0), 0);
}

sockaddr_un address_of(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

// A socket listening with the shortest queue, filled by connections nobody
// has accepted yet; it takes one in only when told.
class FullQueue {
 public:
  explicit FullQueue(const fs::path& path) : listener_(unix_socket(false)) {
    const sockaddr_un address = address_of(path);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 0), 0);
    for (;;) {
      const int fd = unix_socket(true);
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        waiting_.push_back(fd);
        continue;
      }
      EXPECT_EQ(errno, EAGAIN);
      ::close(fd);
      break;
    }
    EXPECT_FALSE(waiting_.empty());
  }
  ~FullQueue() {
    for (const int fd : waiting_) ::close(fd);
    for (const int fd : accepted_) ::close(fd);
    ::close(listener_);
  }
  FullQueue(const FullQueue&) = delete;
  FullQueue& operator=(const FullQueue&) = delete;

  // Takes the oldest waiting connection in, which makes room for one more.
  void accept_one() { accepted_.push_back(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)); }

 private:
  int listener_;
  std::vector<int> waiting_;
  std::vector<int> accepted_;
};

class MediaConnectTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  const fs::path socket_ = dir_.path() / "player.sock";
};

TEST_F(MediaConnectTest, ARefusedConnectIsTriedAgainUntilTheQueueHasRoom) {
  FullQueue queue(socket_);
  GSocketConnection* connection = nullptr;
  // Attempts enough for a slow machine: the queue is full when it starts.
  std::thread element([&] { connection = connect_media_socket(socket_.c_str(), nullptr, 200); });
  std::this_thread::sleep_for(100ms);
  queue.accept_one();
  element.join();
  ASSERT_NE(connection, nullptr);
  g_object_unref(connection);
}

TEST_F(MediaConnectTest, AFullQueueIsGivenUpAfterTheAttemptsAndACancelAtOnce) {
  FullQueue queue(socket_);
  EXPECT_EQ(connect_media_socket(socket_.c_str(), nullptr, 3), nullptr);

  GCancellable* cancel = g_cancellable_new();
  GSocketConnection* connection = nullptr;
  // Without the cancel, these attempts would last minutes.
  std::thread element([&] { connection = connect_media_socket(socket_.c_str(), cancel, 10000); });
  std::this_thread::sleep_for(100ms);
  g_cancellable_cancel(cancel);
  element.join();
  EXPECT_EQ(connection, nullptr);
  g_object_unref(cancel);

  // Nothing listening at all is no queue to wait for.
  EXPECT_EQ(connect_media_socket((dir_.path() / "absent.sock").c_str(), nullptr, 10000), nullptr);
}

}  // namespace
}  // namespace zuvo::desktop
