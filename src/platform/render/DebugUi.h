#pragma once

class DebugPainter;
class FontSet;
class Scene;

// The UI under each enabled Canvas, placed by UiLayout as the game places it (the
// 1280 x 720 reference scaled to the image, anchored elements at their edges) but
// drawn as boxes by what each element is for: images as tinted rectangles filled
// to their amount (an image on an image as a needle turned with its transform),
// sliders filled to their value, buttons framed, captioned with their object's
// name and outlined while held, Text labels in their colour.
void DrawDebugUi(DebugPainter& painter, FontSet* fonts, const Scene& scene);
