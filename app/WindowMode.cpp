#include "WindowMode.h"

#include "InterpolatedPoses.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <map>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "DriverValues.h"
#include "GameSession.h"
#include "FrameTicks.h"
#include "ReplayViewer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/system/UrlOpener.h"
#include "platform/input/ControlHolds.h"
#include "platform/input/GamepadRouter.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/PointerRouter.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/GameAudio.h"
#include "platform/input/ScrollDrags.h"
#include "platform/input/TextEntry.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"

namespace {

// A frame longer than this (a drag of the window, a breakpoint) is cut short, so
// the game does not try to catch up on seconds of physics at once.
constexpr double kLongestFrame = 0.1;
// The cursor hides once the mouse has rested this long in a race.
constexpr double kCursorRestSeconds = 2.0;

std::optional<FocusNavigator::Direction> ToDirection(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return FocusNavigator::Direction::Left;
    case SDLK_RIGHT: return FocusNavigator::Direction::Right;
    case SDLK_UP: return FocusNavigator::Direction::Up;
    case SDLK_DOWN: return FocusNavigator::Direction::Down;
    default: return std::nullopt;
  }
}

std::optional<PadBindings::Button> ToPadButton(Uint8 button) {
  using B = PadBindings::Button;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return B::A;
    case SDL_CONTROLLER_BUTTON_B: return B::B;
    case SDL_CONTROLLER_BUTTON_X: return B::X;
    case SDL_CONTROLLER_BUTTON_Y: return B::Y;
    case SDL_CONTROLLER_BUTTON_START: return B::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return B::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return B::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return B::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return B::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return B::DpadRight;
    default: return std::nullopt;
  }
}

std::optional<PadBindings::Axis> ToPadAxis(Uint8 axis) {
  using A = PadBindings::Axis;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return A::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return A::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return A::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return A::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return A::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return A::RightTrigger;
    default: return std::nullopt;
  }
}

// A ring around the focused button, three pixels wide, in the game's gold.
void DrawFocusRing(SDL_Renderer* renderer, const UiLayout::Screen& screen, const UiLayout::Placement& placement) {
  const Vec2 size{placement.size.x * placement.scale.x, placement.size.y * placement.scale.y};
  // The box around the pivot in reference pixels (y up), a little larger than the button.
  const float margin = 8.0f;
  const Vec2 low{placement.pivot.x - (placement.pivotInBox.x + 0.5f) * size.x - margin,
                 placement.pivot.y - (placement.pivotInBox.y + 0.5f) * size.y - margin};
  const Vec2 high{low.x + size.x + 2 * margin, low.y + size.y + 2 * margin};
  const Vec2 topLeft = screen.ToPixels({low.x, high.y});
  const Vec2 bottomRight = screen.ToPixels({high.x, low.y});
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 255, 204, 77, 230);
  for (int i = 0; i < 3; ++i) {
    const SDL_Rect ring{static_cast<int>(topLeft.x) - i, static_cast<int>(topLeft.y) - i,
                        static_cast<int>(bottomRight.x - topLeft.x) + 2 * i,
                        static_cast<int>(bottomRight.y - topLeft.y) + 2 * i};
    SDL_RenderDrawRect(renderer, &ring);
  }
}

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

namespace {

// The window, its renderer and its input for as long as the game runs. The desktop
// runs Frame() in a loop; a browser calls it once per animation frame instead, since
// a page may not block.
class WindowLoop final {
 public:
  WindowLoop(GameSession& session, WindowRequest request, ReplayViewer* viewer = nullptr)
      : session_(session), request_(request), viewer_(viewer) {}
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;
  ~WindowLoop() {
    holds.LetAll();
    for (const auto& [id, pad] : controllers) SDL_GameControllerClose(pad);
    if (window) RememberWindowShape(shape);
    if (started_) {
      UrlOpener::Install(nullptr);
      StopAudio();
    }
  }

