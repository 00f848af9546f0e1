/*
 * Answers a page request from a table of Brotli-compressed files: the URL becomes a path, the path
 * a short list of candidate keys, and the first key that unpacks is served with its content type.
 * HTML pages also pass through apply_page_policy, which writes fresh nonces into the body and
 * returns the policy naming those same nonces, so body and policy belong together.
 * find_inline_elements and sha256_source cover the hash side of such a policy by locating inline
 * scripts and styles and turning content into a quoted hash source.
 */
#include "shell/assets.h"

#include <brotli/decode.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/base64.h"
#include "shell/config.h"

namespace zuvo::shell {
namespace {

constexpr std::string_view kMainPage = "index.html";
constexpr std::size_t kDecodeBufferSize = 4096;

std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

// Unpacks one whole stream or answers nullopt; partial output is never returned. Input is offered
// in slices of at most 4096 bytes, and the inner loop drains the output of a slice before more
// input is given.
std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> stream) {
  const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(stream.size());
  std::array<std::uint8_t, kDecodeBufferSize> output;
  std::size_t consumed = 0;
  for (;;) {
    // When each slice is fully taken, a stream of 10000 bytes is read as 4096, 4096 and 1808.
    const std::size_t chunk = std::min(kDecodeBufferSize, stream.size() - consumed);
    const std::uint8_t* next_in = stream.data() + consumed;
    std::size_t avail_in = chunk;
    BrotliDecoderResult result;
    do {
      std::uint8_t* next_out = output.data();
      std::size_t avail_out = output.size();
      result = BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in, &avail_out,
                                             &next_out, nullptr);
      const std::size_t produced = output.size() - avail_out;
      // Tested before the append, so a small stream that expands enormously is stopped at the
      // limit. The subtraction cannot wrap, because bytes never grows past that limit.
      if (produced > kMaxFrontendAssetSize - bytes.size()) return std::nullopt;
      bytes.insert(bytes.end(), output.data(), output.data() + produced);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    // avail_in is what the decoder left untouched, so consumed stays exact; the checks for
    // trailing and missing bytes below depend on that.
    consumed += chunk - avail_in;
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean it is not the stored file.
        if (consumed != stream.size()) return std::nullopt;
        return bytes;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (consumed == stream.size()) return std::nullopt;  // truncated
        break;
      default:
        return std::nullopt;
    }
  }
}

std::string percent_decode(std::string_view text) {
  const auto hex_value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must exist and be hexadecimal, otherwise the '%' is copied as it stands: "%41"
    // becomes "A", while "%4" and "%zz" stay. Decoded bytes are not scanned again, so "%2541"
    // gives "%41".
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// Replaces each maximal ill-formed subsequence with U+FFFD, as browsers do.
std::string to_valid_utf8(std::string_view bytes) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      text += bytes[i++];
      continue;
    }
    std::size_t length = 0;
    // The allowed range for the next continuation byte. Some lead bytes narrow it to shut out
    // overlong forms, surrogates and values beyond the Unicode range.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
      text += kReplacement;
      ++i;
      continue;
    }
    std::size_t valid = 1;
    for (; valid < length && i + valid < bytes.size(); ++valid) {
      const auto next = static_cast<unsigned char>(bytes[i + valid]);
      if (next < low || next > high) break;
      // The narrowed range concerns the second byte alone; later ones may be anything from 0x80 to
      // 0xBF.
      low = 0x80;
      high = 0xBF;
    }
    text += valid == length ? bytes.substr(i, length) : kReplacement;
    // Advancing by the bytes that fitted, not by the expected length, lets the offending byte
    // start afresh: E2 82 41 gives one U+FFFD and then "A".
    i += valid;
  }
  return text;
}

std::optional<std::string> random_nonce() {
  std::array<std::uint8_t, 16> bytes;
  // RAND_bytes answers 1 only on success. A failure travels up through fill_nonce and
  // apply_page_policy, and the page is then not served at all.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
  return platform::base64_encode(bytes);
}

// What one directive of the page's policy gains beyond its configured sources.
struct DirectiveAdditions {
  std::string_view name;
  std::string_view placeholder;
  std::vector<std::string_view> hashes;
  // Owns its text, unlike the views above. It stays empty when the body has no placeholder, and
  // apply_page_policy then leaves it out.
  std::string nonce_source;
};

