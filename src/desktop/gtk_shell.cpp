#include "desktop/gtk_shell.h"

#include "desktop/media_player.h"
#include "desktop/script_dialogs.h"
#include "desktop/test_hooks.h"
#include "desktop/text_scale.h"

#include "platform/atomic_file.h"
#include "platform/base64.h"
#include "platform/config_dir.h"
#include "platform/json.h"
#include "platform/main_loop.h"
#include "platform/worker_pool.h"
#include "shell/assets.h"
#include "shell/config.h"
#include "shell/page_json.h"
#include "shell/startup.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuvo::desktop {

namespace {

constexpr const char* kBridgeChannel = "zuvoHost";
// The web process's memory limit (MB), and the shares of it above which it
// releases memory (128 MB) and releases it hard (160 MB); see make_web_context.
constexpr guint kWebProcessMemoryLimitMb = 640;
constexpr double kWebProcessReleaseShare = 0.2;
constexpr double kWebProcessHardReleaseShare = 0.25;
constexpr std::size_t kMaxBridgeMessageBytes = 64u * 1024 * 1024;

// The origin whose pages may use the bridge.
std::string page_origin() {
#ifdef ZUVO_DEV_SERVER
  std::string url(config::kDevelopmentUrl);
  return url.substr(0, url.size() - 1);
#else
  return std::string(config::kAppOrigin);
#endif
}

std::string page_address(const shell::ApplicationContext& context) {
#ifdef ZUVO_DEV_SERVER
  return context.configuration.development_url;
#else
#ifdef ZUVO_TEST_BUILD
  // Test builds only: end-to-end tests may open a view of the page directly.
  if (const char* path = g_getenv("ZUVO_TEST_START_PATH"); path != nullptr && path[0] == '/') {
    return page_origin() + path;
  }
#endif
  return page_origin() + "/" + context.configuration.main_window.page;
#endif
}

bool has_origin(std::string_view uri, std::string_view origin) {
  if (uri.substr(0, origin.size()) != origin) return false;
  if (uri.size() == origin.size()) return true;
  const char next = uri[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

bool opens_in_browser(std::string_view uri) {
  for (std::string_view scheme : {"https:", "http:", "mailto:", "tel:"}) {
    if (uri.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

// The page and what it names (the style sheet, which holds back the first
// paint, the entry script and the outline's picture), read out of the asset
// table (brotli) while the web process starts, each answered once from here.
class PrefetchedPage {
 public:
  using Answer = std::optional<shell::FrontendResponse>;

  // Reads the page, then what it names, each on a thread of its own; returns at once.
  static void start(const std::shared_ptr<PrefetchedPage>& self, const shell::FrontendAssetTable& table,
                    const std::string& origin, const std::string& page) {
    std::promise<std::vector<std::string>> named;
    std::shared_future<std::vector<std::string>> names = named.get_future().share();
    self->put(page, std::async(std::launch::async, [&table, page, named = std::move(named)]() mutable {
      Answer answer = shell::serve_frontend_request(table, page);
      named.set_value(answer ? linked_paths(answer->body) : std::vector<std::string>{});
      return answer;
    }));
    // The page outlives this task: its destructor waits for the task's future.
    PrefetchedPage* into = self.get();
    self->linked_ = std::async(std::launch::async, [into, &table, origin, names] {
      for (const std::string& path : names.get()) {
        const std::string uri = origin + path;
        into->put(uri, std::async(std::launch::async, [&table, uri] { return shell::serve_frontend_request(table, uri); }));
      }
    });
  }

  // The answer read ahead for `uri`, once; nothing when none was.
  std::optional<std::future<Answer>> take(const std::string& uri) {
    std::lock_guard lock(mutex_);
    auto it = answers_.find(uri);
    if (it == answers_.end()) return std::nullopt;
    std::future<Answer> answer = std::move(it->second);
    answers_.erase(it);
    return answer;
  }

 private:
  void put(const std::string& uri, std::future<Answer> answer) {
    std::lock_guard lock(mutex_);
    answers_.emplace(uri, std::move(answer));
  }

  // The page's own files: its style sheets (href="/…" ending in .css) and
  // whatever it names with src="/…".
  static std::vector<std::string> linked_paths(const std::vector<std::uint8_t>& body) {
    const std::string_view html(reinterpret_cast<const char*>(body.data()), body.size());
    std::vector<std::string> paths;
    // Each attribute with the ending its path must have ("" takes any).
    constexpr std::pair<std::string_view, std::string_view> kNamed[] = {{"href=\"/", ".css"}, {"src=\"/", ""}};
    for (const auto& [attribute, ending] : kNamed) {
      for (std::size_t at = html.find(attribute); at != std::string_view::npos; at = html.find(attribute, at + 1)) {
        const std::size_t begin = at + attribute.size() - 1;
        const std::size_t end = html.find('"', begin);
        if (end == std::string_view::npos) break;
        const std::string_view path = html.substr(begin, end - begin);
        if (path.starts_with("//") || path.find_first_of("?#") != std::string_view::npos) continue;
        if (path.ends_with(ending)) paths.emplace_back(path);
      }
    }
    return paths;
  }

  std::mutex mutex_;
  std::map<std::string, std::future<Answer>> answers_;
  std::future<void> linked_;
};

struct App {
  const shell::ApplicationContext* context = nullptr;
  std::shared_ptr<PrefetchedPage> prefetched;
  shell::Dispatcher* dispatcher = nullptr;
  const std::map<std::string, shell::AsyncSchemeHandler>* schemes = nullptr;
  std::string origin;
  GtkApplication* gtk_app = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // The screen's text scale and the window's sizes under it, worked out when
  // the window is made and again when the resolution changes.
  double text_scale = 1.0;
  ScaledWindow scaled;
  // The window manager's frame round the window, once it has told it.
  FrameExtents frame;
  std::unique_ptr<ScriptDialogs> dialogs;
  bool quitting = false;
#ifdef ZUVO_TEST_BUILD
  bool hook_started = false;
#endif
};

// ---- the window under the desktop's text scaling ---------------------------

// WebKit zooms the page by the screen's font resolution over 96 (GTK's
// Xft/DPI, which "Large text" raises); the page zoom the app sets is relative
// to that.
double screen_text_scale(GdkScreen* screen) {
  const double dpi = gdk_screen_get_resolution(screen);
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

// The usable area of the monitor the window is on (the primary one before it is shown).
GdkRectangle work_area(GtkWidget* window) {
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkWindow* surface = gtk_widget_get_window(window);
  GdkMonitor* monitor = surface != nullptr ? gdk_display_get_monitor_at_window(display, surface) : nullptr;
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{};
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

// The frame the window manager draws round the window (_NET_FRAME_EXTENTS),
// once it has said; none before, or without a window manager.
FrameExtents reported_frame(GtkWidget* window) {
  GdkWindow* surface = gtk_widget_get_window(window);
  if (surface == nullptr) return {};
  GdkAtom type = GDK_NONE;
  gint format = 0;
  gint length = 0;
  guchar* data = nullptr;
  FrameExtents frame;
  if (gdk_property_get(surface, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                       gdk_atom_intern_static_string("CARDINAL"), 0, 4 * 4, FALSE, &type, &format, &length, &data) &&
      format == 32 && static_cast<std::size_t>(length) >= 4 * sizeof(long)) {
    // Format 32 arrives as C longs: left, right, top, bottom.
    const auto* sides = reinterpret_cast<const long*>(data);
    frame = {static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
             static_cast<int>(sides[3])};
  }
  g_free(data);
  return frame;
}

// Runs on every allocation of the view, so it asks the screen nothing: the
// sizes are the ones `app` keeps.
void apply_zoom(App& app) {
  // Before the first allocation the window will have at least its minimum.
  GtkAllocation allocation{};
  if (gtk_widget_get_realized(GTK_WIDGET(app.view))) gtk_widget_get_allocation(GTK_WIDGET(app.view), &allocation);
  // The text's zoom, lowered where the window is smaller than its minimum (a
  // window manager that ignores the hints, or none), so the page keeps the layout's room.
  const auto& settings = app.context->configuration.main_window;
  const double level =
      zoom_within(app.scaled.zoom, {settings.min_width, settings.min_height}, {allocation.width, allocation.height}) /
      app.text_scale;
  if (std::abs(webkit_web_view_get_zoom_level(app.view) - level) > 1e-6)
    webkit_web_view_set_zoom_level(app.view, level);
}

// Shown, the window with its frame stays inside the work area: the window is
// made smaller (never below its minimum, which the room holds) and moved in.
void keep_in_work_area(GtkWindow* window, const ScaledWindow& scaled, const GdkRectangle& area,
                       const FrameExtents& frame, WindowSize room) {
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  int fitted_width = std::max(width, scaled.minimum.width);
  int fitted_height = std::max(height, scaled.minimum.height);
  if (room.width > 0 && room.height > 0) {
    fitted_width = std::min(fitted_width, room.width);
    fitted_height = std::min(fitted_height, room.height);
  }
  if (fitted_width != width || fitted_height != height) gtk_window_resize(window, fitted_width, fitted_height);
  if (area.width <= 0 || area.height <= 0) return;
  // Where the frame stands on the screen now (GTK's own idea of the position
  // lags behind the window manager's placing).
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  if (surface == nullptr) return;
  GdkRectangle outer{};
  gdk_window_get_frame_extents(surface, &outer);
  const int x = outer.x;
  const int y = outer.y;
  const int outer_width = fitted_width + frame.left + frame.right;
  const int outer_height = fitted_height + frame.top + frame.bottom;
  const int moved_x = std::max(area.x, std::min(x, area.x + area.width - outer_width));
  const int moved_y = std::max(area.y, std::min(y, area.y + area.height - outer_height));
  // With the default gravity the position asked for is the frame's top-left corner.
  if (moved_x != x || moved_y != y) gtk_window_move(window, moved_x, moved_y);
}

void apply_window_scale(App& app, GdkScreen* screen, bool initial) {
  const auto& settings = app.context->configuration.main_window;
  app.text_scale = screen_text_scale(screen);
  const GdkRectangle area = work_area(app.window);
  const WindowSize room = room_inside({area.width, area.height}, app.frame);
  app.scaled =
      scale_window(app.text_scale, {settings.min_width, settings.min_height}, {settings.width, settings.height}, room);
  const ScaledWindow& scaled = app.scaled;
  GtkWindow* window = GTK_WINDOW(app.window);
  if (initial) gtk_window_set_default_size(window, scaled.initial.width, scaled.initial.height);
  GdkGeometry limits{};
  limits.min_width = scaled.minimum.width;
  limits.min_height = scaled.minimum.height;
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  if (!initial) keep_in_work_area(window, scaled, area, app.frame, room);
  apply_zoom(app);
}

void on_screen_resolution(GdkScreen* screen, GParamSpec*, gpointer data) {
  auto* app = static_cast<App*>(data);
  if (app->window != nullptr && app->view != nullptr) apply_window_scale(*app, screen, false);
}

// The window manager tells the frame's size once it has framed the window
// (and again when it changes it): the window's sizes leave room for it.
gboolean on_window_property(GtkWidget* widget, GdkEventProperty* event, gpointer data) {
  auto* app = static_cast<App*>(data);
  if (event->atom != gdk_atom_intern_static_string("_NET_FRAME_EXTENTS") || app->view == nullptr) return FALSE;
  const FrameExtents frame = reported_frame(widget);
  if (frame == app->frame) return FALSE;
  app->frame = frame;
  apply_window_scale(*app, gtk_widget_get_screen(widget), false);
  return FALSE;
}

void on_view_allocated(GtkWidget*, GdkRectangle*, gpointer data) {
  auto* app = static_cast<App*>(data);
  if (app->window != nullptr) apply_zoom(*app);
}

// ---- answering scheme requests -------------------------------------------

// The body moves into the stream's bytes: a page script or a media window is
// handed over on the main thread without a copy.
void finish_scheme_request(WebKitURISchemeRequest* request, shell::SchemeResponse& answer) {
  auto* owned = new std::vector<std::uint8_t>(std::move(answer.body));
  const auto size = owned->size();
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), size, [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
  if (!answer.content_type.empty()) {
    webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
  } else {
    // A handler that lists its own headers names the type among them; WebKit takes the MIME type from here.
    for (const auto& [name, value] : answer.headers) {
      if (g_ascii_strcasecmp(name.c_str(), "content-type") == 0) {
        webkit_uri_scheme_response_set_content_type(response, value.c_str());
        break;
      }
    }
  }
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!answer.content_type.empty()) soup_message_headers_replace(headers, "Content-Type", answer.content_type.c_str());
  for (const auto& [name, value] : answer.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Answers `request` on the main thread with what the table gave for it.
void finish_app_request(WebKitURISchemeRequest* request, std::optional<shell::FrontendResponse>& served) {
  if (served) {
    shell::SchemeResponse answer;
    answer.content_type = served->content_type;
    answer.body = std::move(served->body);
    if (served->content_security_policy) {
      answer.headers.emplace_back("Content-Security-Policy", *served->content_security_policy);
    }
    finish_scheme_request(request, answer);
  } else {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  }
}

void on_app_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* app = static_cast<App*>(data);
  const shell::FrontendAssetTable* table = app->context->assets;
  std::string uri = webkit_uri_scheme_request_get_uri(request);
  ZUVO_STARTUP_STEP(("asked " + uri).c_str());
  auto ahead = app->prefetched->take(uri);
  // What was read ahead and is ready is answered at once: the page and its
  // style sheet hold back the first paint, and two thread hops cost more
  // than the answer.
  if (ahead && ahead->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    std::optional<shell::FrontendResponse> served = ahead->get();
    ZUVO_STARTUP_STEP(("answered " + uri).c_str());
    finish_app_request(request, served);
    return;
  }
  g_object_ref(request);
  // Decompressing the larger scripts takes a while: keep it off the main thread.
  auto pending = std::make_shared<decltype(ahead)>(std::move(ahead));  // the pool's tasks are copied
  platform::shared_worker_pool().spawn([request, table, pending, uri = std::move(uri)] {
    auto served = std::make_shared<std::optional<shell::FrontendResponse>>(
        *pending ? (*pending)->get() : shell::serve_frontend_request(*table, uri));
    ZUVO_STARTUP_STEP(("read " + uri).c_str());
    platform::post_to_main([request, served, uri] {
      ZUVO_STARTUP_STEP(("answered " + uri).c_str());
      finish_app_request(request, *served);
      g_object_unref(request);
    });
  });
}

struct CustomScheme {
  const shell::AsyncSchemeHandler* handler;
};

void on_custom_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* scheme = static_cast<CustomScheme*>(data);
  shell::SchemeRequest copy;
  copy.uri = webkit_uri_scheme_request_get_uri(request);
  if (const char* method = webkit_uri_scheme_request_get_http_method(request)) copy.method = method;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, headers);
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&iter, &name, &value)) copy.headers.emplace_back(name, value);
  }
  g_object_ref(request);
  auto answered = std::make_shared<bool>(false);
  (*scheme->handler)(std::move(copy), [request, answered](shell::SchemeResponse response) {
    auto shared = std::make_shared<shell::SchemeResponse>(std::move(response));
    platform::post_to_main([request, answered, shared] {
      if (*answered) return;
      *answered = true;
      finish_scheme_request(request, *shared);
      g_object_unref(request);
    });
  });
}

// ---- the script bridge ----------------------------------------------------

// One pending page call: answered once; if a command never answers, the
// destructor still settles the page's promise.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    if (!sent_) send(shell::Reply::failure("command ended without an answer"));
    WebKitScriptMessageReply* reply = reply_;
    JSCContext* context = context_;
    platform::post_to_main([reply, context] {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }

  void send(shell::Reply reply) {
    if (sent_) return;
    sent_ = true;
    platform::post_to_main([target = webkit_script_message_reply_ref(reply_),
                            context = JSC_CONTEXT(g_object_ref(context_)), text = shell::bridge_answer_text(reply)] {
      JSCValue* value = jsc_value_new_string(context, text.c_str());
      webkit_script_message_reply_return_value(target, value);
      g_object_unref(value);
      webkit_script_message_reply_unref(target);
      g_object_unref(context);
    });
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  bool sent_ = false;
};

void reply_now(WebKitScriptMessageReply* reply, JSCContext* context, shell::Reply answer) {
  PendingReply pending(reply, context);
  pending.send(std::move(answer));
}

gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* app = static_cast<App*>(data);
  JSCContext* context = jsc_value_get_context(message);

  // Read in place: the text is parsed once and never copied.
  std::unique_ptr<char, decltype(&g_free)> raw(jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr,
                                               g_free);
  const std::string_view text = raw ? std::string_view(raw.get()) : std::string_view();
  std::optional<Json> parsed;
  if (!text.empty() && text.size() <= kMaxBridgeMessageBytes) parsed = shell::parse_page_json(text);
  raw.reset();
  const Json* cmd = nullptr;
  if (parsed && parsed->is_object()) {
    if (auto it = parsed->find("cmd"); it != parsed->end() && it->is_string()) cmd = &*it;
  }
  if (cmd == nullptr) {
    reply_now(reply, context, shell::Reply::failure("malformed bridge message"));
    return TRUE;
  }
  std::string name = cmd->get<std::string>();

  // Calls are taken only from the main frame's page while it shows our own origin.
  const char* shown = webkit_web_view_get_uri(app->view);
  if (shown == nullptr || !has_origin(shown, app->origin) || name.rfind("plugin:", 0) == 0) {
    reply_now(reply, context, shell::Reply::failure(shell::command_not_allowed(name)));
    return TRUE;
  }

  shell::Invocation invocation;
  invocation.name = name;
  invocation.window = shell::WindowRef{app->view};
  if (auto bytes = parsed->find("bytes"); bytes != parsed->end()) {
    auto decoded = bytes->is_string() ? platform::base64_decode(bytes->get<std::string>()) : std::nullopt;
    if (!decoded) {
      reply_now(reply, context, shell::Reply::failure("malformed bridge message"));
      return TRUE;
    }
    invocation.payload = std::move(*decoded);
  } else if (auto args = parsed->find("args"); args != parsed->end()) {
    invocation.payload = std::move(*args);
  }
  auto pending = std::make_shared<PendingReply>(reply, context);
  invocation.respond = [pending](shell::Reply answer) { pending->send(std::move(answer)); };

  if (!app->dispatcher->dispatch_command(std::move(invocation))) {
    pending->send(shell::Reply::failure(shell::command_not_found(name)));
  }
  return TRUE;
}

// ---- navigation -----------------------------------------------------------

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  const auto* app = static_cast<App*>(data);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view target = uri ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && has_origin(target, app->origin)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Anything else leaves the app: a link the user followed opens in the browser.
  if (opens_in_browser(target) && webkit_navigation_action_is_user_gesture(action)) {
    g_app_info_launch_default_for_uri_async(uri, nullptr, nullptr, nullptr, nullptr);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* on_create_web_view(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;
}

// Reload and history items would take the page away from its own state.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* it = items; it != nullptr; it = it->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(it->data);
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
      case WEBKIT_CONTEXT_MENU_ACTION_STOP:
      case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
        webkit_context_menu_remove(menu, item);
        break;
      default:
        break;
    }
  }
  g_list_free(items);
  return FALSE;
}

#ifdef ZUVO_TEST_BUILD
// Test builds only: run a script in the loaded page and report its result.
void on_test_script_done(GObject* source, GAsyncResult* result, gpointer data) {
  auto* app = static_cast<App*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  std::string out;
  if (value != nullptr) {
    char* json = jsc_value_to_json(value, 0);
    out = json ? json : "null";
    g_free(json);
    g_object_unref(value);
  } else {
    out = Json{{"hookError", error ? error->message : "unknown"}}.dump();
    g_clear_error(&error);
  }
  if (const char* path = g_getenv("ZUVO_TEST_RESULT")) {
    // Written whole: the test reads it as soon as it exists.
    std::string problem;
    if (!platform::write_file_atomically(path, out + "\n", &problem)) {
      std::fprintf(stderr, "cannot write the test result: %s\n", problem.c_str());
    }
  } else {
    std::printf("%s\n", out.c_str());
    std::fflush(stdout);
  }
  // A quit (a signal, the window closed) cuts a running script short: its
  // call then ends with the window already gone.
  if (g_getenv("ZUVO_TEST_KEEP_OPEN") == nullptr && app->window != nullptr) gtk_window_close(GTK_WINDOW(app->window));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* app = static_cast<App*>(data);
  const char* path = g_getenv("ZUVO_TEST_SCRIPT");
  if (event != WEBKIT_LOAD_FINISHED || app->hook_started || path == nullptr) return;
  app->hook_started = true;
  std::ifstream file(path);
  std::stringstream body;
  body << file.rdbuf();
  const std::string script = body.str();
  webkit_web_view_call_async_javascript_function(view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                                 nullptr, nullptr, nullptr, on_test_script_done, app);
}
#endif

GdkPixbuf* window_icon(const shell::WindowIcon& icon) {
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, shell::WindowIcon::kSize,
                                                shell::WindowIcon::kSize, shell::WindowIcon::kSize * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

WebKitWebContext* make_web_context(App& app) {
  const std::string data_dir = platform::app_data_dir(config::kIdentifier).string();
  const std::string cache_dir = platform::app_cache_dir(config::kIdentifier).string();
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                                                   "base-cache-directory", cache_dir.c_str(), nullptr);
  // The web process releases memory (caches, a full collection, the allocators'
  // free pages) only above a share of its memory limit. The default limit is the
  // machine's RAM up to 3 GB, so the first release came near 1 GB and the page grew
  // round after round while the user moved between views; a limit sized for one
  // app page makes it give memory back long before that. Only the hard release
  // slows a long session's growth (WebKit's own memory, kept as views are built),
  // so it begins a little above what the page needs after its first minutes
  // (how long that holds: docs/web-process-memory.md). Never killed.
  WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(pressure, kWebProcessMemoryLimitMb);
  webkit_memory_pressure_settings_set_conservative_threshold(pressure, kWebProcessReleaseShare);
  webkit_memory_pressure_settings_set_strict_threshold(pressure, kWebProcessHardReleaseShare);
  webkit_memory_pressure_settings_set_kill_threshold(pressure, 0);
  auto* web_context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                      "memory-pressure-settings", pressure, nullptr));
  webkit_memory_pressure_settings_free(pressure);
  g_object_unref(data);

  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  const std::string app_scheme(config::kAppScheme);
  webkit_web_context_register_uri_scheme(web_context, app_scheme.c_str(), on_app_scheme_request, &app, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme.c_str());
  for (const auto& [name, handler] : *app.schemes) {
    auto* scheme = new CustomScheme{&handler};
    webkit_web_context_register_uri_scheme(web_context, name.c_str(), on_custom_scheme_request, scheme,
                                           [](gpointer p) { delete static_cast<CustomScheme*>(p); });
    webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
  }
  return web_context;
}

