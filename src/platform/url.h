// Absolute URLs parsed and serialised the way the WHATWG URL Standard (and
// so the web view) reads them: scheme and domain lower-cased, a default port
// dropped, "." and ".." segments (also written %2e) resolved, and the path,
// query and fragment percent-encoded.
//
// Covered: every scheme except "file", with no base URL. Not covered, and
// answered Unsupported rather than guessed: "file" URLs and internationalised
// domain names (a host that is not ASCII once percent-decoded, or that has a
// label beginning "xn--"), whose reading needs the IDNA tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::platform {

enum class UrlParseError {
  Invalid,      // the standard's parser fails on the text (or it is not UTF-8)
  Unsupported,  // a "file" URL or an internationalised domain name
};

struct Url {
  std::string scheme;                 // lower case, without the colon
  std::string username;               // percent-encoded; empty when none
  std::string password;               // percent-encoded; empty when none
  std::optional<std::string> host;    // serialised host; nothing without an authority
  std::optional<std::uint16_t> port;  // nothing when absent or the scheme's default
  std::vector<std::string> path;      // percent-encoded segments (hierarchical URLs)
  std::optional<std::string> opaque_path;  // the whole path of a URL such as mailto:x
  std::optional<std::string> query;        // without "?"; present but empty for a bare "?"
  std::optional<std::string> fragment;     // without "#"; present but empty for a bare "#"

  bool is_special() const;
  // The serialised path: "/" before each segment, or the opaque path.
  std::string pathname() const;
  // The whole URL serialised.
  std::string href() const;
};

// http, https, ws, wss, ftp and file.
bool is_special_scheme(std::string_view scheme);
std::optional<std::uint16_t> default_port(std::string_view scheme);

// Parses `input` (UTF-8) as an absolute URL. `error`, when given, says why
// nothing was returned.
std::optional<Url> parse_url(std::string_view input, UrlParseError* error = nullptr);

}  // namespace zuvo::platform
