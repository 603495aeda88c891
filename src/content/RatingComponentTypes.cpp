/*
 * Registers Championship and RatingSlot, pairing their scene keys with their fields. The two are
 * linked in both directions: Championship takes its list of slots, and a slot names its
 * championship. Championship also refers to Menu and Achievements, and Menu refers back to it.
 */
#include "content/RatingComponentTypes.h"

#include "achievements/Achievements.h"
#include "content/ComponentRegistry.h"
#include "menu/Menu.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"
#include "rating/RatingSlot.h"

// A race scene's Championship only posts, so it names none of its screen's objects.
void RegisterRatingComponents(ComponentRegistry& registry) {
  registry.Add<Championship>("Championship", [](Championship& c, auto& v) {
    v("createName", c.createName);
    v("playerSlots", c.playerSlots);
    // Position is the country index, so a new flag belongs at the end: inserted at index 2, it
    // would turn the old country 2 into 3 and shift the rest.
    v("collectionFlag", c.collectionFlag);  // sprite names, index = country
    v("curFlag", c.curFlag);
    v("namePlayer", c.namePlayer);
    v("placePlayer", c.placePlayer);
    v("ratingPlayer", c.ratingPlayer);
    v("createError", c.createError);
    v("createInfo", c.createInfo);
    v("playerRatingInfo", c.playerRatingInfo);
    v("errorWin", c.errorWin);
    v("unknownError", c.unknownError);
    v("noConnect", c.noConnect);
    v("achievements", c.achievements);
    v("menu", c.menu);
  });
  registry.Add<RatingSlot>("RatingSlot", [](RatingSlot& c, auto& v) {
    v("num", c.num);
    v("nickName", c.nickName);
    v("rating", c.rating);
    v("flag", c.flag);
    v("star", c.star);
    v("cup", c.cup);
    // Set for each slot separately in the scene; being listed in "playerSlots" does not fill it
    // here.
    v("championship", c.championship);
  });
}
