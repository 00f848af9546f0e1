/*
 * Serves one request per connection over a Unix socket with GIO's asynchronous calls. on_incoming
 * wraps an accepted stream in a Connection and starts reading; on_read gathers bytes up to a blank
 * line, respond parses them and calls the handler, send writes the answer and on_written closes. A
 * Connection lives as long as the waiting list, a pending GIO call or the handler's reply callback
 * holds it. It reaches the shared State through a weak pointer, so the two never keep each other
 * alive.
 */
#include "desktop/media_socket.h"

#include "platform/main_loop.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>

#include <list>
#include <string_view>
#include <utility>

namespace zuvo::desktop {

namespace {

constexpr std::size_t kMaxRequestLine = 8192;
constexpr int kMaxRequestHeaders = 16;
// The element's requests are a line and a header or two.
constexpr std::size_t kMaxRequestBytes = kMaxRequestLine * 4;
constexpr gsize kReadChunk = 4096;
// GLib listens with a queue of 10: a burst of connections from another process
// of the user would fill it at once and refuse the player's own. The kernel
// caps this at net.core.somaxconn.
constexpr int kListenBacklog = 1024;

// Splits a whole request; false when it is malformed.
bool parse_request(std::string_view text, shell::SchemeRequest& request) {
  int count = 0;
  bool first = true;
  while (true) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.size() > kMaxRequestLine) return false;
    // Cut at the first space only: "GET a b" gives the method "GET" and the URI "a b". An empty
    // first line has no space and fails here, before the blank-line test.
    if (first) {
      const std::size_t space = line.find(' ');
      if (space == std::string_view::npos) return false;
      request.method = std::string(line.substr(0, space));
      request.uri = std::string(line.substr(space + 1));
      first = false;
      continue;
    }
    if (line.empty()) return true;
    if (++count > kMaxRequestHeaders) return false;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    std::size_t value = colon + 1;
    while (value < line.size() && line[value] == ' ') ++value;
    request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(value)));
  }
}

}  // namespace

struct Connection;

struct MediaSocketServer::State {
  shell::AsyncSchemeHandler handler;
  MediaSocketLimits limits;
  GSocketService* service = nullptr;
  // Connections still sending their request, oldest first.
  std::list<std::shared_ptr<Connection>> waiting;
  // Weak, so being listed keeps no connection alive; the server's destructor finds answered and
  // waiting ones alike here.
  std::list<std::weak_ptr<Connection>> open;
};

struct Connection : std::enable_shared_from_this<Connection> {
  std::weak_ptr<MediaSocketServer::State> server;
  GSocketConnection* stream = nullptr;
  GCancellable* cancel = g_cancellable_new();
  guint deadline = 0;
  bool closed = false;
  bool answered = false;
  std::string received;
  // A member because the asynchronous write reads these bytes until on_written runs; GIO does not
  // copy them.
  std::string reply;
  char buffer[kReadChunk];

  ~Connection() {
    if (deadline != 0) g_source_remove(deadline);
    g_io_stream_close(G_IO_STREAM(stream), nullptr, nullptr);
    g_object_unref(stream);
    g_object_unref(cancel);
  }

  // A strong reference for a GIO callback; the callback deletes it.
  gpointer hold() { return new std::shared_ptr<Connection>(shared_from_this()); }
  // Takes back what hold() allocated. Each hold() needs exactly one release(), which the GIO
  // callback gives even for a cancelled call; without it the connection would never be freed.
  static std::shared_ptr<Connection> release(gpointer data) {
    auto* held = static_cast<std::shared_ptr<Connection>*>(data);
    std::shared_ptr<Connection> self = std::move(*held);
    delete held;
    return self;
  }

  void forget_waiting() {
    if (auto state = server.lock()) state->waiting.remove(shared_from_this());
    if (deadline != 0) {
      g_source_remove(deadline);
      deadline = 0;
    }
  }

  // The peer sees the end at once; the socket itself goes with the last reference.
  void close() {
    if (closed) return;
    // forget_waiting can drop the last other reference, so this one keeps the object alive through
    // the calls below. `closed` is set before the cancel, so a read callback still to come stops
    // at once.
    const std::shared_ptr<Connection> keep = shared_from_this();
    closed = true;
    forget_waiting();
    g_cancellable_cancel(cancel);
    g_socket_shutdown(g_socket_connection_get_socket(stream), TRUE, TRUE, nullptr);
  }

  void read_more() {
    GInputStream* input = g_io_stream_get_input_stream(G_IO_STREAM(stream));
    g_input_stream_read_async(input, buffer, sizeof buffer, G_PRIORITY_DEFAULT, cancel, on_read, hold());
  }

