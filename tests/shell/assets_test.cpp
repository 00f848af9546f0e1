/*
 * Checks how packed frontend files are decompressed, how a URL is resolved to one of them, and
 * which content type and security policy go with the answer. Most tests compress literal text with
 * Brotli, put it in a fixture that owns the bytes, and query the table built over it, so the
 * fixture has to live as long as the table is used. Policy tests split the returned header into
 * directives and compare them with the configured policy, with named directives replaced. The last
 * tests go over the assets embedded in the program and recompute their hashes through OpenSSL, so
 * a mistake in the tested hashing can't confirm itself.
 */
#include "shell/assets.h"

#include <brotli/encode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base64.h"
#include "shell/config.h"

namespace zuvo::shell {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Optional;

// Converting char to uint8_t wraps modulo 256, so a byte such as \x89 arrives as 0x89 even where
// char is signed.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Copies the views but not their characters, so the result is valid only while the strings behind
// the span are.
std::vector<std::string_view> to_vector(std::span<const std::string_view> items) {
  return {items.begin(), items.end()};
}

// Empty content still gives a nonempty stream. That is what separates a valid empty file from the
// zero-byte streams that the tests expect to fail.
std::vector<std::uint8_t> brotli(std::string_view content, int quality = 5) {
  std::vector<std::uint8_t> stream(BrotliEncoderMaxCompressedSize(content.size()));
  std::size_t size = stream.size();
  // size goes in as the buffer's capacity and comes back as the number of bytes written, which the
  // resize below cuts the buffer to. The 22 is the base-2 logarithm of the compression window.
  EXPECT_TRUE(BrotliEncoderCompress(quality, 22, BROTLI_MODE_GENERIC, content.size(),
                                    reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                                    stream.data()));
  stream.resize(size);
  return stream;
}

// Drops the second half, so a decoder runs out of input before the stream ends. The callers
// compress 5000 or more characters first, and the by-value parameter leaves the caller's stream
// whole.
std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> stream) {
  stream.resize(stream.size() / 2);
  return stream;
}

// The stream in front stays complete: the decoder reaches a proper end with one byte left over, so
// only a loader that also checks for unused input turns it down.
std::vector<std::uint8_t> with_trailing_garbage(std::vector<std::uint8_t> stream) {
  stream.push_back('x');
  return stream;
}

const std::vector<std::uint8_t> kCorruptStream = bytes_of("not brotli");

// Independent of the code under test: OpenSSL's own digest and base64.
std::string expected_sha256_source(std::string_view content) {
  // The buffer has room for the longest digest OpenSSL knows; SHA-256 fills 32 bytes of it and
  // reports that through length.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EXPECT_EQ(
      EVP_Digest(content.data(), content.size(), digest.data(), &length, EVP_sha256(), nullptr), 1);
  // Base64 writes 4 characters for every 3 bytes begun, plus a terminating NUL: 32 digest bytes
  // become 44 characters. The returned length leaves out the NUL, so the string built from it does
  // too.
  std::array<unsigned char, 4 * EVP_MAX_MD_SIZE> encoded{};
  const int encoded_length =
      EVP_EncodeBlock(encoded.data(), digest.data(), static_cast<int>(length));
  // The single quotes belong to the source expression in a policy, so they are part of the
  // compared text.
  return "'sha256-" + std::string(encoded.begin(), encoded.begin() + encoded_length) + "'";
}

// Keeps a page's hash lists in vectors, so that the PageHashes entry made from it has storage to
// refer to. The views themselves point at string literals in the tests.
struct FixturePage {
  std::string_view key;
  std::vector<std::string_view> script_hashes;
  std::vector<std::string_view> style_hashes;
};

