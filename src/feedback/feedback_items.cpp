/*
 * Turns raw service JSON for tickets and messages into the reduced objects handed to the page.
 * Both mappers first check the fields an item cannot do without and return nothing when one is
 * missing or out of range. The remaining fields are lenient and fall back to null, empty text or a
 * zero count. The output is built key by key, so a field the service adds stays out until it is
 * named here.
 */
#include "feedback/feedback_items.h"

#include "service/text_checks.h"
#include "service/json_readers.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace zuvo::feedback {

using namespace service;
using service::feedback_type;
using service::notification_text;

namespace {

constexpr std::size_t kMaxScreenshots = 5;
constexpr std::size_t kMaxImages = 9;

// Counts at most `cap` entries; a missing field or a non-array counts as 0. Seven addresses under
// a cap of 5 give 5.
std::size_t array_count(const Json& item, std::initializer_list<std::string_view> keys, std::size_t cap) {
  const Json* field = json_field(item, keys);
  if (field == nullptr || !field->is_array()) return 0;
  return std::min(field->size(), cap);
}

Json optional_text(std::optional<std::string> text) {
  if (!text) return nullptr;
  return std::move(*text);
}

}  // namespace

std::optional<Json> public_feedback(const Json& item) {
  if (!item.is_object()) return std::nullopt;
  const auto id = json_i64(item, {"id"});
  if (!id || *id < 1) return std::nullopt;
  const auto type_text = json_text(item, {"type"}, 32);
  const auto type = type_text ? feedback_type(*type_text) : std::nullopt;
  if (!type) return std::nullopt;
  const auto status = json_i64(item, {"status"});
  // The same range, 0 to 3, that list_feedback_state accepts as a filter.
  if (!status || *status < 0 || *status > 3) return std::nullopt;
  auto title = notification_text(item, {"title"}, 255);
  auto description = notification_text(item, {"description"}, 10000);
  if (!title || !description) return std::nullopt;
  auto created = json_text(item, {"createdAt", "created_at"}, 128);
  if (!created || !valid_utc_timestamp(*created)) return std::nullopt;
  auto updated = json_text(item, {"updatedAt", "updated_at"}, 128);
  // Unlike createdAt, a malformed update time does not cost the whole ticket: it is dropped and
  // comes out as null.
  if (updated && !valid_utc_timestamp(*updated)) updated.reset();

  Json out = Json::object();
  out["id"] = *id;
  out["feedbackType"] = *type;
  out["status"] = *status;
  out["title"] = std::move(*title);
  out["description"] = std::move(*description);
  out["contact"] = optional_text(notification_text(item, {"contact"}, 100));
  out["adminReply"] = optional_text(notification_text(item, {"adminReply", "admin_reply"}, 5000));
  out["screenshotCount"] = array_count(item, {"screenshotUrls", "screenshot_urls"}, kMaxScreenshots);
  out["createdAt"] = std::move(*created);
  out["updatedAt"] = optional_text(std::move(updated));
  return out;
}

std::optional<Json> public_feedback_message(const Json& item) {
  if (!item.is_object()) return std::nullopt;
  const auto id = json_i64(item, {"id"});
  if (!id || *id < 1) return std::nullopt;
  const auto sender = json_text(item, {"senderType", "sender_type"}, 24);
  if (!sender || (*sender != "user" && *sender != "admin")) return std::nullopt;
  auto created = json_text(item, {"createdAt", "created_at"}, 128);
  if (!created || !valid_utc_timestamp(*created)) return std::nullopt;

  Json out = Json::object();
  out["id"] = *id;
  out["senderType"] = *sender;
  auto name = notification_text(item, {"senderName", "sender_name"}, 100);
  out["senderName"] = optional_text(std::move(name));
  // Missing content becomes empty text, not null, so a message made of images alone still maps.
  out["content"] = notification_text(item, {"content"}, 5000).value_or(std::string());
  out["imageCount"] = array_count(item, {"imageUrls", "image_urls"}, kMaxImages);
  out["createdAt"] = std::move(*created);
  return out;
}

}  // namespace zuvo::feedback
