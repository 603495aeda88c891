#include "content/ComponentRegistry.h"
#include "content/AchievementComponentTypes.h"
#include "content/AdsComponentTypes.h"
#include "content/BoxComponentTypes.h"
#include "content/MenuComponentTypes.h"
#include "content/GarageComponentTypes.h"
#include "content/PhysicsComponentTypes.h"
#include "content/RaceComponentTypes.h"
#include "content/UiComponentTypes.h"
#include "content/RatingComponentTypes.h"
#include "content/WorldComponentTypes.h"

#include "common/Log.h"
#include "menu/Localization.h"
#include "achievements/Achievements.h"
#include "garage/Upgrade.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LocalizeText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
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

void ReadColor(const SceneFields& fields, const char* key, Color& color) {
  std::vector<float> channels;
  fields.Read(key, channels);
  if (channels.empty()) return;
  if (channels.size() != 3 && channels.size() != 4) {
    fields.Warn(key, "[r, g, b] or [r, g, b, a]");
    return;
  }
  color = {channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1.0f};
}

// A sprite the art does not have draws as a grey block: say so while building.
void ReadSprite(const SceneFields& fields, std::string& sprite) {
  fields.Read("sprite", sprite);
  if (!sprite.empty() && !ArtLibrary::Default().FindSprite(sprite)) {
    Log::Warning(fields.owner() + ": no sprite \"" + sprite + "\" in the art; drawn as a plain block");
  }
}

void MakeText(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  Text& text = object.AddComponent<Text>();
  fields.Read("text", text.text);
  fields.Read("fontSize", text.fontSize);
  ReadColor(fields, "color", text.color);
}

void MakeImage(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  Image& image = object.AddComponent<Image>();
  ReadSprite(fields, image.sprite);
  ReadColor(fields, "color", image.color);
  fields.Read("fillAmount", image.fillAmount);
  bool enabled = true;
  fields.Read("enabled", enabled);
  image.SetEnabled(enabled);
}

void MakeSlider(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  Slider& slider = object.AddComponent<Slider>();
  fields.Read("minValue", slider.minValue);
  fields.Read("maxValue", slider.maxValue);
  float value = slider.minValue;
  fields.Read("value", value);
  slider.SetValue(value);
}

void MakeAnimation(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  fields.Read("clips", object.AddComponent<Animation>().clips);
}

void MakeAudioSource(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  AudioSource& source = object.AddComponent<AudioSource>();
  fields.Read("clip", source.clip);
  fields.Read("volume", source.volume);
  fields.Read("pitch", source.pitch);
  fields.Read("loop", source.loop);
  fields.Read("playOnAwake", source.playOnAwake);
  fields.Read("spatial", source.spatial);
}

void MakeParticleSystem(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  ParticleSystem& particles = object.AddComponent<ParticleSystem>();
  fields.Read("emissionEnabled", particles.emissionEnabled);
  fields.Read("rateOverTime", particles.rateOverTime);
  fields.Read("burstCount", particles.burstCount);
  fields.Read("shapeEnabled", particles.shapeEnabled);
  fields.Read("shapeAngle", particles.shapeAngle);
  fields.Read("playOnAwake", particles.playOnAwake);
}

void MakeButton(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Button& button = object.AddComponent<Button>();
  fields.Read("interactable", button.interactable);
  BindCalls(fields, "onPress", context, button.onPress);
  BindCalls(fields, "onRelease", context, button.onRelease);
  BindCalls(fields, "onClick", context, button.onClick);
}

void MakeInputField(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  InputField& input = object.AddComponent<InputField>();
  context.ResolveComponent(fields, "textComponent", input.textComponent);
  fields.Read("text", input.text);
  fields.Read("characterLimit", input.characterLimit);
}

void MakeScrollView(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  ScrollView& view = object.AddComponent<ScrollView>();
  fields.Read("horizontal", view.horizontal);
  fields.Read("vertical", view.vertical);
}

void MakeLocalizeText(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  fields.Read("key", object.AddComponent<LocalizeText>().key);
}

}  // namespace

void RegisterGameComponents(ComponentRegistry& registry) {
  registry.Register("Text", MakeText);
  registry.Register("Image", MakeImage);
  registry.Register("Slider", MakeSlider);
  registry.Register("Animation", MakeAnimation);
  registry.Register("AudioSource", MakeAudioSource);
  registry.Register("ParticleSystem", MakeParticleSystem);
  registry.Register("Button", MakeButton);
  registry.Register("InputField", MakeInputField);
  registry.Register("ScrollView", MakeScrollView);
  registry.Register("LocalizeText", MakeLocalizeText);
  registry.Register("Canvas", [](GameObject& object, const SceneFields& fields, SceneBuildContext&) {
    fields.Read("sortingOrder", object.AddComponent<Canvas>().sortingOrder);
  });
  registry.Register("SpriteRenderer", [](GameObject& object, const SceneFields& fields, SceneBuildContext&) {
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    ReadSprite(fields, renderer.sprite);
    fields.Read("size", renderer.size);
    ReadColor(fields, "color", renderer.color);
    fields.Read("sortingOrder", renderer.sortingOrder);
  });
  registry.Register("Camera", [](GameObject& object, const SceneFields& fields, SceneBuildContext&) {
    fields.Read("orthographicSize", object.AddComponent<Camera>().orthographicSize);
  });
  registry.Register("Localization", [](GameObject& object, const SceneFields&, SceneBuildContext&) {
    object.AddComponent<Localization>();
  });
  registry.Register("SaveLoadManager", [](GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
    SaveLoadManager& manager = object.AddComponent<SaveLoadManager>();
    context.ResolveComponent(fields, "upgrade", manager.upgrade);
    context.ResolveComponent(fields, "achCollection", manager.achCollection);
  });
  RegisterRaceComponents(registry);
  RegisterUiComponents(registry);
  RegisterRatingComponents(registry);  // replaces the race types' plain Championship
  RegisterPhysicsComponents(registry);
  RegisterWorldComponents(registry);
  RegisterMenuComponents(registry);
  RegisterGarageComponents(registry);
  RegisterAchievementComponents(registry);
  RegisterAdsComponents(registry);
  // Last: it replaces the plain NoticeUI that the race types register.
  RegisterBoxComponents(registry);
}