  // Where a control sits in window points (CSS pixels in a page), for a page's
  // test to touch it; nullopt when it is not shown.
  std::optional<Vec2> ControlPosition(const std::string& name) const {
    GameObject* object = SceneManager::GetActiveScene().Find(name);
    const Canvas* canvas = object ? UiLayout::CanvasAbove(*object) : nullptr;
    if (!canvas || !UiLayout::Shown(*object)) return std::nullopt;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window.get(), &windowWidth, &windowHeight);
    const UiLayout::Screen screen{std::max(width, 1), std::max(height, 1)};
    const Vec2 pixels = screen.ToPixels(UiLayout::Place(*object, *canvas, art).pivot);
    return Vec2{pixels.x * windowWidth / screen.width, pixels.y * windowHeight / screen.height};
  }

  // Opens the window and boots the game; false (with the reason on stderr) when
  // there is no window to be had.
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::cerr << "sundown: cannot start the video system: " << SDL_GetError() << "\n";
      return false;
    }
    // Controllers are a bonus: without the subsystem the game still runs.
    const bool pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!pads) std::cerr << "sundown: no game controller support: " << SDL_GetError() << "\n";
    shape = ChooseWindowShape(request_);
    window.reset(SDL_CreateWindow("Sundown Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shape.width,
                                  shape.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      (shape.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0)));
    if (!window) {
      std::cerr << "sundown: cannot open the window: " << SDL_GetError() << "\n";
      return false;
    }
    renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
      std::cerr << "sundown: no renderer for the window: " << SDL_GetError() << "\n";
      return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode{};
    refresh = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    std::cerr << "sundown: window with the " << (info.name ? info.name : "?") << " renderer at " << refresh
              << " Hz\n";
    painter.emplace(NativeRenderer::Wrap(renderer.get()), art);

    // The start scene hands over to the menu, as in the headless game.
    if (viewer_) {
      viewer_->Start();
    } else {
      session_.Boot();
    }
    // Links (the privacy policy, the store page) open in the system browser.
    UrlOpener::Install([](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
    // Sound for as long as the window is up; without a sound card it runs silent.
    StartAudio(AudioOptions{});
    started_ = true;
    last = SDL_GetPerformanceCounter();
    return true;
  }

  // 0, or 1 once a scene the game needs turned out broken.
  int exitCode() const { return exitCode_; }

  // One frame: input, the game, the picture. False once the game is to end.
  bool Frame() {
    if (quit || FrameLoop::Get().quitRequested() || (viewer_ && viewer_->quitRequested())) return false;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window.get(), &windowWidth, &windowHeight);
    const UiLayout::Screen screen{std::max(width, 1), std::max(height, 1)};
    UiLayout::SetScreen(screen);  // fingers hit anchored elements where this window shows them
    // Mouse positions are in window points; the renderer may have more pixels (HiDPI).
    const auto mouseToReference = [&](int x, int y) {
      const float sx = windowWidth > 0 ? static_cast<float>(width) / windowWidth : 1.0f;
      const float sy = windowHeight > 0 ? static_cast<float>(height) / windowHeight : 1.0f;
      return screen.ToReference({x * sx, y * sy});
    };
    const Scene& scene = SceneManager::GetActiveScene();

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (viewer_ && viewer_->TakeEvent(event)) continue;
      switch (event.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            AudioMixer::Instance().SetFocusLost(false);
          } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            AudioMixer::Instance().SetFocusLost(true);
            holds.LetAll();
            if (GameManager::instance && !GameManager::instance->isPause) {
              // Through the pause button when it is there, as a player's click, so a
              // recorded run holds the pause and its replay pauses there too.
              if (Button* pause = ControlHolds::FirstUsable(scene, {"Pause"})) {
                pause->Press();
                pause->Release();
              } else {
                GameManager::instance->OpenMenu(true);
              }
            }
          } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                     (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
            shape.width = event.window.data1;
            shape.height = event.window.data2;
          }
          break;
        case SDL_CONTROLLERDEVICEADDED:
          if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
          }
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (auto found = controllers.find(event.cdevice.which); found != controllers.end()) {
            SDL_GameControllerClose(found->second);
            controllers.erase(found);
            holds.LetAll();  // a pad pulled out mid-race lets go of the gas
          }
          break;
        case SDL_CONTROLLERBUTTONDOWN:
          if (auto button = ToPadButton(event.cbutton.button)) {
            if (!GamepadRouter::Driving(scene)) showFocus = true;
            gamepad.ButtonDown(scene, *button);
          }
          break;
        case SDL_CONTROLLERBUTTONUP:
          if (auto button = ToPadButton(event.cbutton.button)) gamepad.ButtonUp(*button);
          break;
        case SDL_CONTROLLERAXISMOTION:
          if (auto axis = ToPadAxis(event.caxis.axis)) {
            gamepad.AxisMotion(scene, *axis, std::clamp(event.caxis.value / 32767.0f, -1.0f, 1.0f));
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
            shape.fullscreen = !full;
            RememberWindowShape(shape);
          } else if (!GamepadRouter::Driving(scene) && ToDirection(event.key.keysym.sym)) {
            // Outside a race the arrows move the focus instead of tilting.
            gamepad.focus().Move(scene, *ToDirection(event.key.keysym.sym));
            showFocus = true;
          } else if (!GamepadRouter::Driving(scene) &&
                     (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
            gamepad.focus().Confirm(scene);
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
            mouseRest = 0.0;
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
    const double seconds = ticks.Take(std::min(kLongestFrame, static_cast<double>(now - last) / ticksPerSecond));
    last = now;
    const int loadsBefore = FrameLoop::Get().sceneLoadCount();
    float gameSeconds = 0.0f;
    if (viewer_) {
      gameSeconds = viewer_->Advance(seconds);
      if (const std::string title = viewer_->Status(); title != title_) SDL_SetWindowTitle(window.get(), (title_ = title).c_str());
    } else {
      session_.RunFrame(static_cast<float>(seconds));
      gameSeconds = Time::DeltaTime();
    }
    // A scene file the game cannot do without is broken: say which and stop,
    // rather than show an empty screen.
    if (!session_.FatalError().empty()) {
      std::cerr << "sundown: " << session_.FatalError() << "\n";
      exitCode_ = 1;
      return false;
    }
    UpdateAudio();
    if (FrameLoop::Get().sceneLoadCount() != loadsBefore) {
      holds.LetAll();
      gamepad.focus().Clear();
    }
    const Scene& shown = SceneManager::GetActiveScene();
    painter->Advance(shown, gameSeconds, static_cast<float>(seconds));
    {
      const InterpolatedPoses between(shown, FrameLoop::Get().stepFraction());
      painter->Render(shown, WindowMode::CurrentRenderOptions(screen.width, screen.height));
    }
    if (showFocus) {
      if (auto placement = gamepad.focus().FocusedPlacement(shown)) DrawFocusRing(renderer.get(), screen, *placement);
    }
    mouseRest += seconds;
    const bool hideCursor = GamepadRouter::Driving(shown) && mouseRest > kCursorRestSeconds;
    if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) == hideCursor) SDL_ShowCursor(hideCursor ? SDL_DISABLE : SDL_ENABLE);
    SDL_RenderPresent(renderer.get());
    if (!vsync) {
      // Without vsync the display's rate paces the loop.
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
      const double wait = 1.0 / refresh - spent;
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    return true;
  }

 private:
  // A pointer going down: an edit in progress ends (or a field takes the focus),
  // then a button is pressed, or else a scroll view starts a drag.
  void pointerDown(const Scene& scene, std::int64_t pointer, Vec2 at) {
    showFocus = false;
    typing.PointerDown(scene, at);
    if (UiLayout::ButtonAt(scene, at, art)) {
      pointers.Down(scene, pointer, at);
    } else {
      scrolls.Down(scene, pointer, at);
    }
  }

  GameSession& session_;
  WindowRequest request_;
  ReplayViewer* viewer_ = nullptr;
  std::string title_;
  FrameTicks ticks;
  bool started_ = false;
  int exitCode_ = 0;
  WindowShape shape;
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  bool vsync = false;
  int refresh = 60;
  const ArtLibrary& art = ArtLibrary::Default();
  std::optional<SceneRenderer> painter;
  ControlHolds holds;
  PointerRouter pointers{holds, art};
  KeyBindings keys{holds};
  ScrollDrags scrolls{art};
  TextEntry typing{art};
  GamepadRouter gamepad{holds, art};
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  // The focus ring shows once the arrows, the d-pad or the stick moved it, and goes
  // when a pointer takes over.
  bool showFocus = false;
  double mouseRest = 0.0;
  bool quit = false;
  Uint64 last = 0;
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
};

}  // namespace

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
