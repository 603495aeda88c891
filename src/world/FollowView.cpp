/*
 * Places its object at the target plus the offset once at start, then again in each physics step.
 */
#include "world/FollowView.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void FollowView::Start() {
  if (!target) target.Reset(scene().FindWithTag("SceneCamera"));
  FixedUpdate();
}

void FollowView::FixedUpdate() {
  if (target) transform().SetPosition(target->transform().position() + offset);
}
