// libFuzzer target: the feedback ticket and message mappers on any service
// item. The first byte picks the mapper, the rest is the item as JSON. What
// they answer keeps its bounds and always writes out as JSON text.
#include "feedback/feedback_items.h"
#include "platform/json.h"
#include "service/json_readers.h"

#include "record_fuzz_checks.h"

#include <cstdint>
#include <string>

namespace {

using namespace zuvo;
using namespace zuvo::fuzz;

// The type test must come before get_ref, which throws on a value that isn't a string. Null
// passes, a string passes only as valid UTF-8, and other types fail.
bool is_text_or_null(const Json& value) {
  return value.is_null() || (value.is_string() && service::is_valid_utf8(value.get_ref<const std::string&>()));
}

void check_ticket(const Json& ticket) {
  // The exact count means the ten keys read below are the whole ticket: an absent optional field
  // has to appear as null, and an extra key fails.
  require(ticket.size() == 10);
  require(ticket["id"].get<std::int64_t>() >= 1);
  const std::string type = ticket["feedbackType"].get<std::string>();
  require(type == "bug" || type == "suggestion" || type == "complaint" || type == "other");
  const auto status = ticket["status"].get<std::int64_t>();
  require(status >= 0 && status <= 3);
  require(ticket["screenshotCount"].get<std::size_t>() <= 5);
  require(service::valid_utc_timestamp(ticket["createdAt"].get<std::string>()));
  for (const char* key : {"title", "description", "contact", "adminReply", "updatedAt"}) {
    require(is_text_or_null(ticket[key]));
  }
  // The loop above lets all five texts be null; this narrows title and description to real
  // strings.
  require(!ticket["title"].is_null() && !ticket["description"].is_null());
}

void check_message(const Json& message) {
  // Six keys, each read below, so a new field in the mapper needs a change here too.
  require(message.size() == 6);
  require(message["id"].get<std::int64_t>() >= 1);
  const std::string sender = message["senderType"].get<std::string>();
  require(sender == "user" || sender == "admin");
  require(message["imageCount"].get<std::size_t>() <= 9);
  // Null is ruled out first, which leaves the second call to test only the UTF-8.
  require(message["content"].is_string() && is_text_or_null(message["content"]));
  require(is_text_or_null(message["senderName"]));
  require(service::valid_utc_timestamp(message["createdAt"].get<std::string>()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without this, data[0] would be read from an empty input and size - 1 would wrap around to a
  // huge length.
  if (size < 1) return 0;
  const auto item = reply_of(data + 1, size - 1);
  if (!item) return 0;
  // Parity picks the mapper: a first byte of 2 goes to the ticket, 3 to the message.
  if (data[0] % 2 == 0) {
    if (auto ticket = feedback::public_feedback(*item)) {
      check_ticket(*ticket);
      (void)ticket->dump();
    }
  } else if (auto message = feedback::public_feedback_message(*item)) {
    check_message(*message);
    (void)message->dump();
  }
  return 0;
}
