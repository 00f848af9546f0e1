#include "academy/lesson_media.h"

#include <string_view>

namespace zuvo::academy {

void handle_lesson_media_request(shell::SchemeRequest, shell::SchemeResponder respond) {
  constexpr std::string_view kBody = "not found";
  shell::SchemeResponse response;
  response.status = 404;
  response.content_type = "text/plain";
  response.body.assign(kBody.begin(), kBody.end());
  respond(std::move(response));
}

}  // namespace zuvo::academy
