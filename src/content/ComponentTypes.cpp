/*
 * Fills the component registry with the basic types (texts, images, sounds, cameras, buttons) and
 * then calls the other groups' registration functions. Each entry pairs a type name with a visitor
 * that lists the fields; the same visitor serves to read a scene description and to print a field
 * later. Button bindings need more than a plain field, so Bindings turns their list into callbacks
 * in two stages, the target being found after the build and the method at each press.
 */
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
Structured Bindings(GameObject& self, std::vector<std::function<void()>>& listeners) {
  // Calling Bindings only wraps this reader; nothing is appended to the listeners until the reader
  // runs on a scene description. Printing visits the same row, so work done outside the lambda
  // would run then too.
  return {[&self, &listeners](const SceneFields& fields, const char* key, SceneBuildContext& context) {
    const nlohmann::json* bindings = fields.Raw(key);
    if (!bindings->is_array()) return fields.Warn(key, "a list of {\"target\", \"method\"}");
    for (const auto& binding : *bindings) {
      if (!binding.is_object() || !binding.contains("target") || !binding.contains("method") ||
          !binding["target"].is_string() || !binding["method"].is_string()) {
        // A malformed entry costs only itself: the loop goes on and the bindings after it still
        // work.
        fields.Warn(key, "a list of {\"target\", \"method\"}");
        continue;
      }
      const std::string target = binding["target"].get<std::string>();
      const std::string method = binding["method"].get<std::string>();
      // Copied because the fields object is a local of the component loop and is gone by the time
      // the deferred step runs.
      const std::string owner = fields.owner();
      const std::string where = owner + ": \"" + key + "\"";
      // Waits until every object of the build exists, so a button may name a target that stands
      // later in the file or in an included one. Capturing the context by reference works because
      // these steps run while the build still owns it.
      context.AfterBuild([&self, &context, &listeners, target, method, owner, where] {
        Ref<GameObject> object = context.FindNear(self, target);
        if (!object) Log::Warning(where + ": no object named \"" + target + "\" in the scene");
        // This callback outlives the build, so it must not capture the context or anything else
        // that belongs to the build. It is added even when the target was not found; pressing the
        // button then does nothing.
        listeners.push_back([object, method, owner] {
          if (!object) return;
          // The first component that accepts the method ends the search. If two components of the
          // target both know "Open", only the earlier one in the object's list is called.
          for (const auto& component : object->components()) {
            if (component->CallByName(method)) return;
          }
          Log::Warning(owner + ": " + object->name + " has no method " + method);
        });
      });
    }
  }};
}

}  // namespace

// Adding a name a second time overwrites the build and print functions of the existing entry, so
// the later registration decides which table a scene gets. Moving a group up or down in this list
// can therefore change a type that two groups register.
void RegisterGameComponents(ComponentRegistry& registry) {
  registry.Add<Text>("Text", [](Text& c, auto& v) {
    v("text", c.text);
    v("fontSize", c.fontSize);
    v("color", c.color);
  });
  registry.Add<Image>("Image", [](Image& c, auto& v) {
    v("sprite", c.sprite, NameOf::Sprite);
    v("color", c.color);
    v("fillAmount", c.fillAmount);
  });
  // The minimum is evaluated as the fallback when the value row is reached, so the minValue row
  // has to stand before it. With minValue 20 and no value given, the slider then starts at 20 and
  // not at the class's own default.
  registry.Add<Slider>("Slider", [](Slider& c, auto& v) {
    v("minValue", c.minValue);
    v("maxValue", c.maxValue);
    // Absent, the value starts at the minimum.
    v("value", Property<float>{[&c] { return c.value(); }, [&c](float value) { c.SetValue(value); }, c.minValue});
  });
  registry.Add<Animation>("Animation", [](Animation& c, auto& v) { v("clips", c.clips); });
  registry.Add<AudioSource>("AudioSource", [](AudioSource& c, auto& v) {
    v("clip", c.clip, NameOf::Clip);
    v("volume", c.volume);
    v("pitch", c.pitch);
    v("loop", c.loop);
    v("playOnAwake", c.playOnAwake);
    v("spatial", c.spatial);
  });
  registry.Add<ParticleSystem>("ParticleSystem", [](ParticleSystem& c, auto& v) {
    v("emissionEnabled", c.emissionEnabled);
    v("rateOverTime", c.rateOverTime);
    v("burstCount", c.burstCount);
    v("shapeEnabled", c.shapeEnabled);
    v("shapeAngle", c.shapeAngle);
    v("playOnAwake", c.playOnAwake);
  });
  registry.Add<Button>("Button", [](Button& c, auto& v) {
    v("interactable", c.interactable);
    v("onPress", Bindings(c.gameObject(), c.onPress));
    v("onRelease", Bindings(c.gameObject(), c.onRelease));
    v("onClick", Bindings(c.gameObject(), c.onClick));
  });
  registry.Add<InputField>("InputField", [](InputField& c, auto& v) {
    v("textComponent", c.textComponent);
    v("text", c.text);
    v("characterLimit", c.characterLimit);
  });
  registry.Add<ScrollView>("ScrollView", [](ScrollView& c, auto& v) {
    v("horizontal", c.horizontal);
    v("vertical", c.vertical);
  });
  registry.Add<LocalizeText>("LocalizeText", [](LocalizeText& c, auto& v) { v("key", c.key); });
  registry.Add<Canvas>("Canvas", [](Canvas& c, auto& v) { v("sortingOrder", c.sortingOrder); });
  registry.Add<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& c, auto& v) {
    v("sprite", c.sprite, NameOf::Sprite);
    v("size", c.size);
    v("color", c.color);
    v("sortingOrder", c.sortingOrder);
  });
  registry.Add<Camera>("Camera", [](Camera& c, auto& v) { v("orthographicSize", c.orthographicSize); });
  // Takes no scene values, but needs its entry all the same: the loader leaves out a component
  // whose type name is not registered.
  registry.Add<Localization>("Localization", [](Localization&, auto&) {});
  registry.Add<SaveLoadManager>("SaveLoadManager", [](SaveLoadManager& c, auto& v) {
    v("upgrade", c.upgrade);
    v("achCollection", c.achCollection);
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
