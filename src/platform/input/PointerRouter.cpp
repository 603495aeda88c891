/*
 * Maps each pointer to at most one held button, with ControlHolds as the only record of what is
 * pressed. Down finds the button, Move can only end the hold, and Up ends it.
 */
#include "platform/input/PointerRouter.h"

#include "platform/scene/GameObject.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace {

ControlHolds::Holder PointerHolder(std::int64_t pointer) { return {ControlHolds::Source::Pointer, pointer}; }

}  // namespace

void PointerRouter::Down(const Scene& scene, std::int64_t pointer, Vec2 reference) {
  if (Button* button = UiLayout::ButtonAt(scene, reference, art_)) {
    holds_.Hold(PointerHolder(pointer), *button);
  } else {
    // A press on empty space also drops whatever this pointer still held from an earlier press.
    holds_.Let(PointerHolder(pointer));
  }
}

void PointerRouter::Move(const Scene&, std::int64_t pointer, Vec2 reference) {
  Button* button = holds_.HeldBy(PointerHolder(pointer));
  if (!button) return;
  // The rectangle is worked out afresh on each move, so a button that moved or was hidden is
  // judged as it stands now.
  const Canvas* canvas = UiLayout::CanvasAbove(button->gameObject());
  // Sliding onto another button does not press it: a press starts with a touch.
  if (!canvas || !UiLayout::Shown(button->gameObject()) ||
      !UiLayout::Contains(UiLayout::Place(button->gameObject(), *canvas, art_), reference)) {
    holds_.Let(PointerHolder(pointer));
  }
}

void PointerRouter::Up(std::int64_t pointer) { holds_.Let(PointerHolder(pointer)); }
