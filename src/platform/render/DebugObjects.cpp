/*
 * Answers what an object shows by searching its components for enabled ones of a type. The
 * single-component queries share one search that returns null when it finds nothing, while texts
 * are gathered in full and must also be non-empty.
 */
#include "platform/render/DebugObjects.h"

#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace DebugObjects {

namespace {

// A disabled component does not hide an enabled one after it.
template <class Kind>
const Kind* FirstEnabled(const GameObject& object) {
  for (const Kind* component : object.GetComponents<Kind>()) {
    if (component->enabled()) return component;
  }
  return nullptr;
}

}  // namespace

bool HasActiveCollider(const GameObject& object) { return FirstEnabled<Collider>(object) != nullptr; }
bool HasActiveSprite(const GameObject& object) { return FirstEnabled<SpriteRenderer>(object) != nullptr; }
const Image* ActiveImage(const GameObject& object) { return FirstEnabled<Image>(object); }
const Button* ActiveButton(const GameObject& object) { return FirstEnabled<Button>(object); }

std::vector<const Text*> ActiveTexts(const GameObject& object) {
  std::vector<const Text*> texts;
  for (const Text* text : object.GetComponents<Text>()) {
    if (text->enabled() && !text->text.empty()) texts.push_back(text);
  }
  return texts;
}

// A root object passes whatever its name, even an empty one, so callers test the name themselves.
bool Named(const GameObject& object) {
  return object.transform().parent() == nullptr || !ActiveTexts(object).empty();
}

}  // namespace DebugObjects