// Owns the storage that a FrontendAssetTable refers to.
class FixtureTable {
 public:
  // The arguments are moved into the members first, and the table entries are then built from the
  // members. Entries built from the parameters would refer to storage that is gone once the
  // constructor returns.
  explicit FixtureTable(std::map<std::string, std::vector<std::uint8_t>> streams,
                        std::vector<std::string_view> script_hashes = {},
                        std::vector<FixturePage> pages = {})
      : streams_(std::move(streams)),
        script_hashes_(std::move(script_hashes)),
        pages_(std::move(pages)) {
    // Walking the map yields the keys in ascending byte order, whatever order a test lists them
    // in.
    for (const auto& [key, stream] : streams_) assets_.push_back({key, stream});
    for (const FixturePage& page : pages_) {
      // These entries refer to vectors inside pages_, so pages_ must not grow or change after this
      // loop.
      page_hashes_.push_back({page.key, page.script_hashes, page.style_hashes});
    }
  }
  // A copied assets_ would still refer to the streams_ of the object it was copied from, so
  // copying is ruled out; declaring this also keeps the compiler from adding a move.
  FixtureTable(const FixtureTable&) = delete;
  FixtureTable& operator=(const FixtureTable&) = delete;

  // Hands out a view of this object's vectors. Calling it on a named fixture is fine within a
  // test, but the result must not outlive the fixture.
  FrontendAssetTable table() const { return {assets_, script_hashes_, page_hashes_}; }

 private:
  std::map<std::string, std::vector<std::uint8_t>> streams_;
  std::vector<std::string_view> script_hashes_;
  std::vector<FixturePage> pages_;
  std::vector<FrontendAsset> assets_;
  std::vector<PageHashes> page_hashes_;
};

// Splits a header value into name and sources, so "a b c; d" becomes {"a", "b c"} and {"d", ""}. A
// vector of pairs keeps order and duplicates, so a repeated or moved directive makes the
// comparison fail.
std::vector<std::pair<std::string, std::string>> parse_policy(std::string_view policy) {
  std::vector<std::pair<std::string, std::string>> directives;
  while (!policy.empty()) {
    // Without a further separator find returns npos, and substr then takes the whole rest as the
    // last directive.
    const std::string_view directive = policy.substr(0, policy.find("; "));
    // The last directive has no separator after it. With 3 characters left, directive.size() + 2
    // is 5, and remove_prefix beyond the end is undefined, hence the minimum.
    policy.remove_prefix(std::min(policy.size(), directive.size() + 2));
    const std::size_t space = directive.find(' ');
    directives.emplace_back(directive.substr(0, space),
                            space == std::string_view::npos ? "" : directive.substr(space + 1));
  }
  return directives;
}

// The configured policy with the given directives' sources replaced.
std::vector<std::pair<std::string, std::string>> configured_policy_with(
    const std::map<std::string_view, std::string>& changed) {
  std::vector<std::pair<std::string, std::string>> directives;
  for (const config::PolicyDirective& directive : config::kProductionPolicy) {
    // A replacement stands for the whole source list and isn't appended to it, so callers repeat
    // the configured sources such as 'self'. A name that matches no configured directive has no
    // effect.
    const auto it = changed.find(directive.name);
    directives.emplace_back(directive.name,
                            it != changed.end() ? it->second : std::string(directive.sources));
  }
  return directives;
}