// Gives every occurrence of the placeholder the same fresh nonce; false when
// no nonce can be had.
bool fill_nonce(std::vector<std::uint8_t>& body, DirectiveAdditions& additions) {
  const std::string_view text = as_text(body);
  std::size_t found = text.find(additions.placeholder);
  if (found == std::string_view::npos) return true;
  const std::optional<std::string> nonce = random_nonce();
  if (!nonce) return false;
  // A nonce need not be as long as the placeholder, so the result is built in a second buffer. The
  // text view points into body, which may be replaced only after the last piece has been copied.
  std::vector<std::uint8_t> filled;
  filled.reserve(body.size());
  std::size_t start = 0;
  for (; found != std::string_view::npos; found = text.find(additions.placeholder, start)) {
    const std::string_view before = text.substr(start, found - start);
    filled.insert(filled.end(), before.begin(), before.end());
    filled.insert(filled.end(), nonce->begin(), nonce->end());
    start = found + additions.placeholder.size();
  }
  const std::string_view rest = text.substr(start);
  filled.insert(filled.end(), rest.begin(), rest.end());
  body = std::move(filled);
  additions.nonce_source = "'nonce-" + *nonce + "'";
  return true;
}

bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view lower) {
  // Only the first argument is lowered, so the second must already be in lower case.
  return std::ranges::equal(a, lower, {}, ascii_lower);
}

struct StartTag {
  std::string_view name;
  bool has_src = false;
  std::size_t end = 0;  // just after '>'
};

// Reads the start tag whose '<' is at `open`; nullopt when the text ends
// inside it.
std::optional<StartTag> read_start_tag(std::string_view html, std::size_t open) {
  StartTag tag;
  std::size_t i = open + 1;
  while (i < html.size() && !is_html_space(html[i]) && html[i] != '/' && html[i] != '>') ++i;
  tag.name = html.substr(open + 1, i - open - 1);
  while (i < html.size()) {
    while (i < html.size() && (is_html_space(html[i]) || html[i] == '/')) ++i;
    if (i == html.size()) break;
    if (html[i] == '>') {
      tag.end = i + 1;
      return tag;
    }
    const std::size_t name_start = i++;  // a leading '=' belongs to the name
    while (i < html.size() && !is_html_space(html[i]) && html[i] != '/' && html[i] != '>' &&
           html[i] != '=') {
      ++i;
    }
    // The name alone counts: a src without a value also marks the script as external.
    if (equals_ignoring_case(html.substr(name_start, i - name_start), "src")) tag.has_src = true;
    std::size_t after_name = i;
    while (after_name < html.size() && is_html_space(html[after_name])) ++after_name;
    // Without '=' the attribute has no value, and the outer loop goes on from the end of the name,
    // so in <script async src=x> both attributes are seen.
    if (after_name == html.size() || html[after_name] != '=') continue;
    i = after_name + 1;
    while (i < html.size() && is_html_space(html[i])) ++i;
    if (i == html.size()) break;
    // A '>' inside quotes belongs to the value: <a title="x>y"> ends at its last '>', not at the
    // first.
    if (html[i] == '"' || html[i] == '\'') {
      const std::size_t close = html.find(html[i], i + 1);
      if (close == std::string_view::npos) break;
      i = close + 1;
    } else {
      while (i < html.size() && !is_html_space(html[i]) && html[i] != '>') ++i;
    }
  }
  return std::nullopt;
}

