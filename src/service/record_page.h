// The keyset-paged record list that the record families answer the page: the
// records newest first, whether an older page exists and the cursor to ask
// for it. Filled by each family's reading of its list replies.
#pragma once

#include "platform/json.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo::service {

template <class Record>
struct RecordCursorPage {
  bool has_more = false;
  std::vector<Record> items;
  std::optional<std::int64_t> last_id;  // the cursor of the next page
  std::uint32_t limit = 20;  // a family's reader always sets it; the usual page size otherwise
  std::uint64_t total = 0;
};

template <class Record>
void to_json(Json& j, const RecordCursorPage<Record>& page) {
  j = Json::object();
  j["hasMore"] = page.has_more;
  j["items"] = page.items;
  j["lastId"] = page.last_id ? Json(*page.last_id) : Json(nullptr);
  j["limit"] = page.limit;
  j["total"] = page.total;
}

}  // namespace zuvo::service
