// What commands may ask of the desktop around them: the browser, printing and
// file dialogs. The GTK shell implements it; tools and tests use stand-ins.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::shell {

// The window a call came from; only the window shell knows what it points at.
struct WindowRef {
  void* native = nullptr;
};

enum class PrintOrientation { Landscape, Portrait };

struct FileFilter {
  std::string name;                   // shown to the user, e.g. "PNG image"
  std::vector<std::string> patterns;  // e.g. "*.png"
};

struct SaveDialogOptions {
  std::string title;
  std::string suggested_name;
  std::vector<FileFilter> filters;
};

struct OpenDialogOptions {
  std::string title;
  std::vector<FileFilter> filters;
};

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // Hands the URL to the default browser; false when that fails.
  virtual bool open_url(const std::string& url) = 0;

  // Starts printing the window's page; returns once the print dialog has been
  // asked for. False when printing cannot start.
  virtual bool print_webview(WindowRef window, PrintOrientation orientation) = 0;

  // Shows a native dialog and waits for the answer. Call from a worker thread,
  // never from the main loop. nullopt when the user cancels.
  virtual std::optional<std::filesystem::path> choose_save_path(const SaveDialogOptions& options) = 0;
  virtual std::optional<std::filesystem::path> choose_open_path(const OpenDialogOptions& options) = 0;
};

// For tools and tests without a window: nothing opens, prints or asks.
class HeadlessPlatform : public PlatformServices {
 public:
  bool open_url(const std::string&) override { return false; }
  bool print_webview(WindowRef, PrintOrientation) override { return false; }
  std::optional<std::filesystem::path> choose_save_path(const SaveDialogOptions&) override { return std::nullopt; }
  std::optional<std::filesystem::path> choose_open_path(const OpenDialogOptions&) override { return std::nullopt; }
};

}  // namespace zuvo::shell
