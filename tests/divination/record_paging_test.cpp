// The list replies the service sends in several shapes, the paging fields
// read from them, and the delete summary's filter. Pure functions.
#include "divination/record_paging.h"

#include "platform/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo::divination {
namespace {

// The smallest record that can be paged, so these tests depend on the assembly alone and not on a
// family's rules.
struct Row {
  std::int64_t id;
};

// An empty result drops the item from the page. The object and member checks must come first,
// because indexing a constant JSON value with a missing key is undefined. An id given as text or
// as a fraction is refused.
std::optional<Row> project(const Json& item) {
  if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer()) return std::nullopt;
  return Row{item["id"].get<std::int64_t>()};
}

std::vector<std::int64_t> ids_of(const RecordCursorPage<Row>& page) {
  std::vector<std::int64_t> ids;
  for (const Row& r : page.items) ids.push_back(r.id);
  return ids;
}

// Each row gives the items and the total different sources, so a total that differs from the
// number of items proves where the paging fields were read.
TEST(RecordPagingTest, FindsItemsAndPagingInEveryShapeTheServiceSends) {
  struct Case {
    const char* what;
    const char* reply;
    ItemLocation location;
    std::vector<std::int64_t> ids;
    std::int64_t total;
  };
  // The last two rows differ in a subtle way. With a list as data, ContainerOnly takes no items
  // but still uses the top-level total of 9. With an object as data, the top-level pagination is
  // passed over and the total falls back to the one item found.
  const Case cases[] = {
      {"data holds items and pagination", R"({"data":{"items":[{"id":5},{"id":9}],"pagination":{"total":7}}})",
       ItemLocation::Generic, {9, 5}, 7},
      {"data holds items and the paging members", R"({"data":{"items":[{"id":5}],"total":8}})",
       ItemLocation::Generic, {5}, 8},
      {"data list beside a top-level pagination", R"({"data":[{"id":3},{"id":4}],"pagination":{"total":9}})",
       ItemLocation::Generic, {4, 3}, 9},
      {"items and paging members at the top level", R"({"items":[{"id":1}],"total":6})", ItemLocation::Generic,
       {1}, 6},
      {"not an object", R"([{"id":1}])", ItemLocation::Generic, {}, 0},
      {"items not a list, data a list", R"({"items":"x","data":[{"id":2}]})", ItemLocation::Generic, {2}, 1},
      // The liuyao list reads only its container.
      {"liuyao: data holds items", R"({"data":{"items":[{"id":5}],"pagination":{"total":4}}})",
       ItemLocation::ContainerOnly, {5}, 4},
      {"liuyao: data list is no page", R"({"data":[{"id":3}],"pagination":{"total":9}})",
       ItemLocation::ContainerOnly, {}, 9},
      {"liuyao: top-level pagination not read beside data items",
       R"({"data":{"items":[{"id":3}]},"pagination":{"total":9}})", ItemLocation::ContainerOnly, {3}, 1},
  };
  for (const Case& c : cases) {
    const Json reply = Json::parse(c.reply);
    // The template cannot deduce the record type from the JSON, so it is named here; the
    // projection decides which items become rows.
    auto page = assemble_divination_page<Row>(reply, 20, c.location, project);
    EXPECT_EQ(ids_of(page), c.ids) << c.what;
    EXPECT_EQ(page.total, static_cast<std::uint64_t>(c.total)) << c.what;
  }
}

// Checks the rules for one field at a time: use the service's value if it is usable, otherwise
// derive it from the size asked for, the ids and the raw count.
TEST(RecordPagingTest, PagingFieldsFollowTheServiceWithinTheirLimits) {
  struct Case {
    const char* what;
    const char* paging;
    // Serves twice when the service is silent: as the limit reported back, and as the size at
    // which a page counts as full.
    std::uint32_t asked;
    std::vector<std::int64_t> ids;  // the page's records, sorted
    std::size_t raw;                // items the service sent
    bool has_more;
    std::optional<std::int64_t> last_id;
    std::uint32_t limit;
    std::uint64_t total;
  };
  const std::vector<std::int64_t> three = {9, 7, 5};
  // With three ids and nothing from the service, asking for 3 gives hasMore true and asking for 4
  // gives false. A total of 2 is raised to 3, since it cannot be below the records on the page.
  // The text " 77 " is read as the cursor 77. A camel-case name that is present hides its
  // snake-case twin even when its own value is unusable.
  const Case cases[] = {
      {"all given", R"({"hasMore":false,"lastId":88,"limit":10,"total":3})", 20, three, 3, false, 88, 10, 3},
      {"nothing given, full page", "{}", 3, three, 3, true, 5, 3, 3},
      {"nothing given, short page", "{}", 4, three, 3, false, 5, 4, 3},
      // A malformed item counts: the service did send a full page.
      {"a dropped item keeps the page full", "{}", 4, three, 4, true, 5, 4, 3},
      {"hasMore as text falls back, has_more unread", R"({"hasMore":"true","has_more":false})", 3, three, 3, true,
       5, 3, 3},
      {"only has_more", R"({"has_more":true})", 20, three, 3, true, 5, 20, 3},
      {"limit 0 becomes 1", R"({"limit":0})", 20, {}, 0, false, std::nullopt, 1, 0},
      {"limit 300 becomes 50", R"({"limit":300})", 20, three, 3, false, 5, 50, 3},
      {"limit -1 ignored", R"({"limit":-1})", 7, three, 3, false, 5, 7, 3},
      {"total below the page", R"({"total":2})", 20, three, 3, false, 5, 20, 3},
      {"total negative", R"({"total":-1})", 20, three, 3, false, 5, 20, 3},
      {"lastId 0 falls back", R"({"lastId":0})", 20, three, 3, false, 5, 20, 3},
      {"lastId as text", R"({"lastId":" 77 "})", 20, three, 3, false, 77, 20, 3},
      {"lastId null decides over last_id", R"({"lastId":null,"last_id":7})", 20, three, 3, false, 5, 20, 3},
      {"last_id alone", R"({"last_id":7})", 20, three, 3, false, 7, 20, 3},
      {"empty page, no cursor", "null", 20, {}, 0, false, std::nullopt, 20, 0},
  };
  for (const Case& c : cases) {
    // The ids must be passed in already sorted, since the fallback cursor is taken from their end,
    // here 5.
    const auto p = divination_pagination(Json::parse(c.paging), c.asked, c.ids, c.raw);
    EXPECT_EQ(p.has_more, c.has_more) << c.what;
    EXPECT_EQ(p.last_id, c.last_id) << c.what;
    EXPECT_EQ(p.limit, c.limit) << c.what;
    EXPECT_EQ(p.total, c.total) << c.what;
  }
}

