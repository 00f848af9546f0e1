// What the feedback command tests share: the readers of answers, the fake
// service's replies and this folder's session token.
#pragma once

#include "platform/json.h"
#include "support/page_view.h"
#include "support/signed_in.h"

#include <string>
#include <utility>
#include <vector>

namespace zuvo::feedback::test_support {

using platform::parse_json;
using test::FakeReply;
using test::seen_by_page;
using Query = std::vector<std::pair<std::string, std::string>>;

inline const std::string kToken = "feedback.session-token-0123456789";

}  // namespace zuvo::feedback::test_support
