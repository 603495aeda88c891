#pragma once

#include "WindowShape.h"
#include "platform/render/SceneRenderer.h"

class GameSession;
class ReplayViewer;

// The game in a real window (WindowLoop on the platform's WindowHost): resizable,
// F11 for fullscreen, opened as the player left it (size and fullscreen are kept in
// the store) unless the command line says otherwise. Frames run at the display's
// rate (physics keeps its fixed step inside the frame loop), each one rendered. It
// ends when the window closes or the game asks to quit.
class WindowMode final {
 public:
  explicit WindowMode(GameSession& session, WindowRequest request = {}) : session_(session), request_(request) {}

  // True when the window system finds a real display: not the dummy or offscreen drivers that
  // tests and headless machines use.
  static bool DisplayAvailable();

  // How a frame of the current scene is rendered at that size: the race's daylight
  // comes from the race manager when there is one. The window and screenshots of a
  // running game use it alike.
  static RenderOptions CurrentRenderOptions(int width, int height);

  // Opens the window and runs the game (or the replay viewer) until it ends.
  // Returns the process exit code.
  int Run();

  // Shows a replay instead of the game: the viewer starts it and takes the input.
  void SetReplayViewer(ReplayViewer* viewer) { viewer_ = viewer; }

 private:
  GameSession& session_;
  WindowRequest request_;
  ReplayViewer* viewer_ = nullptr;
};
