#include "desktop/gtk_platform.h"

#include "desktop/test_hooks.h"
#include "platform/main_loop.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <future>
#include <memory>
#include <string>
#include <utility>

namespace zuvo::desktop {

namespace {

// ---- printing ---------------------------------------------------------------

// One page setup and one set of print settings for the whole application:
// the orientation and the user's printer choices stay until the next print.
struct SharedPrintSetup {
  GtkPageSetup* page_setup = nullptr;
  GtkPrintSettings* settings = nullptr;
};

SharedPrintSetup& shared_print_setup() {
  static SharedPrintSetup setup{gtk_page_setup_new(), gtk_print_settings_new()};
  return setup;
}

// The print dialog runs its own loop; a second request meanwhile must not
// stack a second dialog on top of it.
bool print_dialog_showing = false;

GtkPageOrientation gtk_orientation(shell::PrintOrientation orientation) {
  return orientation == shell::PrintOrientation::Landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                           : GTK_PAGE_ORIENTATION_PORTRAIT;
}

void apply_orientation(GtkPageOrientation orientation) {
  SharedPrintSetup& setup = shared_print_setup();
  gtk_page_setup_set_orientation(setup.page_setup, orientation);
  // WebKitGTK ignores the margins of the page's @page rule and prints to the
  // paper's edge without these: apply the rule's own margins here (charts
  // print landscape with 9 mm, reports portrait with 12 mm by 14 mm).
  const bool chart = orientation == GTK_PAGE_ORIENTATION_LANDSCAPE;
  const double vertical = chart ? 9 : 12;
  const double horizontal = chart ? 9 : 14;
  gtk_page_setup_set_top_margin(setup.page_setup, vertical, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup.page_setup, vertical, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup.page_setup, horizontal, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup.page_setup, horizontal, GTK_UNIT_MM);
  gtk_print_settings_set_orientation(setup.settings, orientation);
}

void keep_user_choices(WebKitPrintOperation* operation) {
  SharedPrintSetup& setup = shared_print_setup();
  if (GtkPrintSettings* chosen = webkit_print_operation_get_print_settings(operation)) {
    GtkPrintSettings* copy = gtk_print_settings_copy(chosen);
    g_object_unref(setup.settings);
    setup.settings = copy;
  }
  if (GtkPageSetup* chosen = webkit_print_operation_get_page_setup(operation)) {
    GtkPageSetup* copy = gtk_page_setup_copy(chosen);
    g_object_unref(setup.page_setup);
    setup.page_setup = copy;
  }
}

void on_print_finished(WebKitPrintOperation* operation, gpointer) {
  // WebKit may report a failed print as finished twice; give up our reference once.
  g_signal_handlers_disconnect_by_func(operation, reinterpret_cast<gpointer>(on_print_finished), nullptr);
  g_object_unref(operation);
}

struct PrintRequest {
  WebKitWebView* view;  // a reference of ours
  GtkPageOrientation orientation;
};

gboolean run_print_request(gpointer data) {
  std::unique_ptr<PrintRequest> request(static_cast<PrintRequest*>(data));
  WebKitWebView* view = request->view;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // The window may have gone away since the request was made.
  if (print_dialog_showing || !gtk_widget_is_toplevel(toplevel) || !GTK_IS_WINDOW(toplevel)) {
    g_object_unref(view);
    return G_SOURCE_REMOVE;
  }

  apply_orientation(request->orientation);
  SharedPrintSetup& setup = shared_print_setup();
  WebKitPrintOperation* operation = webkit_print_operation_new(view);
  webkit_print_operation_set_page_setup(operation, setup.page_setup);
  webkit_print_operation_set_print_settings(operation, setup.settings);
  // Printing goes on after the dialog closes; the operation lives until it ends.
  g_signal_connect(operation, "finished", G_CALLBACK(on_print_finished), nullptr);

#ifdef ZUVO_TEST_BUILD
  if (test_hooks::print_to_file(operation)) {
    g_object_unref(view);
    return G_SOURCE_REMOVE;
  }
#endif

  print_dialog_showing = true;
  const WebKitPrintOperationResponse response = webkit_print_operation_run_dialog(operation, GTK_WINDOW(toplevel));
  print_dialog_showing = false;
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
    keep_user_choices(operation);
  } else {
    g_object_unref(operation);  // no "finished" follows a cancelled dialog
  }
  g_object_unref(view);
  return G_SOURCE_REMOVE;
}

// ---- file dialogs -------------------------------------------------------------

using DialogAnswer = std::optional<std::filesystem::path>;

struct FileDialogRequest {
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  std::string title;
  std::string suggested_name;
  std::vector<shell::FileFilter> filters;
};

GtkWindow* main_window() {
  GApplication* app = g_application_get_default();
  return GTK_IS_APPLICATION(app) ? gtk_application_get_active_window(GTK_APPLICATION(app)) : nullptr;
}

// GTK 3 matches a pattern case by case: "*.jpg" alone would hide "IMG_1.JPG".
std::string any_case_pattern(const std::string& pattern) {
  std::string out;
  for (char c : pattern) {
    const char lower = g_ascii_tolower(c);
    const char upper = g_ascii_toupper(c);
    if (lower == upper) {
      out += c;
    } else {
      out += '[';
      out += lower;
      out += upper;
      out += ']';
    }
  }
  return out;
}

GtkFileChooserNative* make_file_dialog(const FileDialogRequest& request) {
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(request.title.empty() ? nullptr : request.title.c_str(), main_window(),
                                  request.action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (request.action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    // GTK does not ask before replacing a file unless told to.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!request.suggested_name.empty()) gtk_file_chooser_set_current_name(chooser, request.suggested_name.c_str());
  }
  for (const shell::FileFilter& filter : request.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& pattern : filter.patterns) {
      gtk_file_filter_add_pattern(gtk_filter, any_case_pattern(pattern).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
  return dialog;
}

// An accepted answer as a path; an empty path when the choice is not a local file.
DialogAnswer accepted_path(GtkFileChooser* chooser) {
  GFile* file = gtk_file_chooser_get_file(chooser);
  if (file == nullptr) return std::filesystem::path();
  char* local = g_file_get_path(file);
  g_object_unref(file);
  if (local == nullptr) return std::filesystem::path();
  std::filesystem::path path(local);
  g_free(local);
  return path;
}

// The worker waiting for one dialog's answer.
struct WaitingDialog {
  std::promise<DialogAnswer> answer;
};

void on_file_dialog_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<WaitingDialog> waiting(static_cast<WaitingDialog*>(data));
  // One answer per dialog: nothing is left to answer a later signal.
  g_signal_handlers_disconnect_by_data(dialog, data);
  waiting->answer.set_value(response == GTK_RESPONSE_ACCEPT ? accepted_path(GTK_FILE_CHOOSER(dialog))
                                                            : std::nullopt);
  g_object_unref(dialog);
}

DialogAnswer run_file_dialog(FileDialogRequest request) {
  if (g_main_context_is_owner(g_main_context_default())) {
    // Already on the main loop, where nothing may wait: let the dialog run its own loop.
    GtkFileChooserNative* dialog = make_file_dialog(request);
    const gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog));
    DialogAnswer answer = response == GTK_RESPONSE_ACCEPT ? accepted_path(GTK_FILE_CHOOSER(dialog)) : std::nullopt;
    g_object_unref(dialog);
    return answer;
  }

  // From a worker: show the dialog on the main loop and sleep until it answers.
  auto* waiting = new WaitingDialog;
  std::future<DialogAnswer> answer = waiting->answer.get_future();
  platform::post_to_main([request = std::move(request), waiting] {
    GtkFileChooserNative* dialog = make_file_dialog(request);
    g_signal_connect(dialog, "response", G_CALLBACK(on_file_dialog_response), waiting);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  });
  return answer.get();
}

}  // namespace

