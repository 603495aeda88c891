#include "WindowLoop.h"

#include <algorithm>
#include <iostream>

#include "GameSession.h"
#include "InterpolatedPoses.h"
#include "ReplayViewer.h"
#include "WindowMode.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/GameAudio.h"
#include "platform/render/UiLayout.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "race/GameManager.h"

namespace {

// A frame longer than this (a drag of the window, a breakpoint) is cut short, so
// the game does not try to catch up on seconds of physics at once.
constexpr double kLongestFrame = 0.1;
// The cursor hides once the mouse has rested this long in a race.
constexpr double kCursorRestSeconds = 2.0;
// The focus ring: three pixels wide, a little outside the button, in the game's gold.
constexpr float kFocusMargin = 8.0f;
constexpr int kFocusRingWidth = 3;
constexpr Color kFocusGold{255 / 255.0f, 204 / 255.0f, 77 / 255.0f, 230 / 255.0f};

std::optional<FocusNavigator::Direction> ToDirection(WindowEvent::Key key) {
  switch (key) {
    case WindowEvent::Key::Left: return FocusNavigator::Direction::Left;
    case WindowEvent::Key::Right: return FocusNavigator::Direction::Right;
    case WindowEvent::Key::Up: return FocusNavigator::Direction::Up;
    case WindowEvent::Key::Down: return FocusNavigator::Direction::Down;
    default: return std::nullopt;
  }
}

std::optional<KeyBindings::Key> ToDrivingKey(WindowEvent::Key key) {
  using Key = KeyBindings::Key;
  switch (key) {
    case WindowEvent::Key::Left: return Key::Left;
    case WindowEvent::Key::Right: return Key::Right;
    case WindowEvent::Key::Up: return Key::Up;
    case WindowEvent::Key::A: return Key::A;
    case WindowEvent::Key::D: return Key::D;
    case WindowEvent::Key::W: return Key::W;
    case WindowEvent::Key::Space: return Key::Space;
    case WindowEvent::Key::Shift: return Key::Shift;
    case WindowEvent::Key::R: return Key::R;
    case WindowEvent::Key::Escape: return Key::Escape;
    default: return std::nullopt;
  }
}

}  // namespace

WindowLoop::WindowLoop(GameSession& session, WindowRequest request, ReplayViewer* viewer)
    : session_(session), request_(request), viewer_(viewer) {}

WindowLoop::~WindowLoop() {
  holds_.LetAll();
  if (painter_) RememberWindowShape(shape_);
  if (frameTimes_) std::cerr << frameTimes_->Report();
  if (started_) {
    UrlOpener::Install(nullptr);
    StopAudio();
  }
}

std::optional<Vec2> WindowLoop::ControlPosition(const std::string& name) const {
  GameObject* object = SceneManager::GetActiveScene().Find(name);
  const Canvas* canvas = object ? UiLayout::CanvasAbove(*object) : nullptr;
  if (!canvas || !UiLayout::Shown(*object) || !painter_) return std::nullopt;
  const UiLayout::Screen screen{std::max(host_.pixelWidth(), 1), std::max(host_.pixelHeight(), 1)};
  const Vec2 pixels = screen.ToPixels(UiLayout::Place(*object, *canvas, art_).pivot);
  return Vec2{pixels.x * host_.pointWidth() / screen.width, pixels.y * host_.pointHeight() / screen.height};
}

bool WindowLoop::Open() {
  shape_ = ChooseWindowShape(request_);
  if (!host_.Open("Sundown Run", shape_.width, shape_.height, shape_.fullscreen)) {
    std::cerr << "sundown: " << host_.error() << "\n";
    return false;
  }
  std::cerr << "sundown: window with the " << host_.rendererName() << " renderer at " << host_.refreshRate()
            << " Hz\n";
  painter_.emplace(host_.renderer(), art_);

  // The start scene hands over to the menu, as in the headless game.
  if (viewer_) {
    viewer_->Start();
  } else {
    session_.Boot();
  }
  // Links (the privacy policy, the store page) open in the system browser.
  UrlOpener::Install(&WindowHost::OpenInBrowser);
  // Sound for as long as the window is up; without a sound card it runs silent.
  StartAudio(AudioOptions{});
  started_ = true;
  last_ = WindowHost::Now();
  return true;
}

bool WindowLoop::Frame() {
  if (quit_ || FrameLoop::Get().quitRequested() || (viewer_ && viewer_->quitRequested())) return false;
  if (frameTimes_) frameTimes_->BeginFrame();
  const UiLayout::Screen screen{std::max(host_.pixelWidth(), 1), std::max(host_.pixelHeight(), 1)};
  UiLayout::SetScreen(screen);  // fingers hit anchored elements where this window shows them
  const Scene& scene = SceneManager::GetActiveScene();
  WindowEvent event;
  while (host_.Poll(event)) {
    if (viewer_ && viewer_->TakeEvent(event)) continue;
    Take(event, scene);
  }
  if (quit_) return false;  // the window closed: no frame after it

  const double now = WindowHost::Now();
  const double seconds = ticks_.Take(std::min(kLongestFrame, now - last_));
  last_ = now;
  const int loadsBefore = FrameLoop::Get().sceneLoadCount();
  float gameSeconds = 0.0f;
  if (viewer_) {
    gameSeconds = viewer_->Advance(seconds);
    if (const std::string title = viewer_->Status(); title != title_) host_.SetTitle(title_ = title);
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
    holds_.LetAll();
    gamepad_.focus().Clear();
  }
  const Scene& shown = SceneManager::GetActiveScene();
  painter_->Advance(shown, gameSeconds, static_cast<float>(seconds));
  if (frameTimes_) frameTimes_->BeginDrawing();
  {
    const InterpolatedPoses between(shown, FrameLoop::Get().stepFraction());
    painter_->Render(shown, WindowMode::CurrentRenderOptions(screen.width, screen.height));
  }
  if (showFocus_) DrawFocusRing(shown);
  if (frameTimes_) frameTimes_->EndDrawing();
  mouseRest_ += seconds;
  host_.ShowCursor(!(GamepadRouter::Driving(shown) && mouseRest_ > kCursorRestSeconds));
  host_.Present();
  if (frameTimes_) frameTimes_->EndFrame();
  if (!host_.vsync()) {
    // Without vsync the display's rate paces the loop.
    const double wait = 1.0 / host_.refreshRate() - (WindowHost::Now() - now);
    if (wait > 0.001) WindowHost::Sleep(wait);
  }
  return true;
}

