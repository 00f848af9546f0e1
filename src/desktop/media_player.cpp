#include "desktop/media_player.h"

#include "desktop/media_socket.h"
#include "platform/run_folder.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>

#include <memory>
#include <optional>
#include <string>

namespace zuvo::desktop {

namespace {

constexpr const char* kPluginFile = "libgstzuvomedia.so";
constexpr const char* kFolderPrefix = "zuvo-media-";
constexpr const char* kSocketName = "player.sock";

std::optional<platform::RunFolder> socket_folder;
std::string socket_path;
std::unique_ptr<MediaSocketServer> server;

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

// A run of an earlier version holds no lock on its folder: its socket answering
// a connection shows it alive.
bool socket_answers(const std::filesystem::path& folder) {
  GSocket* socket = g_socket_new(G_SOCKET_FAMILY_UNIX, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr);
  if (socket == nullptr) return false;
  GSocketAddress* address = g_unix_socket_address_new((folder / kSocketName).c_str());
  const gboolean connected = g_socket_connect(socket, address, nullptr, nullptr);
  g_object_unref(address);
  g_socket_close(socket, nullptr);
  g_object_unref(socket);
  return connected;
}

void prepend_env(const char* name, const std::string& value, const char* fallback_name = nullptr) {
  const char* old = g_getenv(name);
  if ((old == nullptr || old[0] == '\0') && fallback_name != nullptr) old = g_getenv(fallback_name);
  const std::string joined = (old != nullptr && old[0] != '\0') ? value + G_SEARCHPATH_SEPARATOR_S + old : value;
  g_setenv(name, joined.c_str(), TRUE);
}

}  // namespace

void prepare_media_player(std::string_view scheme) {
  // What earlier runs killed before their quit left behind.
  platform::remove_abandoned_run_folders(g_get_tmp_dir(), kFolderPrefix, socket_answers);
  socket_folder.emplace(g_get_tmp_dir(), kFolderPrefix);  // mode 0700: only this user may connect
  if (socket_folder->path().empty()) return;
  socket_path = (socket_folder->path() / kSocketName).string();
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
  if (socket_path.empty() || server != nullptr) return;
  server = std::make_unique<MediaSocketServer>(socket_path, handler);
  if (!server->listening()) server.reset();
}

void close_media_player() {
  server.reset();
  if (socket_folder) socket_folder->remove();
  socket_folder.reset();
  socket_path.clear();
}

}  // namespace zuvo::desktop
