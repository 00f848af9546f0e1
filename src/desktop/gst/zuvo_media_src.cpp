// GStreamer source for zuvo-media URIs, loaded into WebKit's web process.
// WebKitGTK hands a <video> address of a custom scheme straight to playbin,
// which needs an element that claims the scheme. This one asks the app's
// own zuvo-media handler for one window at a time over the app's local
// media socket (its path in ZUVO_MEDIA_SOCKET), so every byte goes through
// the same lookup, checks and 2 MiB windows as any other scheme request, and
// seeking is a new window at the new offset.
#include "desktop/gst/media_connect.h"

#include <gio/gio.h>
#include <gst/base/gstbasesrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The announced length is held against this before the body buffer is sized; 2097153 already makes
// fetch_window return nothing.
constexpr std::size_t kMaxReplyBody = 2'097'152;
constexpr std::size_t kMaxHeaderLine = 4096;

// One complete answer of the app, whatever its status. A refusal such as 403 is still a Window,
// and load_window judges it.
struct Window {
  int status = 0;
  std::string content_range;
  std::string body;
};

// One request over the app's media socket; nothing when the app cannot be reached.
std::optional<Window> fetch_window(const std::string& uri, std::uint64_t offset, GCancellable* cancel) {
  const char* path = g_getenv("ZUVO_MEDIA_SOCKET");
  if (path == nullptr || path[0] == '\0') return std::nullopt;
  GSocketConnection* connection = zuvo::desktop::connect_media_socket(path, cancel);
  if (connection == nullptr) return std::nullopt;

  std::optional<Window> out;
  // The range has no end, so the app decides how much it sends from the offset on.
  const std::string request = "GET " + uri + "\nRange: bytes=" + std::to_string(offset) + "-\n\n";
  GOutputStream* output = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  GDataInputStream* input = g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection)));
  // Releasing the data stream would otherwise close the connection's own input stream; the
  // connection is closed once, further down.
  g_filter_input_stream_set_close_base_stream(G_FILTER_INPUT_STREAM(input), FALSE);
  if (g_output_stream_write_all(output, request.data(), request.size(), nullptr, cancel, nullptr)) {
    // "STATUS LENGTH", then "name: value" lines, a blank line and the body.
    Window window;
    std::size_t length = 0;
    bool ok = false;
    if (char* first = g_data_input_stream_read_line(input, nullptr, cancel, nullptr)) {
      unsigned long long parsed_length = 0;
      // "206 1048576" gives status 206 and a body of 1048576 bytes. Both numbers must parse, and
      // ok stays false when no line came at all.
      ok = std::sscanf(first, "%d %llu", &window.status, &parsed_length) == 2 && parsed_length <= kMaxReplyBody;
      length = static_cast<std::size_t>(parsed_length);
      g_free(first);
    }
    while (ok) {
      gsize size = 0;
      char* line = g_data_input_stream_read_line(input, &size, cancel, nullptr);
      // A null line means the stream ended or failed before the blank line, so the header is
      // incomplete and the answer is dropped.
      if (line == nullptr || size > kMaxHeaderLine) {
        g_free(line);
        ok = false;
        break;
      }
      const std::string_view text(line, size);
      // The line comes without its newline, so the blank line that ends the headers is empty here.
      if (text.empty()) {
        g_free(line);
        break;
      }
      // 15 is the length of "content-range: "; a match proves the line is at least that long, so
      // substr stays in range.
      if (g_ascii_strncasecmp(line, "content-range: ", 15) == 0) window.content_range = std::string(text.substr(15));
      g_free(line);
    }
    if (ok) {
      window.body.resize(length);
      gsize read = 0;
      // The body is read through the same buffered stream as the headers, since its buffer may
      // already hold the first body bytes. An early end of stream still counts as success for
      // read_all, hence the comparison with the length.
      ok = g_input_stream_read_all(G_INPUT_STREAM(input), window.body.data(), length, &read, cancel, nullptr) &&
           read == length;
    }
    if (ok) out = std::move(window);
  }
  g_object_unref(input);
  g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
  g_object_unref(connection);
  return out;
}

