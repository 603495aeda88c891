#pragma once

#include "platform/render/DebugMapping.h"

class DebugPainter;
class Scene;

// Every enabled sprite of a shown world object as a rectangle of its bounds in its
// colour, back to front by sorting order (equal orders in scene order, as on screen).
void DrawDebugSprites(DebugPainter& painter, const Scene& scene, const DebugMapping& map);
