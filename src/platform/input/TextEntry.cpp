/*
 * Keeps the field being edited and a draft of its text. Typing and backspace change the draft and
 * pass it whole to the field's Edit, while Submit hands it to Enter and drops the focus.
 */
#include "platform/input/TextEntry.h"

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"

bool TextEntry::PointerDown(const Scene& scene, Vec2 reference) {
  std::vector<InputField*> fields = scene.FindObjectsOfType<InputField>();
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    InputField* field = *it;
    const Canvas* canvas = UiLayout::CanvasAbove(field->gameObject());
    if (!canvas || !field->isActiveAndEnabled()) continue;
    if (!UiLayout::Contains(UiLayout::Place(field->gameObject(), *canvas, art_), reference)) continue;
    if (field_.get() != field) {
      // The old field must get its draft before draft_ is overwritten. A click on the field
      // already in focus skips this and keeps the draft.
      Submit();
      field_ = field;
      draft_ = field->text;
    }
    return true;
  }
  Submit();
  return false;
}

void TextEntry::Type(const std::string& utf8) {
  if (!field_) return;
  draft_ += utf8;
  field_->Edit(draft_);
  draft_ = field_->text;  // the field's limit decides what stays
}

void TextEntry::Backspace() {
  if (!field_ || draft_.empty()) return;
  // Take off one whole UTF-8 character.
  std::size_t cut = draft_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(draft_[cut]) & 0xC0) == 0x80) --cut;
  // For the two bytes C3 A9 the cut starts at A9, a continuation byte, and steps back to C3, so
  // both go.
  draft_.erase(cut);
  field_->Edit(draft_);
}

void TextEntry::Submit() {
  if (!field_) return;
  Ref<InputField> field = field_;
  // Cleared before Enter runs, so code called from there finds no edit in progress.
  field_.Reset();
  if (field) field->Enter(draft_);
  draft_.clear();
}
