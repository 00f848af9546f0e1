// The avatar: the host downloads the stored image and hands it to the page
// as a data URL (the page's policy admits no remote images), and replaces it
// with an image file the user picks in the native open dialog.
#pragma once

#include "account/account_profile.h"
#include "account/session_store.h"
#include "platform/json.h"
#include "service/image_checks.h"
#include "shell/command_env.h"
#include "shell/deferred.h"
#include "shell/platform_services.h"
#include "shell/result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zuvo::account {

// Bounds of an avatar, downloaded or uploaded.
inline constexpr std::size_t kAvatarMinBytes = 64;
inline constexpr std::size_t kAvatarMaxBytes = 5'242'880;

struct DesktopAccountAvatarData {
  std::optional<std::string> data_url;  // none: no avatar, or the stored image is gone
};

struct DesktopAccountAvatarUpdateSummary {
  bool cancelled = false;
  std::optional<std::string> data_url;  // what was sent; none when cancelled
};

void to_json(Json& j, const DesktopAccountAvatarData& data);
void to_json(Json& j, const DesktopAccountAvatarUpdateSummary& summary);

// The dialog the avatar is picked in.
shell::OpenDialogOptions avatar_open_dialog();

// A picked image file read whole: "ACCOUNT_AVATAR_READ_FAILED" when it cannot
// be opened or read, "ACCOUNT_AVATAR_INVALID_SIZE" unless it is a regular
// file of 64 bytes to 5 MiB (checked before and after reading).
Result<std::string> read_avatar_file(const std::filesystem::path& path);

Deferred<DesktopAccountAvatarData> load_account_avatar(const shell::CommandEnv& env, std::optional<std::string> locale);
Result<DesktopAccountAvatarUpdateSummary> update_account_avatar(const shell::CommandEnv& env,
                                                                std::optional<std::string> locale);

// The same on a given state and avatar hosts (the commands pass the managed
// AuthState and account_avatar_hosts of the app).
Deferred<DesktopAccountAvatarData> load_account_avatar_state(const shell::AppHandle& app, AuthState& state,
                                                             const std::optional<std::string>& locale,
                                                             service::ImageHostPolicy hosts);
Result<DesktopAccountAvatarUpdateSummary> update_account_avatar_state(const shell::AppHandle& app, AuthState& state,
                                                                      shell::PlatformServices& platform,
                                                                      const std::optional<std::string>& locale);

}  // namespace zuvo::account
