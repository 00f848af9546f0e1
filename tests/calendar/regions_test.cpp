// Countries and cities: the input checks, the strict decoding of the bare
// arrays, the filters, and the three public commands against the loopback
// fake service (never a token, the query encoded, the reply rules).
#include "calendar/regions.h"

#include "calendar/calendar_test_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::calendar {
namespace {

using test::FakeReply;
using test_support::CalendarPage;
using test_support::seen_by_page;

// Repeats whole characters, so the limits can be tried with text whose byte length is three times
// its character count.
std::string repeated(std::string_view unit, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += unit;
  return out;
}

TEST(RegionInputTest, CountryCodesAreTwoLettersAndQueriesTwoToAHundredCharacters) {
  struct Case {
    std::string text;
    std::string answer;
  };
  // Spaces around a code are trimmed and its letters are put in upper case. Only ASCII letters
  // count: the full-width "ｃｎ" has two letters as well but is refused, and the space inside "c n"
  // is not removed.
  const Case codes[] = {
      {" cn ", "CN"},
      {"Jp", "JP"},
      {"C1", "INVALID_REGION_COUNTRY"},
      {"CHN", "INVALID_REGION_COUNTRY"},
      {"", "INVALID_REGION_COUNTRY"},
      {"ｃｎ", "INVALID_REGION_COUNTRY"},
      {"c n", "INVALID_REGION_COUNTRY"},
  };
  for (const Case& c : codes) {
    auto code = normalized_country_code(c.text);
    // Folds value and error into one text, so a single table can hold accepted and refused inputs.
    EXPECT_EQ(code.ok() ? code.value() : code.error(), c.answer) << c.text;
  }
  // Length is measured after trimming and in characters: 100 times "京" is 300 bytes and passes,
  // while an "a" between ideographic spaces shrinks to one character and fails. Control characters
  // are refused even when the length is right.
  const Case queries[] = {
      {"a", "INVALID_REGION_QUERY"},
      {"  东京 ", "东京"},
      {" \u3000a\u3000 ", "INVALID_REGION_QUERY"},
      {repeated("京", 100), repeated("京", 100)},
      {repeated("京", 101), "INVALID_REGION_QUERY"},
      {"ab\x01", "INVALID_REGION_QUERY"},
      {"a\tb", "INVALID_REGION_QUERY"},
  };
  for (const Case& c : queries) {
    auto query = normalized_region_query(c.text);
    EXPECT_EQ(query.ok() ? query.value() : query.error(), c.answer) << c.text;
  }
}

// Decoding checks types only, and fails as a whole. Whether a decoded place is usable is decided
// later by the filters, which drop single entries.
TEST(RegionReplyTest, OneValueOfAWrongTypeMakesTheWholeReplyUndecodable) {
  const char* kCity = R"({"name":"Tokyo","latitude":35.68,"longitude":"139.76","timezone":"Asia/Tokyo"})";
  struct Case {
    std::string body;
    bool decodes;
  };
  // A missing key is fine, so an empty object decodes. Null is accepted for the latitude and
  // geonameid but not for alternatenames. Coordinates may be numbers or text, but geonameid must
  // be an integer within signed 64 bits: 9223372036854775807 decodes and the next number does not,
  // nor does 1.0.
  const Case cities[] = {
      {"[]", true},
      {std::string("[") + kCity + "]", true},
      {R"([{}])", true},
      {R"([{"latitude":null,"geonameid":null,"extra":[1,{"x":null}]}])", true},
      {R"([{"geonameid":9223372036854775807},{"geonameid":-5}])", true},
      {R"({"error":0,"data":[]})", false},
      {R"([{"alternatenames":null}])", false},
      {R"([{"geonameid":1.5}])", false},
      {R"([{"geonameid":1.0}])", false},
      {R"([{"geonameid":"1"}])", false},
      {R"([{"geonameid":9223372036854775808}])", false},
      {R"([{"latitude":true}])", false},
      {R"([{"longitude":{}}])", false},
      {R"([{"timezone":3}])", false},
      {std::string("[") + kCity + ",7]", false},
      {"null", false},
  };
  for (const Case& c : cities) {
    EXPECT_EQ(decode_region_cities(Json::parse(c.body)).has_value(), c.decodes) << c.body;
  }
  // The same strictness holds for countries: a null or an array in a text field, or an id written
  // as text, fails the whole reply.
  const Case countries[] = {
      {R"([{"geonameid":1814991,"iso":"cn","name":"China","capital":"Beijing"}])", true},
      {R"([{"iso":null}])", false},
      {R"([{"name":["China"]}])", false},
      {R"([{"geonameid":"1814991"}])", false},
  };
  for (const Case& c : countries) {
    EXPECT_EQ(decode_region_countries(Json::parse(c.body)).has_value(), c.decodes) << c.body;
  }
}

TEST(RegionReplyTest, FiltersDropUnusablePlacesAndTrimWhatTheyKeep) {
  const auto city = [](std::string_view fields) {
    // The extra fields go after the defaults. When a key repeats, the JSON parser keeps the last
    // value, so a case can override latitude or name without rewriting the city.
    const Json body = Json::parse(std::string(R"([{"name":" 东京 ","timezone":" Asia/Tokyo ","latitude":35.68,)"
                                              R"("longitude":139.76)") +
                                  std::string(fields) + "}]");
    auto decoded = decode_region_cities(body);
    EXPECT_TRUE(decoded.has_value()) << body;
    auto filtered = public_region_city(std::move(decoded->front()));
    return filtered ? Json(*filtered).dump() : std::string("dropped");
  };
  EXPECT_EQ(city(R"(,"geonameid":1850147,"countryCode":"JP","asciiname":"Tokyo","alternatenames":"Tokio,東京")"),
            R"({"alternatenames":"Tokio,東京","asciiname":"Tokyo","countryCode":"JP","geonameid":1850147,)"
            R"("latitude":35.68,"longitude":139.76,"name":"东京","timezone":"Asia/Tokyo"})");
  struct Case {
    std::string fields;
    std::string expected;  // the latitude and longitude kept, or "dropped"
  };
  // Coordinates must be finite and in range: -180 is still accepted, while 180.0001 and the
  // overflowing "1e999" are not. The two text limits count differently: 34 times "区" is 102 bytes
  // and too long for a timezone that may have 100 letters, whereas a name may have 200 characters,
  // here 600 bytes.
  const Case cases[] = {
      {R"(,"latitude":" 35.68 ")", "35.68 139.76"},
      {R"(,"latitude":null)", "dropped"},
      {R"(,"latitude":91)", "dropped"},
      {R"(,"latitude":"1e999")", "dropped"},
      {R"(,"longitude":"east")", "dropped"},
      {R"(,"longitude":-180)", "35.68 -180.0"},
      {R"(,"longitude":180.0001)", "dropped"},
      {R"(,"timezone":")" + repeated("区", 34) + "\"", "dropped"},
      {R"(,"timezone":")" + repeated("a", 100) + "\"", "35.68 139.76"},
      {R"(,"timezone":"  ")", "dropped"},
      {R"(,"name":")" + repeated("京", 200) + "\"", "35.68 139.76"},
      {R"(,"name":")" + repeated("京", 201) + "\"", "dropped"},
  };
  for (const Case& c : cases) {
    std::string got = city(c.fields);
    if (got != "dropped") {
      const Json j = Json::parse(got);
      // Only the coordinates are compared. They are kept as floating-point numbers, so the integer
      // -180 is written as -180.0.
      got = j["latitude"].dump() + " " + j["longitude"].dump();
    }
    EXPECT_EQ(got, c.expected) << c.fields;
  }
  const Json none = Json::parse("[{}]");
  // The empty object decodes without error and is dropped only here, which shows the division
  // between decoder and filter.
  EXPECT_EQ(public_region_city(std::move(decode_region_cities(none)->front())), std::nullopt) << "no coordinates";

  const auto country = [](std::string_view body) {
    auto decoded = decode_region_countries(Json::parse(body));
    auto filtered = public_region_country(std::move(decoded->front()));
    return filtered ? Json(*filtered).dump() : std::string("dropped");
  };
  // The code is trimmed and put in upper case like the page's own input, and the name is trimmed.
  EXPECT_EQ(country(R"([{"iso":" cn","name":" 中国 ","geonameid":1814991}])"),
            R"({"geonameid":1814991,"iso":"CN","name":"中国"})");
  // A missing geonameid does not cost the entry; it is passed on as null. A bad code or a blank or
  // missing name does.
  EXPECT_EQ(country(R"([{"iso":"TW","name":"Taiwan"}])"), R"({"geonameid":null,"iso":"TW","name":"Taiwan"})");
  EXPECT_EQ(country(R"([{"iso":"CHN","name":"China"}])"), "dropped");
  EXPECT_EQ(country(R"([{"iso":"CN","name":" "}])"), "dropped");
  EXPECT_EQ(country(R"([{"iso":"CN"}])"), "dropped");
}

