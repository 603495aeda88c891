/*
 * Brings static state back to its starting point through a hand-kept list: one static reset per
 * class, with the shared random generator reseeded among them. It holds no state of its own and
 * nothing is passed between the calls.
 */
#include "ClassWideState.h"

#include "achievements/Achievements.h"
#include "ads/AdsManager.h"
#include "content/BoxEffectData.h"
#include "garage/Resources.h"
#include "garage/SnapScrolling.h"
#include "menu/Localization.h"
#include "menu/Menu.h"
#include "menu/Settings.h"
#include "persistence/SaveLoadManager.h"
#include "platform/text/FontSet.h"
#include "platform/scene/Random.h"
#include "platform/ads/HouseAd.h"
#include "race/GameManager.h"
#include "rating/Championship.h"
#include "vehicle/CarController.h"
#include "world/BarrelDestroy.h"
#include "world/BoxPiece.h"
#include "world/DestroyObj.h"
#include "world/Ragdoll.h"
#include "world/Weapon.h"

// A class that gains static fields needs its own reset and a line here; otherwise its values carry
// over from one session or test into the next. The resets after the reseeding run with the
// generator already at seed 1.
void ResetClassWideState() {
  Achievements::ResetClassWideState();
  AdsManager::ResetClassWideState();
  BarrelDestroy::ResetClassWideState();
  BoxEffectData::ResetClassWideState();
  BoxPiece::ResetClassWideState();
  CarController::ResetClassWideState();
  Championship::ResetClassWideState();
  DestroyObj::ResetClassWideState();
  FontSet::ResetClassWideState();
  GameManager::ResetClassWideState();
  HouseAd::ResetClassWideState();
  Localization::ResetClassWideState();
  Menu::ResetClassWideState();
  Ragdoll::ResetClassWideState();
  // The seed the program starts with; a session seeds its own after this.
  Random::Seed(1);
  Resources::ResetClassWideState();
  SaveLoadManager::ResetClassWideState();
  Settings::ResetClassWideState();
  SnapScrolling::ResetClassWideState();
  Weapon::ResetClassWideState();
}
