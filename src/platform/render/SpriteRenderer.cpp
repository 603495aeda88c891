/*
 * Multiplies the sprite's size by its lossy scale, dropping signs so mirrored sprites keep
 * positive bounds.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/scene/GameObject.h"

SpriteRenderer::Bounds SpriteRenderer::bounds() const {
  const Vec2 scale = transform().lossyScale();
  return {transform().position(), {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)}};
}
