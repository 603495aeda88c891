/*
 * Picks the window's size and fullscreen state at opening and stores them for the next run.
 * ChooseWindowShape layers its sources from weakest to strongest: the defaults, the store, then
 * the command line. InRange checks both the sizes typed by the user and those read back from the
 * store, so the two follow the same limits.
 */
#include "WindowShape.h"

#include <charconv>
#include <string>

#include "common/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// Smaller than this nothing is readable; larger is no display made yet.
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 240;
constexpr int kMaxSide = 16384;

constexpr std::string_view kWidthKey = "WindowWidth";
constexpr std::string_view kHeightKey = "WindowHeight";
constexpr std::string_view kFullscreenKey = "WindowFullscreen";

bool InRange(int width, int height) {
  return width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide;
}

bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  // The parse must use up the whole text: "720p" stops at the p and fails, as does a number too
  // big for an int.
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h) || !InRange(w, h)) return false;
  // Written only once both numbers have passed, so a bad text leaves the caller's values
  // untouched.
  width = w;
  height = h;
  return true;
}

WindowShape ChooseWindowShape(const WindowRequest& request) {
  WindowShape shape;
  if (PlayerPrefs::HasKey(kWidthKey) && PlayerPrefs::HasKey(kHeightKey)) {
    const int width = PlayerPrefs::GetInt(kWidthKey);
    const int height = PlayerPrefs::GetInt(kHeightKey);
    if (InRange(width, height)) {
      shape.width = width;
      shape.height = height;
    } else {
      Log::Warning("the stored window size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is out of range; the window opens at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
    }
  }
  shape.fullscreen = PlayerPrefs::GetInt(kFullscreenKey) == 1;
  // A size from the command line also overrides a stored fullscreen, since it asks for a window of
  // that size; an explicit fullscreen request below still wins.
  if (request.width > 0 && request.height > 0) {
    shape.width = request.width;
    shape.height = request.height;
    shape.fullscreen = false;
  }
  if (request.fullscreen) shape.fullscreen = true;
  return shape;
}

void RememberWindowShape(const WindowShape& shape) {
  const bool stored = PlayerPrefs::HasKey(kWidthKey) && PlayerPrefs::GetInt(kWidthKey) == shape.width &&
                      PlayerPrefs::GetInt(kHeightKey) == shape.height &&
                      PlayerPrefs::GetInt(kFullscreenKey) == (shape.fullscreen ? 1 : 0);
  if (stored) return;
  PlayerPrefs::SetInt(kWidthKey, shape.width);
  PlayerPrefs::SetInt(kHeightKey, shape.height);
  PlayerPrefs::SetInt(kFullscreenKey, shape.fullscreen ? 1 : 0);
  PlayerPrefs::Save();
}
