#pragma once

#include "platform/render/DebugMapping.h"

class DebugPainter;
class FontSet;
class Scene;

// Every enabled collider of a shown world object where the physics has it: static,
// kinematic, dynamic and "Car"-tagged bodies filled in colours of their own (the
// level first, the car last), circles with a spoke that turns with the object,
// chains as thick lines; then the triggers as outlines only, each named at its
// top-left corner.
void DrawDebugColliders(DebugPainter& painter, FontSet* fonts, const Scene& scene, const DebugMapping& map);
