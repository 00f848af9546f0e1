// The documentation-host checks of academy and news image and video
// addresses: what passes, in which normalised form, and what is refused.
#include "academy/docs_url.h"

#include "shell/config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zuvo::academy {
namespace {

const std::string D = std::string(config::kDocsHost);

// Wraps the value in a record first, so these checks also cover how the field is read from JSON,
// not just the address rules.
std::optional<std::string> image_field(const Json& value) {
  return public_docs_image_url(Json{{"coverImage", value}}, "coverImage");
}

// An empty optional means refused. The two results are separate because the same address can pass
// as a video and fail as an image, as the .mp4 rows show.
struct Case {
  std::string text;
  std::optional<std::string> image;  // public_docs_image_url
  std::optional<std::string> video;  // validated_docs_asset_url with the video prefix
};

TEST(DocsUrl, AcceptsOnlyFilesOnTheDocumentationHostInTheirNormalForm) {
  const std::string png = "https://" + D + "/app/a.png";
  const std::string mp4 = "https://" + D + "/app/video/courses/1.mp4";
  // An accepted address comes back rewritten: scheme and host in lower case, port 443 removed,
  // backslashes turned into slashes, a space into %20 and dot segments resolved. Thus
  // /app/../data/books/a.png yields /data/books/a.png. The case of the path is kept and matters,
  // so /App is refused. A fragment is refused even when empty. The row with DOCS. replaces the
  // first five characters of the host, so it relies on the host starting with "docs.".
  const Case cases[] = {
      {png, png, std::nullopt},
      {"  " + png + "\u3000", png, std::nullopt},
      {"https://" + D + "/app/a.PNG", "https://" + D + "/app/a.PNG", std::nullopt},
      {"https://" + D + "/app/a.png?v=2", "https://" + D + "/app/a.png?v=2", std::nullopt},
      {"https://" + D + "/app/img?name=a.png", std::nullopt, std::nullopt},
      {"https://" + D + "/app/a.png#top", std::nullopt, std::nullopt},
      {"https://" + D + "/app/a.png#", std::nullopt, std::nullopt},
      {"https://" + D + ":443/app/a.png", png, std::nullopt},
      {"https://" + D + ":8443/app/a.png", std::nullopt, std::nullopt},
      {"HTTPS://" + D + "/app/a.png", png, std::nullopt},
      {"http://" + D + "/app/a.png", std::nullopt, std::nullopt},
      {"https://user@" + D + "/app/a.png", std::nullopt, std::nullopt},
      {"https://user:secret@" + D + "/app/a.png", std::nullopt, std::nullopt},
      {"https://:secret@" + D + "/app/a.png", std::nullopt, std::nullopt},
      {"https://" + D + "/App/a.png", std::nullopt, std::nullopt},
      {"https://" + D + "/app/../data/books/a.png", "https://" + D + "/data/books/a.png", std::nullopt},
      {"https://" + D + "/app/%2e%2E/data/books/a.png", "https://" + D + "/data/books/a.png", std::nullopt},
      // Dot segments are resolved before the prefix is compared.
      {"https://" + D + "/app/video/courses/../../../etc/a.png", std::nullopt, std::nullopt},
      {"https://" + D + "/data/books/cover.svg", std::nullopt, std::nullopt},
      {"https://" + D + "/data/books/cover a.webp", "https://" + D + "/data/books/cover%20a.webp", std::nullopt},
      {mp4, std::nullopt, mp4},
      {"https://" + D + "/app/video/courses/../1.mp4", std::nullopt, std::nullopt},
      {"https://DOCS." + D.substr(5) + "/app/video/courses/1.mp4", std::nullopt, mp4},
      {"https://" + D + ".evil.example/app/a.png", std::nullopt, std::nullopt},
      {"https://evil.example/app/a.png?" + D, std::nullopt, std::nullopt},
      {"https://" + D + "\\app\\a.png", png, std::nullopt},
      {"https://" + D + "/app/a\n.png", std::nullopt, std::nullopt},
      {"https://" + D + "/app/a\u0085.png", std::nullopt, std::nullopt},
      {"//" + D + "/app/a.png", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Names the failing address, since every row shares the same two expectations.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(image_field(c.text), c.image);
    EXPECT_EQ(validated_docs_asset_url(c.text, std::array{kDocsVideoPrefix}), c.video);
  }
}

TEST(DocsUrl, MeasuresTheTrimmedTextInBytes) {
  const std::string head = "https://" + D + "/app/";
  // The subtraction leaves room for the four bytes of ".png", so the address is exactly 2,048
  // bytes long.
  const std::string fits = head + std::string(2048 - head.size() - 4, 'a') + ".png";
  ASSERT_EQ(fits.size(), 2048u);
  // With its two spaces the text is 2,050 bytes long. It passes because the length is taken after
  // trimming.
  EXPECT_EQ(validated_docs_asset_url(" " + fits + " ", kDocsImagePrefixes), fits);
  // The address is now 2,049 bytes long, one over the limit.
  EXPECT_EQ(validated_docs_asset_url(fits + "a", kDocsImagePrefixes), std::nullopt);
  // 1,023 two-byte characters: within 2,048 characters for the reader, over 2,048 bytes for the check.
  std::string wide = head;
  while (wide.size() < 2049) wide += "\u00e9";
  EXPECT_EQ(image_field(wide + ".png"), std::nullopt);
  EXPECT_EQ(validated_docs_asset_url(head + "\xFF.png", kDocsImagePrefixes), std::nullopt) << "not UTF-8";
}

TEST(DocsUrl, ReadsTheImageFieldAsTextOnly) {
  const std::string png = "https://" + D + "/app/a.png";
  EXPECT_EQ(image_field(png), png);
  EXPECT_EQ(image_field(12), std::nullopt);
  // An object that holds a good address is still not text, so the reader does not look inside it.
  EXPECT_EQ(image_field(Json{{"url", png}}), std::nullopt);
  EXPECT_EQ(image_field(""), std::nullopt);
  EXPECT_EQ(image_field(nullptr), std::nullopt);
  EXPECT_EQ(public_docs_image_url(Json{{"cover_image", png}}, "coverImage"), std::nullopt) << "one key, no aliases";
  EXPECT_EQ(public_docs_image_url(Json::object(), "coverImage"), std::nullopt);
  // The container itself is an array here, so there is no key to look up; the result is empty
  // rather than an exception.
  EXPECT_EQ(public_docs_image_url(Json::array({png}), "coverImage"), std::nullopt);
}

}  // namespace
}  // namespace zuvo::academy
