#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Lays out a row of copies of one template under its own object, each the
// template's width plus `stageOffset` to the right of the one before.
class StageScroll final : public Component {
 public:
  int stageCount = 0;
  int stageOffset = 0;        // gap between two copies, reference pixels
  std::string stageTemplate;  // the template copied (data/templates)

  // Makes the copies, once, when the scene starts.
  void Start() override;

  const std::vector<Ref<GameObject>>& copies() const { return instStage; }

  // The width of a copy: its image's size in the art times its scale; 0 when it
  // has no image the art knows.
  static float LayoutWidth(const GameObject& object);

 private:
  std::vector<Ref<GameObject>> instStage;
};