// ---- the commands -------------------------------------------------------------------

class RegionCommandsTest : public ::testing::Test {
 protected:
  CalendarPage page_;
};

TEST_F(RegionCommandsTest, TheDirectoryIsReadWithoutAnyTokenEvenWhenSignedIn) {
  // Signing in first gives the page a token that could be sent, without which the missing
  // authorization header below would prove nothing.
  page_.sign_in();
  // The second country decodes but has a three-letter code, so it must be filtered out while the
  // first one stays.
  page_.fake.on("GET", "/v1/region/countries",
                FakeReply::json(200, R"([{"geonameid":1814991,"iso":"cn","name":"中国"},{"iso":"XXX","name":"x"}])"));
  page_.fake.on(
      "GET", "/v1/region/cities/CN",
      FakeReply::json(200, R"([{"name":"北京","latitude":"39.9","longitude":116.4,"timezone":"Asia/Shanghai"}])"));
  page_.fake.on("GET", "/v1/region/cities/JP/search", FakeReply::json(200, "[]"));

  EXPECT_EQ(seen_by_page(page_.call("list_region_countries", {{"locale", "en"}})),
            R"([{"geonameid":1814991,"iso":"CN","name":"中国"}])");
  // The page's " cn " must be cleaned before it goes into the path, or the fake's route would not
  // match. The latitude sent as text comes back as a number, and absent text fields come back as
  // empty strings.
  EXPECT_EQ(seen_by_page(page_.call("list_region_cities", {{"countryCode", " cn "}})),
            R"([{"alternatenames":"","asciiname":"","countryCode":"","geonameid":null,"latitude":39.9,)"
            R"("longitude":116.4,"name":"北京","timezone":"Asia/Shanghai"}])");
  // The query holds characters with a meaning in URLs, to see that they arrive as text. The
  // unusable locale must not fail the call.
  EXPECT_EQ(seen_by_page(page_.call("search_region_cities",
                                    {{"countryCode", "jp"}, {"query", " 東京 & 大阪/=+%#1 "}, {"locale", "bad locale"}})),
            "[]");

  const auto sent = page_.fake.requests();
  ASSERT_EQ(sent.size(), 3u);
  for (const auto& request : sent) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("authorization"), std::nullopt) << request.target;
    EXPECT_EQ(request.header("x-platform"), "macos") << "the common headers are there";
  }
  EXPECT_EQ(sent[0].header("x-custom-lang"), "en");
  EXPECT_EQ(sent[1].target, "/v1/region/cities/CN");
  EXPECT_EQ(sent[1].header("x-custom-lang"), "zh-Hans");
  // The search text travels only in `q`, percent-encoded by the one query helper.
  EXPECT_EQ(sent[2].target,
            "/v1/region/cities/JP/search?q=%E6%9D%B1%E4%BA%AC%20%26%20%E5%A4%A7%E9%98%AA%2F%3D%2B%25%231");
  // The fake reads back a single pair with the trimmed text, so neither the & nor the = nor the #
  // has split the query.
  EXPECT_EQ(sent[2].query, (std::vector<std::pair<std::string, std::string>>{{"q", "東京 & 大阪/=+%#1"}}));
  // An unusable locale falls back to zh-Hans, the same language that is used when no locale is
  // given.
  EXPECT_EQ(sent[2].header("x-custom-lang"), "zh-Hans");
}

