#pragma once

#include <cstdint>
#include <map>

#include "common/Vec2.h"
#include "platform/scene/Ref.h"

class ArtLibrary;
class Scene;
class ScrollView;

// Mouse and finger drags on scroll views: a pointer that goes down on a scroll
// view (and not on a button) drags its content until it comes up. Positions are in
// UI reference pixels.
class ScrollDrags final {
 public:
  explicit ScrollDrags(const ArtLibrary& art) : art_(art) {}

  // True when the pointer started dragging a scroll view.
  bool Down(const Scene& scene, std::int64_t pointer, Vec2 reference);
  void Move(std::int64_t pointer, Vec2 reference);
  void Up(std::int64_t pointer);

 private:
  struct Drag {
    Ref<ScrollView> view;
    Vec2 last;
  };
  const ArtLibrary& art_;
  std::map<std::int64_t, Drag> drags_;
};
