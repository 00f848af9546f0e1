// What commands may ask of the desktop around them: the browser, printing and
// file dialogs. The GTK shell implements it; tools and tests use stand-ins.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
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

// For tools and tests without a window: nothing opens or prints, and the
// save dialog is cancelled. The open dialog answers what it was scripted to
// (cancelled until then) and remembers what it was last asked.
class HeadlessPlatform : public PlatformServices {
 public:
  bool open_url(const std::string&) override { return false; }
  bool print_webview(WindowRef, PrintOrientation) override { return false; }
  std::optional<std::filesystem::path> choose_save_path(const SaveDialogOptions&) override { return std::nullopt; }
  std::optional<std::filesystem::path> choose_open_path(const OpenDialogOptions& options) override {
    std::lock_guard lock(open_mutex_);
    ++open_dialogs_shown_;
    last_open_dialog_ = options;
    return open_answer_;
  }

  // Every later open dialog answers `path` (nothing: the user cancels).
  void answer_open_dialogs(std::optional<std::filesystem::path> path) {
    std::lock_guard lock(open_mutex_);
    open_answer_ = std::move(path);
  }
  int open_dialogs_shown() const {
    std::lock_guard lock(open_mutex_);
    return open_dialogs_shown_;
  }
  std::optional<OpenDialogOptions> last_open_dialog() const {
    std::lock_guard lock(open_mutex_);
    return last_open_dialog_;
  }

 private:
  mutable std::mutex open_mutex_;  // commands ask from worker threads
  std::optional<std::filesystem::path> open_answer_;
  std::optional<OpenDialogOptions> last_open_dialog_;
  int open_dialogs_shown_ = 0;
};

}  // namespace zuvo::shell