  static void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    const std::shared_ptr<Connection> self = release(data);
    const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
    if (self->closed) return;
    if (n <= 0) return self->close();
    self->received.append(self->buffer, static_cast<std::size_t>(n));
    // The whole buffer is searched each time because the blank line may be split, one read ending
    // in "\n" and the next starting with it. The size test follows the append, so up to 32768 +
    // 4096 bytes can gather.
    if (self->received.find("\n\n") == std::string::npos) {
      if (self->received.size() > kMaxRequestBytes) return self->close();
      return self->read_more();
    }
    self->respond();
  }

  void respond() {
    const std::shared_ptr<MediaSocketServer::State> state = server.lock();
    shell::SchemeRequest request;
    if (!state || !parse_request(received, request)) return close();
    // From here neither the deadline nor max_waiting applies to this connection. Once on_read
    // returns, only the reply callback holds it, so a handler that drops the callback unanswered
    // destroys the connection and closes the socket.
    forget_waiting();
    received.clear();
    // Kept until the answer, which may come from any thread.
    state->handler(std::move(request), [self = shared_from_this()](shell::SchemeResponse response) {
      platform::post_to_main([self, response = std::move(response)]() { self->send(response); });
    });
  }

  // The first answer only; none once the connection is closed.
  void send(const shell::SchemeResponse& response) {
    if (closed || answered) return;
    answered = true;
    // Status 206 with the body "abc" and one header A: b becomes "206 3\nA: b\n\nabc"; the length
    // counts the body alone.
    reply = std::to_string(response.status) + " " + std::to_string(response.body.size()) + "\n";
    for (const auto& [name, value] : response.headers) reply += name + ": " + value + "\n";
    reply += "\n";
    reply.append(reinterpret_cast<const char*>(response.body.data()), response.body.size());
    if (auto state = server.lock()) {
      // Set only now: while the request is being read, the deadline alone limits the time.
      g_socket_set_timeout(g_socket_connection_get_socket(stream),
                           static_cast<guint>(state->limits.stall_time.count()));
    }
    GOutputStream* output = g_io_stream_get_output_stream(G_IO_STREAM(stream));
    g_output_stream_write_all_async(output, reply.data(), reply.size(), G_PRIORITY_DEFAULT, cancel, on_written, hold());
  }

  static void on_written(GObject* source, GAsyncResult* result, gpointer data) {
    const std::shared_ptr<Connection> self = release(data);
    g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr);
    self->close();
  }

  static gboolean on_deadline(gpointer data) {
    auto* self = static_cast<Connection*>(data);
    // Returning G_SOURCE_REMOVE ends the timer, so its id is cleared first and forget_waiting does
    // not remove it a second time.
    self->deadline = 0;
    self->close();
    return G_SOURCE_REMOVE;
  }
};

namespace {

using StateRef = std::weak_ptr<MediaSocketServer::State>;

gboolean on_incoming(GSocketService*, GSocketConnection* stream, GObject*, gpointer data) {
  const std::shared_ptr<MediaSocketServer::State> state = static_cast<StateRef*>(data)->lock();
  if (!state) return FALSE;
  state->open.remove_if([](const std::weak_ptr<Connection>& c) { return c.expired(); });
  // With the default limit, the oldest of 32 waiting connections is closed, leaving 31, and the
  // new one makes 32 again.
  if (state->waiting.size() >= state->limits.max_waiting) state->waiting.front()->close();

  auto connection = std::make_shared<Connection>();
  connection->server = state;
  connection->stream = G_SOCKET_CONNECTION(g_object_ref(stream));
  state->waiting.push_back(connection);
  state->open.push_back(connection);
  // One timer covers the whole request; a read does not restart it, so a slow trickle of bytes
  // gains no time. The raw pointer stays valid because the destructor removes the timer.
  connection->deadline =
      g_timeout_add(static_cast<guint>(state->limits.request_time.count()), Connection::on_deadline, connection.get());
  connection->read_more();
  return TRUE;
}

}  // namespace

MediaSocketServer::MediaSocketServer(const std::string& path, const shell::AsyncSchemeHandler& handler,
                                     MediaSocketLimits limits)
    : state_(std::make_shared<State>()) {
  state_->handler = handler;
  state_->limits = limits;
  GSocketService* service = g_socket_service_new();
  // Before the address is added: the queue is set when it starts listening.
  g_socket_listener_set_backlog(G_SOCKET_LISTENER(service), kListenBacklog);
  GSocketAddress* address = g_unix_socket_address_new(path.c_str());
  const gboolean added = g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, nullptr);
  g_object_unref(address);
  // On failure `service` stays null, which listening() reports and the destructor checks.
  if (!added) {
    g_object_unref(service);
    return;
  }
  g_signal_connect_data(
      service, "incoming", G_CALLBACK(on_incoming), new StateRef(state_),
      [](gpointer data, GClosure*) { delete static_cast<StateRef*>(data); }, GConnectFlags{});
  g_socket_service_start(service);
  state_->service = service;
}

MediaSocketServer::~MediaSocketServer() {
  if (state_->service != nullptr) {
    g_socket_service_stop(state_->service);
    g_socket_listener_close(G_SOCKET_LISTENER(state_->service));
    g_object_unref(state_->service);
  }
  // The state is still alive here, so each close() can also take its connection off the waiting
  // list.
  for (const std::weak_ptr<Connection>& weak : std::list<std::weak_ptr<Connection>>(state_->open)) {
    if (auto connection = weak.lock()) connection->close();
  }
}

bool MediaSocketServer::listening() const {
  return state_->service != nullptr;
}

}  // namespace zuvo::desktop
