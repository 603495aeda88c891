#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Color.h"
#include "common/Vec2.h"

class ArtJson;

// The game's art, read from shape descriptions (data/art/*.json) instead of image
// files. A sprite is a list of shapes in a unit box (-0.5..0.5 on each axis, y up)
// that the renderer stretches over whatever it draws: a SpriteRenderer's size, a
// collider's bounds, a UI element's reference-pixel size.
class ArtLibrary final {
 public:
  struct Shape {
    enum class Kind { Polygon, Circle, Line };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon outline (any winding) or line points
    Vec2 center;
    float radius = 0.0f;
    float width = 0.0f;  // line width in unit-box units
    Color color;
    // A vertical gradient: `color` at the shape's top, this at its bottom.
    std::optional<Color> bottomColor;
    // Takes the drawing component's colour instead of its own (the sky's tint, a
    // warning light's red).
    bool tinted = false;
  };
  struct Sprite {
    std::vector<Shape> shapes;
    // Size in UI reference pixels: the scenes name UI sprites but give no sizes.
    Vec2 uiSize{40.0f, 40.0f};
    // Where the element's transform sits, in unit-box coordinates (a needle turns
    // about its foot).
    Vec2 pivot;
    // A button face drawn under the icon: "round", "rounded" or empty for none.
    std::string buttonFace;
  };
  // A collider chain drawn as ground: filled down to the bottom of the view.
  struct ChainArt {
    Color fill{0.45f, 0.32f, 0.2f, 1.0f};
    Color deepFill{0.3f, 0.2f, 0.13f, 1.0f};
    float depth = 3.0f;  // metres over which fill turns into deepFill
    Color topLine{0.3f, 0.7f, 0.25f, 1.0f};
    float topWidth = 0.3f;  // metres
  };
  // An emitter's look, picked by a word in the emitting object's name.
  struct ParticleArt {
    float lifetime = 0.8f;      // seconds
    float speed = 2.0f;         // metres per second at birth
    float spread = 25.0f;       // degrees either side of the emitter's direction
    float gravity = 0.0f;       // metres per second squared, downwards
    float startSize = 0.25f;    // metres
    float endSize = 0.6f;
    Color startColor{0.6f, 0.5f, 0.4f, 0.8f};
    Color endColor{0.6f, 0.5f, 0.4f, 0.0f};
    int burst = 12;             // particles per Play when the component asks for none
    // A sprite shown once per Play under the burst (an explosion's fireball), growing
    // from the first size to the second (metres) while it fades out. Empty: none.
    std::string flash;
    float flashSeconds = 0.3f;
    Vec2 flashSize{1.0f, 3.0f};
  };
  // A clip of the Animation component as a tween of scale and opacity about the
  // element's pivot. Pulsing clips repeat `cycles` times (0: for as long as the clip
  // stays the last one played).
  //
  // A clip with keys instead moves through them in order and then holds the last:
  // the notice banner slides in, holds and fades out. A key's offset moves the
  // element (UI: reference pixels; the scene camera: metres) and its shake is the
  // size of a jitter at `frequency` laid over the offset; a value a key leaves out
  // carries over from the key before it. Keyed clips ease out between keys.
  struct TweenKey {
    float time = 0.0f;  // seconds from the start of the clip
    float scale = 1.0f;
    float alpha = 1.0f;
    Vec2 offset;
    float shake = 0.0f;
  };
  struct Tween {
    float seconds = 0.3f;
    Vec2 scale{1.0f, 1.0f};  // from, to
    Vec2 alpha{1.0f, 1.0f};  // from, to
    bool pulse = false;      // there and back again
    int cycles = 1;
    std::vector<TweenKey> keys;  // in time order; when given they replace the above
    float frequency = 12.0f;     // shakes per second
  };
  // How the sky and the world darken as the race's daylight runs out.
  struct Daylight {
    Color skyDusk{0.95f, 0.5f, 0.3f, 1.0f};
    Color skyNight{0.08f, 0.06f, 0.2f, 1.0f};
    float layerDarkening = 0.55f;  // backdrops at nightfall: multiplied by 1 - this
    float worldDarkening = 0.35f;  // everything else in the world
  };

  // Reads every *.json file of the folder, in name order (a later file may replace an
  // earlier one's entries). Bad files are reported and skipped: the game then draws
  // neutral shapes where the art is missing. The files are read side by side on a
  // few threads where there are threads; the result and the reports are the same.
  static ArtLibrary Load(const std::filesystem::path& folder);
  // DataDirectory()/art, read once for the process.
  static const ArtLibrary& Default();
  // Adds the entries of one description; false (with a reason) when it is not valid.
  bool AddFromJson(std::string_view json, std::string* error);

  const Sprite* FindSprite(std::string_view name) const;
  // The neutral shape drawn for a name nobody described.
  const Sprite& Fallback() const { return fallback_; }
  const ChainArt& Chain(std::string_view tag) const;
  const ParticleArt& Particles(std::string_view objectName) const;
  const Tween* FindTween(std::string_view clip) const;
  // A car's paint by its model's object name (Car0...); a neutral paint otherwise.
  Color CarPaint(std::string_view modelName) const;
  const Daylight& daylight() const { return daylight_; }

  ArtLibrary();

 private:
  // What one description holds, read on its own so that files can be read side by
  // side and still be added in name order.
  struct Part {
    std::map<std::string, Sprite, std::less<>> sprites;
    std::map<std::string, ChainArt, std::less<>> chains;
    std::vector<std::pair<std::string, ParticleArt>> particles;
    std::optional<ParticleArt> defaultParticles;
    std::map<std::string, Tween, std::less<>> tweens;
    std::map<std::string, Color, std::less<>> carPaints;
    std::optional<Color> skyDusk, skyNight;
    std::optional<float> layerDarkening, worldDarkening;
  };
  // Fills `part` from one description, up to its first fault if it has one (what
  // came before the fault is kept, as adding it always did). `document` is scratch
  // space, reused from file to file.
  static bool Read(std::string_view text, ArtJson& document, Part& part, std::string* error);
  void Merge(Part& part);

  std::map<std::string, Sprite, std::less<>> sprites_;
  std::map<std::string, ChainArt, std::less<>> chains_;
  std::vector<std::pair<std::string, ParticleArt>> particles_;
  std::map<std::string, Tween, std::less<>> tweens_;
  std::map<std::string, Color, std::less<>> carPaints_;
  Sprite fallback_;
  ChainArt defaultChain_;
  ParticleArt defaultParticles_;
  Daylight daylight_;
};
