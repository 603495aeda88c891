#pragma once

#include "platform/render/SceneRenderer.h"

class GameSession;

// The game in a real window: SDL2, resizable, F11 for fullscreen. Frames run at the
// display's rate (physics keeps its fixed step inside the frame loop), each one
// rendered; mouse, touch and keyboard press the UI's buttons; losing the focus
// opens the race's pause window. It ends when the window closes or the game asks
// to quit.
class WindowMode final {
 public:
  explicit WindowMode(GameSession& session) : session_(session) {}

  // True when SDL finds a real display: not the dummy or offscreen drivers that
  // tests and headless machines use.
  static bool DisplayAvailable();

  // How a frame of the current scene is rendered at that size: the race's daylight
  // comes from the race manager when there is one. The window and screenshots of a
  // running game use it alike.
  static RenderOptions CurrentRenderOptions(int width, int height);

  // Boots the game, then loads the race once the start scene runs (there is no
  // menu to go through yet). Returns the process exit code.
  int Run();

 private:
  GameSession& session_;
};
