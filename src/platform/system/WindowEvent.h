#pragma once

#include <cstdint>
#include <string>

#include "common/Vec2.h"
#include "platform/input/PadBindings.h"
#include "platform/input/PointerRouter.h"

// One thing the window reports, in the game's own terms: the window loop and the
// replay viewer read these, so neither needs to know the windowing library, and a
// test can feed them to a window of its own.
struct WindowEvent {
  enum class Kind {
    Quit,
    FocusGained,
    FocusLost,
    Resized,      // width and height in window points (not while full screen)
    KeyDown,
    KeyUp,
    Text,         // typed text, UTF-8
    PointerDown,  // the mouse's left button or a finger
    PointerMove,
    PointerUp,
    PadButtonDown,
    PadButtonUp,
    PadAxis,
    PadRemoved,   // a controller was pulled out
  };
  // The keys the game and the replay viewer answer; every other key is Other.
  enum class Key {
    Other, Left, Right, Up, Down, A, D, W, R, P, Space, Shift, Escape, Return, Backspace, F11, Digit1, Digit2, Digit4,
  };

  Kind kind = Kind::Quit;
  Key key = Key::Other;
  bool repeat = false;        // a key held down, repeating
  std::string text;
  // PointerRouter::kMouse for the mouse, else the finger's id.
  std::int64_t pointer = 0;
  Vec2 at;                    // the pointer, in the renderer's pixels (y down)
  PadBindings::Button button = PadBindings::Button::A;
  PadBindings::Axis axis = PadBindings::Axis::LeftX;
  float value = 0.0f;         // sticks -1..1, triggers 0..1
  int width = 0;
  int height = 0;

  bool mouse() const { return pointer == PointerRouter::kMouse; }
};
