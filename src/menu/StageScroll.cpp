/*
 * Builds the row from left to right at scene start, placing each copy from the position of the one
 * before it. The first copy stays where the template puts it.
 */
#include "menu/StageScroll.h"

#include "common/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/Image.h"

float StageScroll::LayoutWidth(const GameObject& object) {
  const Image* image = object.GetComponent<Image>();
  const ArtLibrary::Sprite* sprite = image ? ArtLibrary::Default().FindSprite(image->sprite) : nullptr;
  return sprite ? sprite->uiSize.x * object.transform().localScale.x : 0.0f;
}

void StageScroll::Start() {
  instStage.clear();
  for (int i = 0; i < stageCount; ++i) {
    GameObject* copy = scene().Instantiate(stageTemplate, {});
    if (!copy) {
      Log::Warning(gameObject().name + ": no template named " + stageTemplate);
      // Copies made before a failure stay in the row, so instStage may hold fewer than stageCount.
      return;
    }
    // Keeps the copy's own local layout under this object.
    copy->transform().SetParent(&transform(), false);
    if (i > 0) {
      const GameObject& previous = *instStage.back();
      Vec2& at = copy->transform().localPosition;
      // Only x changes: a previous x of 100, a width of 400 and an offset of 20 give 520.
      at.x = previous.transform().localPosition.x + LayoutWidth(*copy) + static_cast<float>(stageOffset);
    }
    instStage.emplace_back(copy);
  }
}
