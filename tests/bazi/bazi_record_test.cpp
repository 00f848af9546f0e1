// The strict reading of the service's record list and the projection into
// the page's record.
#include "bazi/bazi_record.h"
#include "service/json_readers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zuvo::bazi {
namespace {

// Feeds JSON text through the strict reader, the decoders and the projection into the page's
// record, mostly as tables of input and expected result. The helpers build on each other: J
// parses, decoded adds the record decoder, and projected adds the projection. When a step that
// should succeed fails, J and projected report it and go on with a default value, so the rest of a
// table still runs. A decoder that finds one wrong field gives no value at all, never a partly
// filled record.
Json J(std::string_view text) {
  auto v = service::parse_service_json(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v.value_or(Json());
}

std::optional<BaziRecordData> decoded(std::string_view item) {
  return decode_bazi_record_data(J(item));
}

// Uses EXPECT because GoogleTest's ASSERT macros can't be used in a function that returns a value.
// After a failed decode an empty record is projected, so later mismatches in the same case follow
// from the first.
DesktopBaziRecord projected(std::string_view item) {
  auto record = decoded(item);
  EXPECT_TRUE(record.has_value()) << item;
  return public_bazi_record(std::move(record).value_or(BaziRecordData{}));
}

// Covers only whether a record decodes; the values it yields are checked in the tests after it.
TEST(BaziRecordDataTest, ListedKeysMustHoldTheirTypeAndOneFieldComesOnce) {
  struct Case {
    const char* item;
    bool decodes;
  };
  // A missing key is fine and an unknown one is skipped, but null is accepted only for some keys,
  // such as birthTime, uuid and baziId, and not for gender or tags. baziId must be a whole number
  // within 64 signed bits: 9223372036854775807 passes, one more is refused, and so is 1.0.
  // Coordinates may be numbers or text. Two spellings of one field are refused even when both hold
  // the same value or null.
  const Case cases[] = {
      {R"({})", true},
      {R"({"unknown":[1,{"x":null}],"also":true})", true},
      {R"({"gender":null})", false},
      {R"({"isDefault":null})", false},
      {R"({"tags":null})", false},
      {R"({"bazi":5})", false},
      {R"({"name":true})", false},
      {R"({"birthTimezone":null})", false},
      {R"({"birth_timezone":5})", true},  // not an alias: skipped
      {R"({"isDST":1})", false},
      {R"({"is_dst":"true"})", false},
      {R"({"birthTime":null,"note":null,"solarTime":null,"updatedAt":null,"uuid":null})", true},
      {R"({"birthTime":5})", false},
      {R"({"uuid":{}})", false},
      {R"({"baziId":null})", true},
      {R"({"baziId":9223372036854775807})", true},
      {R"({"baziId":-9223372036854775808})", true},
      {R"({"baziId":9223372036854775808})", false},
      {R"({"baziId":1.0})", false},
      {R"({"baziId":"5"})", false},
      {R"({"id":[1,2]})", true},
      {R"({"id":null})", true},
      {R"({"birthLatitude":"31.2","birthLongitude":121})", true},
      {R"({"birthLatitude":null})", true},
      {R"({"birthLatitude":true})", false},
      {R"({"birth_longitude":[121]})", false},
      {R"({"tags":["a",{"name":"b","color":1}]})", true},
      {R"({"tags":[{"label":"b"}]})", false},
      {R"({"tags":[{"name":null}]})", false},
      {R"({"tags":[1]})", false},
      {R"({"tags":"a"})", false},
      // One field under two of its keys.
      {R"({"birthTime":"x","birth_time":"y"})", false},
      {R"({"birthTime":null,"birth_time":null})", false},
      {R"({"isDST":true,"isDst":true})", false},
      {R"({"isDst":true,"is_dst":false})", false},
      {R"({"baziId":1,"bazi_id":1})", false},
      {R"({"birthLatitude":1,"birth_latitude":1})", false},
      {R"({"updatedAt":"a","updated_at":"a"})", false},
      {R"([])", false},
      {R"("record")", false},
  };
  for (const Case& c : cases) EXPECT_EQ(decoded(c.item).has_value(), c.decodes) << c.item;
  // A key given twice never reaches the decoder: the reader refuses the text.
  EXPECT_FALSE(service::parse_service_json(R"({"name":"a","name":"b"})").has_value());
}

// Uses the snake_case spellings, each once, since a second spelling of the same field would refuse
// the record.
TEST(BaziRecordDataTest, AliasesFillTheSameFields) {
  auto record = decoded(R"({"bazi_id":7,"birth_location":"上海","birth_latitude":"31.2","birth_longitude":121.5,
      "birth_time":"t","is_default":true,"is_dst":true,"is_solar_time":true,"is_south":true,"is_unknown_time":true,
      "solar_time":"s","updated_at":"u"})");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->bazi_id, 7);
  EXPECT_EQ(record->birth_location, "上海");
  EXPECT_EQ(record->birth_time, "t");
  EXPECT_TRUE(record->is_default && record->is_dst && record->is_solar_time && record->is_south &&
              record->is_unknown_time);
  EXPECT_EQ(record->solar_time, "s");
  EXPECT_EQ(record->updated_at, "u");
  ASSERT_TRUE(record->birth_latitude.has_value());
  // The latitude came as text and is turned into a number only here.
  EXPECT_EQ(std::move(*record->birth_latitude).finite_value(), 31.2);
  // The third spelling needs a record of its own, because is_dst already appears above.
  EXPECT_TRUE(decoded(R"({"isDst":true})")->is_dst);
}

TEST(BaziListDataTest, ListAndPaginationAreReadStrictly) {
  struct Case {
    const char* data;
    bool decodes;
  };
  // The numbers must be whole, not negative and within their width: total goes up to
  // 18446744073709551615, totalPages up to 4294967295, and one more is refused. Even 10.0 is
  // refused. The pagination as a whole may be null, a number inside it may not.
  const Case cases[] = {
      {R"({})", true},
      {R"({"list":[],"pagination":null})", true},
      {R"({"list":null})", false},
      {R"({"list":{}})", false},
      {R"({"list":[{}, {"gender":null}]})", false},  // one bad item fails the whole reply
      {R"({"list":[1]})", false},
      {R"({"pagination":{}})", true},
      {R"({"pagination":{"limit":20,"page":2,"total":18446744073709551615,"totalPages":4294967295}})", true},
      {R"({"pagination":{"totalPages":4294967296}})", false},
      {R"({"pagination":{"limit":"20"}})", false},
      {R"({"pagination":{"limit":null}})", false},
      {R"({"pagination":{"page":-1}})", false},
      {R"({"pagination":{"total":1.5}})", false},
      {R"({"pagination":{"total":10.0}})", false},
      {R"({"pagination":[]})", false},
      {R"({"pagination":{"other":"x"},"other":[1]})", true},
      {R"([])", false},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_bazi_list_data(J(c.data)).has_value(), c.decodes) << c.data;

  auto data = decode_bazi_list_data(J(R"({"pagination":{"limit":20,"page":2,"total":35,"totalPages":2}})"));
  ASSERT_TRUE(data && data->pagination);
  EXPECT_EQ(data->pagination->limit, 20u);
  EXPECT_EQ(data->pagination->page, 2u);
  EXPECT_EQ(data->pagination->total, 35u);
  EXPECT_EQ(data->pagination->total_pages, 2u);
  // An empty pagination object still counts as present, with its missing numbers read as 0.
  auto empty = decode_bazi_list_data(J(R"({"pagination":{}})"));
  ASSERT_TRUE(empty && empty->pagination);
  EXPECT_EQ(empty->pagination->limit, 0u);
  EXPECT_EQ(empty->pagination->total, 0u);
}

// Checks the page's two ids together: the text id, which has a fallback order, and server_id,
// which comes from baziId alone.
TEST(PublicBaziRecordTest, TheTextIdComesFromIdThenUuidThenBaziId) {
  struct Case {
    const char* item;
    std::string id;
    std::optional<std::int64_t> server_id;
  };
  // A numeric id keeps the form it was written in, so 100.0 stays "100.0". An id that is blank, a
  // boolean or an object is passed over for the uuid and then for baziId:
  // {"id":{"x":1},"baziId":9} gives "9". Blank only decides whether a text is used; one that is
  // used keeps its spaces.
  const Case cases[] = {
      {R"({"id":0})", "0", std::nullopt},
      {R"({"id":42,"uuid":"u","baziId":7})", "42", 7},
      {R"({"id":-3})", "-3", std::nullopt},
      {R"({"id":18446744073709551615})", "18446744073709551615", std::nullopt},
      {R"({"id":1.5})", "1.5", std::nullopt},
      {R"({"id":100.0})", "100.0", std::nullopt},
      {R"({"id":" a1 ","uuid":"u"})", " a1 ", std::nullopt},  // kept with its spaces
      {R"({"id":"  ","uuid":"u-1"})", "u-1", std::nullopt},
      {R"({"id":true,"uuid":"u-1"})", "u-1", std::nullopt},
      {R"({"id":{"x":1},"baziId":9})", "9", 9},
      {R"({"uuid":" ","baziId":-5})", "-5", -5},
      {R"({"uuid":" u "})", " u ", std::nullopt},
      {R"({"baziId":0})", "0", 0},
  };
  for (const Case& c : cases) {
    const DesktopBaziRecord record = projected(c.item);
    EXPECT_EQ(record.id, c.id) << c.item;
    EXPECT_EQ(record.server_id, c.server_id) << c.item;
  }
}

TEST(PublicBaziRecordTest, RecordsWithoutAnyIdGetIdsOfTheirOwnThatNeverShare) {
  std::set<std::string> ids;
  // The first and last items are the same text, so an id derived from the content would repeat and
  // the set would end up smaller than four.
  for (const char* item : {R"({})", R"({"id":null,"uuid":null})", R"({"id":"","uuid":"  "})", R"({})"}) {
    const DesktopBaziRecord record = projected(item);
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(record.id.rfind(kLocalRecordIdPrefix, 0), 0u) << record.id;
    EXPECT_EQ(record.server_id, std::nullopt);
    ids.insert(record.id);
  }
  EXPECT_EQ(ids.size(), 4u) << "one id per record";
}

// Covers the projection's clean-up of values that decoded without fault.
TEST(PublicBaziRecordTest, PlaceCoordinatesAndTagsAreCleaned) {
  const std::string tag60(60, 'x');
  // Each character takes three bytes, so the cut at 48 characters falls after 144 bytes; a cut at
  // 48 bytes would leave 16.
  std::string cjk50;
  for (int i = 0; i < 50; ++i) cjk50 += "标";
  struct Case {
    std::string item;
    std::string birth_location;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::vector<std::string> tags;
  };
  // A birthLocation that isn't blank wins and keeps its spaces; otherwise location is used. A
  // coordinate that isn't a finite number is dropped: 1e999 is too large for a double. Tags are
  // trimmed, blank ones removed, and the rest cut to 48 characters and to 12 entries. Blanks go
  // before the counting: of thirteen real tags with a blank among them, exactly the first twelve
  // remain.
  const Case cases[] = {
      {R"({"birthLocation":" 上海 ","location":"x"})", " 上海 ", std::nullopt, std::nullopt, {}},
      {R"({"birthLocation":"  ","location":"北京"})", "北京", std::nullopt, std::nullopt, {}},
      {R"({"birthLocation":" ","location":" "})", " ", std::nullopt, std::nullopt, {}},
      {R"({"location":"北京"})", "北京", std::nullopt, std::nullopt, {}},
      {R"({"birthLatitude":"31.2","birthLongitude":"1e999"})", "", 31.2, std::nullopt, {}},
      {R"({"birthLatitude":"","birthLongitude":-121.5})", "", std::nullopt, -121.5, {}},
      {R"({"birthLatitude":" nan ","birthLongitude":" 0 "})", "", std::nullopt, 0.0, {}},
      {R"({"tags":["", "  ", "a", {"name":" x "}]})", "", std::nullopt, std::nullopt, {"a", "x"}},
      {R"({"tags":[")" + tag60 + R"("]})", "", std::nullopt, std::nullopt, {std::string(48, 'x')}},
      {R"({"tags":[")" + cjk50 + R"("]})", "", std::nullopt, std::nullopt, {cjk50.substr(0, 48 * 3)}},
      {R"({"tags":["1","2","3","4","5"," ","6","7","8","9","10","11","12","13"]})", "", std::nullopt, std::nullopt,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
  };
  for (const Case& c : cases) {
    const DesktopBaziRecord record = projected(c.item);
    EXPECT_EQ(record.birth_location, c.birth_location) << c.item;
    EXPECT_EQ(record.birth_latitude, c.latitude) << c.item;
    EXPECT_EQ(record.birth_longitude, c.longitude) << c.item;
    EXPECT_EQ(record.tags, c.tags) << c.item;
  }
}

TEST(PublicBaziRecordTest, ThePageGetsEveryKeyInItsOrder) {
  // Includes a uuid and an unknown key, neither of which may show up in the result. baziId must
  // come out as serverId, and the longitude given as text as a number.
  const DesktopBaziRecord record = projected(
      R"({"bazi":"甲子乙丑丙寅丁卯","baziId":12,"birthLocation":"上海","birthLatitude":31.2,"birthLongitude":"121.5",
          "birthTime":"2000-01-01T00:00:00.000Z","birthTimezone":"Asia/Shanghai","category":"家人","gender":"male",
          "id":"r-1","isDefault":true,"isDST":false,"isSolarTime":true,"isSouth":false,"isUnknownTime":false,
          "name":"张三","note":"备注","solarTime":"2000-01-01T00:10:00.000Z","tags":["朋友"],
          "updatedAt":"2024-01-01","uuid":"ignored","extra":1})");
  // Parsed and dumped again to drop the line breaks and indentation, so the comparison is of
  // compact text on both sides.
  const Json expected = Json::parse(
      R"({"bazi":"甲子乙丑丙寅丁卯","birthLatitude":31.2,"birthLocation":"上海","birthLongitude":121.5,
          "birthTime":"2000-01-01T00:00:00.000Z","birthTimezone":"Asia/Shanghai","category":"家人","gender":"male",
          "id":"r-1","isDefault":true,"isDST":false,"isSolarTime":true,"isSouth":false,"isUnknownTime":false,
          "name":"张三","note":"备注","serverId":12,"solarTime":"2000-01-01T00:10:00.000Z","tags":["朋友"],
          "updatedAt":"2024-01-01"})");
  EXPECT_EQ(Json(record).dump(), expected.dump());

  // With nothing but an id, the page still gets every key: absent texts are empty or null
  // depending on the field, flags are false and tags is an empty list.
  const Json empty = Json(projected(R"({"id":"e"})"));
  EXPECT_EQ(empty.dump(), Json::parse(R"({"bazi":"","birthLatitude":null,"birthLocation":"","birthLongitude":null,
      "birthTime":null,"birthTimezone":"","category":"","gender":"","id":"e","isDefault":false,"isDST":false,
      "isSolarTime":false,"isSouth":false,"isUnknownTime":false,"name":"","note":null,"serverId":null,
      "solarTime":null,"tags":[],"updatedAt":null})")
                              .dump());
}

}  // namespace
}  // namespace zuvo::bazi