TEST(FrontendAssetTable, LoadsTheDecompressedFile) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // Random bytes hardly shrink, so the compressed stream stays near 50,000 bytes and has to be fed
  // to the decoder in pieces. The repetitive text below is the reverse: a tiny stream that expands
  // to 300,000 bytes.
  std::string incompressible(50'000, '\0');
  for (char& c : incompressible) c = static_cast<char>(random());
  const std::string repetitive(300'000, 'a');
  const std::pair<std::string_view, std::string> cases[] = {
      {"empty", ""},
      {"short", "<p>hello</p>"},
      {"stream longer than one input buffer", incompressible},
      {"output of many output buffers", repetitive},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    const FixtureTable fixture({{"/file", brotli(content)}});
    // Optional requires a value to be present, so the empty case must give a file of zero bytes
    // and not nullopt.
    EXPECT_THAT(fixture.table().load_frontend_asset("/file"), Optional(bytes_of(content)));
  }
}

// A key that isn't in the table and a stream that can't be decoded fully give the same result,
// nullopt. Callers can therefore move on to another candidate without asking for the reason.
TEST(FrontendAssetTable, TreatsAbsentKeysAndBadStreamsAsMissing) {
  // One byte above the limit, in a perfectly valid stream, so size is the only ground for refusing
  // it.
  const std::string bomb(kMaxFrontendAssetSize + 1, '\0');
  const FixtureTable fixture({
      {"/Page.html", brotli("page")},
      {"/empty", {}},
      {"/corrupt", kCorruptStream},
      {"/truncated", truncated(brotli(std::string(5000, 'x') + "tail"))},
      {"/trailing", with_trailing_garbage(brotli("page"))},
      {"/bomb", brotli(bomb, 1)},
  });
  const FrontendAssetTable table = fixture.table();
  // The first five keys show that lookup is exact: case, the leading slash, a trailing slash and
  // the extension all count. The rest are bad streams, apart from the empty key.
  for (std::string_view key : {"/page.html", "Page.html", "/Page.html/", "/Page", "", "/empty",
                               "/corrupt", "/truncated", "/trailing", "/bomb"}) {
    EXPECT_EQ(table.load_frontend_asset(key), std::nullopt) << key;
  }
  // find looks at the key alone and doesn't decompress, so it returns the corrupt entry that
  // load_frontend_asset reports as missing.
  EXPECT_NE(table.find("/corrupt"), nullptr);
  EXPECT_EQ(table.find("/page.html"), nullptr);
}

// The bodies name the entry they come from, so comparing a body shows which of several candidates
// was picked. GoogleTest builds a new fixture object for each test.
class ServeFrontendRequest : public testing::Test {
 protected:
  // The groups sharing a stem, such as /both.html and /both/index.html, set up a choice between
  // candidates. The keys with one, two and three U+FFFD characters (EF BF BD) make the number of
  // replacements visible in the body. When adding keys, note that a hex escape swallows all hex
  // digits after it, so the next character must not be one.
  const FixtureTable fixture_{{
      {"/index.html", brotli("index page")},
      {"/assets/app.js", brotli("app script")},
      {"/settings.html", brotli("settings page")},
      {"/docs/index.html", brotli("docs page")},
      {"/both.html", brotli("both.html page")},
      {"/both/index.html", brotli("both/index.html page")},
      {"/raw", brotli("raw file")},
      {"/raw.html", brotli("raw.html page")},
      {"/zuvo-mark.png", brotli("\x89PNG\r\n\x1A\nmark")},
      {"/caf\xC3\xA9.txt", brotli("accented")},
      {"/\xF0\x9F\x98\x80.txt", brotli("emoji")},
      {"/\xEF\xBF\xBD.txt", brotli("one replacement")},
      {"/\xEF\xBF\xBD\xEF\xBF\xBD.txt", brotli("two replacements")},
      {"/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.txt", brotli("three replacements")},
      {"/%zz.txt", brotli("literal percent")},
      {"/corrupt", kCorruptStream},
      {"/corrupt.html", brotli("after corrupt")},
      {"/truncated", truncated(brotli(std::string(5000, 'x') + "tail"))},
      {"/truncated.html", {}},
      {"/truncated/index.html", brotli("after truncated")},
      {"/trailing", with_trailing_garbage(brotli("trailing"))},
      {"/trailing.html", brotli("after trailing")},
  }};
};

// The expected bodies fix the order of candidates: the path itself, the path plus .html, the path
// plus /index.html, then the main page. An entry that can't be loaded counts as absent: for
// /truncated the first stream breaks off, /truncated.html has zero bytes, and
// /truncated/index.html answers. A foreign scheme or host gets the main page, even if its path
// names an asset.
TEST_F(ServeFrontendRequest, ResolvesUrlsToAssets) {
  // The path ends at the first ? or #, whichever comes first. Invalid UTF-8 after percent-decoding
  // is replaced per ill-formed piece: %F0%9F%98 is the start of a valid character and becomes one
  // U+FFFD, while in %E0%80%AF the 80 can't follow E0, so each of the three bytes gets its own. An
  // incomplete escape such as %zz stays as written. A plain trailing slash is dropped, but %2F at
  // the end is not.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "index page"},
      {"zuvo://localhost", "index page"},
      {"zuvo://localhost/", "index page"},
      {"zuvo://localhost/index.html", "index page"},
      {"zuvo://localhost/?tab=2#top", "index page"},
      {"zuvo://localhost/assets/app.js?v=2#x", "app script"},
      {"zuvo://localhost/assets/app.js#x?v=2", "app script"},
      {"zuvo://localhost//assets/app.js", "app script"},
      {"zuvo://localhost/assets/", "index page"},
      {"zuvo://localhost/settings", "settings page"},
      {"zuvo://localhost/settings/", "settings page"},
      {"zuvo://localhost/settings%2F", "index page"},
      {"zuvo://localhost/Settings", "index page"},
      {"zuvo://localhost/docs", "docs page"},
      {"zuvo://localhost/both", "both.html page"},
      {"zuvo://localhost/raw", "raw file"},
      {"zuvo://localhost/unknown-view", "index page"},
      {"zuvo://localhost/%7Auvo-mark.png", "\x89PNG\r\n\x1A\nmark"},
      {"zuvo://localhost/%7auvo-mark.png", "\x89PNG\r\n\x1A\nmark"},
      {"zuvo://localhost/caf%C3%A9.txt", "accented"},
      {"zuvo://localhost/%F0%9F%98%80.txt", "emoji"},
      {"zuvo://localhost/%FF.txt", "one replacement"},
      {"zuvo://localhost/%E2%82.txt", "one replacement"},        // truncated sequence
      {"zuvo://localhost/%F0%9F%98.txt", "one replacement"},     // truncated sequence
      {"zuvo://localhost/%C0%AF.txt", "two replacements"},       // overlong
      {"zuvo://localhost/%E0%80%AF.txt", "three replacements"},  // overlong
      {"zuvo://localhost/%ED%A0%80.txt", "three replacements"},  // surrogate
      {"zuvo://localhost/%F4%90%80.txt", "three replacements"},  // beyond U+10FFFF
      {"zuvo://localhost/%zz.txt", "literal percent"},
      {"zuvo://localhost/%2", "index page"},
      {"zuvo://localhost/%", "index page"},
      {"zuvo://localhost/corrupt", "after corrupt"},
      {"zuvo://localhost/truncated", "after truncated"},
      {"zuvo://localhost/trailing", "after trailing"},
      {"https://evil.example/assets/app.js", "index page"},
      {"zuvo://other/assets/app.js", "index page"},
  };
  for (const auto& [url, body] : cases) {
    const std::optional<FrontendResponse> response = serve_frontend_request(fixture_.table(), url);
    // Ends the test on an empty result, because the next line dereferences it.
    ASSERT_TRUE(response) << url;
    EXPECT_EQ(text_of(response->body), body) << url;
  }
}

