// get_hexagram_content and get_hexagram_image: the service's texts and the
// documentation host's picture of one hexagram, read without a session.
#pragma once

#include "divination/hexagram_content.h"
#include "shell/command_env.h"
#include "shell/deferred.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::divination {

Deferred<DesktopHexagramContent> get_hexagram_content(const shell::CommandEnv& env, std::optional<std::string> locale,
                                                      std::uint8_t number);

// `kind` "guaxiang" or "folk"; the number is checked first.
Deferred<DesktopHexagramImageData> get_hexagram_image(const shell::CommandEnv& env, std::string kind,
                                                      std::uint8_t number);

// The picture's address: the documentation host (`app.docs_origin` when set,
// which only tests do), the kind's folder and "<number>.webp".
std::string hexagram_image_url(const shell::AppHandle& app, std::string_view folder, std::uint8_t number);

}  // namespace zuvo::divination
