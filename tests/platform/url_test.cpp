// The URL parser against the URL Standard's own examples and the cases the
// documentation-host checks lean on, then against Node's WHATWG URL over a
// generated corpus (tests/platform/url_corpus.mjs, fixed seed).
#include "platform/json.h"
#include "platform/url.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::platform {
namespace {

constexpr std::string_view kInvalid = "<invalid>";
constexpr std::string_view kUnsupported = "<unsupported>";

// The serialisation, or which refusal.
std::string outcome(std::string_view input) {
  UrlParseError error = UrlParseError::Invalid;
  auto url = parse_url(input, &error);
  if (url) return url->href();
  return std::string(error == UrlParseError::Invalid ? kInvalid : kUnsupported);
}

struct Case {
  std::string_view input;
  std::string_view expected;
};

TEST(UrlParser, SerialisesAsTheStandardSays) {
  const Case cases[] = {
      // The standard's examples without a base URL.
      {"https:example.org", "https://example.org/"},
      {"https://////example.com///", "https://example.com///"},
      {"https://example.com/././foo", "https://example.com/foo"},
      {"https://user:password@example.org/", "https://user:password@example.org/"},
      {"https://example.org/foo bar", "https://example.org/foo%20bar"},
      {"https://EXAMPLE.com/../x", "https://example.com/x"},
      {"https://ex ample.org/", kInvalid},
      {"example", kInvalid},
      {"https://example.com:demo", kInvalid},
      {"http://[www.example.com]/", kInvalid},
      {"https://example.org//", "https://example.org//"},
      {"https://example.com/[]?[]#[]", "https://example.com/[]?[]#[]"},
      {"https://example/%?%#%", "https://example/%?%#%"},
      {"https://example/%25?%25#%25", "https://example/%25?%25#%25"},
      // Hosts: domains, IPv4 in every notation, IPv6 compressed.
      {"https://0/", "https://0.0.0.0/"},
      {"https://0xffffffff/", "https://255.255.255.255/"},
      {"https://0x100000000/", kInvalid},
      {"https://127.1/", "https://127.0.0.1/"},
      {"https://0x7f.0.0.1/", "https://127.0.0.1/"},
      {"https://017700000001/", "https://127.0.0.1/"},
      {"https://1.2.3.4./", "https://1.2.3.4/"},
      {"https://09/", kInvalid},
      {"https://example.255/", kInvalid},
      {"https://example^example/", kInvalid},
      {"https://ex%41mple.ORG/", "https://example.org/"},
      {"https://a%2Fb/", kInvalid},
      {"https://[0:0::1]/", "https://[::1]/"},
      {"https://[0:f:0:0:f:f:0:0]/", "https://[0:f::f:f:0:0]/"},
      {"https://[::ffff:192.168.0.1]/", "https://[::ffff:c0a8:1]/"},
      {"https://[0:0::1%5D/", kInvalid},
      {"https://[0:0::%31]/", kInvalid},
      {"https://[1::2::3]/", kInvalid},
      {"https://@example.org/", "https://example.org/"},
      {"https://user@/", kInvalid},
      {"https://a:b@c:d@e/", "https://a:b%40c%3Ad@e/"},
      // Ports: the scheme's default is dropped, leading zeros read as a number.
      {"https://a:443/", "https://a/"},
      {"https://a:0443/", "https://a/"},
      {"http://a:443/", "http://a:443/"},
      {"ws://a:80/", "ws://a/"},
      {"ftp://a:21/", "ftp://a/"},
      {"https://a:/", "https://a/"},
      {"https://a:65536/", kInvalid},
      {"https://a:1x/", kInvalid},
      // Paths: dot segments (also percent-encoded), backslashes, encoding.
      {"https://a/b/c/%2e%2E/d", "https://a/b/d"},
      {"https://a/b/.%2e/c", "https://a/c"},
      {"https://a/b/%2e/c", "https://a/b/c"},
      {"https://a/b/..", "https://a/"},
      {"https://a/../../x", "https://a/x"},
      {"https://a/...", "https://a/..."},
      {"https:\\\\a\\b\\..\\c", "https://a/c"},
      {"https://a/ä{`}^|", "https://a/%C3%A4%7B%60%7D^|"},
      {"https://a/?'\" <>`", "https://a/?%27%22%20%3C%3E`"},
      {"https://a/#\" <>`'", "https://a/#%22%20%3C%3E%60'"},
      {"https://a/?", "https://a/?"},
      {"https://a/#", "https://a/#"},
      // Trimming: C0 controls and spaces at the ends, tabs and newlines anywhere.
      {"\x01 https://a/b \x1f", "https://a/b"},
      {"ht\ttps://a/\nb\r", "https://a/b"},
      // Other schemes keep an opaque host and path as written.
      {"git://github.com/whatwg/url.git", "git://github.com/whatwg/url.git"},
      {"foo://EXAMPLE.COM/x", "foo://EXAMPLE.COM/x"},
      {"foo://example%2Ecom/", "foo://example%2Ecom/"},
      {"urn:isbn:9780307476463", "urn:isbn:9780307476463"},
      {"web+demo:/.//not-a-host/", "web+demo:/.//not-a-host/"},
      {"web+demo:/path/..//not-a-host/", "web+demo:/.//not-a-host/"},
      {"zuvo-media://localhost/academy/lessons/7?locale=zh-Hans&preview=0",
       "zuvo-media://localhost/academy/lessons/7?locale=zh-Hans&preview=0"},
      // Outside what this parser reads.
      {"file:///C|/demo", kUnsupported},
      {"https://faß.example/", kUnsupported},
      {"https://%E4%BD%A0/", kUnsupported},
      {"https://xn--fa-hia.example/", kUnsupported},
      {std::string_view("https://a/\xC3", 11), kInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(outcome(c.input), c.expected);
  }
}

TEST(UrlParser, HandsTheChecksTheParsedParts) {
  auto url = parse_url(" HTTPS://u:p@DOCS.Example.COM:0443/app/../a%2fb?q=1#f ");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "https");
  EXPECT_TRUE(url->is_special());
  EXPECT_EQ(url->username, "u");
  EXPECT_EQ(url->password, "p");
  EXPECT_EQ(url->host, "docs.example.com");
  EXPECT_EQ(url->port, std::nullopt);
  EXPECT_EQ(url->pathname(), "/a%2fb");
  EXPECT_EQ(url->query, "q=1");
  EXPECT_EQ(url->fragment, "f");

  auto bare = parse_url("https://docs.example.com:8443/x#");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->port, 8443);
  EXPECT_EQ(bare->fragment, "") << "a bare # is an empty fragment, not none";
  EXPECT_EQ(bare->query, std::nullopt);

