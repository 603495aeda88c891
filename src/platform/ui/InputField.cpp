#include "platform/ui/InputField.h"

namespace {
// Cuts a UTF-8 text after `limit` code points without splitting one.
std::string CutToCodePoints(const std::string& value, int limit) {
  if (limit <= 0) return value;
  int count = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    if ((byte & 0xC0) != 0x80) {
      if (count == limit) return value.substr(0, i);
      ++count;
    }
  }
  return value;
}
}  // namespace

void InputField::Enter(const std::string& typed) {
  text = CutToCodePoints(typed, characterLimit);
  for (auto& listener : onValueChanged) listener(text);
  for (auto& listener : onEndEdit) listener(text);
}
