#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Text;

// A one-line text input. The presentation feeds it keystrokes; the driver's
// `type` command sets the whole text and ends the edit.
class InputField final : public Component {
 public:
  std::string text;
  int characterLimit = 0;  // 0: no limit (counted in UTF-8 code points)
  // The label that shows the text (on the field or a child); kept up to date.
  Ref<Text> textComponent;

  std::vector<std::function<void(const std::string&)>> onValueChanged;
  std::vector<std::function<void(const std::string&)>> onEndEdit;

  // Replaces the text (cut to the limit) and reports the change and the end of the edit.
  void Enter(const std::string& typed);
  // While the player types: the text so far (cut to the limit), reported as a change.
  void Edit(const std::string& typed);

  void Start() override;
};
