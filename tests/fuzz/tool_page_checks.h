// What the tool record fuzz targets check of a whole list reply: the page
// read with one family's projection keeps its limits, its cursor and its
// newest-first order, and every record passes the family's own check.
#pragma once

#include "record_fuzz_checks.h"
#include "service/json_readers.h"
#include "tools/tool_paging.h"

#include <cstddef>
#include <cstdint>

namespace zuvo::fuzz {

// Whether the reply's own paging says there is more.
inline bool service_says_more(const Json& reply) {
  const Json* flag = service::json_field(*tools::tool_page_values(reply).paging, {"hasMore", "has_more"});
  return flag != nullptr && flag->is_boolean() && flag->get<bool>();
}

template <class Record, class Project, class Check>
void check_tool_page(const Json& reply, std::uint32_t asked, Project&& project, Check&& check) {
  const auto page = tools::tool_record_page<Record>(reply, asked, project);
  require(page.limit >= 1 && page.limit <= tools::kMaxToolPageSize);
  require(!page.last_id || *page.last_id >= 1);
  require(!page.has_more || page.last_id || service_says_more(reply));
  for (std::size_t i = 0; i < page.items.size(); ++i) {
    check(page.items[i], false);
    if (i > 0) require(page.items[i - 1].id >= page.items[i].id);
  }
  (void)Json(page).dump();
}

}  // namespace zuvo::fuzz
