// Baseline for the shell's benchmark: a bare WebKitGTK window loading a
// trivial page, measured with the same page script as the app's test build.
// Its "echo" message handler answers each message with its own text, the
// least a script bridge can do; ZUVO_TEST_KEEP_OPEN keeps the window open
// after the script, for the idle memory figure.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

GtkWidget* window = nullptr;
bool started = false;

// The same start-up steps the app's test build writes with ZUVO_TEST_TIMELINE.
void step(const char* name) {
  static const bool wanted = g_getenv("ZUVO_TEST_TIMELINE") != nullptr;
  if (wanted) g_printerr("startup-step %s %.3f\n", name, static_cast<double>(g_get_real_time()) / 1000.0);
}

void on_done(GObject* source, GAsyncResult* result, gpointer) {
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
  char* json = value ? jsc_value_to_json(value, 0) : nullptr;
  if (const char* path = g_getenv("ZUVO_TEST_RESULT")) {
    // Written whole through a temporary file: the bench reads it as soon as it exists.
    const std::string out = std::string(json ? json : "null") + "\n";
    g_file_set_contents(path, out.data(), static_cast<gssize>(out.size()), nullptr);
  }
  g_free(json);
  if (value) g_object_unref(value);
  if (g_getenv("ZUVO_TEST_KEEP_OPEN") == nullptr) gtk_window_close(GTK_WINDOW(window));
}

gboolean on_echo(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
  char* text = jsc_value_to_string(message);
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(message), text);
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  g_free(text);
  return TRUE;
}

void on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  const char* path = g_getenv("ZUVO_TEST_SCRIPT");
  if (event != WEBKIT_LOAD_FINISHED || started || !path) return;
  started = true;
  std::ifstream file(path);
  std::stringstream body;
  body << file.rdbuf();
  const std::string script = body.str();
  webkit_web_view_call_async_javascript_function(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, on_done,
                                                 nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  step("main");
  gtk_init(&argc, &argv);
  step("gtk-init");
  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "echo", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::echo", G_CALLBACK(on_echo), nullptr);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_object_unref(content);
  step("web-view");
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><title>bare</title><p>Hello</p>", nullptr);
  step("load");
  gtk_widget_show_all(window);
  step("shown");
  gtk_main();
  return 0;
}