TEST_F(ServeFrontendRequest, AnswersContentTypeAndPolicyOnlyForPages) {
  const std::optional<FrontendResponse> script =
      serve_frontend_request(fixture_.table(), "zuvo://localhost/assets/app.js");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->content_type, "text/javascript");
  EXPECT_EQ(script->content_security_policy, std::nullopt);

  const std::optional<FrontendResponse> image =
      serve_frontend_request(fixture_.table(), "zuvo://localhost/%7Auvo-mark.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->content_type, "image/png");
  EXPECT_EQ(image->content_security_policy, std::nullopt);

  // This URL has no extension, so text/html has to come from the key it was resolved to,
  // /settings.html.
  const std::optional<FrontendResponse> page =
      serve_frontend_request(fixture_.table(), "zuvo://localhost/settings");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->content_type, "text/html");
  // Only the presence of a policy matters here; its directives are compared in the PagePolicy
  // tests.
  EXPECT_TRUE(page->content_security_policy);
}

// The main page is the last candidate for an unmatched path, so when it can't be loaded such
// requests have no answer. Assets with a key of their own don't depend on it.
TEST(ServeFrontendRequestWithoutMainPage, FailsOnlyWhenTheMainPageCannotBeLoaded) {
  // The first element spells out the pair type because the list's type is deduced from it; the
  // second can then be a bare brace list.
  for (const auto& [name, index] :
       {std::pair<std::string_view, std::vector<std::uint8_t>>{"corrupt", kCorruptStream},
        {"truncated", truncated(brotli(std::string(5000, 'x')))}}) {
    SCOPED_TRACE(name);
    const FixtureTable fixture({{"/index.html", index}, {"/app.js", brotli("app")}});
    EXPECT_EQ(serve_frontend_request(fixture.table(), "zuvo://localhost/"), std::nullopt);
    // No entry matches /view, so this reaches the broken main page through the fallback and not by
    // its own key.
    EXPECT_EQ(serve_frontend_request(fixture.table(), "zuvo://localhost/view"), std::nullopt);
    EXPECT_TRUE(serve_frontend_request(fixture.table(), "zuvo://localhost/app.js"));
  }
  const FixtureTable missing({{"/app.js", brotli("app")}});
  EXPECT_EQ(serve_frontend_request(missing.table(), ""), std::nullopt);
  EXPECT_TRUE(serve_frontend_request(missing.table(), "zuvo://localhost/app.js"));
}

