#include "content/ComponentRegistry.h"

#include "common/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

// A button's list of bindings: [{"target": "ObjectName", "method": "MethodName"}, ...].
// The method is looked up when the button fires, so a target made later still works.
void BindCalls(const SceneFields& fields, const char* key, SceneBuildContext& context,
               std::vector<std::function<void()>>& listeners) {
  const nlohmann::json* bindings = fields.Raw(key);
  if (!bindings) return;
  if (!bindings->is_array()) {
    fields.Warn(key, "a list of {\"target\", \"method\"}");
    return;
  }
  for (const auto& binding : *bindings) {
    if (!binding.is_object() || !binding.contains("target") || !binding.contains("method") ||
        !binding["target"].is_string() || !binding["method"].is_string()) {
      fields.Warn(key, "a list of {\"target\", \"method\"}");
      continue;
    }
    const std::string target = binding["target"].get<std::string>();
    const std::string method = binding["method"].get<std::string>();
    const std::string owner = fields.owner();
    context.AfterBuild([&context, &listeners, target, method, owner] {
      Ref<GameObject> object = context.FindObject(target);
      if (!object) SceneBuildContext::WarnMissing(owner, target);
      listeners.push_back([object, method, owner] {
        if (!object) return;
        for (const auto& component : object->components()) {
          if (component->CallByName(method)) return;
        }
        Log::Warning(owner + ": " + object->name + " has no method " + method);
      });
    });
  }
}

void MakeText(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  Text& text = object.AddComponent<Text>();
  fields.Read("text", text.text);
  fields.Read("fontSize", text.fontSize);
}

void MakeButton(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Button& button = object.AddComponent<Button>();
  fields.Read("interactable", button.interactable);
  BindCalls(fields, "onPress", context, button.onPress);
  BindCalls(fields, "onRelease", context, button.onRelease);
  BindCalls(fields, "onClick", context, button.onClick);
}

void MakeInputField(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  InputField& input = object.AddComponent<InputField>();
  fields.Read("text", input.text);
  fields.Read("characterLimit", input.characterLimit);
}

void MakeScrollView(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  ScrollView& view = object.AddComponent<ScrollView>();
  fields.Read("horizontal", view.horizontal);
  fields.Read("vertical", view.vertical);
}

}  // namespace

void RegisterGameComponents(ComponentRegistry& registry) {
  registry.Register("Text", MakeText);
  registry.Register("Button", MakeButton);
  registry.Register("InputField", MakeInputField);
  registry.Register("ScrollView", MakeScrollView);
}
