// The page's alert, confirm and prompt boxes asked as the app: a dialog of
// the main window titled with the product's name, instead of the web view's
// stock box titled "JavaScript - <address>". In a confirmation the safe
// answer (Cancel) is the default, so neither Return nor Escape confirms.
// The buttons speak the page's language once the page has told it (its
// root's lang, through a channel of its own), GTK's own words before.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace zuvo::desktop {

class ScriptDialogs {
 public:
  explicit ScriptDialogs(std::string title) : title_(std::move(title)) {}
  ScriptDialogs(const ScriptDialogs&) = delete;
  ScriptDialogs& operator=(const ScriptDialogs&) = delete;

  // Before the view is made: the channel and the script that tell the page's
  // language, in the pages `allow_list` names.
  void listen(WebKitUserContentManager* content, const char* const* allow_list);
  // Answers `view`'s script dialogs; this object outlives the view.
  void answer(WebKitWebView* view);

  const std::string& title() const { return title_; }
  // One of the interface's languages, or empty while the page has not said.
  const std::string& language() const { return language_; }
  void set_language(std::string language) { language_ = std::move(language); }

 private:
  std::string title_;
  std::string language_;
};

}  // namespace zuvo::desktop
