/*
 * Parsing starts in parse_url, which decodes and trims the text, then runs a state machine over
 * its code points, one state for each part of a URL. The states fill one Url: hosts go through
 * parsed_host, which sorts out IPv6, opaque, IPv4 and domain forms, and the other text goes
 * through append_percent_encoded with the set for its part. Parts are therefore stored already
 * normalised and encoded, and href and pathname only join them with separators. A failure in a
 * helper comes back as an empty optional, which parse_url turns into an error code through failed.
 */
#include "platform/url.h"

#include "platform/utf8.h"

#include <array>
#include <cstddef>
#include <utility>

namespace zuvo::platform {

namespace {

// The parser's "end of input" code point.
constexpr char32_t kEof = 0xFFFFFFFF;
constexpr char kUpperHex[] = "0123456789ABCDEF";

bool is_ascii_alpha(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char32_t c) {
  return c >= '0' && c <= '9';
}
// False for kEof too, so digit loops stop at the end of input without a separate bounds check.
bool is_ascii_hex(char32_t c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The caller must have checked is_ascii_hex first; any other character falls through to the last
// line and gives a meaningless number.
unsigned hex_value(char32_t c) {
  if (is_ascii_digit(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}
char32_t ascii_lower(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

std::string utf8_of(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

// The standard's percent-encode sets, each a superset of the one before it
// (the fragment set branches off the C0 control set).
enum class EncodeSet { C0Control, Fragment, Query, SpecialQuery, Path, Userinfo };

bool in_query_set(char32_t c) {
  return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}
// Builds on the Query set, not on SpecialQuery, so an apostrophe is escaped in a special URL's
// query but kept as it is in a path.
bool in_path_set(char32_t c) {
  return in_query_set(c) || c == '?' || c == '`' || c == '{' || c == '}';
}

// No set contains '%', so escapes already in the input pass through unchanged: "%41" in a path
// stays "%41" and is not turned into "%2541".
bool in_encode_set(char32_t c, EncodeSet set) {
  // Handled before the switch because control characters, DEL and non-ASCII are escaped in each
  // set. Past this line c is printable ASCII.
  if (c < 0x20 || c > 0x7E) return true;
  switch (set) {
    case EncodeSet::C0Control:
      return false;
    case EncodeSet::Fragment:
      return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::Query:
      return in_query_set(c);
    case EncodeSet::SpecialQuery:
      return in_query_set(c) || c == '\'';
    case EncodeSet::Path:
      return in_path_set(c);
    case EncodeSet::Userinfo:
      return in_path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || (c >= '[' && c <= '^') ||
             c == '|';
  }
  return true;
}

// Appends c as it is or as one upper-case escape per UTF-8 byte: U+00E9 is the bytes C3 A9 and
// becomes "%C3%A9". Callers must filter out kEof first, since it is above 0x7E and would be taken
// for text to encode.
void append_percent_encoded(std::string& out, char32_t c, EncodeSet set) {
  if (!in_encode_set(c, set)) {
    out += static_cast<char>(c);
    return;
  }
  std::string bytes;
  append_utf8(bytes, c);
  for (char b : bytes) {
    // Where char is signed, a byte such as 0xC3 is negative, and shifting it would give a wrong
    // table index.
    const auto v = static_cast<unsigned char>(b);
    out += '%';
    out += kUpperHex[v >> 4];
    out += kUpperHex[v & 0x0F];
  }
}

// Decodes in one pass and does not rescan its output, so "%2541" gives "%41". A '%' without two
// hex digits after it is copied as it stands. The result is raw bytes and may not be valid UTF-8,
// which parsed_host checks afterwards.
std::string percent_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex(static_cast<unsigned char>(text[i + 1])) &&
        is_ascii_hex(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(hex_value(static_cast<unsigned char>(text[i + 1])) * 16 +
                               hex_value(static_cast<unsigned char>(text[i + 2])));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool is_forbidden_host_code_point(char32_t c) {
  switch (c) {
    case 0x00:
    case 0x09:
    case 0x0A:
    case 0x0D:
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// Stricter than the host set by the remaining control characters, DEL and '%'. A domain is tested
// after percent-decoding, so a '%' found here was either malformed or itself escaped; an opaque
// host is not decoded and may keep its '%'.
bool is_forbidden_domain_code_point(char32_t c) {
  return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// Returns at least one part, so callers may use back() without a check: "" gives one empty part,
// and "a." gives "a" and an empty part. The parts are views into text, which must outlive them.
std::vector<std::string_view> split_on_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

// An IPv4 number: decimal, 0x-hexadecimal or 0-octal. Values are held
// saturated well above 2^32, which is enough for every range check.
std::optional<std::uint64_t> ipv4_number(std::string_view input) {
  // An empty part is no number, which makes "1..2" fail as an IPv4 address.
  if (input.empty()) return std::nullopt;
  unsigned radix = 10;
  // A prefix with nothing after it counts as zero: "0x" leaves no digits to read and returns 0. A
  // lone "0" is too short for either prefix and is read as decimal, while "010" is octal and gives
  // 8.
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40;
  std::uint64_t value = 0;
  for (char ch : input) {
    const auto c = static_cast<unsigned char>(ch);
    unsigned digit = 0;
    if (radix == 16 && is_ascii_hex(c)) {
      digit = hex_value(c);
    } else if (radix == 10 && is_ascii_digit(c)) {
      digit = c - '0';
    } else if (radix == 8 && c >= '0' && c <= '7') {
      digit = c - '0';
    } else {
      return std::nullopt;
    }
    // Once the value reaches 2^40 it no longer grows, so a digit string of any length cannot wrap
    // round to a small number and pass the range checks in parsed_ipv4.
    value = value >= kSaturated ? kSaturated : value * radix + digit;
  }
  return value;
}

// Decides whether a domain must be read as IPv4. Only the last label counts, ignoring one trailing
// dot, so "example.0x1f" qualifies and then fails in parsed_ipv4 instead of being accepted as a
// name.
bool ends_in_a_number(std::string_view input) {
  std::vector<std::string_view> parts = split_on_dots(input);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  bool all_digits = !last.empty();
  for (char c : last) all_digits = all_digits && is_ascii_digit(static_cast<unsigned char>(c));
  return all_digits || ipv4_number(last).has_value();
}

std::optional<std::string> parsed_ipv4(std::string_view input) {
  std::vector<std::string_view> parts = split_on_dots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (std::string_view part : parts) {
    auto n = ipv4_number(part);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // The last number has 5 - n bytes to fill when there are n numbers: one number may go up to 2^32
  // - 1, three leave 2^16 - 1 and four leave 255. The part count was limited to four above, so the
  // shift stays between 8 and 32.
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift != 0) out += '.';
  }
  return out;
}

// Takes the text between the brackets. Pieces are stored from the left as they are read, and the
// place of "::" is remembered in compress; the pieces after it are moved to the right end once the
// total is known.
std::optional<std::array<std::uint16_t, 8>> parsed_ipv6(std::u32string_view input) {
  std::array<std::uint16_t, 8> address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t p = 0;
  auto at = [&](std::size_t i) { return i < input.size() ? input[i] : kEof; };

  // A leading colon is valid only as part of "::". The piece counter moves on by one because "::"
  // stands for at least one zero piece.
  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    compress = ++piece;
  }
  while (at(p) != kEof) {
    // Keeps the writes to address[piece] below inside the array.
    if (piece == 8) return std::nullopt;
    if (at(p) == ':') {
      // A second "::" would leave it open how many zeros each one stands for.
      if (compress) return std::nullopt;
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && is_ascii_hex(at(p))) {
      value = value * 0x10 + hex_value(at(p));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      // An IPv4 address in the last two pieces.
      if (length == 0) return std::nullopt;
      p -= length;
      // The dotted form fills two pieces, so it can begin at piece 6 at the latest.
      if (piece > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(p) != kEof) {
        std::optional<unsigned> ipv4_piece;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return std::nullopt;
          }
        }
        if (!is_ascii_digit(at(p))) return std::nullopt;
        while (is_ascii_digit(at(p))) {
          const unsigned number = at(p) - '0';
          if (!ipv4_piece) {
            // An empty ipv4_piece means no digit yet, which differs from a value of 0. This lets
            // "0" through while "01" is refused on its second digit.
            ipv4_piece = number;
          } else if (*ipv4_piece == 0) {
            return std::nullopt;
          } else {
            ipv4_piece = *ipv4_piece * 10 + number;
          }
          if (*ipv4_piece > 255) return std::nullopt;
          ++p;
        }
        // Two decimal numbers share one 16-bit piece: 192 then 168 gives 0xC0 * 0x100 + 0xA8 =
        // 0xC0A8. The piece counter therefore moves on only after the second and the fourth
        // number.
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A single trailing colon, as in "1:", is an error. In "1::" the next character is the
      // second colon, which the top of the loop handles as the compression.
      if (at(p) == kEof) return std::nullopt;
    } else if (at(p) != kEof) {
      return std::nullopt;
    }
    address[piece] = static_cast<std::uint16_t>(value);
    ++piece;
  }
  if (compress) {
    // Swaps the pieces read after "::" to the end, last one first, leaving zeros in the gap. For
    // "1::2" the pieces are 1, 0, 2 with compress at 2 and piece at 3, so one swap exchanges
    // address[2] with address[7].
    std::size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

std::string serialized_ipv6(const std::array<std::uint16_t, 8>& address) {
  // The first longest run of two or more zero pieces is written "::".
  std::optional<std::size_t> compress;
  // Starting at 1 with a strict comparison below means that a single zero piece is not compressed
  // and that the earlier of two equal runs wins.
  std::size_t best = 1;
  for (std::size_t i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best) {
      best = j - i;
      compress = i;
    }
    i = j;
  }
  std::string out = "[";
  bool ignore0 = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (compress == i) {
      // A piece written earlier has already added its own colon, so one more completes the "::".
      // At the start there is none, and both are needed.
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    static constexpr char kLowerHex[] = "0123456789abcdef";
    std::string digits;
    std::uint16_t v = address[i];
    // Runs at least once, so a zero piece outside the compressed run is written as "0".
    do {
      digits.insert(digits.begin(), kLowerHex[v & 0x0F]);
      v = static_cast<std::uint16_t>(v >> 4);
    } while (v != 0);
    out += digits;
    if (i != 7) out += ':';
  }
  out += ']';
  return out;
}

// Test host before error: error keeps its default of Invalid on success as well, and a plain
// "return {}" in parsed_host means an invalid host.
struct HostParse {
  std::optional<std::string> host;  // serialised
  UrlParseError error = UrlParseError::Invalid;
};

HostParse parsed_host(std::u32string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    // The length test comes after back(), which is fine because the input is known not to be empty
    // here.
    if (input.back() != ']' || input.size() < 2) return {};
    auto address = parsed_ipv6(input.substr(1, input.size() - 2));
    if (!address) return {};
    return {serialized_ipv6(*address)};
  }
  if (is_opaque) {
    std::string out;
    for (char32_t c : input) {
      if (is_forbidden_host_code_point(c)) return {};
      append_percent_encoded(out, c, EncodeSet::C0Control);
    }
    return {std::move(out)};
  }
  const std::string decoded = percent_decoded(utf8_of(input));
  // Domain to ASCII is a plain lower-casing only for ASCII names without
  // "xn--" labels; anything else needs the IDNA tables.
  if (!decode_utf8(decoded)) return {};  // U+FFFD makes the name fail anyway
  std::string domain;
  domain.reserve(decoded.size());
  for (char ch : decoded) {
    const auto c = static_cast<unsigned char>(ch);
    // Comes before the forbidden-character test, so a name with both a non-ASCII and a forbidden
    // character is answered Unsupported, not Invalid.
    if (c >= 0x80) return {std::nullopt, UrlParseError::Unsupported};
    domain += static_cast<char>(ascii_lower(c));
  }
  // Runs on the lower-cased name, so "XN--" is caught as well, and on each label, not just the
  // first.
  for (std::string_view label : split_on_dots(domain)) {
    if (label.substr(0, 4) == "xn--") return {std::nullopt, UrlParseError::Unsupported};
  }
  if (domain.empty()) return {};
  for (char c : domain) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) return {};
  }
  if (ends_in_a_number(domain)) {
    auto ipv4 = parsed_ipv4(domain);
    if (!ipv4) return {};
    return {std::move(*ipv4)};
  }
  return {std::move(domain)};
}

bool is_single_dot_segment(std::string_view s) {
  return s == "." || s == "%2e" || s == "%2E";
}

// Expects a segment that is already encoded. Since '%' is never escaped again, a "%2e" from the
// input is still there to be matched, in either case and mixed with plain dots.
bool is_double_dot_segment(std::string_view s) {
  if (s == "..") return true;
  if (s.size() != 4 && s.size() != 6) return false;
  std::string lower;
  for (char c : s) lower += static_cast<char>(ascii_lower(static_cast<unsigned char>(c)));
  return lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

// The state says how parse_url reads the current code point. Scheme chooses between the special,
// authority, path and opaque branches; Fragment is not left again.
enum class State {
  SchemeStart,
  Scheme,
  SpecialAuthoritySlashes,
  SpecialAuthorityIgnoreSlashes,
  PathOrAuthority,
  Authority,
  Host,
  Port,
  PathStart,
  Path,
  OpaquePath,
  Query,
  Fragment,
};

std::optional<Url> failed(UrlParseError* error, UrlParseError why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

}  // namespace

// Compares exactly, so the scheme must already be lower case, as parse_url stores it.
bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
         scheme == "file";
}

// Returns nothing for "file" and for non-special schemes, so a port given with those is kept,
// whatever its number.
std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool Url::is_special() const {
  return is_special_scheme(scheme);
}

std::string Url::pathname() const {
  if (opaque_path) return *opaque_path;
  std::string out;
  for (const std::string& segment : path) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string Url::href() const {
  // Appended piece by piece: GCC 12 at -O3 misreads `":" + text` (-Wrestrict).
  std::string out = scheme;
  out += ':';
  if (host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) {
        out += ':';
        out += password;
      }
      out += '@';
    }
    out += *host;
    if (port) {
      out += ':';
      out += std::to_string(*port);
    }
  } else if (!opaque_path && path.size() > 1 && path.front().empty()) {
    // Keeps "x:/.//y" from reading back as a URL with host "y".
    out += "/.";
  }
  out += pathname();
  if (query) {
    out += '?';
    out += *query;
  }
  if (fragment) {
    out += '#';
    out += *fragment;
  }
  return out;
}

std::optional<Url> parse_url(std::string_view text, UrlParseError* error) {
  auto decoded = decode_utf8(text);
  if (!decoded) return failed(error, UrlParseError::Invalid);

  // Leading and trailing C0 controls and spaces go, then every tab and newline.
  std::u32string_view trimmed = *decoded;
  while (!trimmed.empty() && trimmed.front() <= 0x20) trimmed.remove_prefix(1);
  while (!trimmed.empty() && trimmed.back() <= 0x20) trimmed.remove_suffix(1);
  std::u32string input;
  input.reserve(trimmed.size());
  for (char32_t c : trimmed) {
    if (c != 0x09 && c != 0x0A && c != 0x0D) input.push_back(c);
  }

  Url url;
  State state = State::SchemeStart;
  std::u32string buffer;     // scheme, authority and host text
  std::string path_segment;  // the path segment being read, already encoded
  bool at_sign_seen = false;
  bool inside_brackets = false;
  bool password_token_seen = false;
  // Signed, like p, because states move backwards through the input with --p and by subtracting
  // the buffer length.
  const auto n = static_cast<std::ptrdiff_t>(input.size());
  std::ptrdiff_t p = 0;
  auto at = [&](std::ptrdiff_t i) { return i >= 0 && i < n ? input[static_cast<std::size_t>(i)] : kEof; };
  auto remaining_starts_with = [&](char32_t c) { return at(p + 1) == c; };
  // "?" and "#" open the query and the fragment from the path states.
  auto opens_query_or_fragment = [&](char32_t c) {
    if (c == '?') {
      url.query = std::string();
      state = State::Query;
    } else if (c == '#') {
      url.fragment = std::string();
      state = State::Fragment;
    } else {
      return false;
    }
    return true;
  };

  // Each pass handles the code point at p and then moves on by one. A state that wants the next
  // state to see the same character steps back first. The end of input is also delivered, as kEof,
  // so that the current state can finish its part; if it steps back there, kEof is delivered again
  // to the next state.
  while (true) {
    const char32_t c = at(p);
    // Taken before the switch, so it is out of date once Scheme sets url.scheme; that state calls
    // is_special() again for this reason.
    const bool special = url.is_special();
    switch (state) {
      case State::SchemeStart:
        // Without a base URL, text that does not begin with a scheme fails.
        if (!is_ascii_alpha(c)) return failed(error, UrlParseError::Invalid);
        buffer.push_back(ascii_lower(c));
        state = State::Scheme;
        break;

      case State::Scheme:
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
          buffer.push_back(ascii_lower(c));
        } else if (c == ':') {
          url.scheme = utf8_of(buffer);
          buffer.clear();
          if (url.scheme == "file") return failed(error, UrlParseError::Unsupported);
          // Special schemes go on to an authority whether or not slashes follow. For others the
          // text decides: "x:/" may open an authority or a path, and "x:y" has an opaque path.
          if (url.is_special()) {
            state = State::SpecialAuthoritySlashes;
          } else if (remaining_starts_with('/')) {
            state = State::PathOrAuthority;
            ++p;
          } else {
            url.opaque_path = std::string();
            state = State::OpaquePath;
          }
        } else {
          return failed(error, UrlParseError::Invalid);
        }
        break;

      case State::SpecialAuthoritySlashes:
        state = State::SpecialAuthorityIgnoreSlashes;
        if (c == '/' && remaining_starts_with('/')) {
          ++p;
        } else {
          --p;
        }
        break;

      case State::SpecialAuthorityIgnoreSlashes:
        if (c != '/' && c != '\\') {
          state = State::Authority;
          --p;
        }
        break;

      case State::PathOrAuthority:
        if (c == '/') {
          state = State::Authority;
        } else {
          // "x:/y" has no authority. The slash is already consumed and c is the first character of
          // the path, so step back to let Path read it.
          state = State::Path;
          --p;
        }
        break;

      case State::Authority:
        if (c == '@') {
          // A second '@' shows that the earlier one belonged to the credentials, so it is put back
          // in escaped form: "a@b@h" gives the user name "a%40b" and the host "h".
          if (at_sign_seen) buffer.insert(0, U"%40");
          at_sign_seen = true;
          for (char32_t cp : buffer) {
            // Only the first colon separates the user name from the password. Later ones are part
            // of the password and are escaped as "%3A".
            if (cp == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            append_percent_encoded(password_token_seen ? url.password : url.username, cp, EncodeSet::Userinfo);
          }
          buffer.clear();
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
          if (at_sign_seen && buffer.empty()) return failed(error, UrlParseError::Invalid);
          // The buffered text was the host, not credentials. Go back to just before its first
          // character, so that the ++p at the end of the loop lands on it and Host reads it again.
          p -= static_cast<std::ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = State::Host;
        } else {
          buffer.push_back(c);
        }
        break;

      case State::Host:
        // Colons inside brackets belong to an IPv6 address and must not start the port.
        if (c == ':' && !inside_brackets) {
          if (buffer.empty()) return failed(error, UrlParseError::Invalid);
          HostParse host = parsed_host(buffer, !special);
          if (!host.host) return failed(error, host.error);
          url.host = std::move(host.host);
          buffer.clear();
          state = State::Port;
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
          // Steps back so that PathStart sees the '/', '?', '#' or end that closed the host.
          --p;
          if (special && buffer.empty()) return failed(error, UrlParseError::Invalid);
          HostParse host = parsed_host(buffer, !special);
          if (!host.host) return failed(error, host.error);
          url.host = std::move(host.host);
          buffer.clear();
          state = State::PathStart;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          buffer.push_back(c);
        }
        break;

      case State::Port:
        if (is_ascii_digit(c)) {
          buffer.push_back(c);
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
          if (!buffer.empty()) {
            std::uint32_t port = 0;
            for (char32_t d : buffer) {
              port = port * 10 + (d - '0');
              // Checked after each digit, so the value cannot overflow, however many digits there
              // are; leading zeros do no harm.
              if (port > 65535) return failed(error, UrlParseError::Invalid);
            }
            const auto given = static_cast<std::uint16_t>(port);
            if (default_port(url.scheme) == given) {
              url.port.reset();
            } else {
              url.port = given;
            }
            buffer.clear();
          }
          state = State::PathStart;
          --p;
        } else {
          return failed(error, UrlParseError::Invalid);
        }
        break;

      case State::PathStart:
        if (special) {
          state = State::Path;
          if (c != '/' && c != '\\') --p;
        } else if (!opens_query_or_fragment(c) && c != kEof) {
          state = State::Path;
          if (c != '/') --p;
        }
        break;

      case State::Path:
        if (c == kEof || c == '/' || (special && c == '\\') || c == '?' || c == '#') {
          const bool slash = c == '/' || (special && c == '\\');
          if (is_double_dot_segment(path_segment)) {
            // At the top there is nothing to remove, so extra ".." segments have no effect.
            if (!url.path.empty()) url.path.pop_back();
            // A dot segment at the end stands for a directory, and the empty segment keeps the
            // trailing slash: "/a/b/.." becomes "/a/", while in "/a/../b" the next segment follows
            // without one.
            if (!slash) url.path.emplace_back();
          } else if (is_single_dot_segment(path_segment)) {
            if (!slash) url.path.emplace_back();
          } else {
            url.path.push_back(path_segment);
          }
          path_segment.clear();
          // Must come after the segment is stored, because it may change the state. For a slash or
          // the end it does nothing, and Path carries on with an empty segment.
          opens_query_or_fragment(c);
        } else {
          append_percent_encoded(path_segment, c, EncodeSet::Path);
        }
        break;

      case State::OpaquePath:
        if (!opens_query_or_fragment(c) && c != kEof) {
          append_percent_encoded(*url.opaque_path, c, EncodeSet::C0Control);
        }
        break;

      case State::Query:
        // UTF-8 output: encoding code point by code point is the same as
        // encoding the buffered run at its end.
        if (c == '#') {
          url.fragment = std::string();
          state = State::Fragment;
        } else if (c != kEof) {
          append_percent_encoded(*url.query, c, special ? EncodeSet::SpecialQuery : EncodeSet::Query);
        }
        break;

      case State::Fragment:
        if (c != kEof) append_percent_encoded(*url.fragment, c, EncodeSet::Fragment);
        break;
    }
    // Tested after the switch, not before it, so that the state has seen kEof. Without that pass
    // the last path segment or host would be lost.
    if (p >= n) break;
    ++p;
  }
  return url;
}

}  // namespace zuvo::platform
