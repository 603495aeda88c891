#pragma once

#include <string_view>

// The window's size (in window points) and whether it fills the screen.
struct WindowShape {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;

  bool operator==(const WindowShape&) const = default;
};

// What the command line asked for: a size of 0 means none given.
struct WindowRequest {
  int width = 0;
  int height = 0;
  bool fullscreen = false;
};

// The command line's choice first, else the shape the player left the window in
// (kept in the store), else 1280 x 720 in a window. A stored size out of range is
// reported and ignored.
WindowShape ChooseWindowShape(const WindowRequest& request);
// Stores the shape (and saves) when it differs from the stored one.
void RememberWindowShape(const WindowShape& shape);

// "1280x720" -> 1280, 720; false for anything else or a size out of range.
bool ParseWindowSize(std::string_view text, int& width, int& height);
