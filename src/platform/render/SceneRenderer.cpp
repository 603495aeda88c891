/*
 * Draws one frame of a scene through SDL: the world seen by the camera, then the UI canvases over
 * it. World objects are gathered as draw closures with an order, stably sorted and run; UI
 * elements are drawn by walking each canvas's tree, parents before children. Shapes collect in one
 * batch, while text, bands and ground go straight to the renderer, so the batch is flushed before
 * those to keep the painting order. Advance steps particles and tweens, Render only reads them,
 * and the texture caches are aged at the end of each Render.
 */
#include "platform/render/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/text/FontSet.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/GroundColumns.h"
#include "platform/render/OpaqueFills.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/ShapeBatchDrawer.h"
#include "platform/render/ShapeLayerCache.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kDefaultCameraSize = 7.0f;
constexpr int kCircleSides = 28;
// Draw orders of what has no sorting order of its own: the road under the car, the
// car's dust between them, the wheels over the body, world labels over everything.
constexpr int kOrderGround = 0;
constexpr int kOrderProps = 1;
constexpr int kOrderParticles = 2;
constexpr int kOrderCarBody = 3;
constexpr int kOrderWheels = 4;
constexpr int kOrderWorldText = 1000;
// How far a held button sinks in.
constexpr float kPressedScale = 0.88f;
// Text textures unused for this many frames are let go.
constexpr int kTextKeepFrames = 120;

// t is used as given, so callers keep it between 0 and 1. Alpha is mixed along with the colour.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Scaled(Color c, float light, float alpha) { return {c.r * light, c.g * light, c.b * light, c.a * alpha}; }

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// How the colours of one piece of art are turned before drawing.
struct Shade {
  Color tint;           // for "tint" shapes
  float light = 1.0f;   // rgb multiplier (nightfall)
  float alpha = 1.0f;
  // The sky's own nightfall: colours pulled towards dusk, then night.
  float dusk = 0.0f;
  float night = 0.0f;
  Color duskColor;
  Color nightColor;

  // Dusk is mixed in first and night over it, so at a night of 0.9 a tenth of the dusk result
  // still shows. Both targets are given the colour's own alpha, which keeps Mix from changing it.
  // Light comes last and may exceed 1, as on a held button's face, so the result is not bound to
  // the range 0 to 1.
  Color Apply(Color c) const {
    if (dusk > 0.0f) c = Mix(c, Color{duskColor.r, duskColor.g, duskColor.b, c.a}, dusk);
    if (night > 0.0f) c = Mix(c, Color{nightColor.r, nightColor.g, nightColor.b, c.a}, night);
    return Scaled(c, light, alpha);
  }
};

// The unit-box outline of a shape as a polygon (circles and lines included), so
// every shape can be cut by a fill amount and mapped the same way.
std::vector<std::vector<Vec2>> UnitOutlines(const ArtLibrary::Shape& shape) {
  using Kind = ArtLibrary::Shape::Kind;
  std::vector<std::vector<Vec2>> out;
  if (shape.kind == Kind::Polygon) {
    out.push_back(shape.points);
  } else if (shape.kind == Kind::Circle) {
    std::vector<Vec2> ring;
    for (int i = 0; i < kCircleSides; ++i) {
      const float a = 2.0f * Angles::kPi * static_cast<float>(i) / kCircleSides;
      ring.push_back(shape.center + Vec2{std::cos(a), std::sin(a)} * shape.radius);
    }
    out.push_back(std::move(ring));
  } else {
    // Half the width serves both ways: `along` lengthens a segment by it at each end, so that
    // neighbouring segments overlap at their joint, and `across` gives the quad its thickness. A
    // segment from (0, 0) to (1, 0) of width 0.2 becomes the box from -0.1 to 1.1 in x and -0.1 to
    // 0.1 in y.
    const float half = shape.width * 0.5f;
    for (std::size_t i = 0; i + 1 < shape.points.size(); ++i) {
      const Vec2 d = shape.points[i + 1] - shape.points[i];
      const float length = d.Length();
      // Skips repeated points, which have no direction to divide by, and NaN lengths as well.
      if (!(length > 0.0f)) continue;
      const Vec2 along = d / length * half;
      const Vec2 across{-along.y, along.x};
      const Vec2 a = shape.points[i] - along;
      const Vec2 b = shape.points[i + 1] + along;
      out.push_back({a + across, b + across, b - across, a - across});
    }
  }
  return out;
}

// Keeps the part of a polygon left of x = limit by walking its edges once; points on the line
// count as inside. A crossing edge adds its crossing point: from (-0.5, 0) to (0.5, 0) with a
// limit of 0.25 the factor is 0.75, giving (0.25, 0). The ends of such an edge lie on different
// sides, so the division is never by zero. A polygon wholly to the right comes back empty.
std::vector<Vec2> ClipRight(const std::vector<Vec2>& in, float limit) {
  std::vector<Vec2> out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Vec2 a = in[i];
    const Vec2 b = in[(i + 1) % in.size()];
    const bool aIn = a.x <= limit;
    const bool bIn = b.x <= limit;
    if (aIn) out.push_back(a);
    if (aIn != bIn) out.push_back(a + (b - a) * ((limit - a.x) / (b.x - a.x)));
  }
  return out;
}

using UnitToScreen = std::function<Vec2(Vec2)>;
// Fills an opaque, upright screen rectangle with a vertical gradient.
using BandFill = std::function<void(float left, float top, float right, float bottom, Color topColor,
                                    Color bottomColor)>;

// The screen rectangle of an outline that maps to one with upright sides.
std::optional<std::array<float, 4>> UprightRect(const std::vector<Vec2>& screen) {
  if (screen.size() != 4) return std::nullopt;
  float left = screen[0].x, right = left, top = screen[0].y, bottom = top;
  for (const Vec2 p : screen) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  // The comparison is exact: a turn that leaves a corner off the bounds gives no rectangle, and
  // DrawArt goes on to its triangles.
  for (const Vec2 p : screen) {
    if ((p.x != left && p.x != right) || (p.y != top && p.y != bottom)) return std::nullopt;
  }
  return std::array<float, 4>{left, top, right, bottom};
}

