#pragma once

#include "platform/Component.h"

// The online rating client. Stand-in until the rating lands: posting a rating only
// tells the outside (a "rating" event with the value).
class Championship final : public Component {
 public:
  void SaveRating(int playerRating);
};
