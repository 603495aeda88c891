/*
 * Stores the typed text cut to the limit and copies it to the label before any listener runs;
 * Enter goes through Edit, so change listeners hear it before end-of-edit ones.
 */
#include "platform/ui/InputField.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace {
// Cuts a UTF-8 text after `limit` code points without splitting one.
std::string CutToCodePoints(const std::string& value, int limit) {
  if (limit <= 0) return value;
  int count = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    // Bytes of the form 10xxxxxx continue a code point. With limit 2, "aéb" reaches the limit at b
    // and is cut at byte 3.
    if ((byte & 0xC0) != 0x80) {
      if (count == limit) return value.substr(0, i);
      ++count;
    }
  }
  return value;
}
}  // namespace

void InputField::Start() {
  if (!textComponent) textComponent = gameObject().GetComponentInChildren<Text>(true);
  if (textComponent) textComponent->text = text;
}

void InputField::Edit(const std::string& typed) {
  text = CutToCodePoints(typed, characterLimit);
  if (textComponent) textComponent->text = text;
  for (auto& listener : onValueChanged) listener(text);
}

void InputField::Enter(const std::string& typed) {
  Edit(typed);
  for (auto& listener : onEndEdit) listener(text);
}