TEST(PagePolicy, AdmitsTheTableScriptsAndThePageInlineElements) {
  // The hashes are made-up text, not digests of the pages. They can turn up in the policy only if
  // it is put together from the table's lists and not by hashing the served body.
  const FixtureTable fixture(
      {
          {"/index.html", brotli("<script>boot()</script>")},
          {"/plain.html", brotli("<p>plain</p>")},
          {"/styled.html", brotli("<style>p{}</style>")},
      },
      {"'sha256-app='", "'sha256-vendor='"},
      {
          {"/index.html", {"'sha256-boot='"}, {}},
          {"/styled.html", {}, {"'sha256-p='", "'sha256-q='"}},
      });
  // The table's script hashes come before the page's own, and /plain.html, which has no page
  // entry, gets just the former. Additions to style-src matter beyond the hash itself: browsers
  // ignore 'unsafe-inline' once a hash or nonce is listed, so a page without inline styles must
  // keep the configured list.
  const std::pair<std::string_view, std::map<std::string_view, std::string>> cases[] = {
      {"zuvo://localhost/",
       {{"script-src", "'self' 'sha256-app=' 'sha256-vendor=' 'sha256-boot='"}}},
      {"zuvo://localhost/plain", {{"script-src", "'self' 'sha256-app=' 'sha256-vendor='"}}},
      {"zuvo://localhost/styled",
       {{"script-src", "'self' 'sha256-app=' 'sha256-vendor='"},
        {"style-src", "'self' 'unsafe-inline' 'sha256-p=' 'sha256-q='"}}},
  };
  for (const auto& [url, changed] : cases) {
    const std::optional<FrontendResponse> response = serve_frontend_request(fixture.table(), url);
    ASSERT_TRUE(response) << url;
    ASSERT_TRUE(response->content_security_policy) << url;
    EXPECT_THAT(parse_policy(*response->content_security_policy),
                ElementsAreArray(configured_policy_with(changed)))
        << url;
    EXPECT_FALSE(response->content_security_policy->ends_with(';'));
  }
}

