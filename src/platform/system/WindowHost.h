#pragma once

// The system room (platform/system): what the operating system or the browser
// provides. WindowHost (below), the main class, is the window with its renderer,
// events, cursor and clock; SystemLanguage reads the system's language, UrlOpener
// opens the browser, Analytics keeps the game's event log on the player's machine.
// SDL stays in WindowHost.cpp: no header here names an SDL type.

#include <deque>
#include <memory>
#include <string>

#include "common/Color.h"
#include "platform/render/SceneRenderer.h"
#include "platform/system/WindowEvent.h"

// The game's window on the desktop or in a page: SDL's window, its renderer, its
// events, the mouse cursor, the clock and the system browser, behind a header that
// names no SDL type. The window loop in app/ drives the game with it. Under SDL's
// dummy or offscreen video drivers it still opens (on the software renderer), so a
// test can run the window loop without a display.
class WindowHost final {
 public:
  WindowHost();
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // True when SDL finds a real display: not the dummy or offscreen drivers that
  // tests and headless machines use.
  static bool DisplayAvailable();

  // Starts the video system and opens a resizable window of that size in window
  // points; false with the reason in error() when there is no window to be had.
  bool Open(const std::string& title, int width, int height, bool fullscreen);
  const std::string& error() const { return error_; }
  // The renderer's name ("opengl", "software", ...), its display's rate and whether
  // presenting waits for the display.
  const std::string& rendererName() const { return rendererName_; }
  int refreshRate() const { return refresh_; }
  bool vsync() const { return vsync_; }

  // The renderer to draw the frame with (SceneRenderer takes it).
  NativeRenderer renderer() const;
  // The renderer's size in pixels (more than the window's points on a HiDPI screen).
  int pixelWidth() const;
  int pixelHeight() const;
  // The window's size in points, in which the mouse moves.
  int pointWidth() const;
  int pointHeight() const;

  // The next event, pushed ones first; false when there is none.
  bool Poll(WindowEvent& event);
  // Queues an event as if the window had reported it (tests; a page's own tests).
  void Push(WindowEvent event);

  bool fullscreen() const;
  void SetFullscreen(bool on);
  void SetTitle(const std::string& title);
  void ShowCursor(bool shown);
  // A rectangle's outline (pixels, y down), `thickness` rings growing outward from
  // the box, blended over the frame.
  void StrokeRect(Vec2 topLeft, Vec2 bottomRight, int thickness, Color color);
  void Present();

  // Seconds of a steady clock, for frame lengths.
  static double Now();
  static void Sleep(double seconds);
  // Opens an address in the system browser; false when that failed.
  static bool OpenInBrowser(const std::string& address);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::deque<WindowEvent> pushed_;
  std::string error_;
  std::string rendererName_;
  int refresh_ = 60;
  bool vsync_ = false;
};
