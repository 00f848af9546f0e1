/*
 * Takes a PNG as base64 text from the page, checks it, proposes a clean file name in the save
 * dialog and writes the bytes to the chosen path. Data flows from read_arg through
 * save_png_export, which decodes and checks the image before any dialog appears, so a bad image
 * never costs the user a choice. File names are handled as code points rather than bytes, so that
 * trimming and cutting never split a character.
 */
#include "shell/png_export.h"

#include "platform/atomic_file.h"
#include "platform/base64.h"
#include "platform/utf8.h"
#include "shell/args.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zuvo::shell {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 8> kIhdrLengthAndType{0x00, 0x00, 0x00, 0x0D, 'I', 'H', 'D', 'R'};
constexpr char32_t kReplacement = 0xFFFD;
// Longest file name most Linux file systems take, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
constexpr std::string_view kPngSuffix = ".png";

// One code point of UTF-8 text. A broken sequence yields U+FFFD for its
// longest valid-looking prefix, so every byte is consumed exactly once.
struct Decoded {
  char32_t code_point;
  std::size_t length;
};

// `low` and `high` bound only the first continuation byte, where overlong forms, surrogates and
// values above U+10FFFF show themselves; after it they return to 0x80..0xBF. The bytes E0 80 80
// give three replacements, because 80 is below A0 and each stray 80 then fails as a lead. E2 82 41
// gives one replacement of length 2, and the 41 is read next as "A".
Decoded decode_utf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t need = 0;
  char32_t cp = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kReplacement, 1};
  }
  std::size_t length = 1;
  for (std::size_t k = 0; k < need; ++k) {
    if (at + length >= text.size()) return {kReplacement, length};
    const unsigned char next = byte(at + length);
    if (next < low || next > high) return {kReplacement, length};
    low = 0x80;
    high = 0xBF;
    cp = (cp << 6) | (next & 0x3F);
    ++length;
  }
  return {cp, length};
}

std::u32string to_code_points(std::string_view text) {
  std::u32string out;
  // The loop ends because a decoded length is at least 1, even for a broken byte.
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = decode_utf8(text, at);
    out += d.code_point;
    at += d.length;
  }
  return out;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  for (char32_t cp : to_code_points(bytes)) platform::append_utf8(out, cp);
  return out;
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// The dot counts as a separator, so "a.b" becomes "a-b" and a proposed name cannot start with a
// dot or carry a second extension.
bool is_name_separator(char32_t c) {
  static constexpr std::u32string_view kReserved = U"\"*./:<>?\\|";
  return is_unicode_space(c) || is_control(c) || kReserved.find(c) != std::u32string_view::npos;
}

std::uint32_t big_endian_u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

std::u32string_view trim_hyphens(std::u32string_view s) {
  while (!s.empty() && s.front() == U'-') s.remove_prefix(1);
  while (!s.empty() && s.back() == U'-') s.remove_suffix(1);
  return s;
}

// Linux file names are arbitrary bytes, so broken UTF-8 is replaced before the name goes into a
// JSON reply. A path ending in "/" has no last component and yields nothing.
std::optional<std::string> last_component(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.empty()) return std::nullopt;
  return lossy_utf8(name);
}

}  // namespace

// Returns the error text, or nothing on success. Both forms are read into a local value first, so
// `out` is left unchanged when any member is refused.
std::optional<std::string> SavePngExportInput::read_arg(const Json& value, SavePngExportInput& out) {
  const auto read_text = [](const Json& v, std::string& into) -> std::optional<std::string> {
    if (!v.is_string()) return mismatch(v, "a string");
    into = v.get_ref<const std::string&>();
    return std::nullopt;
  };
  if (value.is_array()) {
    if (value.size() < 2) {
      return "invalid length " + std::to_string(value.size()) + ", expected struct SavePngExportInput with 2 elements";
    }
    if (value.size() > 2) return "invalid length " + std::to_string(value.size()) + ", expected fewer elements in array";
    SavePngExportInput read;
    if (auto e = read_text(value[0], read.png_base64)) return e;
    if (auto e = read_text(value[1], read.suggested_name)) return e;
    out = std::move(read);
    return std::nullopt;
  }
  if (!value.is_object()) return mismatch(value, "struct SavePngExportInput");
  SavePngExportInput read;
  const std::array<std::pair<const char*, std::string*>, 2> fields{
      {{"pngBase64", &read.png_base64}, {"suggestedName", &read.suggested_name}}};
  // A member of the wrong type is reported before a missing one, as members are met.
  for (const auto& [key, field] : fields) {
    if (const auto it = value.find(key); it != value.end()) {
      if (auto e = read_text(*it, *field)) return e;
    }
  }
  for (const auto& [key, field] : fields) {
    if (!value.contains(key)) return std::string("missing field `") + key + "`";
  }
  out = std::move(read);
  return std::nullopt;
}

void to_json(Json& j, const FileExportSummary& summary) {
  j = Json::object();
  j["bytesWritten"] = summary.bytes_written;
  j["cancelled"] = summary.cancelled;
  j["fileName"] = summary.file_name ? Json(*summary.file_name) : Json(nullptr);
}

