#pragma once

#include <optional>
#include <string>

#include "FrameTicks.h"
#include "FrameTimeLog.h"
#include "WindowShape.h"
#include "common/Vec2.h"
#include "platform/input/ControlHolds.h"
#include "platform/input/GamepadRouter.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/PointerRouter.h"
#include "platform/input/ScrollDrags.h"
#include "platform/input/TextEntry.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/system/WindowHost.h"

class GameSession;
class ReplayViewer;
class Scene;

// The window, its renderer and its input for as long as the game runs. The desktop
// runs Frame() in a loop; a browser calls it once per animation frame instead, since
// a page may not block. Mouse, touch, keyboard and game controllers press the UI's
// buttons; outside a race the arrows, the d-pad and the stick move a focus ring
// between buttons; losing the focus opens the race's pause window; the cursor hides
// while a race is driven and the mouse rests.
class WindowLoop final {
 public:
  WindowLoop(GameSession& session, WindowRequest request, ReplayViewer* viewer = nullptr);
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;
  ~WindowLoop();

  // Opens the window and boots the game (or starts the replay); false (with the
  // reason on stderr) when there is no window to be had.
  bool Open();
  // One frame: input, the game, the picture. False once the game is to end.
  bool Frame();
  // 0, or 1 once a scene the game needs turned out broken.
  int exitCode() const { return exitCode_; }

  // Where a control sits in window points (CSS pixels in a page), for a page's or a
  // test's touch; nullopt when it is not shown.
  std::optional<Vec2> ControlPosition(const std::string& name) const;
  // The window itself, for a test to push events to.
  WindowHost& host() { return host_; }

 private:
  void Take(const WindowEvent& event, const Scene& scene);
  void KeyDown(const WindowEvent& event, const Scene& scene);
  void PointerDown(const Scene& scene, std::int64_t pointer, Vec2 at);
  void DrawFocusRing(const Scene& shown);

  GameSession& session_;
  WindowRequest request_;
  ReplayViewer* viewer_ = nullptr;
  WindowHost host_;
  std::string title_;
  FrameTicks ticks_;
  bool started_ = false;
  int exitCode_ = 0;
  WindowShape shape_;
  const ArtLibrary& art_ = ArtLibrary::Default();
  std::optional<SceneRenderer> painter_;
  ControlHolds holds_;
  PointerRouter pointers_{holds_, art_};
  KeyBindings keys_{holds_};
  ScrollDrags scrolls_{art_};
  TextEntry typing_{art_};
  GamepadRouter gamepad_{holds_, art_};
  // The focus ring shows once the arrows, the d-pad or the stick moved it, and goes
  // when a pointer takes over.
  bool showFocus_ = false;
  double mouseRest_ = 0.0;
  std::optional<FrameTimeLog> frameTimes_ = FrameTimeLog::FromEnvironment();
  bool quit_ = false;
  double last_ = 0.0;
};
