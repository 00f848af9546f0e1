// The image checks: the kind by its first bytes, the data URL, and the host
// allow-list with its scheme, user, port and subdomain rules.
#include "service/image_checks.h"

#include "shell/config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zuvo::service {
namespace {

using namespace std::string_literals;

std::string bytes_of(std::initializer_list<unsigned char> head, std::size_t total = 0) {
  std::string out(head.begin(), head.end());
  if (out.size() < total) out.resize(total, 'x');
  return out;
}

TEST(ImageChecksTest, TheKindComesFromTheFirstBytesOnly) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::string> mime;
    std::string file_name;
  };
  const Case cases[] = {
      {"JPEG, 3 bytes", bytes_of({0xFF, 0xD8, 0xFF}), "image/jpeg", "photo.jpg"},
      {"JPEG cut short", bytes_of({0xFF, 0xD8}), std::nullopt, ""},
      {"PNG", bytes_of({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 64), "image/png", "photo.png"},
      {"PNG signature cut at 7", bytes_of({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}), std::nullopt, ""},
      {"PNG with a wrong last byte", bytes_of({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0B}, 64), std::nullopt, ""},
      {"WebP", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp", "photo.webp"},
      {"WebP header of 11 bytes", "RIFF\x10\0\0\0WEB"s, std::nullopt, ""},
      {"RIFF but WAVE", "RIFF\x10\0\0\0WAVEfmt "s, std::nullopt, ""},
      {"GIF", "GIF89a" + std::string(60, '\0'), std::nullopt, ""},
      {"empty", "", std::nullopt, ""},
      {"text", "<svg xmlns='http://www.w3.org/2000/svg'/>", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    auto kind = biometric_image_kind(c.bytes);
    ASSERT_EQ(kind.has_value(), c.mime.has_value()) << c.what;
    if (!kind) continue;
    EXPECT_EQ(kind->mime_type, *c.mime) << c.what;
    EXPECT_EQ(kind->file_name, c.file_name) << c.what;
  }
}

TEST(ImageChecksTest, TheDataUrlIsTheMimeTypeAndPaddedBase64) {
  const ImageKind png{"image/png", "photo.png"};
  EXPECT_EQ(image_data_url(png, std::string("\x89PNG", 4)), "data:image/png;base64,iVBORw==");
  EXPECT_EQ(image_data_url(ImageKind{"image/jpeg", "photo.jpg"}, "\xFF\xD8\xFF"), "data:image/jpeg;base64,/9j/");
}

TEST(ImageChecksTest, OnlyHttpsUrlsOnAllowedHostsPass) {
  ImageHostPolicy policy;
  policy.api_origin = "https://api.example.test:443";
  policy.hosts = {"docs.example.test", "assets.maker.test"};
  policy.storage_domain = "objects.cloud.test";

  struct Case {
    const char* url;
    bool allowed;
    bool on_api_origin = false;
  };
  const Case cases[] = {
      {"https://api.example.test/u/a.png", true, true},
      {"https://API.Example.TEST/u/a.png", true, true},
      {"https://api.example.test:443/u/a.png", true, true},
      {"https://docs.example.test/a.png", true},
      {"https://assets.maker.test/a.png?x=1", true},
      {"https://bucket.objects.cloud.test/a.png", true},
      {"https://a.b.objects.cloud.test/a.png", true},
      {"https://objects.cloud.test/a.png", false},      // the domain itself
      {"https://evilobjects.cloud.test/a.png", false},  // no separating dot
      {"https://bucket.objects.cloud.test.evil.test/a.png", false},
      {"http://docs.example.test/a.png", false},
      {"ftp://docs.example.test/a.png", false},
      {"https://docs.example.test:8443/a.png", false},
      {"https://api.example.test:8443/a.png", false},  // another origin on the API host
      {"https://user@docs.example.test/a.png", false},
      {"https://user:secret@docs.example.test/a.png", false},
      {"https://:secret@docs.example.test/a.png", false},
      {"https://@docs.example.test/a.png", false},
      {"https:/@docs.example.test/a.png", false},
      {"https://other.example.test/a.png", false},
      {"https://docs.example.test./a.png", false},
      {" https://docs.example.test/a.png", false},  // not trimmed
      {"//docs.example.test/a.png", false},
      {"docs.example.test/a.png", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto allowed = allowed_image_url(c.url, policy);
    ASSERT_EQ(allowed.has_value(), c.allowed) << c.url;
    if (allowed) {
      EXPECT_EQ(allowed->on_api_origin, c.on_api_origin) << c.url;
    }
  }
}

TEST(ImageChecksTest, AnApiOriginWithItsOwnPortPassesOnlyOnThatPort) {
  // A test endpoint on a loopback port: its own origin passes, the bare host does not.
  ImageHostPolicy policy;
  policy.api_origin = "https://127.0.0.1:4431";
  auto same = allowed_image_url("https://127.0.0.1:4431/a.png", policy);
  ASSERT_TRUE(same.has_value());
  EXPECT_TRUE(same->on_api_origin);
  EXPECT_EQ(same->url, "https://127.0.0.1:4431/a.png");
  auto bare = allowed_image_url("https://127.0.0.1/a.png", policy);
  ASSERT_TRUE(bare.has_value()) << "the API host on the https port";
  EXPECT_FALSE(bare->on_api_origin) << "but not the API origin: no token goes there";
  EXPECT_FALSE(allowed_image_url("https://127.0.0.1:4432/a.png", policy).has_value());
  EXPECT_EQ(allowed_image_url("https://127.0.0.1:4431/a.png?v=1#top", policy)->url, "https://127.0.0.1:4431/a.png?v=1");

  policy.api_origin = "http://127.0.0.1:4431";
  EXPECT_FALSE(allowed_image_url("http://127.0.0.1:4431/a.png", policy).has_value()) << "https only";
}

TEST(ImageChecksTest, StoredImagesComeFromTheConfiguredHostsOnly) {
  shell::AppHandle app{{}, "https://api.tevrando.com", {}};
  const std::string storage(config::kObjectStorageDomain);
  const std::string test_host(config::kTestApiHost);
  struct Case {
    std::string url;
    bool allowed;
    bool on_api_origin = false;
  };
  const Case cases[] = {
      {"https://api.tevrando.com/v1/palm.png", true, true},
      {"https://api.tevrando.com:443/v1/palm.png", true, true},
      {"https://" + std::string(config::kMakerAssetHost) + "/palm.png", true},
      {"https://bucket." + storage + "/palm.png", true},
      {"https://" + storage + "/palm.png", false},
      {"https://" + test_host + "/palm.png", false},  // a test build's host only
      {"https://" + std::string(config::kDocsHost) + "/palm.png", false},
      {"http://api.tevrando.com/v1/palm.png", false},
      {"https://api.tevrando.com:8443/v1/palm.png", false},
      {"https://u:p@api.tevrando.com/v1/palm.png", false},
      {"https://evil.example/palm.png", false},
  };
  for (const Case& c : cases) {
    auto allowed = allowed_biometric_image_url(app, c.url);
    ASSERT_EQ(allowed.has_value(), c.allowed) << c.url;
    if (allowed) {
      EXPECT_EQ(allowed->on_api_origin, c.on_api_origin) << c.url;
    }
  }
  // The shipped storage domain is the service's own, not a provider's shared one.
  EXPECT_TRUE(storage.ends_with(".tevrando.com")) << storage;

  app.test_image_hosts = {test_host};
  auto test_url = allowed_biometric_image_url(app, "https://" + test_host + "/palm.png");
  ASSERT_TRUE(test_url.has_value());
  EXPECT_FALSE(test_url->on_api_origin) << "the token goes to the API origin only";
}

TEST(ImageChecksTest, TheRecordIsTheInnerObjectWhenThereIsOne) {
  struct Case {
    const char* value;
    const char* record;
  };
  const Case cases[] = {
      {R"({"record":{"id":1},"id":2})", R"({"id":1})"},
      {R"({"record":"x","id":2})", R"({"record":"x","id":2})"},
      {R"({"record":null})", R"({"record":null})"},
      {R"([{"record":{}}])", R"([{"record":{}}])"},
      {"null", "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(record_value(Json::parse(c.value)).dump(), c.record) << c.value;
}

}  // namespace
}  // namespace zuvo::service
