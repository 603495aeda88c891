/*
 * Moves a focus between buttons by their place on screen and presses buttons without a pointer.
 * Candidate decides which buttons count, and Focused applies it again to the stored focused_ at
 * each call, so a button hidden or covered since then reads as no focus. Move chooses the next
 * focus, Confirm presses the current one, and Back presses a closing button without changing the
 * focus.
 */
#include "platform/input/FocusNavigator.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace {

Vec2 Unit(FocusNavigator::Direction direction) {
  switch (direction) {
    case FocusNavigator::Direction::Up: return {0.0f, 1.0f};
    case FocusNavigator::Direction::Down: return {0.0f, -1.0f};
    case FocusNavigator::Direction::Left: return {-1.0f, 0.0f};
    case FocusNavigator::Direction::Right: return {1.0f, 0.0f};
  }
  return {};
}

// "Back" and "Resume" must match in full, while "Close" is a prefix: "CloseShop" passes,
// "BackButton" does not.
bool IsBackName(const std::string& name) {
  return name == "Back" || name == "Resume" || name.rfind("Close", 0) == 0;
}

}  // namespace

bool FocusNavigator::Candidate(const Scene& scene, Button& button) const {
  if (!button.isActiveAndEnabled() || !button.interactable) return false;
  // A button that does nothing is a cover that keeps touches off what lies under a
  // window: it takes touches, never the focus.
  if (button.onClick.empty() && button.onPress.empty() && button.onRelease.empty()) return false;
  const Canvas* canvas = UiLayout::CanvasAbove(button.gameObject());
  // Focused, Move and FocusedPlacement rely on this test when they dereference CanvasAbove
  // unchecked.
  if (!canvas || !canvas->enabled()) return false;
  // Covered by another button: a finger on its centre would press that one.
  return UiLayout::ButtonAt(scene, UiLayout::Place(button.gameObject(), *canvas, art_).pivot, art_) == &button;
}

Button* FocusNavigator::Focused(const Scene& scene) const {
  Button* button = focused_.get();
  return button && Candidate(scene, *button) ? button : nullptr;
}

std::optional<UiLayout::Placement> FocusNavigator::FocusedPlacement(const Scene& scene) const {
  Button* button = Focused(scene);
  if (!button) return std::nullopt;
  return UiLayout::Place(button->gameObject(), *UiLayout::CanvasAbove(button->gameObject()), art_);
}

void FocusNavigator::Move(const Scene& scene, Direction direction) {
  std::vector<std::pair<Button*, Vec2>> candidates;
  for (Button* button : scene.FindObjectsOfType<Button>()) {
    if (Candidate(scene, *button)) {
      candidates.emplace_back(button, UiLayout::Place(button->gameObject(), *UiLayout::CanvasAbove(button->gameObject()), art_).pivot);
    }
  }
  Button* current = Focused(scene);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  // Without a usable focus the direction is ignored, and the candidate nearest the layout's origin
  // is taken.
  if (!current) {
    for (const auto& [button, at] : candidates) {
      const float score = at.Length();
      if (score < bestScore) best = button, bestScore = score;
    }
  } else {
    const Vec2 from = UiLayout::Place(current->gameObject(), *UiLayout::CanvasAbove(current->gameObject()), art_).pivot;
    const Vec2 way = Unit(direction);
    for (const auto& [button, at] : candidates) {
      if (button == current) continue;
      const Vec2 d = at - from;
      // The dot product is the distance in the wanted direction, the cross product below the
      // distance to its side. Going right, an offset of (100, 30) scores 100 + 2 * 30 = 160 and
      // loses to (150, 0) with 150.
      const float along = d.x * way.x + d.y * way.y;
      if (along <= 1.0f) continue;  // not in that direction
      const float across = std::abs(d.x * way.y - d.y * way.x);
      // Straight ahead beats diagonally closer: sideways distance counts double.
      const float score = along + 2.0f * across;
      // The strict comparison keeps the earlier candidate when two score the same.
      if (score < bestScore) best = button, bestScore = score;
    }
  }
  // With nothing in that direction the focus stays where it was.
  if (best) focused_ = Ref<Button>(best);
}

bool FocusNavigator::Confirm(const Scene& scene) {
  Button* button = Focused(scene);
  if (!button) return false;
  // Press and Release follow each other at once, so Confirm cannot hold a button down.
  button->Press();
  button->Release();
  return true;
}

bool FocusNavigator::Back(const Scene& scene) {
  const std::vector<Button*> buttons = scene.FindObjectsOfType<Button>();
  // Later objects are drawn over earlier ones: the last one is the open window's.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    Button* button = *it;
    // The name is compared first, which spares most buttons the layout and hit test in Candidate.
    if (!IsBackName(button->gameObject().name) || !Candidate(scene, *button)) continue;
    button->Press();
    button->Release();
    return true;
  }
  return false;
}