// Offset of the end tag closing a raw text element, or the end of the text.
std::size_t find_end_tag(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t i = html.find("</", from); i != std::string_view::npos;
       i = html.find("</", i + 2)) {
    const std::size_t after = i + 2 + name.size();
    // The name must be followed by a delimiter or the end of the text, so "</scripts>" does not
    // close a script but "</SCRIPT >" does. The bound on after is tested first because html[after]
    // is read later.
    if (after <= html.size() && equals_ignoring_case(html.substr(i + 2, name.size()), name) &&
        (after == html.size() || is_html_space(html[after]) || html[after] == '/' ||
         html[after] == '>')) {
      return i;
    }
  }
  return html.size();
}

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::optional<std::string_view> sniffed_type(std::span<const std::uint8_t> body) {
  const std::string_view text = as_text(body);
  if (text.starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
  // The length test guards substr(8, 4), which throws on a text shorter than 8 bytes. Bytes 4 to 7
  // hold the RIFF size and are skipped.
  if (text.size() >= 12 && text.starts_with("RIFF") && text.substr(8, 4) == "WEBP") {
    return "image/webp";
  }
  if (text.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (text.starts_with("GIF87a") || text.starts_with("GIF89a")) return "image/gif";
  return std::nullopt;
}

struct ExtensionType {
  std::string_view extension;
  std::string_view type;
};

// The dot keeps entries apart, so ".woff" does not match "a.woff2" and the row order is free. The
// array size must equal the number of rows: a larger one would add empty extensions, which match
// every key.
constexpr std::array<ExtensionType, 17> kExtensionTypes{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".svg", "image/svg+xml"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain"},
    {".wasm", "application/wasm"},
    {".webp", "image/webp"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
}};

std::optional<FrontendResponse> respond(const FrontendAssetTable& table, std::string_view key,
                                        std::vector<std::uint8_t> body) {
  FrontendResponse response;
  response.content_type = content_type_for(key, body);
  // The policy is made before the body is moved into the response, because apply_page_policy
  // rewrites the body in place.
  if (key.ends_with(".html")) {
    response.content_security_policy = apply_page_policy(table, key, body);
    if (!response.content_security_policy) return std::nullopt;
  }
  response.body = std::move(body);
  return response;
}

}  // namespace

FrontendAssetTable::FrontendAssetTable(std::span<const FrontendAsset> assets,
                                       std::span<const std::string_view> script_hashes,
                                       std::span<const PageHashes> page_hashes)
    : assets_(assets), script_hashes_(script_hashes), page_hashes_(page_hashes) {
  // The lookups are binary searches, so in an unsorted table they could miss keys that exist.
  // These checks vanish when NDEBUG is defined; whoever builds the tables must keep the order.
  assert(std::ranges::is_sorted(assets_, {}, &FrontendAsset::key));
  assert(std::ranges::is_sorted(page_hashes_, {}, &PageHashes::key));
}

const FrontendAsset* FrontendAssetTable::find(std::string_view key) const {
  const auto it = std::ranges::lower_bound(assets_, key, {}, &FrontendAsset::key);
  return it != assets_.end() && it->key == key ? &*it : nullptr;
}

const PageHashes* FrontendAssetTable::find_page(std::string_view key) const {
  const auto it = std::ranges::lower_bound(page_hashes_, key, {}, &PageHashes::key);
  return it != page_hashes_.end() && it->key == key ? &*it : nullptr;
}

std::optional<std::vector<std::uint8_t>> FrontendAssetTable::load_frontend_asset(
    std::string_view key) const {
  const FrontendAsset* asset = find(key);
  // An unknown key and a stream that does not unpack give the same nullopt, so
  // serve_frontend_request tries its next candidate in either case.
  if (asset == nullptr) return std::nullopt;
  return decompress(asset->data);
}

std::optional<FrontendResponse> serve_frontend_request(const FrontendAssetTable& table,
                                                       std::string_view url) {
  // Query and fragment are cut before decoding, so an escaped "%3F" remains part of the path.
  url = url.substr(0, url.find_first_of("?#"));
  std::string_view raw_path;
  // A URL that does not begin with the origin leaves the path empty and is answered with the main
  // page.
  if (url.starts_with(config::kAppOrigin)) raw_path = url.substr(config::kAppOrigin.size());
  if (raw_path.ends_with('/')) raw_path.remove_suffix(1);
  std::string path = to_valid_utf8(percent_decode(raw_path));
  if (path.empty()) {
    path = kMainPage;
  } else if (path.starts_with('/')) {
    path.erase(0, 1);
  }
  // A path of "/docs/" tries "/docs", "/docs.html", "/docs/index.html" and then "/index.html". The
  // last one gives unknown paths the main page, so this loop runs out only when that page cannot
  // be loaded either.
  for (const std::string& candidate :
       {path, path + ".html", path + "/index.html", std::string(kMainPage)}) {
    const std::string key = candidate.starts_with('/') ? candidate : "/" + candidate;
    // The first body that loads decides the outcome: if respond then fails for want of a nonce, no
    // further candidate is tried.
    if (auto body = table.load_frontend_asset(key)) return respond(table, key, std::move(*body));
  }
  return std::nullopt;
}

std::optional<std::string> apply_page_policy(const FrontendAssetTable& table, std::string_view key,
                                             std::vector<std::uint8_t>& body) {
  std::array<DirectiveAdditions, 2> additions{{
      {"script-src", config::kScriptNoncePlaceholder, {}, {}},
      {"style-src", config::kStyleNoncePlaceholder, {}, {}},
  }};
  // Script hashes of the table apply to every page, with the page's own added after them. Style
  // hashes come only from the page's entry, so a page without one gets none.
  additions[0].hashes.assign(table.script_hashes().begin(), table.script_hashes().end());
  if (const PageHashes* page = table.find_page(key)) {
    additions[0].hashes.insert(additions[0].hashes.end(), page->script_hashes.begin(),
                               page->script_hashes.end());
    additions[1].hashes.assign(page->style_hashes.begin(), page->style_hashes.end());
  }
  for (DirectiveAdditions& directive : additions) {
    // This has to come before the policy is put together, since it sets nonce_source. Scripts and
    // styles each get their own nonce.
    if (!fill_nonce(body, directive)) return std::nullopt;
  }

  std::string policy;
  for (const config::PolicyDirective& directive : config::kProductionPolicy) {
    if (!policy.empty()) policy += "; ";
    policy += directive.name;
    std::vector<std::string_view> sources{directive.sources};
    // The configured policy drives the loop, so an addition whose directive is not in it has no
    // effect.
    const auto added = std::ranges::find(additions, directive.name, &DirectiveAdditions::name);
    if (added != additions.end()) {
      sources.push_back(added->nonce_source);
      sources.insert(sources.end(), added->hashes.begin(), added->hashes.end());
    }
    for (std::string_view source : sources) {
      // Skips the empty nonce_source of a page without placeholders, which would otherwise leave a
      // doubled space.
      if (source.empty()) continue;
      policy += ' ';
      policy += source;
    }
  }
  return policy;
}

std::string content_type_for(std::string_view key, std::span<const std::uint8_t> body) {
  // SVG is text and goes by its extension. For other keys the leading bytes outrank the name: PNG
  // data under "a.jpg" is sent as image/png.
  if (!key.ends_with(".svg")) {
    if (const auto sniffed = sniffed_type(body)) return std::string(*sniffed);
  }
  for (const ExtensionType& entry : kExtensionTypes) {
    if (key.ends_with(entry.extension)) return std::string(entry.type);
  }
  return "application/octet-stream";
}

std::string sha256_source(std::span<const std::uint8_t> content) {
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest;
  unsigned int length = 0;
  if (!EVP_Digest(content.data(), content.size(), digest.data(), &length, EVP_sha256(), nullptr)) {
    throw std::runtime_error("SHA-256 digest failed");
  }
  // The buffer has room for the largest digest, but SHA-256 fills only 32 bytes; encoding more
  // would mix in uninitialised ones. The single quotes are part of the source syntax.
  return "'sha256-" + platform::base64_encode(std::span(digest).first(length)) + "'";
}

std::string sha256_source(std::string_view content) {
  return sha256_source(
      std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
}

// Collects inline contents in one pass from left to right:
// "<script>a()</script><style>b{}</style>" gives the script "a()" and the style "b{}". Whitespace
// is kept, because a hash matches only the exact content.
InlineElements find_inline_elements(std::string_view html) {
  InlineElements found;
  std::size_t i = html.find('<');
  while (i != std::string_view::npos) {
    // A tag inside a comment is not an element, so the search resumes after "-->". An unclosed
    // comment ends the scan, keeping what was found so far.
    if (html.substr(i).starts_with("<!--")) {
      const std::size_t close = html.find("-->", i + 4);
      if (close == std::string_view::npos) break;
      i = html.find('<', close + 3);
      continue;
    }
    // Only a letter after '<' opens a start tag; this passes over "a < b", end tags and the
    // doctype.
    if (i + 1 >= html.size() || !is_ascii_alpha(html[i + 1])) {
      i = html.find('<', i + 1);
      continue;
    }
    const std::optional<StartTag> tag = read_start_tag(html, i);
    if (!tag) break;
    i = tag->end;
    const bool script = equals_ignoring_case(tag->name, "script");
    if (script || equals_ignoring_case(tag->name, "style")) {
      // The content is raw text, where a '<' as in "a<b" starts no tag, so the scan jumps straight
      // to the matching end tag. Without one, the content runs to the end of the text.
      const std::size_t close = find_end_tag(html, i, script ? "script" : "style");
      // A script with src contributes nothing, but its content is still skipped, so markup inside
      // it is not mistaken for elements.
      if (script && !tag->has_src) found.scripts.push_back(html.substr(i, close - i));
      if (!script) found.styles.push_back(html.substr(i, close - i));
      i = close;
    }
    i = html.find('<', i);
  }
  return found;
}

}  // namespace zuvo::shell