TEST(PagePolicy, LeavesDirectivesWithoutAdditionsAsConfigured) {
  // With no script hashes, page entries or placeholders there is nothing to add, so even
  // script-src has to read as configured.
  const FixtureTable fixture({{"/index.html", brotli("<p>static</p>")}});
  const std::optional<FrontendResponse> response = serve_frontend_request(fixture.table(), "");
  ASSERT_TRUE(response);
  ASSERT_TRUE(response->content_security_policy);
  EXPECT_THAT(parse_policy(*response->content_security_policy),
              ElementsAreArray(configured_policy_with({})));
}

TEST(PagePolicy, GivesEachResponseFreshNoncesForThePlaceholders) {
  // Two scripts share one placeholder and the style has another, which lets the test tell a nonce
  // per kind from a nonce per element.
  const std::string page =
      std::string("<script nonce=\"") + std::string(config::kScriptNoncePlaceholder) +
      "\">a()</script><script nonce=\"" + std::string(config::kScriptNoncePlaceholder) +
      "\">b()</script><style nonce=\"" + std::string(config::kStyleNoncePlaceholder) +
      "\">p{}</style>";
  const FixtureTable fixture({{"/index.html", brotli(page)}}, {"'sha256-app='"},
                             {{"/index.html", {"'sha256-a='"}, {"'sha256-p='"}}});

  std::vector<std::string> script_nonces;
  for (int request = 0; request < 2; ++request) {
    const std::optional<FrontendResponse> response =
        serve_frontend_request(fixture.table(), "zuvo://localhost/");
    ASSERT_TRUE(response);
    const std::string body = text_of(response->body);
    EXPECT_EQ(body.find(config::kScriptNoncePlaceholder), std::string::npos);
    EXPECT_EQ(body.find(config::kStyleNoncePlaceholder), std::string::npos);

    std::vector<std::string> nonces;
    // Group 1 is the text between the quotes. Matches come in document order, so entries 0 and 1
    // belong to the scripts and entry 2 to the style.
    const std::regex nonce_attribute("nonce=\"([^\"]*)\"");
    // The iterator refers to both body and the regex without copying them, so both are named
    // locals that outlive the loop.
    for (auto it = std::sregex_iterator(body.begin(), body.end(), nonce_attribute);
         it != std::sregex_iterator(); ++it) {
      nonces.push_back((*it)[1]);
    }
    // Stops here on a wrong count, since the lines below index up to 2.
    ASSERT_EQ(nonces.size(), 3u);
    // Both scripts carry the same value because the policy lists a single script nonce; a
    // different one on the second script would get it blocked.
    EXPECT_EQ(nonces[0], nonces[1]);
    EXPECT_NE(nonces[0], nonces[2]);
    for (const std::string& nonce : nonces) {
      const auto decoded = platform::base64_decode(nonce);
      ASSERT_TRUE(decoded) << nonce;
      // The 16 bytes are the random part, which base64 writes as 24 characters.
      EXPECT_EQ(decoded->size(), 16u);
    }

    ASSERT_TRUE(response->content_security_policy);
    // The order is part of the expectation: configured sources, then the nonce, then the table's
    // hashes, then the page's. The nonces are taken from the body, which ties the header to the
    // page sent with it.
    EXPECT_THAT(parse_policy(*response->content_security_policy),
                ElementsAreArray(configured_policy_with({
                    {"script-src", "'self' 'nonce-" + nonces[0] + "' 'sha256-app=' 'sha256-a='"},
                    {"style-src", "'self' 'unsafe-inline' 'nonce-" + nonces[2] + "' 'sha256-p='"},
                })));
    script_nonces.push_back(nonces[0]);
  }
  // A failed ASSERT in the loop would have left the test, so both entries exist here. Equal values
  // would mean a nonce is reused between responses.
  EXPECT_NE(script_nonces[0], script_nonces[1]);
}

