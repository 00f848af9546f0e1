#include "desktop/media_player.h"

#include "platform/main_loop.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <utility>

namespace zuvo::desktop {

namespace {

constexpr const char* kPluginFile = "libgstzuvomedia.so";
constexpr gsize kMaxRequestLine = 8192;
constexpr int kMaxRequestHeaders = 16;

std::string socket_folder;
std::string socket_path;
GSocketService* service = nullptr;
const shell::AsyncSchemeHandler* media_handler = nullptr;

// Beside the executable in a build tree, or where the install put it.
std::string plugin_folder() {
  gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
  if (exe == nullptr) return {};
  gchar* dir = g_path_get_dirname(exe);
  const std::string bin(dir);
  g_free(dir);
  g_free(exe);
  for (std::string folder : {bin + "/gstreamer-1.0", bin + "/" + ZUVO_GST_PLUGIN_INSTALL_DIR}) {
    if (g_file_test((folder + "/" + kPluginFile).c_str(), G_FILE_TEST_IS_REGULAR)) return folder;
  }
  return {};
}

// Reads "METHOD URI", then "Name: value" lines up to a blank one.
bool read_request(GInputStream* stream, shell::SchemeRequest& request) {
  GDataInputStream* input = g_data_input_stream_new(stream);
  g_filter_input_stream_set_close_base_stream(G_FILTER_INPUT_STREAM(input), FALSE);
  bool ok = false;
  gsize size = 0;
  if (gchar* first = g_data_input_stream_read_line(input, &size, nullptr, nullptr)) {
    const std::string line(first, size);
    g_free(first);
    const std::size_t space = line.find(' ');
    if (size <= kMaxRequestLine && space != std::string::npos) {
      request.method = line.substr(0, space);
      request.uri = line.substr(space + 1);
      ok = true;
    }
  }
  for (int count = 0; ok; ++count) {
    gchar* header = g_data_input_stream_read_line(input, &size, nullptr, nullptr);
    if (header == nullptr || size > kMaxRequestLine || count > kMaxRequestHeaders) {
      g_free(header);
      ok = false;
      break;
    }
    const std::string line(header, size);
    g_free(header);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      ok = false;
      break;
    }
    std::size_t value = colon + 1;
    while (value < line.size() && line[value] == ' ') ++value;
    request.headers.emplace_back(line.substr(0, colon), line.substr(value));
  }
  g_object_unref(input);
  return ok;
}

// One connection: one request through the scheme's handler, one reply.
gboolean on_connection(GThreadedSocketService*, GSocketConnection* connection, GObject*, gpointer) {
  shell::SchemeRequest request;
  if (!read_request(g_io_stream_get_input_stream(G_IO_STREAM(connection)), request)) return TRUE;

  auto answered = std::make_shared<std::promise<shell::SchemeResponse>>();
  auto once = std::make_shared<std::atomic<bool>>(false);
  std::future<shell::SchemeResponse> reply = answered->get_future();
  // The handler's contract: called on the main thread, answers from any.
  platform::post_to_main([request = std::move(request), answered, once]() mutable {
    (*media_handler)(std::move(request), [answered, once](shell::SchemeResponse response) {
      if (!once->exchange(true)) answered->set_value(std::move(response));
    });
  });
  const shell::SchemeResponse response = reply.get();

  std::string head = std::to_string(response.status) + " " + std::to_string(response.body.size()) + "\n";
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\n";
  head += "\n";
  GOutputStream* output = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  if (g_output_stream_write_all(output, head.data(), head.size(), nullptr, nullptr, nullptr)) {
    g_output_stream_write_all(output, response.body.data(), response.body.size(), nullptr, nullptr, nullptr);
  }
  return TRUE;
}

void prepend_env(const char* name, const std::string& value, const char* fallback_name = nullptr) {
  const char* old = g_getenv(name);
  if ((old == nullptr || old[0] == '\0') && fallback_name != nullptr) old = g_getenv(fallback_name);
  const std::string joined = (old != nullptr && old[0] != '\0') ? value + G_SEARCHPATH_SEPARATOR_S + old : value;
  g_setenv(name, joined.c_str(), TRUE);
}

}  // namespace

void prepare_media_player(std::string_view scheme) {
  gchar* folder = g_dir_make_tmp("zuvo-media-XXXXXX", nullptr);  // mode 0700: only this user may connect
  if (folder == nullptr) return;
  socket_folder = folder;
  g_free(folder);
  socket_path = socket_folder + "/player.sock";
  g_setenv("ZUVO_MEDIA_SOCKET", socket_path.c_str(), TRUE);
  const char* allowed = g_getenv("WEBKIT_GST_ALLOWED_URI_PROTOCOLS");
  const std::string protocols = (allowed != nullptr && allowed[0] != '\0')
                                    ? std::string(allowed) + "," + std::string(scheme)
                                    : std::string(scheme);
  g_setenv("WEBKIT_GST_ALLOWED_URI_PROTOCOLS", protocols.c_str(), TRUE);
  // GStreamer reads the _1_0 variable instead of the plain one when it is set.
  if (const std::string plugins = plugin_folder(); !plugins.empty()) {
    prepend_env("GST_PLUGIN_PATH_1_0", plugins, "GST_PLUGIN_PATH");
  }
}

void serve_media_player(const shell::AsyncSchemeHandler& handler) {
  if (socket_path.empty() || service != nullptr) return;
  media_handler = &handler;
  service = g_threaded_socket_service_new(8);
  GSocketAddress* address = g_unix_socket_address_new(socket_path.c_str());
  const gboolean listening = g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                                           G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, nullptr);
  g_object_unref(address);
  if (!listening) {
    g_object_unref(service);
    service = nullptr;
    return;
  }
  g_signal_connect(service, "run", G_CALLBACK(on_connection), nullptr);
  g_socket_service_start(service);
}

void close_media_player() {
  if (service != nullptr) {
    g_socket_service_stop(service);
    g_socket_listener_close(G_SOCKET_LISTENER(service));
  }
  if (!socket_path.empty()) g_unlink(socket_path.c_str());
  if (!socket_folder.empty()) g_rmdir(socket_folder.c_str());
}

}  // namespace zuvo::desktop
