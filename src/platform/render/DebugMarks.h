#pragma once

#include "platform/render/DebugMapping.h"

class Camera;
class DebugPainter;
class FontSet;
class Scene;

// A red cross at each world object that has no collider or sprite to show it (not
// at `viewCamera`, the centre of the picture, nor at grouping objects with no
// components of their own), its world Text labels, and the names of whole objects
// and labelled ones. Objects on the same pixel share one cross and stack their names.
void DrawDebugMarks(DebugPainter& painter, FontSet* fonts, const Scene& scene, const DebugMapping& map,
                    const Camera* viewCamera);