void create_main_window(GtkApplication* gtk_app, App& app) {
  ZUVO_STARTUP_STEP("activate");
  const auto& settings = app.context->configuration.main_window;
  WebKitWebContext* web_context = make_web_context(app);
  ZUVO_STARTUP_STEP("web-context");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeChannel, nullptr);
  g_signal_connect(content, "script-message-with-reply-received::zuvoHost", G_CALLBACK(on_bridge_message), &app);
  const std::string allow = page_origin() + "/*";
  const char* allow_list[] = {allow.c_str(), nullptr};
  WebKitUserScript* bridge = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);
  app.dialogs->listen(content, allow_list);

  app.view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", content, nullptr));
  g_object_unref(content);
  g_object_unref(web_context);
  ZUVO_STARTUP_STEP("web-view");

  WebKitSettings* web_settings = webkit_web_view_get_settings(app.view);
  webkit_settings_set_javascript_can_open_windows_automatically(web_settings, FALSE);
#if defined(ZUVO_TEST_BUILD) || defined(ZUVO_DEV_SERVER)
  webkit_settings_set_enable_developer_extras(web_settings, TRUE);
  webkit_settings_set_enable_write_console_messages_to_stdout(web_settings, TRUE);
#endif
  g_signal_connect(app.view, "decide-policy", G_CALLBACK(on_decide_policy), &app);
  g_signal_connect(app.view, "create", G_CALLBACK(on_create_web_view), &app);
  g_signal_connect(app.view, "context-menu", G_CALLBACK(on_context_menu), &app);
  app.dialogs->answer(app.view);
