#ifdef ZUVO_TEST_BUILD

#include "desktop/test_hooks.h"

#include <glib.h>
#include <gtk/gtk.h>

namespace zuvo::desktop::test_hooks {

void startup_step(const char* name) {
  static const bool wanted = g_getenv("ZUVO_TEST_TIMELINE") != nullptr;
  if (wanted) g_printerr("startup-step %s %.3f\n", name, static_cast<double>(g_get_real_time()) / 1000.0);
}

bool print_to_file(WebKitPrintOperation* operation) {
  const char* folder = g_getenv("ZUVO_TEST_PRINT_TO");
  if (folder == nullptr || *folder == '\0') return false;
  // One file per print, numbered in the order the prints were asked for.
  static unsigned printed = 0;
  char* name = g_strdup_printf("print-%u.pdf", ++printed);
  char* target = g_build_filename(folder, name, nullptr);
  g_free(name);
  GError* error = nullptr;
  char* uri = g_filename_to_uri(target, nullptr, &error);
  g_free(target);
  if (uri == nullptr) {
    g_printerr("ZUVO_TEST_PRINT_TO: %s\n", error->message);
    g_clear_error(&error);
    return false;
  }
  GtkPrintSettings* settings = gtk_print_settings_copy(webkit_print_operation_get_print_settings(operation));
  // GTK's file backend is the printer named "Print to File", translated into
  // the session's language like GTK translates it.
  gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  webkit_print_operation_set_print_settings(operation, settings);
  g_object_unref(settings);
  g_free(uri);
  // A failed print would otherwise leave the test waiting without a reason.
  g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* failure, gpointer) {
                     g_printerr("ZUVO_TEST_PRINT_TO: printing failed: %s\n", failure->message);
                   }),
                   nullptr);
  webkit_print_operation_print(operation);
  return true;
}

}  // namespace zuvo::desktop::test_hooks

#endif