void WindowLoop::Take(const WindowEvent& event, const Scene& scene) {
  const UiLayout::Screen& screen = UiLayout::CurrentScreen();
  using Kind = WindowEvent::Kind;
  switch (event.kind) {
    case Kind::Quit:
      quit_ = true;
      break;
    case Kind::FocusGained:
      AudioMixer::Instance().SetFocusLost(false);
      break;
    case Kind::FocusLost:
      AudioMixer::Instance().SetFocusLost(true);
      holds_.LetAll();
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
      break;
    case Kind::Resized:
      shape_.width = event.width;
      shape_.height = event.height;
      break;
    case Kind::PadRemoved:
      holds_.LetAll();  // a pad pulled out mid-race lets go of the gas
      break;
    case Kind::PadButtonDown:
      if (!GamepadRouter::Driving(scene)) showFocus_ = true;
      gamepad_.ButtonDown(scene, event.button);
      break;
    case Kind::PadButtonUp:
      gamepad_.ButtonUp(event.button);
      break;
    case Kind::PadAxis:
      gamepad_.AxisMotion(scene, event.axis, event.value);
      break;
    case Kind::Text:
      typing_.Type(event.text);
      break;
    case Kind::KeyDown:
      KeyDown(event, scene);
      break;
    case Kind::KeyUp:
      if (auto key = ToDrivingKey(event.key)) keys_.KeyUp(*key);
      break;
    case Kind::PointerDown:
      PointerDown(scene, event.pointer, screen.ToReference(event.at));
      break;
    case Kind::PointerMove:
      if (event.mouse()) mouseRest_ = 0.0;
      pointers_.Move(scene, event.pointer, screen.ToReference(event.at));
      scrolls_.Move(event.pointer, screen.ToReference(event.at));
      break;
    case Kind::PointerUp:
      pointers_.Up(event.pointer);
      scrolls_.Up(event.pointer);
      break;
  }
}

void WindowLoop::KeyDown(const WindowEvent& event, const Scene& scene) {
  using Key = WindowEvent::Key;
  if (typing_.editing()) {
    // While a field has the focus, keys type instead of driving.
    if (event.key == Key::Backspace) typing_.Backspace();
    if (event.key == Key::Return || event.key == Key::Escape) typing_.Submit();
  } else if (event.key == Key::F11 && !event.repeat) {
    const bool full = host_.fullscreen();
    host_.SetFullscreen(!full);
    shape_.fullscreen = !full;
    RememberWindowShape(shape_);
  } else if (!GamepadRouter::Driving(scene) && ToDirection(event.key)) {
    // Outside a race the arrows move the focus instead of tilting.
    gamepad_.focus().Move(scene, *ToDirection(event.key));
    showFocus_ = true;
  } else if (!GamepadRouter::Driving(scene) && event.key == Key::Return) {
    gamepad_.focus().Confirm(scene);
  } else if (auto key = ToDrivingKey(event.key)) {
    keys_.KeyDown(scene, *key);
  }
}

// A pointer going down: an edit in progress ends (or a field takes the focus),
// then a button is pressed, or else a scroll view starts a drag.
void WindowLoop::PointerDown(const Scene& scene, std::int64_t pointer, Vec2 at) {
  showFocus_ = false;
  typing_.PointerDown(scene, at);
  if (UiLayout::ButtonAt(scene, at, art_)) {
    pointers_.Down(scene, pointer, at);
  } else {
    scrolls_.Down(scene, pointer, at);
  }
}

// A ring around the focused button, a little larger than the button.
void WindowLoop::DrawFocusRing(const Scene& shown) {
  const auto placement = gamepad_.focus().FocusedPlacement(shown);
  if (!placement) return;
  const UiLayout::Screen& screen = UiLayout::CurrentScreen();
  const Vec2 size{placement->size.x * placement->scale.x, placement->size.y * placement->scale.y};
  // The box around the pivot in reference pixels (y up).
  const Vec2 low{placement->pivot.x - (placement->pivotInBox.x + 0.5f) * size.x - kFocusMargin,
                 placement->pivot.y - (placement->pivotInBox.y + 0.5f) * size.y - kFocusMargin};
  const Vec2 high{low.x + size.x + 2 * kFocusMargin, low.y + size.y + 2 * kFocusMargin};
  host_.StrokeRect(screen.ToPixels({low.x, high.y}), screen.ToPixels({high.x, low.y}), kFocusRingWidth, kFocusGold);
}