// The total size from "bytes START-END/TOTAL"; nothing for "*" or anything odd.
std::optional<std::uint64_t> total_of(const std::string& content_range) {
  // "bytes 0-2097151/5000000" gives 5000000.
  const std::size_t slash = content_range.rfind('/');
  if (slash == std::string::npos || slash + 1 >= content_range.size()) return std::nullopt;
  std::uint64_t total = 0;
  for (char c : std::string_view(content_range).substr(slash + 1)) {
    // The bound is tested before the multiplication, so total * 10 + 9 cannot wrap around.
    if (c < '0' || c > '9' || total > (UINT64_MAX - 9) / 10) return std::nullopt;
    total = total * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return total;
}

}  // namespace

G_BEGIN_DECLS

#define ZUVO_TYPE_MEDIA_SRC (zuvo_media_src_get_type())
G_DECLARE_FINAL_TYPE(ZuvoMediaSrc, zuvo_media_src, ZUVO, MEDIA_SRC, GstBaseSrc)

G_END_DECLS

struct _ZuvoMediaSrc {
  // The parent must stay first, because the casts between the types rely on a shared address.
  // GObject hands out zeroed memory and runs no C++ constructors, so the window is a pointer, made
  // in init and deleted in finalize.
  GstBaseSrc parent;
  gchar* uri;
  GCancellable* cancel;
  std::string* window;  // the bytes of the last window, from window_start
  guint64 window_start;
  guint64 total;
  gboolean total_known;
};

namespace {

GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);

GstURIType uri_type(GType) {
  return GST_URI_SRC;
}

const gchar* const* uri_protocols(GType) {
  // The null entry ends the list, and the array is static because the caller gets a pointer to it.
  static const gchar* protocols[] = {"zuvo-media", nullptr};
  return protocols;
}

gchar* uri_get(GstURIHandler* handler) {
  auto* self = reinterpret_cast<ZuvoMediaSrc*>(handler);
  GST_OBJECT_LOCK(self);
  // The caller owns this copy and frees it. The lock keeps uri_set from freeing the string while
  // it is copied; an address not yet set gives null.
  gchar* uri = g_strdup(self->uri);
  GST_OBJECT_UNLOCK(self);
  return uri;
}

gboolean uri_set(GstURIHandler* handler, const gchar* uri, GError** error) {
  auto* self = reinterpret_cast<ZuvoMediaSrc*>(handler);
  // The loaded window and the total belong to one address, so it may change only below PAUSED;
  // src_start then begins afresh.
  if (GST_STATE(self) >= GST_STATE_PAUSED) {
    g_set_error_literal(error, GST_URI_ERROR, GST_URI_ERROR_BAD_STATE, "the address is fixed once playing");
    return FALSE;
  }
  // Only the scheme and its colon are compared, ignoring case. The rest goes to the app as it
  // stands.
  if (uri == nullptr || g_ascii_strncasecmp(uri, "zuvo-media:", 11) != 0) {
    g_set_error_literal(error, GST_URI_ERROR, GST_URI_ERROR_BAD_URI, "not a zuvo-media address");
    return FALSE;
  }
  GST_OBJECT_LOCK(self);
  g_free(self->uri);
  self->uri = g_strdup(uri);
  GST_OBJECT_UNLOCK(self);
  return TRUE;
}

void uri_handler_init(gpointer iface, gpointer) {
  auto* handler = static_cast<GstURIHandlerInterface*>(iface);
  handler->get_type = uri_type;
  handler->get_protocols = uri_protocols;
  handler->get_uri = uri_get;
  handler->set_uri = uri_set;
}

}  // namespace