#ifdef ZUVO_TEST_BUILD
  g_signal_connect(app.view, "load-changed", G_CALLBACK(on_load_changed), &app);
#endif
  // The web process starts on the first load: ask for the page before the
  // window is built, so that the two overlap.
  webkit_web_view_load_uri(app.view, page_address(*app.context).c_str());
  ZUVO_STARTUP_STEP("load");

  app.window = gtk_application_window_new(gtk_app);
  g_signal_connect(app.window, "destroy",
                   G_CALLBACK(+[](GtkWidget*, gpointer data) { static_cast<App*>(data)->window = nullptr; }), &app);
  GtkWindow* window = GTK_WINDOW(app.window);
  gtk_window_set_title(window, settings.title.c_str());
  // The sizes are the layout's, grown with the text (desktop/text_scale.h).
  GdkScreen* screen = gtk_window_get_screen(window);
  apply_window_scale(app, screen, true);
  g_signal_connect(app.view, "size-allocate", G_CALLBACK(on_view_allocated), &app);
  gtk_widget_add_events(app.window, GDK_PROPERTY_CHANGE_MASK);
  g_signal_connect(app.window, "property-notify-event", G_CALLBACK(on_window_property), &app);
  const gulong follow = g_signal_connect(screen, "notify::resolution", G_CALLBACK(on_screen_resolution), &app);
  g_signal_connect_swapped(app.window, "destroy", G_CALLBACK(+[](gpointer handler, GObject* destroyed) {
                             g_signal_handler_disconnect(gtk_widget_get_screen(GTK_WIDGET(destroyed)),
                                                         GPOINTER_TO_SIZE(handler));
                           }),
                           GSIZE_TO_POINTER(follow));
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window, settings.resizable);
  gtk_window_set_decorated(window, settings.decorations);
  // The installed theme icon comes in every size the desktop asks for; the
  // drawn one stands in where the app runs without being installed.
  const char* icon_name = app.context->configuration.identifier.c_str();
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon_name)) {
    gtk_window_set_icon_name(window, icon_name);
  } else {
    GdkPixbuf* icon = window_icon(app.context->default_window_icon);
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
  }

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(app.view));
  ZUVO_STARTUP_STEP("window");
  gtk_widget_show_all(app.window);
  gtk_widget_grab_focus(GTK_WIDGET(app.view));
  ZUVO_STARTUP_STEP("shown");
}