// A silhouette: a top line from left to right, closed by its two bottom corners
// below every point of it (the parallax hills and mountains).
bool IsSilhouette(const std::vector<Vec2>& points) {
  // Points 0 to n - 3 are the top line, the last two the bottom corners. Those must share a height
  // and stand exactly under the line's ends, because DrawArt fills everything below the ridge with
  // one rectangle from the first ridge point to the last.
  const std::size_t n = points.size();
  if (n < 4) return false;
  const Vec2 lowRight = points[n - 2];
  const Vec2 lowLeft = points[n - 1];
  if (lowRight.y != lowLeft.y || lowRight.x != points[n - 3].x || lowLeft.x != points[0].x) return false;
  // x has to grow strictly, so that each strip has a width and the ridge never overhangs. Unit y
  // grows upwards, so a smaller y than the foot's means a point below it.
  for (std::size_t i = 0; i + 2 < n; ++i) {
    if (points[i].y < lowLeft.y || (i > 0 && !(points[i].x > points[i - 1].x))) return false;
  }
  return true;
}

// Draws a sprite's shapes through a mapping of its unit box to the screen. A fill
// below 1 keeps only the part left of -0.5 + fill (gauges, reload indicators).
// With `bands`, an opaque upright gradient rectangle (the sky) goes to it instead
// of becoming two screen-sized gradient triangles, and an opaque silhouette is cut
// into upright strips, each a rectangle for `bands` under a small triangle:
// cut into ears it would be screen-wide slivers, each costing the software
// renderer its whole bounding box.
void DrawArt(ShapeBatch& batch, const ArtLibrary::Sprite& sprite, const UnitToScreen& map, const Shade& shade,
             float fill = 1.0f, const BandFill* bands = nullptr) {
  const bool cut = fill < 1.0f;
  // A fill of 0.25 puts the limit at -0.25, which keeps the left quarter of the unit box. At 1 or
  // more nothing is cut, not even art that reaches past the box.
  const float limit = -0.5f + std::clamp(fill, 0.0f, 1.0f);
  for (const ArtLibrary::Shape& shape : sprite.shapes) {
    const Color top = shade.Apply(shape.tinted ? shade.tint : shape.color);
    if (bands && !cut && shape.bottomColor && shape.kind == ArtLibrary::Shape::Kind::Polygon) {
      // A tint replaces the top colour alone; the bottom colour is shaded as the art gives it.
      const Color bottom = shade.Apply(*shape.bottomColor);
      std::vector<Vec2> screen;
      for (const Vec2 p : shape.points) screen.push_back(map(p));
      const auto rect = UprightRect(screen);
      // The gradient runs from the shape's top to its bottom, upright only if the
      // mapping does not turn the unit box over.
      if (rect && top.a >= 1.0f && bottom.a >= 1.0f && map({0.0f, 0.5f}).y < map({0.0f, -0.5f}).y) {
        (*bands)((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3], top, bottom);
        continue;
      }
    }
    // Uprightness is read off the mapping itself, since no rotation is passed in: the left edge
    // must land on one x, the top edge on one y, and the box may be neither upside down nor
    // mirrored. A mirrored one would hand `bands` strips with their sides swapped.
    const bool upright = map({-0.5f, 0.5f}).x == map({-0.5f, -0.5f}).x && map({0.5f, 0.5f}).y == map({-0.5f, 0.5f}).y &&
                         map({0.0f, 0.5f}).y < map({0.0f, -0.5f}).y && map({-0.5f, 0.0f}).x < map({0.5f, 0.0f}).x;
    if (bands && !cut && !shape.bottomColor && shape.kind == ArtLibrary::Shape::Kind::Polygon && top.a >= 1.0f &&
        upright && IsSilhouette(shape.points)) {
      const std::size_t ridge = shape.points.size() - 2;
      // The last point is the lower left corner, at the same height as the lower right one by
      // IsSilhouette's test.
      const float foot = map(shape.points.back()).y;
      std::vector<Vec2> line;
      for (std::size_t i = 0; i < ridge; ++i) line.push_back(map(shape.points[i]));
      // Each strip reaches down only to the ridge's lowest point; one rectangle
      // across the whole silhouette fills the rest (the same pixels, far fewer rows).
      float lowest = line.front().y;
      // Screen y grows downwards, so the lowest ridge point has the largest y.
      for (const Vec2 p : line) lowest = std::max(lowest, p.y);
      lowest = std::min(lowest, foot);
      // With ridge points at y 100, 120 and 160 over a foot at 300, lowest is 160: the first strip
      // runs from 120 to 160, the second is empty and is skipped by FillBands, and the rectangle
      // after the loop covers 160 to 300.
      for (std::size_t i = 0; i + 1 < ridge; ++i) {
        (*bands)(line[i].x, std::max(line[i].y, line[i + 1].y), line[i + 1].x, lowest, top, top);
      }
      (*bands)(line.front().x, lowest, line.back().x, foot, top, top);
      // The part above each rectangle reaches a pixel into it, so that even a
      // nearly flat one leaves no row uncovered between them.
      for (std::size_t i = 0; i + 1 < ridge; ++i) {
        // These polygons wait until the strips are out, because FillBands flushes the batch at
        // each call; mixing the two would draw the batch once a strip.
        const Vec2 a = line[i];
        const Vec2 b = line[i + 1];
        const float below = std::max(a.y, b.y) + 1.0f;
        batch.Polygon({a, b, {b.x, below}, {a.x, below}}, top);
      }
      continue;
    }
    for (std::vector<Vec2> outline : UnitOutlines(shape)) {
      if (cut) outline = ClipRight(outline, limit);
      // Clipping can leave nothing, or too few points to enclose an area.
      if (outline.size() < 3) continue;
      if (!shape.bottomColor) {
        std::vector<Vec2> screen;
        screen.reserve(outline.size());
        for (const Vec2 p : outline) screen.push_back(map(p));
        batch.Polygon(screen, top);
        continue;
      }
      // Gradients run over the shape's own height, whatever was cut off.
      float low = shape.points.empty() ? shape.center.y - shape.radius : shape.points.front().y;
      float high = low;
      for (const Vec2 p : shape.points) low = std::min(low, p.y), high = std::max(high, p.y);
      // A circle's range comes from its centre and radius, whatever points the shape may carry.
      if (shape.kind == ArtLibrary::Shape::Kind::Circle) low = shape.center.y - shape.radius, high = shape.center.y + shape.radius;
      const Color bottom = shade.Apply(*shape.bottomColor);
      std::vector<ShapeBatch::Vertex> vertices;
      for (const Vec2 p : outline) {
        // Unit y grows upwards, so t is 1 at the shape's top: between -0.5 and 0.5, a vertex at
        // 0.25 gets 0.75, three quarters of the way to the top colour. A shape without height,
        // such as a level line, takes the top colour throughout. A thick line's corners can lie
        // outside the range of its points, hence the clamp.
        const float t = high > low ? std::clamp((p.y - low) / (high - low), 0.0f, 1.0f) : 1.0f;
        vertices.push_back({map(p), Mix(bottom, top, t)});
      }
      batch.ConvexGradient(vertices);
    }
  }
}

