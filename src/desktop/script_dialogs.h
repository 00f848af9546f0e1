// The page's alert, confirm and prompt boxes asked as the app: a dialog of
// the main window titled with the product's name, instead of the web view's
// stock box titled "JavaScript - <address>". In a confirmation the safe
// answer (Cancel) is the default, so neither Return nor Escape confirms.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace zuvo::desktop {

// Answers `view`'s script dialogs with boxes titled `title`; `title` is kept.
void answer_script_dialogs(WebKitWebView* view, const std::string& title);

}  // namespace zuvo::desktop
