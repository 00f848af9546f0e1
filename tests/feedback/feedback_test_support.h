// What the feedback command tests share: the readers of answers, the fake
// service's replies and this folder's session token.
#pragma once

#include "platform/json.h"
#include "support/page_view.h"
#include "support/signed_in.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::feedback::test_support {

using platform::parse_json;
using test::FakeReply;
using test::seen_by_page;
using Query = std::vector<std::pair<std::string, std::string>>;

inline const std::string kToken = "feedback.session-token-0123456789";

// `size` bytes that read as a PNG by their signature.
inline std::string png(std::size_t size) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  bytes.resize(size, 'p');
  return bytes;
}

}  // namespace zuvo::feedback::test_support