// A world box (centre, size, rotation) as a unit-box mapping; the pivot is the unit
// point that sits at `at`.
struct WorldView {
  Vec2 center;
  double pixelsPerMetre = 1.0;
  int width = 1;
  int height = 1;

  // World y grows upwards and screen y downwards, so y is subtracted. On a 1280 by 720 target at
  // 51.4 pixels a metre, a point one metre right of the centre and one above it lands near (691.4,
  // 308.6).
  Vec2 ToScreen(Vec2 world) const {
    return {static_cast<float>(width * 0.5 + (world.x - center.x) * pixelsPerMetre),
            static_cast<float>(height * 0.5 - (world.y - center.y) * pixelsPerMetre)};
  }
  float Pixels(float metres) const { return static_cast<float>(metres * pixelsPerMetre); }
};

// Scales a unit point about the pivot, turns it and moves it to `at`, so the pivot itself lands on
// `at`. With size (4, 2) and pivot (0, -0.5), the unit corner (0.5, 0.5) is (2, 2) metres away
// before turning. The view is captured by value, so the mapping may outlive the arguments.
UnitToScreen BoxMapping(const WorldView& view, Vec2 at, Vec2 size, float rotation, Vec2 pivot) {
  return [=](Vec2 unit) {
    const Vec2 local{(unit.x - pivot.x) * size.x, (unit.y - pivot.y) * size.y};
    return view.ToScreen(at + Rotate(local, rotation));
  };
}

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  int lastUsed = 0;
};

}  // namespace

// Holds the drawing state kept between frames. The SDL renderer is borrowed and has to outlive
// this object, whose destructor still destroys textures made with it. The art library is held by
// reference and must outlive it too.
struct SceneRenderer::Impl {
  SDL_Renderer* renderer;
  const ArtLibrary& art;
  FontSet fonts;
  std::map<std::pair<std::string, int>, TextTexture> texts;
  int frame = 0;
  // A placeholder size: Render puts in a batch of the target's size before drawing.
  ShapeBatch batch{1, 1};
  ShapeBatchDrawer drawer;
  OpaqueFills fills;
  ShapeLayerCache layers;

  Impl(SDL_Renderer* r, const ArtLibrary& a)
      : renderer(r), art(a), fonts(FontSet::Discover()), drawer(NativeRenderer::Wrap(r)), fills(NativeRenderer::Wrap(r)),
        layers(NativeRenderer::Wrap(r)) {}
  ~Impl() {
    for (auto& [key, text] : texts) {
      if (text.texture) SDL_DestroyTexture(text.texture);
    }
  }

  // Without the Clear, the same shapes would be drawn again at the next flush.
  void Flush() {
    drawer.Draw(batch);
    batch.Clear();
  }

  // One row of pixels at a time, each the gradient's colour at the row's centre,
  // as the triangles would shade it. The sides and the foot reach half a pixel
  // out, as opaque triangles do, so that tiles laid side by side meet.
  void FillBands(float left, float top, float right, float bottom, Color topColor, Color bottomColor,
                 int width, int height) {
    Flush();
    // Left 10 and right 20 give x0 = 10 and x1 = 21, as lround takes halves away from zero. Column
    // 20 is painted as well, and a neighbour that starts at 20 meets it. The overlap cannot show,
    // because both are opaque.
    const int x0 = std::max(0, static_cast<int>(std::lround(left - 0.5f)));
    const int x1 = std::min(width, static_cast<int>(std::lround(right + 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::lround(top)));
    const int y1 = std::min(height, static_cast<int>(std::lround(bottom + 0.5f)));
    // An empty band must stop here: with top and bottom both at 160 the half pixel added below
    // would still paint a row. The same test keeps the gradient's division from being by zero.
    if (x0 >= x1 || y0 >= y1 || !(bottom > top)) return;
    const auto byte = [](float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    if (topColor == bottomColor) {
      fills.Rect(x0, y0, x1 - x0, y1 - y0, Rgb(topColor));
      return;
    }
    // Gradient rows are filled one by one rather than kept as a texture, with blending off because
    // they are opaque.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (int y = y0; y < y1; ++y) {
      // Measured from the uncut top, so a sky that starts above the screen keeps its gradient in
      // place instead of starting afresh at row 0.
      const float t = std::clamp((static_cast<float>(y) + 0.5f - top) / (bottom - top), 0.0f, 1.0f);
      const Color c = Mix(topColor, bottomColor, t);
      SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), 255);
      const SDL_Rect row{x0, y, x1 - x0, 1};
      SDL_RenderFillRect(renderer, &row);
    }
    // Render sets the blend mode once a frame, so it has to be put back for whatever is drawn
    // next.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }

