#include "WindowMode.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>

#include "DriverValues.h"
#include "WindowLoop.h"
#include "platform/system/WindowHost.h"
#include "race/GameManager.h"

bool WindowMode::DisplayAvailable() { return WindowHost::DisplayAvailable(); }

RenderOptions WindowMode::CurrentRenderOptions(int width, int height) {
  RenderOptions options;
  options.width = width;
  options.height = height;
  // remainingTime runs from 61 down to 1, where the sun has set.
  if (GameManager::instance) options.daylight = std::clamp((GameManager::instance->remainingTime - 1.0f) / 60.0f, 0.0f, 1.0f);
  return options;
}

#ifdef __EMSCRIPTEN__
namespace {
WindowLoop* pageLoop = nullptr;
}  // namespace

// For the page's own tests: a driver value ("money", "scene.index", ...) and where a
// control sits, as "[x,y]" in CSS pixels or "null".
extern "C" EMSCRIPTEN_KEEPALIVE double sundown_web_value(const char* name) {
  std::string why;
  return DriverValues::Standard().Read(name, why).value_or(std::nan(""));
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* sundown_web_control_position(const char* name) {
  static std::string answer;
  const auto at = pageLoop ? pageLoop->ControlPosition(name) : std::nullopt;
  answer = at ? "[" + std::to_string(at->x) + "," + std::to_string(at->y) + "]" : "null";
  return answer.c_str();
}
#endif

int WindowMode::Run() {
#ifdef __EMSCRIPTEN__
  // The page keeps running after main returns; the loop lives as long as the page.
  auto* loop = new WindowLoop(session_, request_);
  if (!loop->Open()) return 1;
  pageLoop = loop;
  emscripten_set_main_loop_arg([](void* self) {
    if (!static_cast<WindowLoop*>(self)->Frame()) emscripten_cancel_main_loop();
  }, loop, 0, false);
  return 0;
#else
  WindowLoop loop(session_, request_, viewer_);
  if (!loop.Open()) return 1;
  while (loop.Frame()) {
  }
  return loop.exitCode();
#endif
}