void on_activate(GtkApplication* gtk_app, gpointer data) {
  auto* app = static_cast<App*>(data);
  // A second launch lands here in the running process: bring the window forward.
  if (app->window != nullptr) {
    gtk_window_present(GTK_WINDOW(app->window));
    return;
  }
  create_main_window(gtk_app, *app);
}

// SIGTERM (kill, logout), SIGINT (Ctrl+C) and SIGHUP (the terminal gone) end
// the app as closing its window does, so the quit's clean-up runs. A second
// signal, or one before there is a window, quits at once.
gboolean on_quit_signal(gpointer data) {
  auto* app = static_cast<App*>(data);
  if (app->window != nullptr && !app->quitting) {
    app->quitting = true;
    gtk_window_close(GTK_WINDOW(app->window));
  } else {
    g_application_quit(G_APPLICATION(app->gtk_app));
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

void Shell::register_async_scheme(std::string scheme, shell::AsyncSchemeHandler handler) {
  schemes_[std::move(scheme)] = std::move(handler);
}

int Shell::run(const shell::ApplicationContext& context) {
  // The window's class (X11) and app id (Wayland) are the identifier, which
  // names the desktop entry, so the dock groups the window with its launcher.
  // GDK gives itself a capitalised class while it starts: ours is set after.
  auto prefetched = std::make_shared<PrefetchedPage>();
#ifndef ZUVO_DEV_SERVER
  PrefetchedPage::start(prefetched, *context.assets, page_origin(), page_address(context));
#endif
  g_set_prgname(context.configuration.identifier.c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    shell::exit_startup_failure(std::string("error while running Tevrando Desktop: cannot open display") +
                                (display ? std::string(" ") + display : std::string()));
  }
  gdk_set_program_class(context.configuration.identifier.c_str());
  ZUVO_STARTUP_STEP("gtk-init");
  if (dispatcher_ == nullptr) shell::exit_startup_failure("error while running Tevrando Desktop: no command handler");

  App app;
  app.context = &context;
  app.dispatcher = dispatcher_;
  app.schemes = &schemes_;
  app.origin = page_origin();
  app.prefetched = prefetched;
  app.dialogs = std::make_unique<ScriptDialogs>(context.configuration.product_name);

  g_set_application_name(context.configuration.product_name.c_str());
  GtkApplication* gtk_app = gtk_application_new(context.configuration.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  app.gtk_app = gtk_app;
  g_signal_connect(gtk_app, "activate", G_CALLBACK(on_activate), &app);
  const guint quit_signals[] = {g_unix_signal_add(SIGTERM, on_quit_signal, &app),
                                g_unix_signal_add(SIGINT, on_quit_signal, &app),
                                g_unix_signal_add(SIGHUP, on_quit_signal, &app)};
  if (auto media = schemes_.find(std::string(config::kMediaScheme)); media != schemes_.end()) {
    serve_media_player(media->second);
  }
  ZUVO_STARTUP_STEP("application");
  const int status = g_application_run(G_APPLICATION(gtk_app), 0, nullptr);
  close_media_player();
  for (const guint source : quit_signals) g_source_remove(source);
  g_object_unref(gtk_app);
  return status;
}

}  // namespace zuvo::desktop
