#include "desktop/script_dialogs.h"

#include <gtk/gtk.h>

namespace zuvo::desktop {

namespace {

// One script dialog waiting for its box: answered once, when the user
// answers or the box goes away with the window.
struct PendingDialog {
  WebKitScriptDialog* dialog;
  GtkWidget* entry = nullptr;
  bool answered = false;
};

void answer(PendingDialog& pending, bool yes) {
  if (pending.answered) return;
  pending.answered = true;
  switch (webkit_script_dialog_get_dialog_type(pending.dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(pending.dialog, yes);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // A prompt left without OK answers null.
      if (yes) webkit_script_dialog_prompt_set_text(pending.dialog, gtk_entry_get_text(GTK_ENTRY(pending.entry)));
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
  }
  webkit_script_dialog_close(pending.dialog);
}

void on_response(GtkDialog* box, int response, gpointer data) {
  answer(*static_cast<PendingDialog*>(data), response == GTK_RESPONSE_OK);
  gtk_widget_destroy(GTK_WIDGET(box));
}

void on_destroyed(GtkWidget*, gpointer data) {
  auto* pending = static_cast<PendingDialog*>(data);
  answer(*pending, false);
  webkit_script_dialog_unref(pending->dialog);
  delete pending;
}

gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data) {
  const auto* title = static_cast<const std::string*>(data);
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  const bool alert = type == WEBKIT_SCRIPT_DIALOG_ALERT;
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* parent = gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
  // GTK's own OK and Cancel, in the system's language.
  GtkWidget* box = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      alert ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION, alert ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
      webkit_script_dialog_get_message(dialog));
  gtk_window_set_title(GTK_WINDOW(box), title->c_str());
  auto* pending = new PendingDialog{webkit_script_dialog_ref(dialog)};
  // The safe answer is the default: Return on a confirmation cancels, as Escape does.
  const int safe = alert ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL;
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    // Return in the field takes what was typed.
    pending->entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(pending->entry), webkit_script_dialog_prompt_get_default_text(dialog));
    gtk_entry_set_activates_default(GTK_ENTRY(pending->entry), TRUE);
    gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box))), pending->entry, FALSE,
                     FALSE, 0);
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  } else {
    gtk_dialog_set_default_response(GTK_DIALOG(box), safe);
  }
  g_signal_connect(box, "response", G_CALLBACK(on_response), pending);
  g_signal_connect(box, "destroy", G_CALLBACK(on_destroyed), pending);
  gtk_widget_show_all(box);
  if (pending->entry != nullptr) {
    gtk_widget_grab_focus(pending->entry);
  } else {
    // The message's text is selectable and would take the focus: the default button holds it.
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), safe)) gtk_widget_grab_focus(button);
  }
  return TRUE;
}

}  // namespace

void answer_script_dialogs(WebKitWebView* view, const std::string& title) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), const_cast<std::string*>(&title));
}

}  // namespace zuvo::desktop