Result<std::vector<std::uint8_t>> decode_png_export(std::string_view base64) {
  // This limit is checked before decoding, to avoid decoding an oversized text. The decoded size
  // still needs its own check: 16,777,224 base64 characters can hold 12,582,918 bytes, 6 more than
  // kPngExportMaxBytes.
  if (base64.empty() || base64.size() > kPngExportMaxBase64Bytes) return fail(std::string(kPngExportTooLarge));
  auto decoded = platform::base64_decode(base64);
  if (!decoded || decoded->size() < kPngExportMinBytes || decoded->size() > kPngExportMaxBytes) {
    return fail(std::string(kPngExportInvalidData));
  }
  const auto& bytes = *decoded;
  // The minimum of 33 bytes checked above makes the fixed offsets from here on valid without
  // further tests; the highest one read is byte 23.
  if (!std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()) ||
      !std::equal(kIhdrLengthAndType.begin(), kIhdrLengthAndType.end(), bytes.begin() + 8)) {
    return fail(std::string(kPngExportInvalidData));
  }
  // Width and height follow the 8 signature bytes and the 8 bytes of chunk length and type, so
  // they start at 16 and 20.
  const std::uint32_t width = big_endian_u32(bytes, 16);
  const std::uint32_t height = big_endian_u32(bytes, 20);
  // The area limit is tighter than the two side limits together: 8192 by 8192 is 67,108,864 and is
  // refused, while 8192 by 4882 is 39,993,344 and passes.
  if (width < 1 || width > kPngExportMaxSide || height < 1 || height > kPngExportMaxSide ||
      std::uint64_t{width} * height > kPngExportMaxArea) {
    return fail(std::string(kPngExportInvalidData));
  }
  return std::move(*decoded);
}

// For example, " My:chart .PNG " is trimmed, loses its suffix to leave "My:chart ", becomes
// "My-chart-" and ends as "My-chart.png".
std::string normalized_png_file_name(std::string_view suggested) {
  std::u32string chars = to_code_points(suggested);
  std::u32string_view name(chars);
  while (!name.empty() && is_unicode_space(name.front())) name.remove_prefix(1);
  while (!name.empty() && is_unicode_space(name.back())) name.remove_suffix(1);
  // Only one suffix is removed, with ASCII letters compared regardless of case, so "chart.png.PNG"
  // ends as "chart-png.png".
  if (name.size() >= kPngSuffix.size()) {
    const auto tail = name.substr(name.size() - kPngSuffix.size());
    const bool is_png_suffix = std::equal(tail.begin(), tail.end(), kPngSuffix.begin(), [](char32_t c, char s) {
      return (c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c) == static_cast<char32_t>(s);
    });
    if (is_png_suffix) name.remove_suffix(kPngSuffix.size());
  }

  std::u32string cleaned;
  bool previous_was_separator = false;
  // The limit counts input characters before cleaning, so dropped separators use it up too. A run
  // of separators gives one hyphen, and none at the start. A hyphen in the input is an ordinary
  // character here, so "a-:b" gives "a--b".
  for (char32_t c : name.substr(0, kPngFileNameMaxChars)) {
    const bool separator = is_name_separator(c);
    if (!separator) {
      cleaned += c;
    } else if (!cleaned.empty() && !previous_was_separator) {
      cleaned += U'-';
    }
    previous_was_separator = separator;
  }

  std::string stem;
  // Stopping between whole characters keeps the name valid UTF-8. With four-byte characters 62
  // fit, at 248 bytes plus 4 for the suffix, and a 63rd would make 256.
  for (char32_t c : trim_hyphens(cleaned)) {
    std::string encoded;
    platform::append_utf8(encoded, c);
    // 72 four-byte characters would pass the file system's name limit; stop short of it.
    if (stem.size() + encoded.size() + kPngSuffix.size() > kMaxFileNameBytes) break;
    stem += encoded;
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  if (stem.empty()) stem = kDefaultPngFileStem;
  return stem + std::string(kPngSuffix);
}

Result<FileExportSummary> save_png_export(const CommandEnv& env, SavePngExportInput input) {
  auto png = decode_png_export(input.png_base64);
  if (!png) return std::move(png).take_error();
  // The text is no longer needed while the dialog is open.
  std::string().swap(input.png_base64);

  SaveDialogOptions options;
  options.suggested_name = normalized_png_file_name(input.suggested_name);
  options.filters.push_back(FileFilter{"PNG image", {"*.png"}});
  const std::optional<std::filesystem::path> chosen = env.platform.choose_save_path(options);
  // Cancelling is a successful answer with `cancelled` set and a null file name, not an error.
  if (!chosen) return FileExportSummary{0, true, std::nullopt};
  // Only the file the user chose is written; anything but a local absolute path is refused.
  if (chosen->empty() || !chosen->is_absolute()) return fail(std::string(kPngExportInvalidDestination));

  if (!platform::write_file_atomically(*chosen, std::span<const std::uint8_t>(png->data(), png->size()))) {
    return fail(std::string(kPngExportWriteFailed));
  }
  return FileExportSummary{png->size(), false, last_component(*chosen)};
}

}  // namespace zuvo::shell
