// The frame every feedback request shares once its answer is in: the 401
// rule of the session snapshot, the body read under the command's cap with
// its context label, and the feedback envelope check.
#pragma once

#include "platform/json.h"
#include "service/http_response.h"
#include "service/reply.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zuvo::feedback {

struct FeedbackReplyRules {
  std::string_view label;
  std::size_t cap = 0;
  std::string_view failed_code;
  service::SessionTicket session;
};

// The envelope's `data`, or the one error string the command answers.
Result<Json> read_feedback_reply(Result<service::HttpResponse> response, const FeedbackReplyRules& rules);

// `items` of `data` mapped in order, the items that map to nothing skipped,
// at most `page_size` of them; "FEEDBACK_INVALID_RESPONSE" unless an array.
Result<Json> mapped_items(const Json& data, std::size_t page_size, std::optional<Json> (*map)(const Json&));

// The cursor and flag of a page: `pagination` when present, else `data`.
struct FeedbackPageTail {
  std::optional<std::int64_t> total;  // as read, before any fallback
  std::optional<std::int64_t> last_id;
  std::optional<bool> has_more;
};

FeedbackPageTail feedback_page_tail(const Json& data);

// `lastId` as sent, or the last item's id, or null; `hasMore` as sent, or
// whether the page is full.
void write_page_cursor(Json& page, const FeedbackPageTail& tail, std::size_t page_size);

}  // namespace zuvo::feedback