TEST_F(RegionCommandsTest, BadInputIsAnsweredWithoutARequestAndTheCountryFirst) {
  struct Case {
    const char* command;
    Json args;
    const char* code;
  };
  // In the first search case both arguments are bad, since the one-letter query is too short as
  // well. The country's code must win.
  const Case cases[] = {
      {"list_region_cities", {{"countryCode", "C1"}}, "INVALID_REGION_COUNTRY"},
      {"list_region_cities", {{"countryCode", ""}}, "INVALID_REGION_COUNTRY"},
      {"search_region_cities", {{"countryCode", "CHN"}, {"query", "x"}}, "INVALID_REGION_COUNTRY"},
      {"search_region_cities", {{"countryCode", "CN"}, {"query", "x"}}, "INVALID_REGION_QUERY"},
      {"search_region_cities", {{"countryCode", "CN"}, {"query", std::string(101, 'x')}}, "INVALID_REGION_QUERY"},
  };
  for (const Case& c : cases) EXPECT_EQ(seen_by_page(page_.call(c.command, c.args)), c.code) << c.args;
  const std::string error = seen_by_page(page_.call("search_region_cities", {{"countryCode", "CN"}}));
  // An argument that is missing altogether fails earlier, while the arguments are read. Only the
  // start of that message is pinned, down to the colon; the rest may vary.
  EXPECT_EQ(error.rfind("invalid args `query` for command `search_region_cities`: ", 0), 0u) << error;
  EXPECT_TRUE(page_.fake.requests().empty());
}

