// The zuvo-media scheme that streams lesson videos to the web view.
#pragma once

#include "shell/scheme.h"

namespace zuvo::academy {

// Until lessons can be looked up, every request is answered "not found".
void handle_lesson_media_request(shell::SchemeRequest request, shell::SchemeResponder respond);

}  // namespace zuvo::academy
