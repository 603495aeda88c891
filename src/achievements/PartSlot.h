#pragma once

#include <array>
#include <string>

#include "common/Color.h"
#include "common/LocalizedText.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GameObject;
class Text;

// One part in the parts panel: the achievement's name, the difficulty word and the
// points of the part. AchSlot::OpenParts fills it; pressing it opens the
// description panel with the player's progress towards the part.
class PartSlot final : public Component {
 public:
  PartSlot();

  // --- scene values ---
  Ref<Text> partSlotName;
  Ref<Text> comp;
  Ref<Text> points;
  // Colour of the difficulty word in the description panel, by part (entry 1 for a
  // single part).
  std::array<Color, 3> colorText{};
  Ref<GameObject> achievParts;
  // Children by index: 0 name, 1 difficulty word, 3 points, 4 description,
  // 5 progress ("Done: 40 of 100"); all text labels.
  Ref<GameObject> achievDescription;
  // "Done: " and "of" (no leading space) in every language; easy, normal and hard
  // are carried for the scene but not read here.
  LocalizedText done;
  LocalizedText of;
  LocalizedText easy;
  LocalizedText normal;
  LocalizedText hard;

  // --- filled by the parts panel ---
  int id = 0;
  std::array<std::string, 3> achDescription;  // only the entry of this slot's part
  std::array<int, 3> target{};                // likewise
  int curValue = 0;                           // progress as last shown
  bool single = false;

  // Opens the description panel of part i (0, 1, 2) and hides the parts panel.
  void OpenDescription(int i);
};
