/*
 * Registers the UI layout components under the type names used in scene data. Each entry hands a
 * visitor the JSON keys together with the fields they belong to, so a key and its field stay
 * paired here.
 */
#include "content/UiComponentTypes.h"

#include "content/ComponentRegistry.h"
#include "content/SceneBuildContext.h"
#include "content/SceneFields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/HideUnderWindows.h"

void RegisterUiComponents(ComponentRegistry& registry) {
  // "edge": [1, -1] is the bottom right corner.
  registry.Add<Anchor>("Anchor", [](Anchor& c, auto& v) { v("edge", c.edge); });
  // "windows": ["LockWin"], "hide": ["RaceControls"]
  registry.Add<HideUnderWindows>("HideUnderWindows", [](HideUnderWindows& c, auto& v) {
    v("windows", c.windows);
    v("hide", c.hide);
  });
}