TEST(ContentTypeFor, SniffsImagesThenFallsBackToTheExtension) {
  using namespace std::string_view_literals;
  const std::string_view png = "\x89PNG\r\n\x1A\n...."sv;
  // The suffix keeps the full length. Converted from a plain char pointer, the text would end at
  // the first \0, before WEBP.
  const std::string_view webp = "RIFF\x10\0\0\0WEBPVP8 "sv;
  // A recognized image signature wins over the extension, so /a.js with a GIF body is image/gif,
  // but .svg keeps its own type even over PNG bytes. RIFF alone isn't enough: WEBP must stand at
  // offset 8, so a WAVE file and the 11-byte body ending in WEB both miss. Only the last extension
  // counts, which leaves /a.js.map without a known type.
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      {"/a.png", png, "image/png"},
      {"/photo", "\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"/a.js", "GIF89a..", "image/gif"},
      {"/a.bin", "GIF87a..", "image/gif"},
      {"/a.txt", webp, "image/webp"},
      {"/sound.bin", "RIFF\x10\0\0\0WAVEfmt "sv, "application/octet-stream"},
      {"/short", "RIFF\x10\0\0\0WEB"sv, "application/octet-stream"},
      {"/logo.svg", png, "image/svg+xml"},
      {"/a.png", "\x89PNG", "image/png"},
      {"/a.webp", "", "image/webp"},
      {"/a.jpg", "", "image/jpeg"},
      {"/a.jpeg", "", "image/jpeg"},
      {"/a.gif", "", "image/gif"},
      {"/index.html", "<p>", "text/html"},
      {"/a.js", "x", "text/javascript"},
      {"/a.mjs", "x", "text/javascript"},
      {"/a.css", "p{}", "text/css"},
      {"/a.json", "{}", "application/json"},
      {"/f.woff2", "wOF2", "font/woff2"},
      {"/f.woff", "wOFF", "font/woff"},
      {"/f.ttf", "", "font/ttf"},
      {"/favicon.ico", "", "image/x-icon"},
      {"/robots.txt", "", "text/plain"},
      {"/m.wasm", "\0asm"sv, "application/wasm"},
      {"/a.js.map", "{}", "application/octet-stream"},
      {"/noext", "text", "application/octet-stream"},
  };
  for (const auto& [key, body, type] : cases) {
    EXPECT_EQ(content_type_for(key, bytes_of(body)), type) << key;
  }
}

