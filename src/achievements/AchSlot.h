#pragma once

#include <array>

#include "common/Color.h"
#include "common/LocalizedText.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GameObject;
class Image;
class PartSlot;
class Text;

// One row of the achievement list: the name, the earned parts out of 3 (or 1) and
// one star per part. Achievements::ShowAchievements fills it; pressing it opens the
// parts panel of its achievement.
class AchSlot final : public Component {
 public:
  AchSlot();

  // --- scene values ---
  Ref<Text> achName;
  Ref<Text> comPart;
  std::array<Ref<Image>, 3> star;
  // Colour of the difficulty word: entry 0 for the first part of a three-part
  // achievement, entry 1 for a single part.
  std::array<Color, 2> colorText{};
  Ref<GameObject> achievParts;
  Ref<GameObject> achievementsMain;
  Ref<GameObject> back;
  Ref<GameObject> achievements;  // carries the Achievements component
  std::array<Ref<PartSlot>, 3> partSlot;
  LocalizedText easy;
  LocalizedText normal;

  // --- filled by the list ---
  int id = 0;
  std::array<int, 3> points{};

  // Opens the parts panel of this row's achievement and hides the list.
  void OpenParts();
};
