#pragma once

#include <vector>

#include "common/Vec2.h"

class ArtLibrary;
class Button;
class Canvas;
class GameObject;
class Scene;

// Where the UI elements under a Canvas sit, in reference pixels (1280 x 720, origin
// at the screen's centre, y up), and how that maps to a window. The renderer draws
// with it and the pointer input hits buttons with it, so what a finger touches is
// what the player sees.
class UiLayout final {
 public:
  struct Placement {
    Vec2 pivot;            // reference pixels
    float rotation = 0.0f; // degrees, counter-clockwise, relative to the canvas
    Vec2 scale{1.0f, 1.0f};
    Vec2 size;             // reference pixels at scale 1
    Vec2 pivotInBox;       // unit-box point of the element at the pivot
    bool round = false;    // hit inside the ellipse rather than the box
  };

  // The canvas an object is under (itself included), or nullptr for world objects.
  static const Canvas* CanvasAbove(const GameObject& object);
  // Active in the hierarchy and not destroyed.
  static bool Shown(const GameObject& object);

  // The element's placement, its size taken from its image's art (or a button's
  // default). `canvas` is the canvas it is under.
  static Placement Place(const GameObject& object, const Canvas& canvas, const ArtLibrary& art);
  // Whether a reference-pixel point is on the element.
  static bool Contains(const Placement& placement, Vec2 referencePoint);

  // The enabled canvases that are not inside another, back to front.
  static std::vector<const Canvas*> CanvasesInDrawOrder(const Scene& scene);

  // The topmost shown, enabled and interactable button under the point, or nullptr.
  static Button* ButtonAt(const Scene& scene, Vec2 referencePoint, const ArtLibrary& art);

  // The reference frame scaled to fit the window (centred): the whole 1280 x 720
  // frame is always seen, and a wider or taller window shows more around it, where
  // anchored elements go.
  struct Screen {
    int width = 1280;
    int height = 720;
    double Scale() const;
    Vec2 ToPixels(Vec2 reference) const;
    Vec2 ToReference(Vec2 pixels) const;
    // Half the visible size, in reference pixels.
    Vec2 VisibleHalf() const;
    // The side margins kept clear on screens shaped like a notched phone's (2:1 and
    // wider), in reference pixels.
    float SafeInset() const;
    // How far an element anchored to `edge` moves from its reference position.
    Vec2 AnchorShift(Vec2 edge) const;
  };

  // The screen the UI is being shown on: the renderer sets it for every frame it
  // draws, so what is hit is what was drawn.
  static void SetScreen(const Screen& screen);
  static const Screen& CurrentScreen();
  // Where an anchored element (or one inside it) moves on the current screen.
  static Vec2 AnchorShiftOf(const GameObject& object);

  static constexpr float kButtonSide = 96.0f;
  static constexpr Vec2 kSliderSize{260.0f, 12.0f};
};
