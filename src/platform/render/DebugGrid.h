#pragma once

#include "platform/render/DebugMapping.h"

class DebugPainter;
class FontSet;
struct WorldRect;

// The debug view's metre grid: lines every 1, 2, 5, 10, 20... metres (never closer
// than a few pixels, never finer than a metre), the axes brighter, and the metres
// written along the bottom and the left edge at wider steps.
void DrawDebugGrid(DebugPainter& painter, FontSet* fonts, const DebugMapping& map, const WorldRect& view,
                   int numberSize);
