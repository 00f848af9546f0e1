/*
 * Checks a service reply and shapes its list data into a page for the ticket and message commands.
 * A list command runs read_feedback_reply, then mapped_items on the result, and must place the
 * mapped array under `items` before write_page_cursor, which takes its fallbacks from that array.
 */
#include "feedback/feedback_reply.h"

#include "service/text_checks.h"
#include "service/json_readers.h"

#include <utility>

namespace zuvo::feedback {

Result<Json> read_feedback_reply(Result<service::HttpResponse> response, const FeedbackReplyRules& rules) {
  if (!response) return std::move(response).take_error();
  // Tested before the body is parsed, so a 401 with an unreadable body still reports the session
  // failure.
  if (auto failure = service::unauthorized_failure(*response, rules.session)) return fail(std::move(*failure));
  auto envelope = service::response_envelope(*response, rules.label, rules.cap);
  if (!envelope) return std::move(envelope).take_error();
  return service::feedback_data(*envelope, rules.failed_code);
}

Result<Json> mapped_items(const Json& data, std::size_t page_size, std::optional<Json> (*map)(const Json&)) {
  const Json* items = service::json_field(data, {"items"});
  if (items == nullptr || !items->is_array()) return fail(std::string(service::kFeedbackInvalidResponse));
  Json out = Json::array();
  for (const Json& item : *items) {
    // Skipped items do not use up the page: with a size of 2, one bad item followed by three good
    // ones yields the first two good ones.
    if (out.size() >= page_size) break;
    if (auto mapped = map(item)) out.push_back(std::move(*mapped));
  }
  return out;
}

FeedbackPageTail feedback_page_tail(const Json& data) {
  const Json* source = &data;
  if (data.is_object()) {
    // Once `pagination` exists, the same fields directly in `data` are ignored, even where
    // `pagination` lacks one.
    if (auto it = data.find("pagination"); it != data.end()) source = &*it;
  }
  FeedbackPageTail tail;
  tail.total = service::json_i64(*source, {"total"});
  tail.last_id = service::json_i64(*source, {"lastId"});
  if (source->is_object()) {
    if (auto it = source->find("hasMore"); it != source->end() && it->is_boolean()) tail.has_more = it->get<bool>();
  }
  return tail;
}

void write_page_cursor(Json& page, const FeedbackPageTail& tail, std::size_t page_size) {
  // Read before inserting: a new key may move the items.
  const std::size_t count = page["items"].size();
  Json last = count > 0 ? page["items"].back()["id"] : Json(nullptr);
  page["lastId"] = tail.last_id && *tail.last_id >= 1 ? Json(*tail.last_id) : std::move(last);
  page["hasMore"] = tail.has_more ? *tail.has_more : count == page_size;
}

}  // namespace zuvo::feedback
