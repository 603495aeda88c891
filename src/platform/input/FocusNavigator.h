#pragma once

#include <optional>

#include "platform/scene/Ref.h"
#include "platform/render/UiLayout.h"

class ArtLibrary;
class Button;
class Scene;

// Moving between the UI's buttons without a pointer: the d-pad or the arrow keys move
// a focus to the nearest button in that direction, A or Enter clicks it, B or Escape
// clicks the open window's close button. Only buttons a finger could press are
// candidates: shown, enabled, interactable, doing something when pressed (a cover
// that only blocks touches is none) and not covered by another button.
class FocusNavigator final {
 public:
  enum class Direction { Up, Down, Left, Right };

  explicit FocusNavigator(const ArtLibrary& art) : art_(art) {}

  // The first move only shows the focus (on the button nearest the screen's centre)
  // when nothing is focused yet or the focused button went away.
  void Move(const Scene& scene, Direction direction);
  // Clicks the focused button (a press and a release); false when none is usable.
  bool Confirm(const Scene& scene);
  // Clicks the topmost usable button named "Back", "Resume" or starting with
  // "Close"; false when there is none.
  bool Back(const Scene& scene);
  // Forgets the focus (a scene change, a pointer taking over).
  void Clear() { focused_ = {}; }

  // The focused button while it is still a candidate, else nullptr.
  Button* Focused(const Scene& scene) const;
  // Where the focused button sits, for drawing the focus ring.
  std::optional<UiLayout::Placement> FocusedPlacement(const Scene& scene) const;

 private:
  bool Candidate(const Scene& scene, Button& button) const;

  const ArtLibrary& art_;
  Ref<Button> focused_;
};
