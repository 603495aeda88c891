#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Championship;
class Image;
class Text;

// One row of the championship table: place, flag, name and rating, with a star
// and, for the first three places, a cup.
class RatingSlot final : public Component {
 public:
  Ref<Text> num;
  Ref<Text> nickName;
  Ref<Text> rating;
  Ref<Image> flag;
  Ref<Image> star;
  Ref<Image> cup;
  // Supplies the flag sprites (its collectionFlag).
  Ref<Championship> championship;

  // Fills the row. A country index with no flag shows no flag.
  void AddPlayer(const std::string& name, int IDCountry, int playerRating);
  // Empties place, name and rating and hides the flag; the star and the cup stay as they are.
  void ClearPlayerSlot();
};