TEST(Sha256Source, HashesTheExactContent) {
  // A default string_view has a null data pointer and length zero, so the digest has to work with
  // no bytes to read.
  EXPECT_EQ(sha256_source(std::string_view()),
            "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(sha256_source("alert('Hello, world.');"),
            "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
  // The byte overload must agree with the text overload, as the same content can reach either
  // form.
  EXPECT_EQ(sha256_source(bytes_of("alert('Hello, world.');")),
            "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

TEST(FindInlineElements, TakesTheTextOfInlineScriptsAndStyles) {
  using Texts = std::vector<std::string_view>;
  // An entry is the exact text between the tags, whitespace included, because a policy hash covers
  // those exact bytes. A src attribute in any form, even without a value, excludes a script, while
  // data-src or src inside a quoted value doesn't. An empty script still yields one empty entry.
  // At the end of input an open script gives the remaining text, but an unfinished tag or comment
  // gives nothing.
  const std::tuple<std::string_view, Texts, Texts> cases[] = {
      {"<p>no inline elements</p>", {}, {}},
      {"<script>a()</script>", {"a()"}, {}},
      {"<SCRIPT type=module>b()</Script >", {"b()"}, {}},
      {"<script\n>c()</script\t>", {"c()"}, {}},
      {"<script></script>", {""}, {}},
      {"<script src=\"/x.js\"></script><script>d()</script>", {"d()"}, {}},
      {"<script SRC=/x.js></script>", {}, {}},
      {"<script/src=x.js></script>", {}, {}},
      {"<script async src></script>", {}, {}},
      {"<script data-src=\"x\">e()</script>", {"e()"}, {}},
      {"<script title='src > x'>f()</script>", {"f()"}, {}},
      {"<script>if (a </scripts) {}</script>", {"if (a </scripts) {}"}, {}},
      {"<script>g('</style>')</script><style>p{}</style>", {"g('</style>')"}, {"p{}"}},
      {"<style>p{}</style><style media=print>\n q{} </style>", {}, {"p{}", "\n q{} "}},
      {"<!-- <script>h()</script> --><script>i()</script>", {"i()"}, {}},
      {"<div title=\"<script>j()</script>\"></div>", {}, {}},
      {"<scripts>k()</scripts>", {}, {}},
      {"<script>unterminated", {"unterminated"}, {}},
      {"<script type=\"module", {}, {}},
      {"<!-- unterminated <script>l()</script>", {}, {}},
  };
  for (const auto& [html, scripts, styles] : cases) {
    const InlineElements found = find_inline_elements(html);
    EXPECT_THAT(found.scripts, ElementsAreArray(scripts)) << html;
    EXPECT_THAT(found.styles, ElementsAreArray(styles)) << html;
  }
}

TEST(EmbeddedFrontendAssets, HoldsTheMainPage) {
  EXPECT_TRUE(embedded_frontend_assets().load_frontend_asset("/index.html"));
  const std::optional<FrontendResponse> response =
      serve_frontend_request(embedded_frontend_assets(), "zuvo://localhost/");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->content_type, "text/html");
}

// Compares the hashes stored in the embedded table with ones computed here from the decompressed
// files, so a stale or missing hash fails the test before a browser would block the script.
TEST(EmbeddedFrontendAssets, HashesEveryScriptAndInlineElement) {
  const FrontendAssetTable& table = embedded_frontend_assets();
  std::vector<std::string> script_hashes;
  std::vector<std::string_view> pages;
  for (const FrontendAsset& asset : table.assets()) {
    const std::optional<std::vector<std::uint8_t>> content = table.load_frontend_asset(asset.key);
    ASSERT_TRUE(content) << asset.key;
    if (asset.key.ends_with(".js"))
      script_hashes.push_back(expected_sha256_source(text_of(*content)));
    // From here on only pages are handled; other files aren't expected to have a page entry.
    if (!asset.key.ends_with(".html")) continue;
    pages.push_back(asset.key);
    // A page needs an entry even without inline elements; both of its lists are then empty.
    const PageHashes* page = table.find_page(asset.key);
    ASSERT_NE(page, nullptr) << asset.key;
    const std::string html = text_of(*content);
    std::vector<std::string> inline_scripts;
    std::vector<std::string> inline_styles;
    // The loop ranges over a member of the temporary, which keeps the whole temporary alive until
    // the loop ends.
    for (std::string_view script : find_inline_elements(html).scripts) {
      inline_scripts.push_back(expected_sha256_source(script));
    }
    for (std::string_view style : find_inline_elements(html).styles) {
      inline_styles.push_back(expected_sha256_source(style));
    }
    // Compared in document order with repeats kept, so two identical inline scripts call for two
    // equal hashes.
    EXPECT_THAT(to_vector(page->script_hashes), ElementsAreArray(inline_scripts)) << asset.key;
    EXPECT_THAT(to_vector(page->style_hashes), ElementsAreArray(inline_styles)) << asset.key;
  }
  // The order of the table's script hashes is left open, unlike that of the page lists above.
  EXPECT_THAT(to_vector(table.script_hashes()), testing::UnorderedElementsAreArray(script_hashes));
  std::vector<std::string_view> page_keys;
  for (const PageHashes& page : table.page_hashes()) page_keys.push_back(page.key);
  // Also catches a page entry whose key has no HTML file, and requires the entries to follow the
  // order of the assets.
  EXPECT_THAT(page_keys, ElementsAreArray(pages));
}

}  // namespace
}  // namespace zuvo::shell
