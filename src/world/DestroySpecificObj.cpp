/*
 * Replaces the random notice with that of one fixed effect.
 */
#include "world/DestroySpecificObj.h"

#include "boxes/NoticeUI.h"
#include "race/GameManager.h"

void DestroySpecificObj::Announce() {
  if (NoticeUI::instance) NoticeUI::instance->ShowSpecBoxNotice(boxEffect);
}

void DestroySpecificObj::ExplodeTheObject(bool bar) {
  // Checked here as well as in the base, because a blast must not set isNegative for a box that
  // stays closed.
  if (bar) return;
  DestroyEffectObj::ExplodeTheObject(bar);
  GameManager::isNegative = true;
}
