/*
 * Places the layer from the camera's offset since its start, then shifts the layer's base position
 * for the next frame.
 */
#include "vehicle/Paralax.h"

#include "platform/scene/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "vehicle/CameraMoving.h"

void Paralax::Start() {
  const Vec2 position = transform().position();
  startposx = position.x;
  startposy = position.y;
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) length = sprite->bounds().size.x;
}

void Paralax::Update() {
  if (!cam) return;
  const Vec2 camera = cam->transform().position();
  transform().SetPosition({(camera.x - cam->camstartx) * parallaxEffectx + startposx,
                           (camera.y - cam->camstarty) * parallaxEffecty + startposy});
  // One width per frame at most: a camera that jumped far catches up over frames.
  const float travelled = camera.x * (1.0f - parallaxEffectx);
  // With effect 0.5, length 20 and base 0, the base becomes 20 once camera.x exceeds 40.
  if (travelled > startposx + length) {
    startposx += length;
  } else if (travelled < startposx - length) {
    startposx -= length;
  }
}
