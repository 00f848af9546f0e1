// zuvo-asset-pack <dist-dir> <out-dir> <basename>
//
// Packs every file of the built frontend as one brotli stream into
// <basename>.bin, pulls that into the binary with <basename>.S and writes the
// index and the CSP hashes as <basename>.cpp, defining
// zuvo::shell::embedded_frontend_assets(). Outputs whose content is unchanged
// are left untouched so that the build does not redo their dependents.
#include <brotli/encode.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shell/assets.h"

namespace fs = std::filesystem;

namespace {

using zuvo::shell::kMaxFrontendAssetSize;

struct PackedFile {
  std::string key;
  std::size_t offset = 0;
  std::size_t length = 0;
};

struct PackedPage {
  std::string key;
  std::vector<std::string> script_hashes;
  std::vector<std::string> style_hashes;
};

struct Pack {
  std::vector<PackedFile> files;
  std::string blob;
  std::vector<std::string> script_hashes;
  std::vector<PackedPage> pages;
};

constexpr std::array<std::string_view, 7> kTextExtensions{".html", ".js",  ".css", ".json",
                                                          ".svg",  ".txt", ".map"};

bool is_text(std::string_view key) {
  return std::ranges::any_of(
      kTextExtensions, [key](std::string_view extension) { return key.ends_with(extension); });
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return content;
}

std::string compress(std::string_view content, bool text) {
  // Images and fonts are compressed already: a low quality costs little.
  const int quality = text ? BROTLI_MAX_QUALITY : 5;
  std::string stream(BrotliEncoderMaxCompressedSize(content.size()), '\0');
  std::size_t size = stream.size();
  if (!BrotliEncoderCompress(quality, 22, text ? BROTLI_MODE_TEXT : BROTLI_MODE_GENERIC,
                             content.size(), reinterpret_cast<const std::uint8_t*>(content.data()),
                             &size, reinterpret_cast<std::uint8_t*>(stream.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  stream.resize(size);
  return stream;
}

// Regular files below the directory, symlinks skipped, keyed "/" + relative
// path and sorted by key as the table requires.
std::vector<std::pair<std::string, fs::path>> list_files(const fs::path& dist) {
  if (!fs::is_directory(dist)) throw std::runtime_error(dist.string() + " is not a directory");
  std::vector<std::pair<std::string, fs::path>> files;
  // The directory being listed when an error strikes: the root, or the last
  // entry, which the iterator was about to descend into.
  fs::path listing = dist;
  std::error_code error;
  for (fs::recursive_directory_iterator it(dist, error), end; !error && it != end;
       it.increment(error)) {
    listing = it->path();
    if (it->is_symlink() || !it->is_regular_file()) continue;
    files.emplace_back("/" + it->path().lexically_relative(dist).generic_string(), it->path());
  }
  if (error) throw std::runtime_error("cannot list " + listing.string() + ": " + error.message());
  if (files.empty()) {
    throw std::runtime_error("no files below " + dist.string() + "; build the frontend first");
  }
  std::ranges::sort(files);
  return files;
}

Pack pack(const fs::path& dist) {
  Pack result;
  for (const auto& [key, path] : list_files(dist)) {
    const std::string content = read_file(path);
    if (content.size() > kMaxFrontendAssetSize) {
      throw std::runtime_error(path.string() + " is larger than the app serves");
    }
    const std::string stream = compress(content, is_text(key));
    result.files.push_back({key, result.blob.size(), stream.size()});
    result.blob += stream;
    if (key.ends_with(".js")) result.script_hashes.push_back(zuvo::shell::sha256_source(content));
    if (key.ends_with(".html")) {
      const zuvo::shell::InlineElements inline_elements =
          zuvo::shell::find_inline_elements(content);
      PackedPage& page = result.pages.emplace_back(PackedPage{key, {}, {}});
      for (std::string_view script : inline_elements.scripts) {
        page.script_hashes.push_back(zuvo::shell::sha256_source(script));
      }
      for (std::string_view style : inline_elements.styles) {
        page.style_hashes.push_back(zuvo::shell::sha256_source(style));
      }
    }
  }
  return result;
}

// Quotes text for a C++ or an assembler string literal; octal escapes keep
// any byte intact whatever follows it.
std::string quoted(std::string_view text, bool cxx) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || (cxx && c == '?')) {
      literal += '\\';
      literal += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      literal += c;
    } else {
      std::array<char, 5> escape{};
      std::snprintf(escape.data(), escape.size(), "\\%03o", byte);
      literal += escape.data();
    }
  }
  literal += '"';
  return literal;
}

std::string cxx_literal(std::string_view text) { return quoted(text, true) + "sv"; }

void write_array(std::ostream& out, std::string_view name, const std::vector<std::string>& items) {
  out << "constexpr std::array<std::string_view, " << items.size() << "> " << name;
  if (items.empty()) {
    out << "{};\n";
    return;
  }
  out << "{{\n";
  for (const std::string& item : items) out << "    " << cxx_literal(item) << ",\n";
  out << "}};\n";
}

std::string table_source(const Pack& pack, std::string_view basename) {
  const std::string blob = std::string(basename) + "_blob";
  std::ostringstream out;
  out << "// Generated by zuvo-asset-pack from the built frontend; do not edit.\n"
         "#include <array>\n"
         "#include <cstdint>\n"
         "#include <string_view>\n\n"
         "#include \"shell/assets.h\"\n\n"
      << "extern \"C\" const std::uint8_t " << blob << "[];\n\n"
      << "namespace zuvo::shell {\n"
         "namespace {\n\n"
         "using namespace std::string_view_literals;\n\n";
  write_array(out, "kScriptHashes", pack.script_hashes);
  for (std::size_t i = 0; i < pack.pages.size(); ++i) {
    out << '\n';
    write_array(out, "kPage" + std::to_string(i) + "Scripts", pack.pages[i].script_hashes);
    write_array(out, "kPage" + std::to_string(i) + "Styles", pack.pages[i].style_hashes);
  }
  out << "\nconstexpr std::array<PageHashes, " << pack.pages.size() << "> kPageHashes{{\n";
  for (std::size_t i = 0; i < pack.pages.size(); ++i) {
    out << "    {" << cxx_literal(pack.pages[i].key) << ", kPage" << i << "Scripts, kPage" << i
        << "Styles},\n";
  }
  out << "}};\n\n"
         "}  // namespace\n\n"
         "const FrontendAssetTable& embedded_frontend_assets() {\n"
      << "  static const std::array<FrontendAsset, " << pack.files.size() << "> assets{{\n";
  for (const PackedFile& file : pack.files) {
    out << "      {" << cxx_literal(file.key) << ", {" << blob << " + " << file.offset << ", "
        << file.length << "}},\n";
  }
  out << "  }};\n"
         "  static const FrontendAssetTable table(assets, kScriptHashes, kPageHashes);\n"
         "  return table;\n"
         "}\n\n"
         "}  // namespace zuvo::shell\n";
  return out.str();
}

std::string assembly_source(const fs::path& blob_path, std::string_view basename) {
  const std::string blob = std::string(basename) + "_blob";
  std::ostringstream out;
  out << "/* Generated by zuvo-asset-pack: the packed frontend streams. */\n"
      << "    .section .rodata." << blob << ",\"a\",@progbits\n"
      << "    .globl " << blob << "\n"
      << "    .hidden " << blob << "\n"
      << "    .type " << blob << ", @object\n"
      << "    .balign 16\n"
      << blob << ":\n"
      << "    .incbin " << quoted(blob_path.string(), false) << "\n"
      << "    .size " << blob << ", . - " << blob << "\n"
      << "    .section .note.GNU-stack,\"\",@progbits\n";
  return out.str();
}

// Replaces the file in one step, and only when its content differs.
void write_if_changed(const fs::path& path, std::string_view content) {
  std::error_code ignored;
  if (fs::file_size(path, ignored) == content.size() && read_file(path) == content) return;
  fs::path temporary = path;
  temporary += ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, ignored);
      throw std::runtime_error("cannot write " + temporary.string());
    }
  }
  fs::rename(temporary, path);
}

bool is_identifier(std::string_view name) {
  const auto word = [](char c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  return !name.empty() && !(name[0] >= '0' && name[0] <= '9') && std::ranges::all_of(name, word);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zuvo-asset-pack <dist-dir> <out-dir> <basename>\n";
    return 2;
  }
  const std::string_view basename = argv[3];
  if (!is_identifier(basename)) {
    std::cerr << "zuvo-asset-pack: basename '" << basename << "' is not a C identifier\n";
    return 2;
  }
  try {
    const Pack packed = pack(argv[1]);
    const fs::path out_dir = fs::absolute(argv[2]);
    fs::create_directories(out_dir);
    const fs::path blob_path = out_dir / (std::string(basename) + ".bin");
    write_if_changed(blob_path, packed.blob);
    write_if_changed(out_dir / (std::string(basename) + ".S"),
                     assembly_source(blob_path, basename));
    write_if_changed(out_dir / (std::string(basename) + ".cpp"), table_source(packed, basename));
  } catch (const std::exception& error) {
    std::cerr << "zuvo-asset-pack: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
