/*
 * Shows a page's script dialogs as GTK message boxes, with buttons in the page's language.
 * listen() installs a script that posts the root's lang, and on_language stores it in the
 * ScriptDialogs object; on_script_dialog reads it back when it builds a box. A PendingDialog then
 * carries the web dialog through the box's "response" and "destroy" signals until answer() closes
 * it. The signal handlers hold the ScriptDialogs object as a raw pointer, so it must outlive their
 * use.
 */
#include "desktop/script_dialogs.h"

#include <gtk/gtk.h>

#include <memory>
#include <string_view>

namespace zuvo::desktop {

namespace {

// The same name stands in the injected script and in the signal detail in listen(); all three must
// change together.
constexpr const char* kLanguageChannel = "zuvoLanguage";

// Tells the host the root's lang whenever the page sets it.
constexpr const char* kLanguageScript = R"JS((function () {
  'use strict';
  if (window.top !== window) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.zuvoLanguage;
  if (!channel) return;
  var told = null;
  function tell() {
    var lang = document.documentElement.lang;
    if (lang && lang !== told) {
      told = lang;
      channel.postMessage(lang);
    }
  }
  function watch() {
    if (!document.documentElement) return false;
    new MutationObserver(tell).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
    tell();
    return true;
  }
  if (!watch()) {
    var waiting = new MutationObserver(function () {
      if (watch()) waiting.disconnect();
    });
    waiting.observe(document, { childList: true });
  }
})();)JS";

// `language` is compared whole, so "zh-Hans" finds its row while "zh" or "en-US" finds none. An
// underscore in a label marks the letter after it as the button's keyboard mnemonic.
struct ButtonWords {
  std::string_view language;
  const char* cancel;
  const char* ok;
};

// The interface's languages and their words for the two answers.
constexpr ButtonWords kButtonWords[] = {
    {"zh-Hans", "取消", "确定"}, {"zh-Hant", "取消", "確定"}, {"en", "_Cancel", "_OK"}, {"es", "_Cancelar", "_Aceptar"},
    {"ja", "キャンセル", "OK"},  {"ko", "취소", "확인"},      {"th", "ยกเลิก", "ตกลง"},
};

const ButtonWords* words_for(std::string_view language) {
  for (const ButtonWords& words : kButtonWords) {
    if (words.language == language) return &words;
  }
  return nullptr;
}

gboolean on_language(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* dialogs = static_cast<ScriptDialogs*>(data);
  if (jsc_value_is_string(message)) {
    std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_string(message), g_free);
    // Only a language the interface has: anything else leaves the words as they are.
    if (const ButtonWords* words = words_for(text.get())) dialogs->set_language(std::string(words->language));
  }
  // Null is returned for unknown languages and non-string messages too, so the promise that
  // postMessage gave the page is settled in each case.
  JSCValue* nothing = jsc_value_new_null(jsc_value_get_context(message));
  webkit_script_message_reply_return_value(reply, nothing);
  g_object_unref(nothing);
  return TRUE;
}

// One script dialog waiting for its box: answered once, when the user
// answers or the box goes away with the window.
struct PendingDialog {
  // Holds a reference taken in on_script_dialog and given back in on_destroyed.
  WebKitScriptDialog* dialog;
  GtkWidget* entry = nullptr;
  bool answered = false;
};

void answer(PendingDialog& pending, bool yes) {
  // An answer by button comes through here twice: on_response answers, then destroys the box, and
  // on_destroyed answers false. Without this test an OK on a confirmation would be overwritten
  // with a refusal.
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
  // Ends the page's wait, so the result has to be set before it.
  webkit_script_dialog_close(pending.dialog);
}

void on_response(GtkDialog* box, int response, gpointer data) {
  // Cancel, Escape and closing the box all arrive as a response other than OK and count as no. The
  // destroy below frees `data` through on_destroyed, so nothing may use it afterwards.
  answer(*static_cast<PendingDialog*>(data), response == GTK_RESPONSE_OK);
  gtk_widget_destroy(GTK_WIDGET(box));
}

void on_destroyed(GtkWidget*, gpointer data) {
  auto* pending = static_cast<PendingDialog*>(data);
  // Takes effect only when the box goes without a response, as when its parent window is
  // destroyed; the page then gets a no instead of waiting on.
  answer(*pending, false);
  webkit_script_dialog_unref(pending->dialog);
  delete pending;
}

gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data) {
  const auto* dialogs = static_cast<const ScriptDialogs*>(data);
  // Looked up once per box: a language told while a box is open changes only the next one.
  const ButtonWords* words = words_for(dialogs->language());
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  const bool alert = type == WEBKIT_SCRIPT_DIALOG_ALERT;
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* parent = gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
  // The page's words when it has told its language; GTK's own, in the system's language, before.
  const GtkButtonsType buttons = words != nullptr ? GTK_BUTTONS_NONE : alert ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL;
  GtkWidget* box = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      alert ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION, buttons, "%s", webkit_script_dialog_get_message(dialog));
  if (words != nullptr) {
    if (!alert) gtk_dialog_add_button(GTK_DIALOG(box), words->cancel, GTK_RESPONSE_CANCEL);
    // The same response ids as GTK's stock buttons, so on_response and the default below work with
    // either set. An alert gets this button alone.
    gtk_dialog_add_button(GTK_DIALOG(box), words->ok, GTK_RESPONSE_OK);
  }
  gtk_window_set_title(GTK_WINDOW(box), dialogs->title().c_str());
  // The box is answered after this handler has returned, so the web dialog needs a reference of
  // its own until then.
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
  // Tells WebKit the dialog is handled, so its stock box does not appear; the dialog stays open
  // until answer() closes it.
  return TRUE;
}

}  // namespace

void ScriptDialogs::listen(WebKitUserContentManager* content, const char* const* allow_list) {
  // Connected before the channel is registered, so no message can arrive without a handler. The
  // script is injected at document start, when the root element may not exist yet, which is why it
  // can first wait for one.
  g_signal_connect(content, "script-message-with-reply-received::zuvoLanguage", G_CALLBACK(on_language), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kLanguageChannel, nullptr);
  WebKitUserScript* script = webkit_user_script_new(kLanguageScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                    const_cast<const char**>(allow_list), nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

void ScriptDialogs::answer(WebKitWebView* view) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), this);
}

}  // namespace zuvo::desktop
