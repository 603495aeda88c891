#include "content/RatingComponentTypes.h"

#include "achievements/Achievements.h"
#include "content/ComponentRegistry.h"
#include "content/LocalizedTextJson.h"
#include "menu/Menu.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"
#include "rating/RatingSlot.h"

namespace {

// {"type": "Championship", "createName": object (InputField), "playerSlots": parent of
//  the rows, "collectionFlag": [sprite names, index = country], "curFlag": object
//  (Image), "namePlayer", "placePlayer", "ratingPlayer", "createError": objects (Text),
//  "createInfo", "playerRatingInfo", "errorWin": objects, "unknownError", "noConnect":
//  text tables, "achievements": object (Achievements), "menu": object (Menu)}
// A race scene's Championship only posts, so it names none of them.
void MakeChampionship(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Championship& championship = object.AddComponent<Championship>();
  context.ResolveComponent(fields, "createName", championship.createName);
  context.ResolveObject(fields, "playerSlots", championship.playerSlots);
  fields.Read("collectionFlag", championship.collectionFlag);
  context.ResolveComponent(fields, "curFlag", championship.curFlag);
  context.ResolveComponent(fields, "namePlayer", championship.namePlayer);
  context.ResolveComponent(fields, "placePlayer", championship.placePlayer);
  context.ResolveComponent(fields, "ratingPlayer", championship.ratingPlayer);
  context.ResolveComponent(fields, "createError", championship.createError);
  context.ResolveObject(fields, "createInfo", championship.createInfo);
  context.ResolveObject(fields, "playerRatingInfo", championship.playerRatingInfo);
  context.ResolveObject(fields, "errorWin", championship.errorWin);
  ReadLocalizedText(fields, "unknownError", championship.unknownError);
  ReadLocalizedText(fields, "noConnect", championship.noConnect);
  context.ResolveComponent(fields, "achievements", championship.achievements);
  context.ResolveComponent(fields, "menu", championship.menu);
}

// {"type": "RatingSlot", "num", "nickName", "rating": objects (Text), "flag", "star",
//  "cup": objects (Image), "championship": object (Championship)}
void MakeRatingSlot(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  RatingSlot& slot = object.AddComponent<RatingSlot>();
  context.ResolveComponent(fields, "num", slot.num);
  context.ResolveComponent(fields, "nickName", slot.nickName);
  context.ResolveComponent(fields, "rating", slot.rating);
  context.ResolveComponent(fields, "flag", slot.flag);
  context.ResolveComponent(fields, "star", slot.star);
  context.ResolveComponent(fields, "cup", slot.cup);
  context.ResolveComponent(fields, "championship", slot.championship);
}

}  // namespace

void RegisterRatingComponents(ComponentRegistry& registry) {
  registry.Register("Championship", MakeChampionship);
  registry.Register("RatingSlot", MakeRatingSlot);
}
