// Hexagram content and pictures against the loopback fake: the projection of
// the content reply (aliases, caps, line feeds, the explanation and the
// reading by life area), its request and failures, and the picture download
// with its checks by bytes, declared type and size.
#include "divination/hexagram_content.h"
#include "divination/hexagram_commands.h"

#include "divination/hexagram_test_support.h"
#include "support/signed_in.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo::divination {
namespace {

using test::FakeReply;
using test::ok_reply;
using test_support::HexagramPage;
using test_support::kJpegStart;
using test_support::kPngStart;
using test_support::kTinyWebp;

// Used for text at a limit counted in characters. 300,000 copies of 卦 take 900,000 bytes in UTF-8
// and are still accepted below, while 300,001 single-byte letters are refused, so a limit measured
// in bytes would fail that pair.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string kPicturePrefix = "https://docs.tevrando.com/vesko/64hexagram_";

// The content of `data` for hexagram 11 as the page receives it, or the error.
std::string content_of(const Json& data, std::uint8_t number = 11) {
  // The result is empty when the data is not for `number`. The plain word "nothing" cannot be
  // mistaken for a projection, because a dumped object starts with a brace.
  auto content = public_hexagram_content(data, number);
  return content ? Json(*content).dump() : "nothing";
}

// Takes its object by value, so the shared `kBase` stays as it is from case to case, and calls can
// be nested to set two members on one object.
Json with_member(Json value, const std::string& key, Json member) {
  value[key] = std::move(member);
  return value;
}

// The least a reply needs to be accepted for hexagram 11. Every member a case adds is then the
// sole reason for what it expects.
const Json kBase = {{"number", 11}};

TEST(HexagramContentTest, AFullReplyIsProjectedInTheWrittenOrder) {
  // The input mixes spellings and types on purpose. Snake-case and camel-case names both arrive,
  // 42 becomes the text "42" for `quanjie`, yet the 7 among the items is dropped. The C++ text
  // "\\n" is a backslash and an n, which the projection turns into a real line feed. The second
  // `yao` entry holds just a position and a health reading, so it does not appear in the result.
  const Json data = {
      {"zhanduan", "占断"},
      {"hexagramNumber", 99},  // `number` comes first and decides
      {"number", 11},
      {"name", "  地天泰 "},
      {"baihua", "第一行\\n第二行"},
      {"fallback", true},
      {"image_folk", kPicturePrefix + "folk/11.webp"},
      {"imageGuaxiang", kPicturePrefix + "guaxiang/11.webp"},
      {"jiexi",
       {{"explain", "解释"}, {"items", {" 一 ", 7, "", "二\\n三"}}, {"keXiang", "克象"}, {"tu_zhong", "图中"}}},
      {"quanjie", 42},
      {"requested_lang", "en"},
      {"yunshi", "运势"},
      {"zhanduanData",
       {{"gua", {{"事业", "升"}, {"ji", "吉"}, {"pos", "卦"}}},
        {"yao", {{{"pos", "初九"}, {"summary", "拔茅"}, {"财运", "进"}}, {{"position", "九二"}, {"身体", "安"}}}}}},
  };
  // Compares the whole text, so an extra member fails as well as a wrong one. Keys stand in
  // alphabetical order at each level, and life areas without a reading are written as null, not
  // left out.
  EXPECT_EQ(content_of(data),
            R"({"baihua":"第一行\n第二行","fallback":true,)"
            R"("imageFolk":"https://docs.tevrando.com/vesko/64hexagram_folk/11.webp",)"
            R"("imageGuaxiang":"https://docs.tevrando.com/vesko/64hexagram_guaxiang/11.webp",)"
            R"("jiexi":{"explain":"解释","items":["一","二\n三"],"keXiang":"克象","tuZhong":"图中"},)"
            R"("name":"地天泰","number":11,"quanjie":"42","requestedLang":"en","source":"remote","yunshi":"运势",)"
            R"("zhanduan":"占断","zhanduanData":{"gua":{"career":"升","fortune":null,"health":null,"ji":"吉",)"
            R"("position":"卦","relationship":null,"summary":null,"wealth":null},"yao":[{"career":null,"fortune":null,)"
            R"("health":null,"ji":null,"position":"初九","relationship":null,"summary":"拔茅","wealth":"进"}]}})");
}

TEST(HexagramContentTest, FieldRulesFollowTheirAliasesAndCaps) {
  // One character over the limit for an explanation item. The case with 8000 characters is its
  // counterpart just inside the limit.
  const std::string long_item(8001, 'x');
  Json forty = Json::array();
  // Numbering starts at 0, so when 32 items are kept the last one is "item 31", found at index 31.
  for (int i = 0; i < 40; ++i) forty.push_back("item " + std::to_string(i));
  Json ten_lines = Json::array();
  // The summary is needed: a line with no more than a position and health is discarded, and the
  // test of the limit of eight needs ten lines that would each be kept.
  for (int i = 1; i <= 10; ++i) ten_lines.push_back({{"pos", std::to_string(i)}, {"summary", "s"}});
  // A reading that is accepted when it stands alone. In the case where `zhanduan_data` is the text
  // "x", a null result can therefore come only from that spelling taking precedence, not from a
  // bad reading.
  const Json good_reading = {{"gua", {{"summary", "好"}}}};

  struct Case {
    const char* what;
    Json data;
    const char* pointer;  // where to look in the projection
    Json expected;
  };
  // Limits are mostly tried from the failing side, and a value that is too long gives null or the
  // default instead of being cut: a name of 201 characters becomes empty text. `fallback` is true
  // for the JSON value true, not for "true" or 1. Picture addresses must match scheme, host and
  // folder, and unlike the prose fields they keep a backslash followed by n unchanged.
  const std::vector<Case> cases = {
      {"number as decimal text", {{"hexagramNumber", "11"}}, "/number", 11},
      {"baihua of spaces", with_member(kBase, "baihua", "   "), "/baihua", nullptr},
      {"baihua over its cap", with_member(kBase, "baihua", std::string(300'001, 'a')), "/baihua", nullptr},
      {"baihua at its cap", with_member(kBase, "baihua", repeated("卦", 300'000)), "/baihua", repeated("卦", 300'000)},
      {"name missing", kBase, "/name", ""},
      {"name over 200", with_member(kBase, "name", std::string(201, 'n')), "/name", ""},
      {"fallback as text", with_member(kBase, "fallback", "true"), "/fallback", false},
      {"fallback as 1", with_member(kBase, "fallback", 1), "/fallback", false},
      {"requested language alias", with_member(kBase, "lang", "ja"), "/requestedLang", "ja"},
      {"requested language over 20", with_member(kBase, "requestedLang", std::string(21, 'a')), "/requestedLang",
       nullptr},
      {"forty items keep 32", with_member(kBase, "jiexi", {{"items", forty}}), "/jiexi/items/31", "item 31"},
      {"an item of 8001 is skipped",
       with_member(kBase, "jiexi", {{"items", {long_item, "kept"}}}),
       "/jiexi/items",
       {"kept"}},
      {"an item of 8000 is kept", with_member(kBase, "jiexi", {{"items", {std::string(8000, 'k')}}}), "/jiexi/items/0",
       std::string(8000, 'k')},
      {"ke_xiang before keXiang", with_member(kBase, "jiexi", {{"keXiang", "b"}, {"ke_xiang", "a"}}), "/jiexi/keXiang",
       "a"},
      {"an empty explanation", with_member(kBase, "jiexi", {{"items", {1, " "}}, {"explain", ""}}), "/jiexi", nullptr},
      {"an explanation that is no object", with_member(kBase, "jiexi", "解释"), "/jiexi", nullptr},
      {"zhanduan_data decides even when it is no object",
       with_member(with_member(kBase, "zhanduan_data", "x"), "zhanduanData", good_reading), "/zhanduanData", nullptr},
      {"zhanduanData alone", with_member(kBase, "zhanduanData", good_reading), "/zhanduanData/gua/summary", "好"},
      {"ten line readings keep 8", with_member(kBase, "zhanduanData", {{"yao", ten_lines}}),
       "/zhanduanData/yao/7/position", "8"},
      {"a line of position and health alone is none",
       with_member(kBase, "zhanduanData", {{"yao", {{{"pos", "1"}, {"health", "h"}}}}}), "/zhanduanData", nullptr},
      {"verdict over 32", with_member(kBase, "zhanduanData", {{"gua", {{"ji", std::string(33, 'j')}}}}),
       "/zhanduanData", nullptr},
      {"picture on another host", with_member(kBase, "imageFolk", "https://evil.example/vesko/64hexagram_folk/1.webp"),
       "/imageFolk", nullptr},
      {"picture over http", with_member(kBase, "imageFolk", "http://docs.tevrando.com/vesko/64hexagram_folk/1.webp"),
       "/imageFolk", nullptr},
      {"picture host as a prefix of another",
       with_member(kBase, "imageFolk", "https://docs.tevrando.com.evil.example/vesko/64hexagram_folk/1.webp"),
       "/imageFolk", nullptr},
      {"picture with a control character", with_member(kBase, "image_folk", kPicturePrefix + "folk/1\x7f.webp"),
       "/imageFolk", nullptr},
      {"picture keeps backslash-n as it is", with_member(kBase, "image_folk", kPicturePrefix + "folk/\\n.webp"),
       "/imageFolk", kPicturePrefix + "folk/\\n.webp"},
      {"picture outside the hexagram folders",
       with_member(kBase, "imageGuaxiang", "https://docs.tevrando.com/vesko/other/1.webp"), "/imageGuaxiang", nullptr},
  };
  for (const Case& c : cases) {
    auto content = public_hexagram_content(c.data, 11);
    // Stops the test here because the next line dereferences the result, which is undefined for an
    // empty optional.
    ASSERT_TRUE(content) << c.what;
    const Json projected = *content;
    // `at` throws when the path does not exist, so a member left out of the projection is not
    // taken for one that is null.
    EXPECT_EQ(projected.at(Json::json_pointer(c.pointer)), c.expected) << c.what;
  }
  // The table shows that index 31 is filled but not that index 32 is absent. The two size checks
  // settle that for the items and for the line readings.
  const Json forty_out = *public_hexagram_content(with_member(kBase, "jiexi", {{"items", forty}}), 11);
  EXPECT_EQ(forty_out["jiexi"]["items"].size(), 32u);
  const Json eight_out = *public_hexagram_content(with_member(kBase, "zhanduanData", {{"yao", ten_lines}}), 11);
  EXPECT_EQ(eight_out["zhanduanData"]["yao"].size(), 8u);

  // Content for another hexagram, or none named, is not this hexagram's.
  for (const Json& data : {Json{{"number", 12}}, Json{{"hexagramNumber", "12"}}, Json::object(),
                           Json{{"number", "eleven"}}, Json{{"number", 11.5}}, Json("11")}) {
    // 11.5 must not be rounded down to 11, and the bare text "11" is refused although the same
    // text is accepted as the value of `hexagramNumber`.
    EXPECT_FALSE(public_hexagram_content(data, 11)) << data.dump();
  }
}

TEST(HexagramContentTest, TheCommandAsksThePublicContentPathInTheLanguage) {
  HexagramPage page;
  page.sign_in();  // a session there is never sent
  page.fake.on("GET", "/v1/hexagram/content/11", ok_reply(R"({"number":11,"name":"泰"})"));
  // A reply with two members still gives the page the full set: the rest are null, apart from
  // `fallback`, which is false, and `source`, which is "remote".
  EXPECT_EQ(page.call("get_hexagram_content", {{"number", 11}, {"locale", "ja"}}),
            R"({"baihua":null,"fallback":false,"imageFolk":null,"imageGuaxiang":null,"jiexi":null,"name":"泰",)"
            R"("number":11,"quanjie":null,"requestedLang":null,"source":"remote","yunshi":null,"zhanduan":null,)"
            R"("zhanduanData":null})");
  const auto seen = page.fake.requests("GET", "/v1/hexagram/content/11");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("x-custom-lang"), "ja");
  EXPECT_FALSE(seen[0].header("authorization"));
  // The number travels in the path and the language in a header, so nothing is left for the query.
  EXPECT_TRUE(seen[0].query.empty());

  // A locale that is no language tag asks in simplified Chinese.
  EXPECT_EQ(Json::parse(page.call("get_hexagram_content", {{"number", 11}, {"locale", "en US"}}))["name"], "泰");
  // The first request, in Japanese, is still in the fake's record, so `back()` is needed to look
  // at the second one.
  EXPECT_EQ(page.fake.requests("GET", "/v1/hexagram/content/11").back().header("x-custom-lang"), "zh-Hans");
}

TEST(HexagramContentTest, FailuresAnswerTheirCodes) {
  // The run of x alone is 4,194,304 bytes, exactly 4 MiB, so the JSON around it is what takes the
  // body over the limit.
  const std::string big_data = R"({"number":11,"baihua":")" + std::string(4'194'304, 'x') + R"("})";
  struct Case {
    const char* what;
    std::vector<FakeReply> replies;
    std::string expected;
    std::size_t requests;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"refused with a message", {FakeReply::json(200, R"({"error":7,"message":"卦不存在"})")}, "卦不存在", 1});
  // A server message reaches the page only if it is usable. A blank one, or one of 241 characters,
  // is replaced by the fixed code.
  cases.push_back({"refused with a blank message",
                   {FakeReply::json(200, R"({"error":7,"message":"  "})")},
                   "HEXAGRAM_CONTENT_LOAD_FAILED",
                   1});
  cases.push_back({"refused with a message of 241",
                   {FakeReply::json(200, R"({"error":7,"message":")" + std::string(241, 'm') + R"("})")},
                   "HEXAGRAM_CONTENT_LOAD_FAILED",
                   1});
  cases.push_back({"no data", {FakeReply::json(200, R"({"error":0})")}, "HEXAGRAM_CONTENT_INVALID_RESPONSE", 1});
  cases.push_back({"another hexagram", {ok_reply(R"({"number":12})")}, "HEXAGRAM_CONTENT_INVALID_RESPONSE", 1});
  cases.push_back({"data that is no object", {ok_reply(R"("泰")")}, "HEXAGRAM_CONTENT_INVALID_RESPONSE", 1});
  cases.push_back({"a body over 4 MiB", {ok_reply(big_data)}, "卦象内容返回内容异常", 1});
  cases.push_back({"not JSON", {FakeReply::text(200, "<html>")}, "卦象内容返回了无法识别的结果", 1});
  // A 5xx status or a dropped connection is tried a second time. The refusals and unusable replies
  // above arrive with status 200 and are final after one request.
  cases.push_back({"a server error, asked twice", {FakeReply::json(503, "{}")}, "卦象内容暂不可用（503）", 2});
  cases.push_back({"a server error, then content",
                   {FakeReply::json(502, "{}"), ok_reply(R"({"number":11,"name":"泰"})")},
                   "泰",
                   2});
  cases.push_back({"no answer", {FakeReply::dropped()}, "HEXAGRAM_CONTENT_NETWORK_ERROR", 2});
  // Not const, because the replies are moved into the fake. A new page for each case starts the
  // request count at zero.
  for (Case& c : cases) {
    HexagramPage page;
    page.fake.on_sequence("GET", "/v1/hexagram/content/11", std::move(c.replies));
    std::string seen = page.call("get_hexagram_content", {{"number", 11}});
    // A success is JSON object text and a failure is bare text. Reducing a success to its name
    // lets one string comparison serve both kinds of case.
    if (seen.starts_with("{")) seen = Json::parse(seen)["name"];
    EXPECT_EQ(seen, c.expected) << c.what;
    EXPECT_EQ(page.fake.requests().size(), c.requests) << c.what;
  }

  HexagramPage page;
  for (int number : {0, 65, 255}) {
    EXPECT_EQ(page.call("get_hexagram_content", {{"number", number}}), "INVALID_HEXAGRAM_NUMBER") << number;
  }
  // 256 does not fit in eight bits, so it is refused while the arguments are read and gives a
  // different error from 255, which fits and then fails the range check of 1 to 64.
  EXPECT_TRUE(page.call("get_hexagram_content", {{"number", 256}}).starts_with("invalid args `number`"));
  EXPECT_TRUE(page.fake.requests().empty());
}

// ---- pictures ---------------------------------------------------------------

struct PictureCase {
  const char* what;
  FakeReply reply;
  std::string expected;  // the data URL's type, or the error
};

FakeReply picture(std::string bytes, std::string content_type) {
  return FakeReply::text(200, std::move(bytes), std::move(content_type));
}

// Empties the type that `text` filled in, so that the reply stands for one with no declared type.
FakeReply untyped_picture(std::string bytes) {
  FakeReply reply = FakeReply::text(200, std::move(bytes));
  reply.content_type.clear();
  return reply;
}

TEST(HexagramImageTest, ThePictureIsCheckedByItsBytesAgainstItsDeclaredType) {
  // Keeps the WebP start and pads with zero bytes up to the limit. The accepted case shows that
  // the check does not object to what follows the signature.
  std::string at_cap = kTinyWebp;
  at_cap.resize(kHexagramImageMaxBytes, '\0');
  std::string over_cap = at_cap + '\0';
  FakeReply sized_over_cap = picture(over_cap, "image/webp");  // announced: refused before the body
  // Sent in chunks, the body has no announced length, so its size shows only while it is being
  // read. The error then differs: INVALID_RESPONSE here, TOO_LARGE for an announced length.
  FakeReply chunked_over_cap = std::move(picture(over_cap, "image/webp")).chunked();

  std::vector<PictureCase> cases;
  cases.push_back({"WebP", picture(kTinyWebp, "image/webp"), "data:image/webp;base64,"});
  cases.push_back({"PNG with a parameter", picture(kPngStart, "image/png; charset=binary"), "data:image/png;base64,"});
  cases.push_back({"JPEG", picture(kJpegStart, " image/jpeg "), "data:image/jpeg;base64,"});
  cases.push_back({"no type must be WebP", untyped_picture(kTinyWebp), "data:image/webp;base64,"});
  cases.push_back({"no type and PNG bytes", untyped_picture(kPngStart), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"an empty type", picture(kTinyWebp, " ;x"), "data:image/webp;base64,"});
  cases.push_back(
      {"image/jpg is no type we know", picture(kJpegStart, "image/jpg"), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"a type in capitals", picture(kPngStart, "Image/PNG"), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"PNG declared, WebP bytes", picture(kTinyWebp, "image/png"), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"WebP declared, JPEG bytes", picture(kJpegStart, "image/webp"), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"an image type with script bytes", picture("<svg onload=alert(1)>", "image/svg+xml"),
                   "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"HTML as WebP", picture("<html></html>", "image/webp"), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  // A WebP signature spans 12 bytes: "RIFF", a four-byte size, then "WEBP". Eleven bytes end
  // inside it, as seven do in the eight-byte PNG signature below.
  cases.push_back(
      {"a WebP cut to 11 bytes", picture(kTinyWebp.substr(0, 11), "image/webp"), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back(
      {"a PNG cut to 7 bytes", picture(kPngStart.substr(0, 7), "image/png"), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"an empty body", picture("", "image/webp"), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"4 MiB exactly", picture(at_cap, "image/webp"), "data:image/webp;base64,"});
  cases.push_back({"a length over 4 MiB announced", std::move(sized_over_cap), "HEXAGRAM_IMAGE_TOO_LARGE"});
  cases.push_back({"a length of 1 TiB announced", FakeReply::endless(true), "HEXAGRAM_IMAGE_TOO_LARGE"});
  cases.push_back({"over 4 MiB unannounced", std::move(chunked_over_cap), "HEXAGRAM_IMAGE_INVALID_RESPONSE"});
  cases.push_back({"a body cut short", FakeReply::truncated(kTinyWebp), "HEXAGRAM_IMAGE_READ_FAILED"});
  cases.push_back({"not found", FakeReply::text(404, ""), "HEXAGRAM_IMAGE_LOAD_FAILED_404"});
  cases.push_back({"a redirect is not followed", FakeReply::redirect("https://evil.example/1.webp"),
                   "HEXAGRAM_IMAGE_LOAD_FAILED_302"});
  cases.push_back({"no answer", FakeReply::dropped(), "HEXAGRAM_IMAGE_NETWORK_ERROR"});
  for (PictureCase& c : cases) {
    HexagramPage page;
    page.fake.on("GET", "/vesko/64hexagram_guaxiang/11.webp", std::move(c.reply));
    const std::string seen = page.call("get_hexagram_image", {{"kind", "guaxiang"}, {"number", 11}});
    // A success is matched by its start alone, since the encoded picture can run to millions of
    // characters. The failure message is cut to 80 characters for the same reason.
    if (c.expected.starts_with("data:")) {
      ASSERT_TRUE(seen.starts_with(R"({"dataUrl":")" + c.expected)) << c.what << ": " << seen.substr(0, 80);
    } else {
      EXPECT_EQ(seen, c.expected) << c.what;
    }
  }
}

TEST(HexagramImageTest, TheRequestGoesToTheKindsFolderWithoutTokenOrLanguage) {
  HexagramPage page;
  page.sign_in();
  page.fake.on("GET", "/vesko/64hexagram_folk/64.webp", picture(kTinyWebp, "image/webp"));
  EXPECT_EQ(page.call("get_hexagram_image", {{"kind", "folk"}, {"number", 64}}),
            R"({"dataUrl":"data:image/webp;base64,UklGRhoAAABXRUJQVlA4TA0AAAAvAAAAEAcQERGIiP4HAA=="})");
  const auto seen = page.fake.requests("GET", "/vesko/64hexagram_folk/64.webp");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].header("authorization"));
  EXPECT_FALSE(seen[0].header("x-custom-lang"));
  EXPECT_TRUE(seen[0].header("user-agent").value_or("").starts_with("TevrandoDesktop/"));

  // A busy host is asked once more; the second answer is final.
  page.fake.on_sequence("GET", "/vesko/64hexagram_guaxiang/1.webp",
                        {FakeReply::text(503, ""), picture(kPngStart, "image/png")});
  EXPECT_TRUE(page.call("get_hexagram_image", {{"kind", "guaxiang"}, {"number", 1}})
                  .starts_with(R"({"dataUrl":"data:image/png;base64,)"));
  EXPECT_EQ(page.fake.requests("GET", "/vesko/64hexagram_guaxiang/1.webp").size(), 2u);

  // Without an origin set the pictures come from the documentation host itself.
  shell::AppHandle shipped{page.app.config_dir, page.app.api_origin, {}};
  // Takes the whole folder name, where the command takes just the kind "folk". The address is only
  // built and compared, so the test does not contact a real host.
  EXPECT_EQ(hexagram_image_url(shipped, "64hexagram_folk", 7), kPicturePrefix + "folk/7.webp");
}

TEST(HexagramImageTest, TheNumberIsCheckedBeforeTheKindAndNothingIsSent) {
  HexagramPage page;
  // The kind is matched exactly, without trimming or folding case. The fifth row has both
  // arguments wrong and must report the number, which fixes the order of the two checks.
  const std::pair<Json, std::string> cases[] = {
      {{{"kind", "Guaxiang"}, {"number", 1}}, "INVALID_HEXAGRAM_IMAGE_KIND"},
      {{{"kind", " folk"}, {"number", 1}}, "INVALID_HEXAGRAM_IMAGE_KIND"},
      {{{"kind", ""}, {"number", 1}}, "INVALID_HEXAGRAM_IMAGE_KIND"},
      {{{"kind", "../x"}, {"number", 1}}, "INVALID_HEXAGRAM_IMAGE_KIND"},
      {{{"kind", "Guaxiang"}, {"number", 0}}, "INVALID_HEXAGRAM_NUMBER"},
      {{{"kind", "folk"}, {"number", 65}}, "INVALID_HEXAGRAM_NUMBER"},
  };
  for (const auto& [args, code] : cases) EXPECT_EQ(page.call("get_hexagram_image", args), code) << args.dump();
  EXPECT_TRUE(page.call("get_hexagram_image", {{"number", 1}}).starts_with("invalid args `kind`"));
  EXPECT_TRUE(page.fake.requests().empty());
}

TEST(HexagramImageTest, TheDeclaredTypeIsTheHeadersMediaType) {
  // The value is cut at the semicolon and trimmed, so "\timage/png ; q=1" gives "image/png". A
  // header that is missing, empty or holds control or non-ASCII bytes counts as WebP instead of
  // failing, and the picture's bytes must then match that type.
  const std::pair<std::optional<std::string_view>, std::string_view> cases[] = {
      {std::nullopt, "image/webp"},        {"", "image/webp"},
      {"image/png", "image/png"},          {"\timage/png ; q=1", "image/png"},
      {"image/png\x01", "image/webp"},  // unreadable
      {"image/p\xc3\xa9ng", "image/webp"}, {";", "image/webp"},
  };
  for (const auto& [header, type] : cases) {
    EXPECT_EQ(hexagram_image_content_type(header), type) << header.value_or("(none)");
  }
}

}  // namespace
}  // namespace zuvo::divination
