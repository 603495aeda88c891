/*
 * Breaks with pieces, sound and an event, but bypasses the base's run and stored counts.
 */
#include "world/DestroyPlank.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void DestroyPlank::ExplodeTheObject(bool bar) {
  Shatter(bar, destractable);
  EmitBreak("plank");
  scene().Destroy(&gameObject());
}

void DestroyPlank::OnCollisionEnter(const Collision&) {}
