#include "world/DestroyPlank.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

void DestroyPlank::ExplodeTheObject(bool bar) {
  Shatter(bar, destractable);
  EmitBreak("plank");
  scene().Destroy(&gameObject());
}

void DestroyPlank::OnCollisionEnter(const Collision&) {}
