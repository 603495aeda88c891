/*
 * Puts SDL behind WindowHost. Open starts the subsystems, then creates the window and the renderer
 * that the drawing and measuring calls work on. Poll hands out pushed events first, then runs
 * SDL's through Impl::Translate, which drops those without a counterpart and keeps the controller
 * map current on the way. Pointer positions leave here in renderer pixels, whether they came as
 * mouse points or as finger fractions. Flags in Impl remember which subsystems were started, so
 * that the destructor quits just those.
 */
#include "platform/system/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <utility>

#include "platform/input/PointerRouter.h"

namespace {

// Goes by keycode, so letters follow the keyboard layout and not the physical position of the key.
std::optional<WindowEvent::Key> ToKey(SDL_Keycode code) {
  using Key = WindowEvent::Key;
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_w: return Key::W;
    case SDLK_r: return Key::R;
    case SDLK_p: return Key::P;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_F11: return Key::F11;
    case SDLK_1: return Key::Digit1;
    case SDLK_2: return Key::Digit2;
    case SDLK_4: return Key::Digit4;
    default: return std::nullopt;
  }
}

// nullopt makes Translate drop the event, unlike an unlisted key, which still gets through as
// Other.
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

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

}  // namespace

// The window is declared before the renderer, so member destruction, which runs in reverse, also
// frees the renderer first.
struct WindowHost::Impl {
  bool video = false;
  bool pads = false;
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  // Opened pads by joystick instance id. The pointers are owned here by hand: each is closed on
  // removal or in the destructor.
  std::map<SDL_JoystickID, SDL_GameController*> controllers;

  // Mouse positions are in window points; the renderer may have more pixels (HiDPI).
  Vec2 MouseToPixels(int x, int y) const {
    int width = 0, height = 0, points = 0, pointsHigh = 0;
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    SDL_GetWindowSize(window.get(), &points, &pointsHigh);
    // A window 1280 points wide with 2560 pixels of output gives 2, so x = 100 becomes 200. A size
    // of 0 falls back to a scale of 1 instead of dividing by zero.
    const float sx = points > 0 ? static_cast<float>(width) / points : 1.0f;
    const float sy = pointsHigh > 0 ? static_cast<float>(height) / pointsHigh : 1.0f;
    return {x * sx, y * sy};
  }
  Vec2 FingerToPixels(float x, float y) const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    // SDL gives finger positions as fractions of the window, so 0.5 on a 2560-pixel output is
    // 1280.
    return {x * width, y * height};
  }

  // The SDL event as the game's, or nullopt for one the game does not answer.
  std::optional<WindowEvent> Translate(const SDL_Event& sdl) {
    using Kind = WindowEvent::Kind;
    WindowEvent event;
    switch (sdl.type) {
      case SDL_QUIT:
        event.kind = Kind::Quit;
        return event;
      case SDL_WINDOWEVENT:
        if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          event.kind = Kind::FocusGained;
        } else if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          event.kind = Kind::FocusLost;
        } else if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                   (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
          event.kind = Kind::Resized;
          event.width = sdl.window.data1;
          event.height = sdl.window.data2;
        } else {
          return std::nullopt;
        }
        return event;
      case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, while the removal event carries the instance id; the map
        // is keyed by the latter so that removal can find the pad. A pad has to be open for SDL to
        // send its button and axis events.
        if (SDL_GameController* pad = SDL_GameControllerOpen(sdl.cdevice.which)) {
          controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        }
        return std::nullopt;
      case SDL_CONTROLLERDEVICEREMOVED: {
        const auto found = controllers.find(sdl.cdevice.which);
        // A pad that could not be opened is not in the map, and its removal is not reported.
        if (found == controllers.end()) return std::nullopt;
        SDL_GameControllerClose(found->second);
        controllers.erase(found);
        event.kind = Kind::PadRemoved;
        return event;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const auto button = ToPadButton(sdl.cbutton.button);
        if (!button) return std::nullopt;
        event.kind = sdl.type == SDL_CONTROLLERBUTTONDOWN ? Kind::PadButtonDown : Kind::PadButtonUp;
        event.button = *button;
        return event;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const auto axis = ToPadAxis(sdl.caxis.axis);
        if (!axis) return std::nullopt;
        event.kind = Kind::PadAxis;
        event.axis = *axis;
        // SDL's range is -32768..32767, so the low end comes out slightly below -1 and the clamp
        // brings it back. Triggers start at 0 and stay within 0..1.
        event.value = std::clamp(sdl.caxis.value / 32767.0f, -1.0f, 1.0f);
        return event;
      }
      case SDL_TEXTINPUT:
        event.kind = Kind::Text;
        event.text = sdl.text.text;
        return event;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        event.kind = sdl.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
        event.key = ToKey(sdl.key.keysym.sym).value_or(WindowEvent::Key::Other);
        event.repeat = sdl.key.repeat != 0;
        return event;
      // Touches also arrive as mouse events from SDL; the finger events stand for them.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp;
        event.pointer = PointerRouter::kMouse;
        event.at = MouseToPixels(sdl.button.x, sdl.button.y);
        return event;
      case SDL_MOUSEMOTION:
        if (sdl.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        // Motion is reported whether or not the button is held, so a reader that wants drags must
        // remember the PointerDown.
        event.kind = Kind::PointerMove;
        event.pointer = PointerRouter::kMouse;
        event.at = MouseToPixels(sdl.motion.x, sdl.motion.y);
        return event;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        event.kind = sdl.type == SDL_FINGERDOWN ? Kind::PointerDown
                     : sdl.type == SDL_FINGERUP ? Kind::PointerUp
                                                : Kind::PointerMove;
        event.pointer = static_cast<std::int64_t>(sdl.tfinger.fingerId);
        event.at = FingerToPixels(sdl.tfinger.x, sdl.tfinger.y);
        return event;
      default:
        return std::nullopt;
    }
  }
};

