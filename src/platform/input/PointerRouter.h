#pragma once

#include <cstdint>

#include "common/Vec2.h"
#include "platform/input/ControlHolds.h"

class ArtLibrary;
class Scene;

// Mouse and touch on the UI's buttons. Each pointer (the mouse, or one finger by its
// id) presses the button under it when it goes down, and releases it when it comes
// up or slides off, so two fingers hold gas and tilt at once. Positions are in UI
// reference pixels (see UiLayout::Screen::ToReference).
class PointerRouter final {
 public:
  static constexpr std::int64_t kMouse = -1;

  PointerRouter(ControlHolds& holds, const ArtLibrary& art) : holds_(holds), art_(art) {}

  void Down(const Scene& scene, std::int64_t pointer, Vec2 reference);
  void Move(const Scene& scene, std::int64_t pointer, Vec2 reference);
  void Up(std::int64_t pointer);

 private:
  ControlHolds& holds_;
  const ArtLibrary& art_;
};
