#include "content/UiComponentTypes.h"

#include "content/ComponentRegistry.h"
#include "content/SceneBuildContext.h"
#include "content/SceneFields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/HideUnderWindows.h"

void RegisterUiComponents(ComponentRegistry& registry) {
  // {"type": "Anchor", "edge": [1, -1]}: the bottom right corner.
  registry.Register("Anchor", [](GameObject& object, const SceneFields& fields, SceneBuildContext&) {
    fields.Read("edge", object.AddComponent<Anchor>().edge);
  });
  // {"type": "HideUnderWindows", "windows": ["LockWin"], "hide": ["RaceControls"]}
  registry.Register("HideUnderWindows", [](GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
    HideUnderWindows& cover = object.AddComponent<HideUnderWindows>();
    context.ResolveObjects(fields, "windows", cover.windows);
    context.ResolveObjects(fields, "hide", cover.hide);
  });
}