bool GtkPlatform::open_url(const std::string& url) {
  GError* error = nullptr;
  const bool opened = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
  g_clear_error(&error);
  return opened;
}

bool GtkPlatform::print_webview(shell::WindowRef window, shell::PrintOrientation orientation) {
  auto* view = static_cast<WebKitWebView*>(window.native);
  if (view == nullptr || !WEBKIT_IS_WEB_VIEW(view)) return false;
  // The dialog runs its own loop: start it from the main loop once this call
  // has answered, never inside the bridge's message handler.
  auto* request = new PrintRequest{WEBKIT_WEB_VIEW(g_object_ref(view)), gtk_orientation(orientation)};
  if (g_idle_add(run_print_request, request) == 0) {
    g_object_unref(request->view);
    delete request;
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> GtkPlatform::choose_save_path(const shell::SaveDialogOptions& options) {
  return run_file_dialog(FileDialogRequest{GTK_FILE_CHOOSER_ACTION_SAVE, options.title, options.suggested_name,
                                           options.filters});
}

std::optional<std::filesystem::path> GtkPlatform::choose_open_path(const shell::OpenDialogOptions& options) {
  return run_file_dialog(FileDialogRequest{GTK_FILE_CHOOSER_ACTION_OPEN, options.title, {}, options.filters});
}

}  // namespace zuvo::desktop