  // Drops alpha, since the fills are opaque. Channels are clamped and rounded, so 0.5 becomes 128.
  static OpaqueFills::Rgb Rgb(Color c) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
  }

  // The ground under a road line: a gradient from `fill` at the surface to `deep`
  // `depth` pixels down, and `deep` below it to the screen's bottom.
  void FillGround(const std::vector<Vec2>& surface, float depth, Color fill, Color deep, int width, int height) {
    Flush();
    const GroundColumns::Cut cut = GroundColumns::Under(surface, depth, width, height);
    // The colours become bytes before they reach the texture key, so steps of nightfall too small
    // to change a byte reuse the same texture.
    const OpaqueFills::Rgb top = Rgb(fill);
    const OpaqueFills::Rgb bottom = Rgb(deep);
    for (const GroundColumns::Strip& strip : cut.strips) {
      // The colours and the depth are the same for each strip, so they share one texture, as tall
      // as the deepest row asked for.
      fills.Gradient(strip.x, strip.y, strip.width, strip.height, strip.firstRow, top, bottom, depth);
    }
    for (const GroundColumns::Rect& rect : cut.deep) fills.Rect(rect.x, rect.y, rect.width, rect.height, bottom);
  }

  const TextTexture* TextureFor(const std::string& text, int pixelSize) {
    // Refused before an entry is made, so these leave nothing in the cache. The upper bound also
    // limits the texture that a runaway scale could ask for.
    if (text.empty() || pixelSize <= 0 || pixelSize > 400) return nullptr;
    auto [found, added] = texts.try_emplace({text, pixelSize});
    TextTexture& entry = found->second;
    entry.lastUsed = frame;
    // An entry without a texture is a remembered failure: the string is not rendered again while
    // it keeps being asked for, because each request also renews lastUsed.
    if (!added) return entry.texture ? &entry : nullptr;
    const FontSet::Mask mask = fonts.Render(text, pixelSize);
    if (mask.width <= 0 || mask.height <= 0) return nullptr;
    entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, mask.width,
                                      mask.height);
    if (!entry.texture) return nullptr;
    std::vector<Uint32> pixels(mask.coverage.size());
    // Coverage goes into the alpha byte over white, so 128 becomes 0x80FFFFFF. The colour is left
    // to SDL's modulation at draw time, which is why it is not part of the key.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (Uint32{mask.coverage[i]} << 24) | 0x00FFFFFFu;
    SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), mask.width * 4);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    entry.width = mask.width;
    entry.height = mask.height;
    return &entry;
  }

  // Centred on a pixel position.
  void DrawText(const std::string& text, int pixelSize, Vec2 at, Color color) {
    // The position is tested before lround, which has no usable result for NaN or a value out of
    // range. Text faded to nothing returns before the lookup, so its texture can age out while it
    // is hidden.
    if (!IsFinite(at) || std::fabs(at.x) > 1e5f || std::fabs(at.y) > 1e5f || color.a <= 0.0f) return;
    const TextTexture* texture = TextureFor(text, pixelSize);
    if (!texture) return;
    // Comes after the early returns, so that text which draws nothing does not split the batch.
    Flush();
    const auto byte = [](float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    // Set at each draw, because labels of different colours share the texture.
    SDL_SetTextureColorMod(texture->texture, byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(texture->texture, byte(color.a));
    // The texture is drawn at its own size, on whole pixels: 31 wide and centred on 100, it starts
    // at 84.5, rounded to 85.
    const SDL_Rect target{static_cast<int>(std::lround(at.x - texture->width * 0.5)),
                          static_cast<int>(std::lround(at.y - texture->height * 0.5)), texture->width,
                          texture->height};
    SDL_RenderCopy(renderer, texture->texture, nullptr, &target);
  }

  void ForgetOldTexts() {
    for (auto it = texts.begin(); it != texts.end();) {
      // A string last drawn in frame 10 goes in frame 131. Remembered failures age out the same
      // way, which gives them another try later.
      if (frame - it->second.lastUsed > kTextKeepFrames) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }

  // For art that has to show something. Where it may be absent (a flash, a body's details, the
  // pressed ring), FindSprite is asked directly and null means nothing is drawn.
  const ArtLibrary::Sprite& SpriteOrFallback(const std::string& name) const {
    const ArtLibrary::Sprite* sprite = art.FindSprite(name);
    return sprite ? *sprite : art.Fallback();
  }

  void RenderWorld(const Scene& scene, const RenderOptions& options, const ParticleField& particles,
                   const TweenClock& tweens);
  void RenderUi(const Scene& scene, const RenderOptions& options, const TweenClock& tweens);
  void DrawUiTree(const GameObject& object, const Canvas& canvas, const UiLayout::Screen& screen,
                  const TweenClock& tweens, float frameScale, Vec2 frameOffset, float frameAlpha);
};

namespace {

// An enabled sprite stands in for the object's collider shapes; with its sprites disabled the
// object is drawn from its colliders instead.
bool HasSprite(const GameObject& object) {
  for (const SpriteRenderer* sprite : object.GetComponents<SpriteRenderer>()) {
    if (sprite->enabled()) return true;
  }
  return false;
}

// The model's object (Car0...) of a car part: the topmost "Car"-tagged ancestor.
const GameObject& CarRoot(const GameObject& part) {
  // Each tagged ancestor overwrites the one before, so the topmost wins; a part with no tagged
  // ancestor is its own root. The root's name picks the paint, which gives the wheels and body of
  // one car the same colour.
  const GameObject* root = &part;
  for (const Transform* t = part.transform().parent(); t; t = t->parent()) {
    if (t->gameObject().CompareTag("Car")) root = &t->gameObject();
  }
  return *root;
}

}  // namespace

void SceneRenderer::Impl::RenderWorld(const Scene& scene, const RenderOptions& options,
                                      const ParticleField& particles, const TweenClock& tweens) {
  const Camera* camera = Camera::Main(scene);
  WorldView view;
  view.width = options.width;
  view.height = options.height;
  // The size becomes a divisor below, so zero, negative and non-finite values give way to the
  // default.
  const float size = camera && camera->orthographicSize > 0.0f && std::isfinite(camera->orthographicSize)
                         ? camera->orthographicSize
                         : kDefaultCameraSize;
  view.center = camera ? camera->transform().position() : Vec2{};
  // The camera's clips ("Shake", "CamExplosion") jitter the view, not the camera the
  // game moves: the follow and the world stay where they are.
  if (camera) view.center += tweens.PoseOf(camera->gameObject(), art).offset;
  // Tested after the clip's offset is added, so a bad value from either the camera or the tween is
  // caught.
  if (!IsFinite(view.center)) view.center = {};
  // The size is half the view's height in metres: 7 on 720 rows gives 720 / 14, about 51.4 pixels
  // a metre. The width follows from the target, so 1280 columns show about 24.9 metres.
  view.pixelsPerMetre = options.height / (2.0 * size);
  const float halfWidth = static_cast<float>(options.width / view.pixelsPerMetre * 0.5);
  // A metre of margin on each side; the ground's segments are culled against these bounds.
  const float viewLeft = view.center.x - halfWidth - 1.0f;
  const float viewRight = view.center.x + halfWidth + 1.0f;

  const float night = 1.0f - std::clamp(options.daylight, 0.0f, 1.0f);
  const ArtLibrary::Daylight& daylight = art.daylight();
  // With a worldDarkening of 0.4 and daylight at 0.25, night is 0.75 and the light 0.7.
  const float worldLight = 1.0f - daylight.worldDarkening * night;

  // The closures refer to this method's locals, which holds because they are run before it
  // returns. Loop variables are captured by value: each is gone by the time its closure runs.
  struct Item {
    int order;
    std::function<void()> draw;
  };
  std::vector<Item> items;

  for (const SpriteRenderer* sprite : scene.FindObjectsOfType<SpriteRenderer>()) {
    // What sits under a canvas is not placed by the camera, so it is left out of the world pass;
    // colliders and labels get the same test below.
    if (!sprite->enabled() || UiLayout::CanvasAbove(sprite->gameObject())) continue;
    items.push_back({sprite->sortingOrder, [&, sprite] {
                       // Inside this closure `art` is the sprite's art and hides the library
                       // member of that name.
                       const ArtLibrary::Sprite& art = SpriteOrFallback(sprite->sprite);
                       const Transform& t = sprite->transform();
                       const Vec2 scale = t.lossyScale();
                       Shade shade;
                       shade.tint = sprite->color;
                       shade.alpha = sprite->color.a;
                       // Searching backwards from position 0 can match only at the start, which
                       // makes this a prefix test.
                       const bool backdrop = sprite->sprite.rfind("background.", 0) == 0;
                       if (sprite->sprite == "background.sky") {
                         // Nightfall has two halves: dusk rises to 0.55 while night goes from 0 to
                         // 0.5, then stays there while the night colour rises to 0.9. At a night
                         // of 0.75 the two are 0.55 and 0.45.
                         shade.dusk = std::clamp(night * 2.0f, 0.0f, 1.0f) * 0.55f;
                         shade.night = std::clamp(night * 2.0f - 1.0f, 0.0f, 1.0f) * 0.9f;
                         shade.duskColor = daylight.skyDusk;
                         shade.nightColor = daylight.skyNight;
                       } else {
                         shade.light = backdrop ? 1.0f - daylight.layerDarkening * night : worldLight;
                       }
                       // Passed on for backdrops alone. Other sprites stay whole in the batch,
                       // which spares them a flush for each band.
                       const BandFill bands = [&](float left, float top, float right, float bottom, Color high,
                                                  Color low) {
                         FillBands(left, top, right, bottom, high, low, options.width, options.height);
                       };
                       DrawArt(batch, art,
                               BoxMapping(view, t.position(), {sprite->size.x * scale.x, sprite->size.y * scale.y},
                                          t.rotation(), art.pivot),
                               shade, 1.0f, backdrop ? &bands : nullptr);
                     }});
  }

  for (const Collider* collider : scene.FindObjectsOfType<Collider>()) {
    if (!collider->enabled() || collider->isTrigger()) continue;
    const GameObject& object = collider->gameObject();
    if (HasSprite(object) || UiLayout::CanvasAbove(object)) continue;
    const bool car = object.CompareTag("Car");

    if (const auto* chain = dynamic_cast<const ChainCollider2D*>(collider)) {
      items.push_back({kOrderGround, [&, chain] {
                         const ArtLibrary::ChainArt& look = art.Chain(chain->gameObject().tag);
                         const Color fill = Scaled(look.fill, worldLight, 1.0f);
                         const Color deep = Scaled(look.deepFill, worldLight, 1.0f);
                         const Color line = Scaled(look.topLine, worldLight, 1.0f);
                         for (const ColliderShape& shape : chain->WorldShapes()) {
                           std::vector<Vec2> seen;
                           for (std::size_t i = 0; i + 1 < shape.points.size(); ++i) {
                             const Vec2 a = shape.points[i];
                             const Vec2 b = shape.points[i + 1];
                             // A segment is dropped only if both its ends lie beyond the same
                             // side, so a long one that spans the view is kept.
                             if (std::max(a.x, b.x) < viewLeft || std::min(a.x, b.x) > viewRight) continue;
                             // Neighbouring segments share a point, which is added once. It goes
                             // through the same arithmetic both times, so the exact comparison
                             // finds it.
                             if (seen.empty() || !(seen.back() == view.ToScreen(a))) seen.push_back(view.ToScreen(a));
                             seen.push_back(view.ToScreen(b));
                           }
                           // Below the surface, down to the screen's bottom.
                           FillGround(seen, view.Pixels(look.depth), fill, deep, options.width, options.height);
                           // The top line sits just under the surface the wheels roll on.
                           for (Vec2& p : seen) p.y += view.Pixels(look.topWidth) * 0.5f;
                           // The points were shifted in place, so the ground has to be filled
                           // before that. On level ground, half the width down puts the line's
                           // upper edge at the surface.
                           batch.Line(seen, view.Pixels(look.topWidth), line);
                         }
                       }});
      continue;
    }

    if (const auto* circle = dynamic_cast<const CircleCollider2D*>(collider)) {
      items.push_back({car ? kOrderWheels : kOrderProps, [&, circle, car] {
                         for (const ColliderShape& shape : circle->WorldShapes()) {
                           const ArtLibrary::Sprite& look =
                               car ? SpriteOrFallback("car.wheel")
                                   : SpriteOrFallback("collider." + circle->gameObject().tag);
                           Shade shade;
                           shade.light = worldLight;
                           shade.tint = art.CarPaint(CarRoot(circle->gameObject()).name);
                           // The art's unit box is one across, so it is stretched to the
                           // collider's diameter.
                           const float d = shape.radius * 2.0f;
                           DrawArt(batch, look,
                                   BoxMapping(view, shape.center, {d, d}, circle->transform().rotation(), {}), shade);
                         }
                       }});
      continue;
    }

    if (const auto* box = dynamic_cast<const BoxCollider2D*>(collider)) {
      items.push_back({car ? kOrderCarBody : kOrderProps, [&, box, car] {
                         const Transform& t = box->transform();
                         const Vec2 scale = t.lossyScale();
                         // The tag picks a prop's art, and a tag with no sprite of its own shows
                         // the fallback. The offset is in the object's own space and goes through
                         // TransformPoint below, so a shifted box turns with its object.
                         const std::string name = car ? "car.roof" : "collider." + box->gameObject().tag;
                         Shade shade;
                         shade.light = worldLight;
                         shade.tint = art.CarPaint(CarRoot(box->gameObject()).name);
                         DrawArt(batch, SpriteOrFallback(name),
                                 BoxMapping(view, t.TransformPoint(box->offset()),
                                            {box->size().x * scale.x, box->size().y * scale.y}, t.rotation(), {}),
                                 shade);
                       }});
      continue;
    }

    if (const auto* polygon = dynamic_cast<const PolygonCollider2D*>(collider)) {
      items.push_back({car ? kOrderCarBody : kOrderProps, [&, polygon, car] {
                         const Transform& t = polygon->transform();
                         const std::vector<Vec2>& local = polygon->points();
                         // Fewer than three points enclose nothing, and front() below needs at
                         // least one.
                         if (local.size() < 3) return;
                         // Relies on the fallback art having at least one shape.
                         const Color paint = car ? art.CarPaint(CarRoot(polygon->gameObject()).name)
                                                 : art.Fallback().shapes.front().color;
                         std::vector<Vec2> outline;
                         Vec2 low = local.front(), high = local.front();
                         for (const Vec2 p : local) {
                           outline.push_back(view.ToScreen(t.TransformPoint(p + polygon->offset())));
                           // The bounds are taken in the object's own space, where they do not
                           // grow as the body turns, so the details keep their fit. The offset is
                           // left out here and added once, to the centre.
                           low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                           high = {std::max(high.x, p.x), std::max(high.y, p.y)};
                         }
                         batch.Polygon(outline, Scaled(paint, worldLight, 1.0f));
                         std::vector<Vec2> closed = outline;
                         // The first point is repeated so that the edge from the last point back
                         // to it is drawn too.
                         closed.push_back(outline.front());
                         // 0.05 metres is about 2.6 pixels at 51.4 a metre; the minimum of one
                         // keeps the outline visible when zoomed far out.
                         batch.Line(closed, std::max(1.0f, view.Pixels(0.05f)), Scaled(paint, worldLight * 0.55f, 1.0f));
                         // The body's details (windows, lights) are laid over the outline's bounds.
                         const ArtLibrary::Sprite* details =
                             art.FindSprite(car ? "car.body" : "collider." + polygon->gameObject().tag);
                         // Details are optional, as the body has already been drawn from its
                         // outline.
                         if (!details) return;
                         Shade shade;
                         shade.light = worldLight;
                         shade.tint = paint;
                         const Vec2 center = (low + high) * 0.5f + polygon->offset();
                         const Vec2 span = high - low;
                         DrawArt(batch, *details, [&](Vec2 unit) {
                           return view.ToScreen(t.TransformPoint(center + Vec2{unit.x * span.x, unit.y * span.y}));
                         }, shade);
                       }});
      continue;
    }
  }

  // The particles form one item, so they share a single place in the order and are drawn oldest
  // first among themselves.
  items.push_back({kOrderParticles, [&] {
                     for (const ParticleField::Particle& p : particles.particles()) {
                       // The lifetime is never zero here: Emit keeps it at 0.05 or more, and a
                       // flash is made only when flashSeconds is positive.
                       const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
                       if (p.flash) {
                         const ArtLibrary::Sprite* look = art.FindSprite(p.art->flash);
                         if (!look) continue;
                         // flashSize holds a start and an end diameter, not a width and a height:
                         // 1 and 3 give 2 halfway through.
                         const float d = p.art->flashSize.x + (p.art->flashSize.y - p.art->flashSize.x) * k;
                         Shade shade;
                         shade.light = worldLight;
                         // The square holds the flash bright at first: halfway through, its alpha
                         // is still 0.75.
                         shade.alpha = 1.0f - k * k;
                         DrawArt(batch, *look, BoxMapping(view, p.position, {d, d}, 0.0f, {}), shade);
                         continue;
                       }
                       const Color c = Mix(p.art->startColor, p.art->endColor, k);
                       // The art's sizes are diameters, halved here for the circle.
                       const float radius = (p.art->startSize + (p.art->endSize - p.art->startSize) * k) * 0.5f;
                       batch.Circle(view.ToScreen(p.position), view.Pixels(radius), Scaled(c, worldLight, 1.0f));
                     }
                   }});

  for (const Text* text : scene.FindObjectsOfType<Text>()) {
    if (!text->enabled() || UiLayout::CanvasAbove(text->gameObject())) continue;
    items.push_back({kOrderWorldText, [&, text] {
                       const UiLayout::Screen screen{options.width, options.height};
                       // The size follows the screen's scale and not the camera's, so zooming
                       // moves a label without resizing it.
                       DrawText(text->text, static_cast<int>(std::lround(text->fontSize * screen.Scale())),
                                view.ToScreen(text->transform().position()), text->color);
                     }});
  }

  // Stable, so equal orders keep the order of gathering: sprites, colliders, particles, labels. A
  // sprite with sortingOrder 0 is therefore painted before the road, and one with 3 before the car
  // bodies.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  for (const Item& item : items) item.draw();
  Flush();
}

// The frame values gather what tweens and presses on the ancestors have done: a layout point p is
// drawn at p * frameScale + frameOffset. They are passed by value, so a change reaches the
// element's children but not its siblings. A hidden element returns at once and hides its whole
// subtree.
void SceneRenderer::Impl::DrawUiTree(const GameObject& object, const Canvas& canvas, const UiLayout::Screen& screen,
                                     const TweenClock& tweens, float frameScale, Vec2 frameOffset,
                                     float frameAlpha) {
  if (!UiLayout::Shown(object)) return;
  const UiLayout::Placement place = UiLayout::Place(object, canvas, art);
  // A tween scales its element and everything under it about the element's pivot.
  const TweenClock::Pose pose = tweens.PoseOf(object, art);
  frameOffset += pose.offset * frameScale;  // a slide moves the element and what it holds
  const Vec2 pivot = place.pivot * frameScale + frameOffset;
  if (pose.scale.x != 1.0f || pose.alpha != 1.0f) {
    // Keeps the pivot where it is. With no offset yet, a pivot at 100 and a scale of 0.5, the
    // offset becomes 50, and 100 * 0.5 + 50 is 100 again. Only the x scale is used, for both axes.
    frameOffset = (frameOffset - pivot) * pose.scale.x + pivot;
    frameScale *= pose.scale.x;
    frameAlpha *= pose.alpha;
  }
  const Button* heldButton = object.GetComponent<Button>();
  const bool pressed = heldButton && heldButton->enabled() && heldButton->isHeld();
  if (pressed) {
    // A held button sinks in: a little smaller, its face lit, its icon shaded.
    frameOffset = (frameOffset - pivot) * kPressedScale + pivot;
    // Offset and scale have to change together, or the button would slide away from its pivot as
    // it shrinks. Its children are drawn with the same frame and sink in with it.
    frameScale *= kPressedScale;
  }
  const float pixelScale = static_cast<float>(screen.Scale());
  const auto mapping = [&](Vec2 size, Vec2 pivotInBox) {
    return [=, &screen](Vec2 unit) {
      // The element's own scale and the gathered frame scale both apply before turning; the step
      // to pixels comes last, so the layout works in units that do not depend on the target.
      const Vec2 local{(unit.x - pivotInBox.x) * size.x * place.scale.x * frameScale,
                       (unit.y - pivotInBox.y) * size.y * place.scale.y * frameScale};
      return screen.ToPixels(pivot + Rotate(local, place.rotation));
    };
  };

  const Image* image = object.GetComponent<Image>();
  if (image && !image->enabled()) image = nullptr;
  const Button* button = object.GetComponent<Button>();
  if (button && !button->enabled()) button = nullptr;
  // Dims a button that cannot be used, along with its icon and its label.
  const float dim = button && !button->interactable ? 0.45f : 1.0f;

  // The element's own shapes go alone into the batch, so that a gauge's or a
  // button's face that stays as it was is drawn from its layer.
  Flush();
  if (image || button) {
    const ArtLibrary::Sprite* sprite = image ? art.FindSprite(image->sprite) : nullptr;
    if (button) {
      // Art that names an empty face brings its whole look and gets none drawn. A button without
      // an image, or with an unknown one, gets the rounded face.
      const std::string face = sprite ? sprite->buttonFace : "rounded";
      if (!face.empty()) {
        const ArtLibrary::Sprite& faceArt = SpriteOrFallback(face == "round" ? "ui.face.round" : "ui.face.rounded");
        Shade shade;
        shade.alpha = frameAlpha * dim;
        shade.light = pressed ? 1.6f : 1.0f;
        shade.tint = image ? image->color : Color{};
        DrawArt(batch, faceArt, mapping(place.size, place.pivotInBox), shade);
        // And a lit ring round it, so a thumb on the pedal shows.
        const ArtLibrary::Sprite* ring = pressed ? art.FindSprite("ui.pressedRing") : nullptr;
        if (ring) {
          Shade ringShade;
          ringShade.alpha = frameAlpha;
          DrawArt(batch, *ring, mapping(place.size, place.pivotInBox), ringShade);
        }
      }
    }
    // Drawn after the face, so that the icon lies on top of it.
    if (image) {
      Shade shade;
      shade.tint = image->color;
      shade.alpha = image->color.a * frameAlpha * dim;
      if (pressed) shade.light = 0.8f;
      // A fill that is not finite shows the whole image; one below zero is clamped by DrawArt and
      // shows none of it.
      const float fill = std::isfinite(image->fillAmount) ? image->fillAmount : 1.0f;
      DrawArt(batch, sprite ? *sprite : art.Fallback(), mapping(place.size, place.pivotInBox), shade, fill);
    }
  }

  if (const Slider* slider = object.GetComponent<Slider>(); slider && slider->enabled()) {
    const float range = slider->maxValue - slider->minValue;
    // A value of 30 between 20 and 40 gives 0.5. An empty or reversed range shows an empty track.
    float fraction = range > 0.0f ? (slider->value() - slider->minValue) / range : 0.0f;
    if (!std::isfinite(fraction)) fraction = 0.0f;
    Shade shade;
    shade.alpha = frameAlpha;
    DrawArt(batch, SpriteOrFallback("ui.sliderTrack"), mapping(place.size, {}), shade);
    DrawArt(batch, SpriteOrFallback("ui.sliderFill"), mapping(place.size, {}), shade, std::clamp(fraction, 0.0f, 1.0f));
  }
  // On true the shapes are on the screen already and must not be drawn again. On false they stay
  // in the batch, and the next flush draws them.
  if (layers.Draw(batch)) batch.Clear();

  for (const Text* label : object.GetComponents<Text>()) {
    if (!label->enabled()) continue;
    // The absolute value keeps the size positive for a mirrored element. Text follows the y scale
    // alone and is never turned.
    const int pixels = static_cast<int>(
        std::lround(label->fontSize * pixelScale * frameScale * std::fabs(place.scale.y)));
    Color color = label->color;
    color.a *= frameAlpha * dim;
    DrawText(label->text, pixels, screen.ToPixels(pivot), color);
  }

  const Transform& t = object.transform();
  // Children come after the element's own shapes and labels, so they lie over them, and later
  // siblings lie over earlier ones. A nested canvas is walked like any other child, with the outer
  // canvas passed on.
  for (int i = 0; i < t.childCount(); ++i) {
    DrawUiTree(t.GetChild(i)->gameObject(), canvas, screen, tweens, frameScale, frameOffset, frameAlpha);
  }
}

void SceneRenderer::Impl::RenderUi(const Scene& scene, const RenderOptions& options, const TweenClock& tweens) {
  const UiLayout::Screen screen{options.width, options.height};
  for (const Canvas* canvas : UiLayout::CanvasesInDrawOrder(scene)) {
    const Transform& root = canvas->transform();
    // A canvas inside another is drawn with it, in the outer one's order.
    if (root.parent() && UiLayout::CanvasAbove(root.parent()->gameObject())) continue;
    // The canvas's own object is not drawn, only what it holds. Each child starts with a neutral
    // frame: scale 1, no offset, full alpha.
    for (int i = 0; i < root.childCount(); ++i) {
      DrawUiTree(root.GetChild(i)->gameObject(), *canvas, screen, tweens, 1.0f, {}, 1.0f);
    }
  }
  Flush();
}

SceneRenderer::SceneRenderer(NativeRenderer renderer, const ArtLibrary& art)
    : impl_(std::make_unique<Impl>(renderer.Get<SDL_Renderer>(), art)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
SceneRenderer::~SceneRenderer() = default;

// Particles run on game time and tweens on real time, so tweens go on moving while gameSeconds is
// 0.
void SceneRenderer::Advance(const Scene& scene, float gameSeconds, float realSeconds) {
  particles_.Advance(scene, gameSeconds, impl_->art);
  tweens_.Advance(scene, realSeconds, impl_->art);
}

void SceneRenderer::Render(const Scene& scene, const RenderOptions& options) {
  Render(scene, options, particles_, tweens_);
}

// Takes the particles and tweens from the caller, so a scene can be drawn with a state other than
// the one Advance keeps here.
void SceneRenderer::Render(const Scene& scene, const RenderOptions& options, const ParticleField& particles,
                           const TweenClock& tweens) {
  Impl& impl = *impl_;
  // Counted up before drawing, so that text used now is stamped with this frame's number.
  ++impl.frame;
  // Anchored elements are placed for this target; the screen input hits is left as
  // it was (the window sets its own).
  const UiLayout::Screen shownBefore = UiLayout::CurrentScreen();
  UiLayout::SetScreen({options.width, options.height});
  // Restored by a destructor, so the screen is put back even if drawing throws.
  struct Restore {
    UiLayout::Screen screen;
    ~Restore() { UiLayout::SetScreen(screen); }
  } restore{shownBefore};
  // Made anew for each call, since targets may differ in size from one to the next.
  impl.batch = ShapeBatch(options.width, options.height);
  SDL_SetRenderDrawBlendMode(impl.renderer, SDL_BLENDMODE_BLEND);
  const ArtLibrary::Daylight& daylight = impl.art.daylight();
  const float night = 1.0f - std::clamp(options.daylight, 0.0f, 1.0f);
  // Shows wherever no backdrop covers the target, and fades to the night sky's colour with the
  // rest.
  const Color sky = Mix(Color{0.55f, 0.72f, 0.92f, 1.0f}, daylight.skyNight, night);
  SDL_SetRenderDrawColor(impl.renderer, static_cast<Uint8>(sky.r * 255), static_cast<Uint8>(sky.g * 255),
                         static_cast<Uint8>(sky.b * 255), 255);
  SDL_RenderClear(impl.renderer);
  impl.RenderWorld(scene, options, particles, tweens);
  impl.RenderUi(scene, options, tweens);
  // The caches are aged after drawing, when what this frame used has already been stamped.
  impl.ForgetOldTexts();
  impl.fills.EndFrame();
  impl.layers.EndFrame();
}
