// save_png_export: checks a PNG the page rendered, asks the user where to put
// it and writes it there whole.
#pragma once

#include "platform/json.h"
#include "shell/command_env.h"
#include "shell/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::shell {

inline constexpr std::string_view kPngExportTooLarge = "PNG_EXPORT_TOO_LARGE";
inline constexpr std::string_view kPngExportInvalidData = "PNG_EXPORT_INVALID_DATA";
inline constexpr std::string_view kPngExportInvalidDestination = "PNG_EXPORT_INVALID_DESTINATION";
inline constexpr std::string_view kPngExportWriteFailed = "PNG_EXPORT_WRITE_FAILED";

// Limits shared with the page, so a PNG the page accepts passes here too.
inline constexpr std::size_t kPngExportMaxBytes = 12'582'912;
inline constexpr std::size_t kPngExportMaxBase64Bytes = 16'777'224;
inline constexpr std::size_t kPngExportMinBytes = 33;  // signature and a whole header chunk
inline constexpr std::uint32_t kPngExportMaxSide = 8192;
inline constexpr std::uint64_t kPngExportMaxArea = 40'000'000;
inline constexpr std::size_t kPngFileNameMaxChars = 72;
inline constexpr std::string_view kDefaultPngFileStem = "Tevrando-chart";

struct SavePngExportInput {
  std::string png_base64;
  std::string suggested_name;

  // An object with text members `pngBase64` and `suggestedName` (others
  // ignored), or an array of exactly those two texts in that order.
  static std::optional<std::string> read_arg(const Json& value, SavePngExportInput& out);
};

struct FileExportSummary {
  std::uint64_t bytes_written = 0;
  bool cancelled = false;
  std::optional<std::string> file_name;
};

void to_json(Json& j, const FileExportSummary& summary);

// The PNG bytes, or PNG_EXPORT_TOO_LARGE / PNG_EXPORT_INVALID_DATA. Only the
// size, the signature and the header's dimensions are checked.
Result<std::vector<std::uint8_t>> decode_png_export(std::string_view base64);

// A file name that is safe to propose: no separators, controls or leading
// dots, at most 72 characters of the input walked, ending in ".png".
std::string normalized_png_file_name(std::string_view suggested);

Result<FileExportSummary> save_png_export(const CommandEnv& env, SavePngExportInput input);

}  // namespace zuvo::shell
