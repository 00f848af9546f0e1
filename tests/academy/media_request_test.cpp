// The lesson scheme's request reading and reply assembly: path, lesson id,
// query, Range, the order in which a request is refused, and the headers of
// every reply.
#include "academy/media_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

namespace zuvo::academy {
namespace {

// Copying from begin to end takes the length from the body itself, so a zero byte would not cut
// the text short.
std::string body_text(const shell::SchemeResponse& reply) {
  return std::string(reply.body.begin(), reply.body.end());
}

// After the exact, case-sensitive prefix the rest must be one decimal number from 1 to 10,000,000.
// A single plus sign and leading zeros are accepted, so "+12" and "012" both give 12. A trailing
// slash or a further segment refuses the path. The twenty-digit number does not fit in 64 bits and
// must give nothing instead of wrapping round, while the smallest 64-bit value does fit and is
// refused for its range.
TEST(MediaRequestTest, LessonPathsAndIds) {
  const struct {
    const char* path;
    std::optional<std::int64_t> id;
  } cases[] = {
      {"/academy/lessons/12", 12},
      {"/academy/lessons/012", 12},
      {"/academy/lessons/+12", 12},
      {"/academy/lessons/1", 1},
      {"/academy/lessons/10000000", 10'000'000},
      {"/academy/lessons/10000001", std::nullopt},
      {"/academy/lessons/0", std::nullopt},
      {"/academy/lessons/-5", std::nullopt},
      {"/academy/lessons/12a", std::nullopt},
      {"/academy/lessons/+", std::nullopt},
      {"/academy/lessons/-", std::nullopt},
      {"/academy/lessons/++12", std::nullopt},
      {"/academy/lessons/ 12", std::nullopt},
      {"/academy/lessons/%31", std::nullopt},  // never decoded
      {"/academy/lessons/99999999999999999999", std::nullopt},
      {"/academy/lessons/-9223372036854775808", std::nullopt},
      {"/academy/lessons/", std::nullopt},
      {"/academy/lessons/12/", std::nullopt},
      {"/academy/lessons/7/video", std::nullopt},
      {"/academy/lesson/12", std::nullopt},
      {"/Academy/lessons/12", std::nullopt},
      {"/", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lesson_id_of_path(c.path), c.id) << c.path;
}

// The query runs from the first question mark to the hash, and a URI without a path yields "/". In
// "/a%2Fb?x#frag?y" the path stays "/a%2Fb" with its escape intact, the query is "x", and the
// question mark inside the fragment starts nothing.
TEST(MediaRequestTest, UriPartsAsReceived) {
  const struct {
    const char* uri;
    const char* path;
    const char* query;
  } cases[] = {
      {"zuvo-media://localhost/academy/lessons/7?locale=zh-Hans&preview=0", "/academy/lessons/7",
       "locale=zh-Hans&preview=0"},
      {"zuvo-media://elsewhere/academy/lessons/7", "/academy/lessons/7", ""},  // the host is not looked at
      {"zuvo-media://localhost", "/", ""},
      {"zuvo-media://localhost?preview=1", "/", "preview=1"},
      {"zuvo-media://localhost/a%2Fb?x#frag?y", "/a%2Fb", "x"},
      {"zuvo-media:/academy/lessons/7", "/academy/lessons/7", ""},
  };
  for (const auto& c : cases) {
    const auto parts = media_uri_parts(c.uri);
    EXPECT_EQ(parts.path, c.path) << c.uri;
    EXPECT_EQ(parts.query, c.query) << c.uri;
  }
}

// The last value is picked first and judged afterwards. "locale=ko&locale=" therefore ends as an
// empty locale and falls back to zh-Hans instead of returning to ko, and "preview=1&preview=true"
// ends as no preview. Names and values are compared exactly, so "Preview=1" and "preview=01" do
// not count.
TEST(MediaRequestTest, QueryLastLocaleWinsAndOnlyPreviewOneAsksForThePreview) {
  const struct {
    const char* query;
    const char* locale;
    bool preview;
  } cases[] = {
      {"", "zh-Hans", false},
      {"locale=en&preview=1", "en", true},
      {"preview=1&preview=true", "zh-Hans", false},
      {"preview=true&preview=1", "zh-Hans", true},
      {"locale=EN", "zh-Hans", false},
      {"locale=zh-Hant&locale=ko", "ko", false},
      {"locale=ko&locale=", "zh-Hans", false},
      {"locale=ko&locale", "ko", false},  // a piece without "=" is ignored
      {"Locale=ko&Preview=1", "zh-Hans", false},
      {"locale=th=x", "zh-Hans", false},
      {"preview=01", "zh-Hans", false},
      {"&&locale=ja&&", "ja", false},
  };
  for (const auto& c : cases) {
    const auto query = media_query(c.query);
    // The table holds the language after academy_media_locale has resolved it, so this row checks
    // the query reader and the fallback together.
    EXPECT_EQ(academy_media_locale(query.locale), c.locale) << c.query;
    EXPECT_EQ(query.preview, c.preview) << c.query;
  }
}

// Seven names are matched exactly, without trimming or case folding, and everything else in the
// table becomes zh-Hans. That is why "zh-hant" ends as zh-Hans and not as zh-Hant.
TEST(MediaRequestTest, MediaLanguages) {
  const struct {
    std::optional<std::string_view> locale;
    const char* media;
  } cases[] = {
      {std::nullopt, "zh-Hans"},
      {"", "zh-Hans"},
      {"en", "en"},
      {"es", "es"},
      {"ja", "ja"},
      {"ko", "ko"},
      {"th", "th"},
      {"zh-Hant", "zh-Hant"},
      {"zh-Hans", "zh-Hans"},
      {"zh-hant", "zh-Hans"},
      {"fr", "zh-Hans"},
      {" en", "zh-Hans"},
      {"en_US", "zh-Hans"},
      {"abcdefghijklmnopq", "zh-Hans"},
  };
  // The placeholder keeps a missing locale apart from an empty one in a failure message.
  for (const auto& c : cases) EXPECT_EQ(academy_media_locale(c.locale), c.media) << c.locale.value_or("<none>");
}

// A window spans at most 2,097,152 bytes, so its last byte is the first plus 2,097,151:
// "bytes=100-" becomes 100-2097251. A shorter request keeps its own end. The highest start allowed
// is 18446744073707454464, whose window ends exactly on the largest unsigned 64-bit number; one
// higher would overflow and is refused.
TEST(MediaRequestTest, RangeBecomesOneBoundedWindow) {
  const struct {
    // A missing header and an empty one differ: the first asks for the opening window, the second
    // is a malformed Range.
    std::optional<std::string_view> header;
    std::optional<std::string> upstream;  // nothing: 416
  } cases[] = {
      {std::nullopt, "bytes=0-2097151"},
      {"bytes=0-1", "bytes=0-1"},
      {"bytes=0-", "bytes=0-2097151"},
      {"bytes=100-", "bytes=100-2097251"},
      {"bytes=5000000-", "bytes=5000000-7097151"},
      {"bytes=0-99999999", "bytes=0-2097151"},
      {"bytes=7-7", "bytes=7-7"},
      {" \tbytes=+007-+9 ", "bytes=7-9"},
      {"bytes=18446744073707454464-", "bytes=18446744073707454464-18446744073709551615"},
      // A byte outside visible ASCII: read as no Range at all.
      {"bytes=10-5\x01", "bytes=0-2097151"},
      {"bytes=\x80-", "bytes=0-2097151"},
      {"bytes=5-\x7f", "bytes=0-2097151"},
      {"bytes=10-5", std::nullopt},
      {"bytes=-500", std::nullopt},
      {"bytes=0-1,5-6", std::nullopt},
      {"items=0-1", std::nullopt},
      {"Bytes=0-1", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"bytes=", std::nullopt},
      {"bytes=5", std::nullopt},
      {"bytes=+-5", std::nullopt},
      {"bytes=1-2-3", std::nullopt},
      {"bytes=1-+", std::nullopt},
      {"bytes=1-x", std::nullopt},
      {"bytes=1 -2", std::nullopt},
      {"bytes=18446744073707454465-", std::nullopt},
      {"bytes=18446744073709551616-", std::nullopt},
      {"bytes=0-18446744073709551616", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upstream_media_range(c.header), c.upstream) << c.header.value_or("<none>");
  }
}

// Builds a request with an empty body and runs it through the whole check. Headers keep the order
// given here, which the tests with repeated Range headers rely on.
MediaInput input(std::string method, std::string uri, shell::HeaderList headers = {}) {
  return academy_media_protocol_input(shell::SchemeRequest{std::move(method), std::move(uri), std::move(headers), {}});
}

// The method is checked first (405), then the lesson path (400), then the Range (416). Rows with
// several mistakes pin that order: a POST to an unknown path with a bad Range answers 405, and a
// GET for lesson 0 with the same Range answers 400.
TEST(MediaRequestTest, RequestChecksRunInOrderAndTheFirstFailureDecides) {
  const std::string lesson = "zuvo-media://localhost/academy/lessons/7?locale=ko&preview=1";
  const struct {
    MediaInput got;
    int status;
  } refused[] = {
      {input("POST", lesson), 405},
      {input("PUT", lesson), 405},
      {input("OPTIONS", lesson), 405},
      {input("get", lesson), 405},
      {input("POST", "zuvo-media://localhost/nothing", {{"Range", "items=1"}}), 405},
      {input("GET", "zuvo-media://localhost/academy/lessons/0", {{"Range", "items=1"}}), 400},
      {input("GET", "zuvo-media://localhost/academy/lessons/7/", {}), 400},
      {input("GET", lesson, {{"Range", "items=1"}}), 416},
      {input("GET", lesson, {{"RANGE", "bytes=9-1"}}), 416},
      // The first Range header decides.
      {input("GET", lesson, {{"range", "bytes=-1"}, {"range", "bytes=0-1"}}), 416},
  };
  for (const auto& c : refused) {
    // The variant holds either a status or an accepted request. Stopping here keeps std::get from
    // throwing when a request was accepted unexpectedly.
    ASSERT_TRUE(std::holds_alternative<int>(c.got));
    EXPECT_EQ(std::get<int>(c.got), c.status);
  }

  for (const char* method : {"GET", "HEAD"}) {
    // "junk" alone would be refused with 416, so acceptance shows that the second Range header is
    // not read. The lower-case and upper-case names in the rows above show that the header name is
    // matched without regard to case.
    auto got = input(method, lesson, {{"Accept", "*/*"}, {"Range", "bytes=100-"}, {"Range", "junk"}});
    ASSERT_TRUE(std::holds_alternative<AcademyMediaRequest>(got)) << method;
    const auto& request = std::get<AcademyMediaRequest>(got);
    EXPECT_EQ(request.locale, "ko");
    EXPECT_EQ(request.lesson_id, 7);
    EXPECT_TRUE(request.preview);
    EXPECT_EQ(request.range, "bytes=100-2097251");
  }
}

TEST(MediaRequestTest, RepliesCarryTheFixedHeadersFirst) {
  const auto error = academy_media_error(416);
  EXPECT_EQ(error.status, 416);
  EXPECT_EQ(body_text(error), "416");
  // The type of an error travels in the header list below, and the separate field stays empty.
  EXPECT_TRUE(error.content_type.empty());
  // Comparing the whole list fixes the order as well, and fails on an extra header.
  const shell::HeaderList expected{{"access-control-allow-origin", "zuvo://localhost"},
                                   {"cache-control", "no-store"},
                                   {"x-content-type-options", "nosniff"},
                                   {"content-type", "text/plain; charset=utf-8"}};
  EXPECT_EQ(error.headers, expected);

  const auto window = academy_media_response(206, {1, 2, 3}, {{"accept-ranges", "bytes"}, {"content-length", "3"}});
  EXPECT_EQ(window.status, 206);
  // The three fixed headers take places 0 to 2, so the caller's two follow at 3 and 4. The size is
  // asserted first because the next lines index the list.
  ASSERT_EQ(window.headers.size(), 5u);
  EXPECT_EQ(window.headers[3].first, "accept-ranges");
  EXPECT_EQ(window.headers[4].first, "content-length");
  EXPECT_EQ(window.body.size(), 3u);

  // A value the HTTP layer would refuse: a bare 500, nothing else.
  for (const std::string& bad :
       {std::string("bytes 0-1/2\r\nx-injected: 1"), std::string("a\nb"), std::string("a\0b", 3)}) {
    // The values hold a line break or a zero byte; the last is built with an explicit length,
    // since its text would otherwise end at the zero. Even the fixed headers are dropped and the
    // 206 is lost.
    const auto bare = academy_media_response(206, {1}, {{"content-range", bad}});
    EXPECT_EQ(bare.status, 500);
    EXPECT_TRUE(bare.headers.empty());
    EXPECT_TRUE(bare.body.empty());
  }
}

// A type starting with lower-case "video/" passes with its parameters. The others are replaced by
// plain application/octet-stream, which is why "; x=1" disappears. A control byte or a byte beyond
// ASCII spoils even a video type.
TEST(MediaRequestTest, ContentTypeIsAVideoTypeOrOctetStream) {
  const struct {
    std::optional<std::string_view> upstream;
    const char* sent;
  } cases[] = {
      {"video/mp4", "video/mp4"},
      {"video/webm; codecs=\"vp8\"", "video/webm; codecs=\"vp8\""},
      {"application/octet-stream", "application/octet-stream"},
      {"application/octet-stream; x=1", "application/octet-stream"},
      {"text/html", "application/octet-stream"},
      {"VIDEO/mp4", "application/octet-stream"},
      {"video/mp4\x01", "application/octet-stream"},
      {"video/\xe6\x96\x87", "application/octet-stream"},
      {"", "application/octet-stream"},
      {std::nullopt, "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(media_content_type(c.upstream), c.sent) << c.upstream.value_or("<none>");
}

// The address built here has the form that the request tests read back, with both parameters
// written out even at their defaults.
TEST(MediaRequestTest, VideoSourceUrl) {
  EXPECT_EQ(academy_video_source_url(7, std::nullopt, false),
            "zuvo-media://localhost/academy/lessons/7?locale=zh-Hans&preview=0");
  EXPECT_EQ(academy_video_source_url(10'000'000, "zh-Hant", true),
            "zuvo-media://localhost/academy/lessons/10000000?locale=zh-Hant&preview=1");
  // The locale must be a known language before it enters the address. "ko&preview=1" is not one,
  // so zh-Hans takes its place and the text cannot add a second preview parameter.
  EXPECT_EQ(academy_video_source_url(3, "ko&preview=1", false),
            "zuvo-media://localhost/academy/lessons/3?locale=zh-Hans&preview=0");
}

}  // namespace
}  // namespace zuvo::academy
