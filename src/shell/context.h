// The application context: everything the window shell runs with, fixed at
// build time and assembled once at start-up.
#pragma once

#include "shell/config.h"
#include "shell/semver.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zuvo::shell {

class FrontendAssetTable;

struct WindowSettings {
  std::string label;
  std::string page;  // application-relative address served from the asset table
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool resizable = true;
  bool decorations = true;
  bool centered = true;
};

struct SecuritySettings {
  std::string production_policy;
  std::string development_policy;
};

struct ApplicationConfiguration {
  std::string identifier;
  std::string product_name;
  SemanticVersion version;
  WindowSettings main_window;
  SecuritySettings security;
  std::string development_url;  // checked as a URL when the context is built
};

struct PackageIdentity {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

// 32 x 32 pixels, 8-bit RGBA, rows top to bottom.
struct WindowIcon {
  static constexpr int kSize = 32;
  std::array<std::uint8_t, kSize * kSize * 4> rgba{};
};

struct ApplicationContext {
  ApplicationConfiguration configuration;
  const FrontendAssetTable* assets = nullptr;
  WindowIcon default_window_icon;
  PackageIdentity package;
};

// Joins directives as "name sources" separated by "; ".
template <class Directives>
std::string policy_text(const Directives& directives) {
  std::string out;
  for (const auto& d : directives) {
    if (!out.empty()) out += "; ";
    out.append(d.name).append(" ").append(d.sources);
  }
  return out;
}

// Builds the context from the compiled-in constants; throws std::runtime_error
// when one of them is malformed (a defect of the build).
ApplicationContext build_application_context(const FrontendAssetTable& assets);

// The brand icon, drawn from a few shapes rather than shipped as pixels.
WindowIcon draw_default_window_icon();

}  // namespace zuvo::shell