TEST(RecordPagingTest, SortsHighestIdFirstKeepingTheServiceOrderAmongEqualIds) {
  // Carries the original position, which is the one way to tell two records with the same id
  // apart.
  struct Tagged {
    std::int64_t id;
    int position;
  };
  // The ids 5, 9, 5, 7 sort to 9, 7, 5, 5, which is positions 1, 3, 0, 2. A sort that is not
  // stable could exchange the last two.
  const Json reply = Json::parse(R"({"items":[{"id":5,"p":0},{"id":9,"p":1},{"id":5,"p":2},{"id":7,"p":3}]})");
  auto page = assemble_divination_page<Tagged>(reply, 20, ItemLocation::Generic, [](const Json& item) {
    return std::optional<Tagged>(Tagged{item["id"].get<std::int64_t>(), item["p"].get<int>()});
  });
  std::vector<int> order;
  for (const Tagged& t : page.items) order.push_back(t.position);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
  // The next page starts from the lowest id shown, which after the sort belongs to the last
  // record.
  EXPECT_EQ(page.last_id, 5);
}

TEST(RecordPagingTest, PageSizeDefaultsAndClamps) {
  EXPECT_EQ(divination_page_size(std::nullopt), 20u);
  EXPECT_EQ(divination_page_size(0), 1u);
  EXPECT_EQ(divination_page_size(37), 37u);
  EXPECT_EQ(divination_page_size(51), 50u);
  // The largest 32-bit value must come down to 50 as well, without wrapping round on the way.
  EXPECT_EQ(divination_page_size(4'294'967'295u), 50u);
}

// A default page is compared as text, so the names, their order and the default limit of 20 are
// fixed at once, along with a null cursor instead of a missing one.
TEST(RecordPagingTest, PageKeysStandInTheirOrder) {
  RecordCursorPage<std::int64_t> page;
  EXPECT_EQ(Json(page).dump(), R"({"hasMore":false,"items":[],"lastId":null,"limit":20,"total":0})");
}

TEST(DeleteSummaryTest, KeepsOnlyPositiveIntegersUpToFiftyPerList) {
  // Sixty valid ids, ten more than a list may keep.
  Json many = Json::array();
  for (int i = 1; i <= 60; ++i) many.push_back(i);
  struct Case {
    const char* what;
    Json data;
    const char* expected;
  };
  // The number 9223372036854775808 is one more than a signed 64-bit integer can hold, so it is
  // dropped and not wrapped to a negative id. Lists that are missing or of the wrong type come out
  // empty, and the four keys are present regardless.
  const Case cases[] = {
      {"mixed elements", Json::parse(R"({"deleted":[12,"13",0,-4,14.0,15,true,null,9223372036854775808]})"),
       R"({"archived":[],"deleted":[12,15],"notFound":[],"skipped":[]})"},
      {"snake case is not read", Json::parse(R"({"not_found":[3],"notFound":[4],"archived":[2]})"),
       R"({"archived":[2],"deleted":[],"notFound":[4],"skipped":[]})"},
      {"data not an object", Json(true), R"({"archived":[],"deleted":[],"notFound":[],"skipped":[]})"},
      {"member not a list", Json::parse(R"({"skipped":5})"), R"({"archived":[],"deleted":[],"notFound":[],"skipped":[]})"},
  };
  for (const Case& c : cases) EXPECT_EQ(Json(delete_summary_from(c.data)).dump(), c.expected) << c.what;

  // Skipped elements do not count toward the fifty.
  Json skipped = Json::array({0, "x"});
  // The list now has 62 elements, with the two unusable ones in front. If those counted, the last
  // id kept would be 48 and not 50.
  for (const Json& id : many) skipped.push_back(id);
  const auto summary = delete_summary_from(Json{{"skipped", skipped}});
  // Must be an ASSERT, since reading the front or back of an empty list is undefined.
  ASSERT_EQ(summary.skipped.size(), 50u);
  EXPECT_EQ(summary.skipped.front(), 1);
  EXPECT_EQ(summary.skipped.back(), 50);
}

}  // namespace
}  // namespace zuvo::divination
