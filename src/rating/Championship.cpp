#include "rating/Championship.h"

#include "platform/GameEvents.h"

void Championship::SaveRating(int playerRating) { GameEvents::Emit("rating", {{"value", playerRating}}); }
