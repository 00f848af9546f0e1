#include "shell/context.h"

#include "platform/url.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace zuvo::shell {

namespace {

// Read as the web view reads it.
void check_url(std::string_view text) {
  if (!platform::parse_url(text)) throw std::runtime_error("malformed development URL: " + std::string(text));
}

SemanticVersion parse_version(std::string_view text) {
  auto v = SemanticVersion::parse(text);
  if (!v) throw std::runtime_error("malformed version: " + std::string(text));
  return *v;
}

// Coverage of a pixel by a shape given as a signed-distance function, for soft edges.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float rounded_square_distance(float x, float y, float half, float radius) {
  const float qx = std::abs(x) - (half - radius);
  const float qy = std::abs(y) - (half - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

WindowIcon draw_default_window_icon() {
  WindowIcon icon;
  constexpr int n = WindowIcon::kSize;
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n; ++col) {
      const float x = static_cast<float>(col) + 0.5f - n / 2.0f;
      const float y = static_cast<float>(row) + 0.5f - n / 2.0f;
      const float square = coverage(rounded_square_distance(x, y, 16.0f, 7.0f));
      // The gourd: a small bulb over a large one, with a short stem.
      const float upper = std::hypot(x, y + 5.5f) - 4.2f;
      const float lower = std::hypot(x, y - 3.5f) - 6.8f;
      const float stem = std::max(std::abs(x) - 0.9f, std::abs(y + 11.0f) - 1.6f);
      const float gourd = coverage(std::min({upper, lower, stem}));
      // Orange ground, cream figure.
      const float r = 232.0f + (255.0f - 232.0f) * gourd;
      const float g = 118.0f + (243.0f - 118.0f) * gourd;
      const float b = 34.0f + (220.0f - 34.0f) * gourd;
      std::uint8_t* px = &icon.rgba[static_cast<std::size_t>((row * n + col) * 4)];
      px[0] = static_cast<std::uint8_t>(r);
      px[1] = static_cast<std::uint8_t>(g);
      px[2] = static_cast<std::uint8_t>(b);
      px[3] = static_cast<std::uint8_t>(std::lround(255.0f * square));
    }
  }
  return icon;
}

ApplicationContext build_application_context(const FrontendAssetTable& assets) {
  ApplicationContext context;
  auto& cfg = context.configuration;

  cfg.main_window = WindowSettings{std::string(config::kWindowLabel),
                                   std::string(config::kWindowPage),
                                   std::string(config::kWindowTitle),
                                   config::kWindowWidth,
                                   config::kWindowHeight,
                                   config::kWindowMinWidth,
                                   config::kWindowMinHeight};
  if (cfg.main_window.label != "main") throw std::runtime_error("malformed window pattern");

  cfg.security.production_policy = policy_text(config::kProductionPolicy);
  cfg.security.development_policy = policy_text(config::kDevelopmentPolicy);

  check_url(config::kDevelopmentUrl);
  cfg.development_url = std::string(config::kDevelopmentUrl);
  cfg.identifier = std::string(config::kIdentifier);
  cfg.product_name = std::string(config::kProductName);
  cfg.version = parse_version(config::kVersionText);

  context.package = PackageIdentity{std::string(config::kProductName), parse_version(config::kVersionText),
                                    std::string(config::kAuthors), std::string(config::kDescription),
                                    std::string(config::kPackageName)};
  context.assets = &assets;
  context.default_window_icon = draw_default_window_icon();
  return context;
}

}  // namespace zuvo::shell