TEST_F(RegionCommandsTest, RepliesAreReadUnderTheCapWithTheCommandsLabel) {
  const std::string path = "/v1/region/cities/CN";
  struct Case {
    const char* what;
    FakeReply reply;
    std::string answer;
  };
  // The limit is inclusive: "[]" with 1,048,574 spaces is exactly 1,048,576 bytes and still reads
  // as an empty list, and one byte more is refused. A single undecodable city fails the list even
  // next to a good one. A 401 gets the ordinary status text here, not AUTH_EXPIRED.
  const Case cases[] = {
      {"an envelope instead of an array", FakeReply::json(200, R"({"error":0,"data":[]})"),
       "城市列表返回了无法识别的结果"},
      {"one city with a null name", FakeReply::json(200, R"([{"name":null}])"), "城市列表返回了无法识别的结果"},
      {"a good city and one with null alternatenames",
       FakeReply::json(200, R"([{"name":"北京","latitude":39.9,"longitude":116.4,"timezone":"Asia/Shanghai"},)"
                            R"({"name":"上海","alternatenames":null,"latitude":31.2,"longitude":121.5,"timezone":"UTC"}])"),
       "城市列表返回了无法识别的结果"},
      {"a body one byte over 1 MiB", FakeReply::json(200, std::string(1'048'577, ' ')), "城市列表返回内容异常"},
      {"a body of exactly 1 MiB", FakeReply::json(200, "[]" + std::string(1'048'574, ' ')), "[]"},
      {"a 503 with a message", FakeReply::json(503, R"({"error":503,"message":" 维护中 "})"), " 维护中 "},
      {"a 503 with a page", FakeReply::text(503, "<html>busy</html>", "text/html"), "城市列表暂不可用（503）"},
      {"a 401 like any status", FakeReply::json(401, R"({"error":401})"), "城市列表暂不可用（401）"},
      {"dropped twice", FakeReply::dropped(), "REGION_CITIES_NETWORK_ERROR"},
  };
  // Each case answers one call, and three of them cost a second request: the two with status 503
  // and the dropped connection. Nine cases therefore leave twelve requests on the route.
  for (const Case& c : cases) {
    page_.fake.on("GET", path, c.reply);
    EXPECT_EQ(seen_by_page(page_.call("list_region_cities", {{"countryCode", "CN"}})), c.answer) << c.what;
  }
  // 503 and dropped connections were retried once; the others were not.
  EXPECT_EQ(page_.fake.requests("GET", path).size(), std::size(cases) + 3);

  // The first answer is a 503 and the second is good, so the retry must hide the failure from the
  // page completely.
  page_.fake.on_sequence("GET", "/v1/region/countries",
                         {FakeReply::json(503, "{}"), FakeReply::json(200, R"([{"iso":"fr","name":"France"}])")});
  EXPECT_EQ(seen_by_page(page_.call("list_region_countries", Json::object())),
            R"([{"geonameid":null,"iso":"FR","name":"France"}])");
  page_.fake.on("GET", "/v1/region/countries", FakeReply::dropped());
  // The fake drops the retry as well, so the call ends with the code of the countries command, not
  // that of the cities.
  EXPECT_EQ(seen_by_page(page_.call("list_region_countries", Json::object())), "REGION_COUNTRIES_NETWORK_ERROR");
  page_.fake.on("GET", "/v1/region/countries", FakeReply::json(500, ""));
  // With an empty body there is no message to pass on, so the answer is built from the command's
  // label and the status.
  EXPECT_EQ(seen_by_page(page_.call("list_region_countries", Json::object())), "国家列表暂不可用（500）");
}

}  // namespace
}  // namespace zuvo::calendar
