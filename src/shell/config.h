// Compiled-in identity and settings of the application. Nothing here is read
// from the environment or from a file: the service only knows these values.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zuvo::config {

inline constexpr std::string_view kIdentifier = "org.ferulcade.native.app.zuvo";
inline constexpr std::string_view kProductName = "Tevrando";
inline constexpr std::string_view kVersionText = "1.0.2";
inline constexpr std::string_view kPackageName = "zuvo-desktop";
inline constexpr std::string_view kAuthors = "Bostrel";
inline constexpr std::string_view kDescription =
    "Tevrando professional metaphysics workspace for macOS and Windows";

// Identity sent to the service; it knows only the values of the macOS build.
inline constexpr std::string_view kPlatform = "macos";
inline constexpr std::string_view kDistributionChannel = "direct-international";

#ifdef ZUVO_API_ORIGIN_OVERRIDE
inline constexpr std::string_view kApiOrigin = ZUVO_API_ORIGIN_OVERRIDE;
#else
inline constexpr std::string_view kApiOrigin = "https://api.tevrando.com";
#endif
inline constexpr std::string_view kDocsHost = "docs.tevrando.com";
inline constexpr std::string_view kWebsiteOrigin = "https://www.tevrando.com";

// Hosts that images named by the service (avatars, palm and face images,
// feedback screenshots) are fetched from, besides the API host: each compared
// whole, and any subdomain of the object-storage domain. The storage domain
// is the service's own: under a provider's shared domain anyone's bucket
// would pass. The palm and face images allow the test API host only in test
// builds (AppHandle::test_image_hosts).
inline constexpr std::string_view kTestApiHost = "api-test.tevrando.com";
inline constexpr std::string_view kMakerAssetHost = "assets.ferulcade.org";
inline constexpr std::string_view kObjectStorageDomain = "oss.tevrando.com";

// The internal scheme that serves the embedded frontend, and the page's origin.
inline constexpr std::string_view kAppScheme = "zuvo";
inline constexpr std::string_view kAppOrigin = "zuvo://localhost";
inline constexpr std::string_view kMediaScheme = "zuvo-media";

inline constexpr std::string_view kDevelopmentUrl = "http://localhost:1430/";

// Main window.
inline constexpr std::string_view kWindowLabel = "main";
inline constexpr std::string_view kWindowTitle = "Tevrando \u00b7 Metaphysics Workspace";
inline constexpr std::string_view kWindowPage = "index.html";
inline constexpr int kWindowWidth = 1440;
inline constexpr int kWindowHeight = 900;
inline constexpr int kWindowMinWidth = 1080;
inline constexpr int kWindowMinHeight = 720;

// Placeholders in the page that the server replaces with a fresh nonce.
inline constexpr std::string_view kScriptNoncePlaceholder = "__ZUVO_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__ZUVO_STYLE_NONCE__";

// Policies: directive name and sources, in the order they are written.
struct PolicyDirective {
  std::string_view name;
  std::string_view sources;
};

inline constexpr std::array<PolicyDirective, 11> kProductionPolicy{{
    {"default-src", "'self'"},
    {"connect-src", "'self' ipc: http://ipc.localhost"},
    {"img-src", "'self' asset: data: https://docs.tevrando.com"},
    {"media-src", "'self' asset: blob: zuvo-media: http://zuvo-media.localhost"},
    {"font-src", "'self' data:"},
    {"style-src", "'self' 'unsafe-inline'"},
    {"script-src", "'self'"},
    {"object-src", "'none'"},
    {"frame-src", "'none'"},
    {"base-uri", "'self'"},
    {"form-action", "'none'"},
}};

inline constexpr std::array<PolicyDirective, 11> kDevelopmentPolicy{{
    {"default-src", "'self'"},
    {"connect-src", "'self' ipc: http://ipc.localhost http://localhost:1430 ws://localhost:1430"},
    {"img-src", "'self' asset: data: https://docs.tevrando.com"},
    {"media-src", "'self' asset: blob: zuvo-media: http://zuvo-media.localhost"},
    {"font-src", "'self' data:"},
    {"style-src", "'self' 'unsafe-inline'"},
    {"script-src", "'self' 'unsafe-eval'"},
    {"object-src", "'none'"},
    {"frame-src", "'none'"},
    {"base-uri", "'self'"},
    {"form-action", "'none'"},
}};

}  // namespace zuvo::config