// Also defines zuvo_media_src_parent_class, which src_finalize needs, and ties in the class_init
// and init functions by their names. The URI interface is what lets the element be found by
// scheme.
G_DEFINE_TYPE_WITH_CODE(ZuvoMediaSrc, zuvo_media_src, GST_TYPE_BASE_SRC,
                        G_IMPLEMENT_INTERFACE(GST_TYPE_URI_HANDLER, uri_handler_init))

namespace {

// Loads the window that holds `offset`; false after posting the error.
bool load_window(ZuvoMediaSrc* self, guint64 offset, bool* past_end) {
  *past_end = false;
  // Works on its own copy, so the object lock is not held while the fetch blocks.
  gchar* uri = uri_get(GST_URI_HANDLER(self));
  auto window = fetch_window(uri ? uri : "", offset, self->cancel);
  g_free(uri);
  if (!window) {
    GST_ELEMENT_ERROR(self, RESOURCE, READ, ("The lesson video cannot be reached."), (nullptr));
    return false;
  }
  // 416 means that the offset lies at or past the end. No error is posted, because the meaning is
  // the caller's: end of stream in src_create, an empty video in src_start.
  if (window->status == 416) {
    *past_end = true;
    return false;
  }
  if (window->status != 200 && window->status != 206) {
    if (window->status == 401 || window->status == 402 || window->status == 403) {
      GST_ELEMENT_ERROR(self, RESOURCE, NOT_AUTHORIZED, ("The lesson video is not available to this account."),
                        ("status %d", window->status));
    } else {
      GST_ELEMENT_ERROR(self, RESOURCE, READ, ("The lesson video cannot be loaded."), ("status %d", window->status));
    }
    return false;
  }
  if (window->status == 200) {
    // The whole file in one answer: a window from the start.
    self->window_start = 0;
    self->total = window->body.size();
    self->total_known = TRUE;
  } else {
    // The window is placed at the offset that was asked for. If the total cannot be read, one
    // learnt earlier stays in force.
    self->window_start = offset;
    if (auto total = total_of(window->content_range)) {
      self->total = *total;
      self->total_known = TRUE;
    }
  }
  *self->window = std::move(window->body);
  return true;
}

gboolean src_start(GstBaseSrc* base) {
  auto* self = ZUVO_MEDIA_SRC(base);
  g_cancellable_reset(self->cancel);
  self->window->clear();
  self->window_start = 0;
  self->total = 0;
  self->total_known = FALSE;
  bool past_end = false;
  // Loading the first window here reports a refusal before any data flows, and usually settles the
  // total that size and seeking depend on.
  if (load_window(self, 0, &past_end)) return TRUE;
  if (past_end) GST_ELEMENT_ERROR(self, RESOURCE, READ, ("The lesson video is empty."), (nullptr));
  return FALSE;
}

gboolean src_stop(GstBaseSrc* base) {
  // With an empty window no offset counts as inside, so old bytes are not served again.
  ZUVO_MEDIA_SRC(base)->window->clear();
  return TRUE;
}

gboolean src_get_size(GstBaseSrc* base, guint64* size) {
  auto* self = ZUVO_MEDIA_SRC(base);
  if (!self->total_known) return FALSE;
  *size = self->total;
  return TRUE;
}

gboolean src_is_seekable(GstBaseSrc* base) {
  // Seeking is offered only once the total is known.
  return ZUVO_MEDIA_SRC(base)->total_known;
}

gboolean src_unlock(GstBaseSrc* base) {
  // Breaks off a blocked create from another thread: the socket reads, the connect and the pause
  // between its attempts all watch this cancellable.
  g_cancellable_cancel(ZUVO_MEDIA_SRC(base)->cancel);
  return TRUE;
}

gboolean src_unlock_stop(GstBaseSrc* base) {
  // A cancellable stays cancelled until it is reset, and until then each fetch would fail at once.
  g_cancellable_reset(ZUVO_MEDIA_SRC(base)->cancel);
  return TRUE;
}

GstFlowReturn src_create(GstBaseSrc* base, guint64 offset, guint length, GstBuffer** out) {
  auto* self = ZUVO_MEDIA_SRC(base);
  if (self->total_known && offset >= self->total) return GST_FLOW_EOS;
  // A window of 2097152 bytes starting at 2097152 serves offsets up to 4194303; 4194304 loads the
  // next one.
  const bool inside = offset >= self->window_start && offset < self->window_start + self->window->size();
  if (!inside) {
    bool past_end = false;
    if (!load_window(self, offset, &past_end)) {
      if (past_end) return GST_FLOW_EOS;
      // A fetch stopped by src_unlock is a flush, not a failure of the stream.
      return g_cancellable_is_cancelled(self->cancel) ? GST_FLOW_FLUSHING : GST_FLOW_ERROR;
    }
    // Checked again because a 200 puts the window back at 0 and a 206 can have an empty body. It
    // also keeps the subtraction below from wrapping.
    if (offset < self->window_start || offset >= self->window_start + self->window->size()) return GST_FLOW_EOS;
  }
  const std::size_t from = static_cast<std::size_t>(offset - self->window_start);
  // A buffer never spans two windows: with 4096 bytes left, a request for 8192 gets 4096, and the
  // next call goes on from there.
  const std::size_t count = std::min<std::size_t>(length, self->window->size() - from);
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, count, nullptr);
  if (buffer == nullptr) return GST_FLOW_ERROR;
  gst_buffer_fill(buffer, 0, self->window->data() + from, count);
  GST_BUFFER_OFFSET(buffer) = offset;
  GST_BUFFER_OFFSET_END(buffer) = offset + count;
  *out = buffer;
  return GST_FLOW_OK;
}

