/*
 * Writes one player into a table row's widgets or blanks them again, skipping widgets that are not
 * set.
 */
#include "rating/RatingSlot.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"

void RatingSlot::AddPlayer(const std::string& name, int IDCountry, int playerRating) {
  if (nickName) nickName->text = name;
  if (star) star->SetEnabled(true);
  if (flag) {
    const std::string* sprite = championship ? championship->FlagSprite(IDCountry) : nullptr;
    // Hidden when no sprite is found, so a refilled row cannot keep showing the previous player's
    // flag.
    flag->SetEnabled(sprite != nullptr);
    if (sprite) flag->sprite = *sprite;
  }
  if (rating) rating->text = std::to_string(playerRating);
}

void RatingSlot::ClearPlayerSlot() {
  if (nickName) nickName->text.clear();
  if (rating) rating->text.clear();
  if (num) num->text.clear();
  if (flag) flag->SetEnabled(false);
}
