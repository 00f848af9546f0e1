// The built frontend compiled into the binary, and the handler of the app
// scheme that serves the page's requests from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::shell {

// One file of the built frontend; data is a complete brotli stream.
struct FrontendAsset {
  std::string_view key;  // "/" + path below the dist directory
  std::span<const std::uint8_t> data;
};

// CSP sources ('sha256-…') admitting the inline elements of one HTML page.
struct PageHashes {
  std::string_view key;
  std::span<const std::string_view> script_hashes;
  std::span<const std::string_view> style_hashes;
};

// A larger stream is treated as corrupt rather than inflated into memory.
inline constexpr std::size_t kMaxFrontendAssetSize = std::size_t{64} << 20;

class FrontendAssetTable {
 public:
  // assets and page_hashes are sorted by key; script_hashes holds one
  // source per ".js" asset. The table only refers to the given storage.
  FrontendAssetTable(std::span<const FrontendAsset> assets,
                     std::span<const std::string_view> script_hashes,
                     std::span<const PageHashes> page_hashes);

  // Decompressed bytes of the asset with exactly this key; nullopt when it is
  // absent or its stream does not decode. Decompresses afresh on every call.
  std::optional<std::vector<std::uint8_t>> load_frontend_asset(std::string_view key) const;

  const FrontendAsset* find(std::string_view key) const;
  const PageHashes* find_page(std::string_view key) const;

  std::span<const FrontendAsset> assets() const { return assets_; }
  std::span<const std::string_view> script_hashes() const { return script_hashes_; }
  std::span<const PageHashes> page_hashes() const { return page_hashes_; }

 private:
  std::span<const FrontendAsset> assets_;
  std::span<const std::string_view> script_hashes_;
  std::span<const PageHashes> page_hashes_;
};

struct FrontendResponse {
  std::vector<std::uint8_t> body;
  std::string content_type;
  std::optional<std::string> content_security_policy;  // HTML pages only
};

// Answers one request of the app scheme; nullopt when not even the main page
// can be loaded, so the request fails.
std::optional<FrontendResponse> serve_frontend_request(const FrontendAssetTable& table,
                                                       std::string_view url);

// Replaces the nonce placeholders in the body of the page `key` with fresh
// nonces and returns the policy admitting them and the table's and the page's
// hashes; nullopt when no random nonce can be had.
std::optional<std::string> apply_page_policy(const FrontendAssetTable& table, std::string_view key,
                                             std::vector<std::uint8_t>& body);

std::string content_type_for(std::string_view key, std::span<const std::uint8_t> body);

// 'sha256-<base64>' source admitting this content by hash; throws
// std::runtime_error when the digest cannot be computed.
std::string sha256_source(std::span<const std::uint8_t> content);
std::string sha256_source(std::string_view content);

// Text of the inline <script> (no src attribute) and <style> elements of a
// page, exactly as between the tags.
struct InlineElements {
  std::vector<std::string_view> scripts;
  std::vector<std::string_view> styles;
};
InlineElements find_inline_elements(std::string_view html);

// Defined by the generated source of the frontend asset library.
const FrontendAssetTable& embedded_frontend_assets();

}  // namespace zuvo::shell