void src_finalize(GObject* object) {
  auto* self = ZUVO_MEDIA_SRC(object);
  g_free(self->uri);
  g_object_unref(self->cancel);
  delete self->window;
  // The parent's finalize comes last, after the members have been released.
  G_OBJECT_CLASS(zuvo_media_src_parent_class)->finalize(object);
}

}  // namespace

static void zuvo_media_src_class_init(ZuvoMediaSrcClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = src_finalize;
  auto* element = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_static_pad_template(element, &src_template);
  gst_element_class_set_static_metadata(element, "Tevrando lesson media source", "Source/Network",
                                        "Reads zuvo-media lesson videos in windows through the app",
                                        "Tevrando Desktop");
  // GstBaseSrc drives these: start first, then create for each buffer, with unlock and unlock_stop
  // around a flush or a stop.
  auto* base = GST_BASE_SRC_CLASS(klass);
  base->start = src_start;
  base->stop = src_stop;
  base->get_size = src_get_size;
  base->is_seekable = src_is_seekable;
  base->unlock = src_unlock;
  base->unlock_stop = src_unlock_stop;
  base->create = src_create;
}

static void zuvo_media_src_init(ZuvoMediaSrc* self) {
  self->uri = nullptr;
  self->cancel = g_cancellable_new();
  self->window = new std::string();
  self->window_start = 0;
  self->total = 0;
  self->total_known = FALSE;
  // Makes the offsets and sizes handed to src_create and src_get_size byte positions.
  gst_base_src_set_format(GST_BASE_SRC(self), GST_FORMAT_BYTES);
}

static gboolean plugin_init(GstPlugin* plugin) {
  // The primary rank lets automatic selection pick this element for its scheme.
  return gst_element_register(plugin, "zuvomediasrc", GST_RANK_PRIMARY, ZUVO_TYPE_MEDIA_SRC);
}

// GST_PLUGIN_DEFINE uses PACKAGE, so it has to be defined before it.
#define PACKAGE "zuvo-desktop"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, zuvomedia, "Tevrando lesson media", plugin_init, "1.0.2",
                  "Proprietary", "zuvo-desktop", "https://www.tevrando.com")