  auto opaque = parse_url("mailto:someone@example.org");
  ASSERT_TRUE(opaque);
  EXPECT_EQ(opaque->host, std::nullopt);
  EXPECT_EQ(opaque->pathname(), "someone@example.org");
}

// Where the corpus may meet a refusal of ours: names that need the IDNA tables.
bool needs_idna(std::string_view input) {
  std::string lower;
  for (char c : input) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower.find("xn--") != std::string::npos) return true;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (static_cast<unsigned char>(input[i]) >= 0x80) return true;
    if (input[i] == '%' && i + 1 < input.size() && std::string_view("89abcdefABCDEF").find(input[i + 1]) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

std::string corpus_from_node() {
  const std::string command =
      std::string("'") + ZUVO_NODE_PROGRAM + "' '" + ZUVO_TEST_FIXTURES_DIR + "/platform/url_corpus.mjs'";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char chunk[65536];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
  if (pclose(pipe) != 0) return {};
  return out;
}

TEST(UrlParser, AgreesWithNodeOnAGeneratedCorpus) {
  const std::string corpus = corpus_from_node();
  ASSERT_FALSE(corpus.empty()) << "the corpus generator did not run";
  std::istringstream lines(corpus);
  std::string line;
  bool read_any = false;
  while (std::getline(lines, line)) {
    auto row = parse_json(line);
    ASSERT_TRUE(row && row->contains("input") && row->contains("href")) << line;
    read_any = true;
    const std::string input = row->at("input").get<std::string>();
    const Json& expected = row->at("href");
    UrlParseError error = UrlParseError::Invalid;
    auto url = parse_url(input, &error);
    if (!url && error == UrlParseError::Unsupported) {
      EXPECT_TRUE(needs_idna(input)) << "refused as unsupported: " << line;
      continue;
    }
    if (expected.is_null()) {
      EXPECT_FALSE(url) << line << "\n  ours: " << url->href();
      continue;
    }
    if (!url) {
      ADD_FAILURE() << line << "\n  ours: refused";
      continue;
    }
    const std::string href = url->href();
    EXPECT_EQ(href, expected.get<std::string>()) << line;
    // A serialisation reads back as itself.
    auto again = parse_url(href);
    EXPECT_TRUE(again && again->href() == href) << href;
  }
  EXPECT_TRUE(read_any);
}

}  // namespace
}  // namespace zuvo::platform
