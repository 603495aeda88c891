#pragma once

#include "common/LocalizedText.h"

// One achievement definition (content data): its name and the descriptions of its
// up to three parts in every language, the points each part grants and the
// threshold a reported value must reach to earn it.
struct AchievClass final {
  LocalizedText achievName;
  LocalizedText description1;
  LocalizedText description2;
  LocalizedText description3;
  int points1 = 0;
  int points2 = 0;
  int points3 = 0;
  // False: only part 1 exists.
  bool threeParts = false;
  int part1 = 0;
  int part2 = 0;
  int part3 = 0;
};
