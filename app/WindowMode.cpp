#include "WindowMode.h"

#include "InterpolatedPoses.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "GameSession.h"
#include "platform/FrameLoop.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/ControlHolds.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/PointerRouter.h"
#include "platform/audio/GameAudio.h"
#include "platform/input/ScrollDrags.h"
#include "platform/input/TextEntry.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/UiLayout.h"
#include "race/GameManager.h"

namespace {

constexpr int kStartWidth = 1280;
constexpr int kStartHeight = 720;
// A frame longer than this (a drag of the window, a breakpoint) is cut short, so
// the game does not try to catch up on seconds of physics at once.
constexpr double kLongestFrame = 0.1;

std::optional<KeyBindings::Key> ToKey(SDL_Keycode code) {
  using Key = KeyBindings::Key;
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_w: return Key::W;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_r: return Key::R;
    case SDLK_ESCAPE: return Key::Escape;
    default: return std::nullopt;
  }
}

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

}  // namespace

bool WindowMode::DisplayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  const bool real = name != "dummy" && name != "offscreen" && SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

RenderOptions WindowMode::CurrentRenderOptions(int width, int height) {
  RenderOptions options;
  options.width = width;
  options.height = height;
  // remainingTime runs from 61 down to 1, where the sun has set.
  if (GameManager::instance) options.daylight = std::clamp((GameManager::instance->remainingTime - 1.0f) / 60.0f, 0.0f, 1.0f);
  return options;
}

int WindowMode::Run() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "sundown: cannot start the video system: " << SDL_GetError() << "\n";
    return 1;
  }
  std::unique_ptr<SDL_Window, WindowDeleter> window(
      SDL_CreateWindow("Sundown Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStartWidth, kStartHeight,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) {
    std::cerr << "sundown: cannot open the window: " << SDL_GetError() << "\n";
    return 1;
  }
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
      SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) {
    std::cerr << "sundown: no renderer for the window: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer.get(), &info);
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode{};
  const int refresh = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  std::cerr << "sundown: window with the " << (info.name ? info.name : "?") << " renderer at " << refresh << " Hz\n";

  const ArtLibrary& art = ArtLibrary::Default();
  SceneRenderer painter(NativeRenderer::Wrap(renderer.get()), art);
  ControlHolds holds;
  PointerRouter pointers(holds, art);
  KeyBindings keys(holds);
  ScrollDrags scrolls(art);
  TextEntry typing(art);
  // A pointer going down: an edit in progress ends (or a field takes the focus),
  // then a button is pressed, or else a scroll view starts a drag.
  auto pointerDown = [&](const Scene& scene, std::int64_t pointer, Vec2 at) {
    typing.PointerDown(scene, at);
    if (UiLayout::ButtonAt(scene, at, art)) {
      pointers.Down(scene, pointer, at);
    } else {
      scrolls.Down(scene, pointer, at);
    }
  };

  session_.Boot();
  // Sound for as long as the window is up; without a sound card it runs silent.
  StartAudio(AudioOptions{});
  struct AudioStopper {
    ~AudioStopper() { StopAudio(); }
  } audioStopper;
  bool raceRequested = false;
  bool quit = false;
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  while (!quit && !FrameLoop::Get().quitRequested()) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window.get(), &windowWidth, &windowHeight);
    const UiLayout::Screen screen{std::max(width, 1), std::max(height, 1)};
    // Mouse positions are in window points; the renderer may have more pixels (HiDPI).
    const auto mouseToReference = [&](int x, int y) {
      const float sx = windowWidth > 0 ? static_cast<float>(width) / windowWidth : 1.0f;
      const float sy = windowHeight > 0 ? static_cast<float>(height) / windowHeight : 1.0f;
      return screen.ToReference({x * sx, y * sy});
    };
    const Scene& scene = SceneManager::GetActiveScene();

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            holds.LetAll();
            if (GameManager::instance && !GameManager::instance->isPause) GameManager::instance->OpenMenu(true);
          }
          break;
        case SDL_TEXTINPUT:
          typing.Type(event.text.text);
          break;
        case SDL_KEYDOWN:
          if (typing.editing()) {
            // While a field has the focus, keys type instead of driving.
            if (event.key.keysym.sym == SDLK_BACKSPACE) typing.Backspace();
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                event.key.keysym.sym == SDLK_ESCAPE) {
              typing.Submit();
            }
          } else if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
            const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          } else if (auto key = ToKey(event.key.keysym.sym)) {
            keys.KeyDown(scene, *key);
          }
          break;
        case SDL_KEYUP:
          if (auto key = ToKey(event.key.keysym.sym)) keys.KeyUp(*key);
          break;
        // Touches also arrive as mouse events from SDL; the finger events handle them.
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            pointerDown(scene, PointerRouter::kMouse, mouseToReference(event.button.x, event.button.y));
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            pointers.Up(PointerRouter::kMouse);
            scrolls.Up(PointerRouter::kMouse);
          }
          break;
        case SDL_MOUSEMOTION:
          if (event.motion.which != SDL_TOUCH_MOUSEID) {
            pointers.Move(scene, PointerRouter::kMouse, mouseToReference(event.motion.x, event.motion.y));
            scrolls.Move(PointerRouter::kMouse, mouseToReference(event.motion.x, event.motion.y));
          }
          break;
        case SDL_FINGERDOWN:
          pointerDown(scene, static_cast<std::int64_t>(event.tfinger.fingerId),
                      screen.ToReference({event.tfinger.x * width, event.tfinger.y * height}));
          break;
        case SDL_FINGERMOTION:
          pointers.Move(scene, static_cast<std::int64_t>(event.tfinger.fingerId),
                        screen.ToReference({event.tfinger.x * width, event.tfinger.y * height}));
          scrolls.Move(static_cast<std::int64_t>(event.tfinger.fingerId),
                       screen.ToReference({event.tfinger.x * width, event.tfinger.y * height}));
          break;
        case SDL_FINGERUP:
          pointers.Up(static_cast<std::int64_t>(event.tfinger.fingerId));
          scrolls.Up(static_cast<std::int64_t>(event.tfinger.fingerId));
          break;
        default:
          break;
      }
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = std::min(kLongestFrame, static_cast<double>(now - last) / ticksPerSecond);
    last = now;
    const int loadsBefore = FrameLoop::Get().sceneLoadCount();
    session_.RunFrame(static_cast<float>(seconds));
    UpdateAudio();
    if (FrameLoop::Get().sceneLoadCount() != loadsBefore) holds.LetAll();
    const Scene& shown = SceneManager::GetActiveScene();
    if (!raceRequested && shown.name() == "StartScene" && shown.started()) {
      FrameLoop::Get().LoadScene("Map1");
      raceRequested = true;
    }
    painter.Advance(shown, Time::DeltaTime(), static_cast<float>(seconds));
    {
      const InterpolatedPoses between(shown, FrameLoop::Get().stepFraction());
      painter.Render(shown, CurrentRenderOptions(screen.width, screen.height));
    }
    SDL_RenderPresent(renderer.get());
    if (!vsync) {
      // Without vsync the display's rate paces the loop.
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
      const double wait = 1.0 / refresh - spent;
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  holds.LetAll();
  return 0;
}
