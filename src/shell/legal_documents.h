// Product-site addresses and the legal documents opened in the browser.
#pragma once

#include "shell/command_env.h"
#include "shell/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace zuvo::shell {

// Site origin, the language prefix of `locale` and `path` (which begins with
// "/"). No locale, or a malformed one, counts as "zh-Hans".
std::string website_url(std::optional<std::string_view> locale, std::string_view path);

// Opens "privacy" or "agreement" in the default browser. Answers
// "INVALID_LEGAL_DOCUMENT" for any other name, "LEGAL_DOCUMENT_OPEN_FAILED"
// when the browser cannot be asked.
Result<NoReply> open_legal_document(const CommandEnv& env, std::string document, std::optional<std::string> locale);

}  // namespace zuvo::shell