WindowHost::WindowHost() : impl_(std::make_unique<Impl>()) {}

// Pads, renderer and window go while their subsystems still run, and the renderer goes before the
// window it draws to. This also cleans up after an Open that failed halfway, since unset handles
// and flags are skipped.
WindowHost::~WindowHost() {
  for (const auto& [id, pad] : impl_->controllers) SDL_GameControllerClose(pad);
  impl_->renderer.reset();
  impl_->window.reset();
  if (impl_->pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (impl_->video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowHost::DisplayAvailable() {
  // SDL counts the starts of a subsystem, so the quit below undoes just this one and leaves an
  // open window's video running.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  // Worked out before the quit, because the display count needs the running video system.
  const bool real = name != "dummy" && name != "offscreen" && SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

bool WindowHost::Open(const std::string& title, int width, int height, bool fullscreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  // Set at once, so that the destructor quits the subsystem even when a later step here fails.
  impl_->video = true;
  // Controllers are a bonus: without the subsystem the game still runs.
  impl_->pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!impl_->pads) std::cerr << "sundown: no game controller support: " << SDL_GetError() << "\n";
  // ALLOW_HIGHDPI is what lets the output have more pixels than the window has points, the gap
  // MouseToPixels bridges. FULLSCREEN_DESKTOP takes the desktop's resolution instead of switching
  // the display mode.
  impl_->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                           (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0)));
  if (!impl_->window) {
    error_ = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(impl_->window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // The dummy driver (and a machine without a GPU) has only the software renderer.
  if (!renderer) renderer = SDL_CreateRenderer(impl_->window.get(), -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error_ = std::string("no renderer for the window: ") + SDL_GetError();
    return false;
  }
  impl_->renderer.reset(renderer);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  rendererName_ = info.name ? info.name : "?";
  // Read back from the renderer that was made: the software fallback is created without asking for
  // vsync.
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode{};
  // SDL reports a rate of 0 when it does not know it; that and a failed query both give 60.
  refresh_ = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  return true;
}

NativeRenderer WindowHost::renderer() const { return NativeRenderer::Wrap(impl_->renderer.get()); }

int WindowHost::pixelWidth() const {
  // Stays 0 when the query fails, as do the other three sizes.
  int width = 0;
  SDL_GetRendererOutputSize(impl_->renderer.get(), &width, nullptr);
  return width;
}

int WindowHost::pixelHeight() const {
  int height = 0;
  SDL_GetRendererOutputSize(impl_->renderer.get(), nullptr, &height);
  return height;
}

int WindowHost::pointWidth() const {
  int width = 0;
  SDL_GetWindowSize(impl_->window.get(), &width, nullptr);
  return width;
}

int WindowHost::pointHeight() const {
  int height = 0;
  SDL_GetWindowSize(impl_->window.get(), nullptr, &height);
  return height;
}

bool WindowHost::Poll(WindowEvent& event) {
  // SDL's queue is left alone until the pushed events are used up.
  if (!pushed_.empty()) {
    event = std::move(pushed_.front());
    pushed_.pop_front();
    return true;
  }
  SDL_Event sdl;
  // Skips events that Translate drops, so false means that SDL's queue is empty and not that one
  // event had no meaning here. `event` is then left as it was.
  while (SDL_PollEvent(&sdl)) {
    if (auto translated = impl_->Translate(sdl)) {
      event = std::move(*translated);
      return true;
    }
  }
  return false;
}

void WindowHost::Push(WindowEvent event) { pushed_.push_back(std::move(event)); }

bool WindowHost::fullscreen() const {
  // FULLSCREEN_DESKTOP includes the bit of plain FULLSCREEN, so testing for non-zero recognises
  // both kinds of full screen.
  return (SDL_GetWindowFlags(impl_->window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowHost::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(impl_->window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowHost::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window.get(), title.c_str()); }

void WindowHost::ShowCursor(bool shown) {
  // Asks for the current state first and calls SDL only for a change, so repeating the same
  // request costs little.
  if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != shown) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void WindowHost::StrokeRect(Vec2 topLeft, Vec2 bottomRight, int thickness, Color color) {
  SDL_Renderer* renderer = impl_->renderer.get();
  // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps values
  // outside 0..1 from wrapping round in the byte.
  const auto channel = [](float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
  // Blend mode and colour stay set on the shared renderer after this call, so later drawing must
  // set its own.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
  for (int i = 0; i < thickness; ++i) {
    // Each ring moves out by one pixel and grows by two: a box from (10, 10) to (30, 20) gives 20
    // by 10 at (10, 10), then 22 by 12 at (9, 9). A thickness of 0 or less draws nothing.
    const SDL_Rect ring{static_cast<int>(topLeft.x) - i, static_cast<int>(topLeft.y) - i,
                        static_cast<int>(bottomRight.x - topLeft.x) + 2 * i,
                        static_cast<int>(bottomRight.y - topLeft.y) + 2 * i};
    SDL_RenderDrawRect(renderer, &ring);
  }
}

// SDL does not promise to keep the old picture after this, so the next frame has to be drawn
// whole.
void WindowHost::Present() { SDL_RenderPresent(impl_->renderer.get()); }

// The counter starts at an arbitrary point, so a single reading means nothing; subtract two. Its
// frequency is fixed while the system runs and is read once.
double WindowHost::Now() {
  static const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond;
}

void WindowHost::Sleep(double seconds) {
  // Cut to whole milliseconds: 0.0167 asks for 16. The test keeps a negative time from being
  // converted to an unsigned delay.
  if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

// Success means that the system took the address, not that the page loaded.
bool WindowHost::OpenInBrowser(const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; }
