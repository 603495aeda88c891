#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/scene/Ref.h"

class ArtLibrary;
class InputField;
class Scene;

// Typing into input fields: a click or touch on a field focuses it, typed text is
// added, backspace takes off the last character, enter (or a click elsewhere)
// ends the edit. Positions are in UI reference pixels.
class TextEntry final {
 public:
  explicit TextEntry(const ArtLibrary& art) : art_(art) {}

  // Focuses the field under the point, or ends the edit when there is none. True
  // when a field took the focus.
  bool PointerDown(const Scene& scene, Vec2 reference);
  // UTF-8 text from the keyboard or an input method.
  void Type(const std::string& utf8);
  void Backspace();
  void Submit();

  bool editing() const { return static_cast<bool>(field_); }
  InputField* field() const { return field_.get(); }

 private:
  const ArtLibrary& art_;
  Ref<InputField> field_;
  std::string draft_;
};
