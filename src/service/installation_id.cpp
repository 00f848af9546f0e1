/*
 * Finds or creates the identifier kept in one file of the configuration folder. A call to resolve
 * takes the lock, answers the cached id if there is one, and otherwise reads the file through
 * normalized_installation_id. When the file is missing or its content is unusable, a random id is
 * written to disk first and cached afterwards. Returned failures leave the store as it was, while
 * an exception sets a flag that refuses later calls.
 */
#include "service/installation_id.h"

#include "platform/atomic_file.h"
#include "platform/capped_file.h"
#include "service/json_readers.h"

#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace zuvo::service {

namespace {

// Content over this size is not examined.
constexpr std::size_t kMaxFileBytes = 64;

// Lower case only, so normalized_installation_id has to fold the text before testing it.
bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::optional<std::string> normalized_installation_id(std::string_view text) {
  std::string id(trim_unicode_whitespace(text));
  for (char& c : id) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (id.size() != 36) return std::nullopt;
  for (std::size_t i = 0; i < id.size(); ++i) {
    // The groups are 8-4-4-4-12 digits, which puts the hyphens at indexes 8, 13, 18 and 23 of the
    // 36 characters.
    const bool hyphen_slot = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen_slot ? id[i] != '-' : !is_hex(id[i])) return std::nullopt;
  }
  return id;
}

std::string random_installation_id() {
  std::array<std::uint8_t, 16> bytes{};
  // Thrown during resolve, this ends in its catch and sets broken_, so the store does not try
  // again.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for an installation id");
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Four bytes make eight digits, so the first hyphen lands at index 8, where
    // normalized_installation_id expects it.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0F];
  }
  return id;
}

Result<std::string> InstallationIdStore::resolve(const std::filesystem::path& config_dir) {
  std::lock_guard lock(mutex_);
  if (broken_) return fail(std::string(kInstallationIdUnavailable));
  if (cached_) return *cached_;
  try {
    return resolve_locked(config_dir);
  } catch (const std::exception&) {
    // Like a poisoned lock: later requests go without the id for this run.
    broken_ = true;
    return fail(std::string(kInstallationIdUnavailable));
  }
}

Result<std::string> InstallationIdStore::resolve_locked(const std::filesystem::path& config_dir) {
  if (config_dir.empty()) return fail(std::string(kInstallationIdUnavailable));
  const std::filesystem::path path = config_dir / kInstallationIdFile;

  // A larger file costs kMaxFileBytes + 1 bytes; a FIFO or device in its place fails.
  const platform::CappedFileRead read = platform::read_file_capped(path, kMaxFileBytes);
  switch (read.status) {
    case platform::CappedFileRead::Status::Failed:
      return fail(std::string(kInstallationIdUnavailable));
    case platform::CappedFileRead::Status::Content:
      // Trimming decodes UTF-8, so the bytes are checked first. Content that is too long or not a
      // UUID leaves the switch and is overwritten with a new id.
      if (!read.over_cap && is_valid_utf8(read.bytes)) {
        if (auto id = normalized_installation_id(read.bytes)) {
          cached_ = *id;  // the file keeps its own spelling
          return *id;
        }
      }
      break;
    case platform::CappedFileRead::Status::Missing:
      break;
  }

  // A new id goes out only once it is on disk.
  std::string id = random_installation_id();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    std::filesystem::create_directories(config_dir, ec);
    if (ec) return fail(std::string(kInstallationIdUnavailable));
  }
  if (!platform::write_file_atomically(path, id)) return fail(std::string(kInstallationIdUnavailable));
  cached_ = id;
  return id;
}

InstallationIdStore& installation_id_store() {
  static InstallationIdStore store;
  return store;
}

}  // namespace zuvo::service
