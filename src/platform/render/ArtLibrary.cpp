/*
 * Turns JSON descriptions into the sprites, chains, particles, tweens, car paints and daylight
 * settings that the lookups at the end hand out. Each text passes through two steps: Read() checks
 * it and fills a Part of its own without touching a library, then Merge() puts that Part into the
 * library's maps. Load() runs Read() for many files through ArtReaders and merges afterwards in
 * name order, so the order in which reads finish can't change the result. AddFromJson() does the
 * same two steps for a single text. A lookup that finds nothing answers with a null pointer or a
 * default, so missing art is not an error.
 */
#include "platform/render/ArtLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/Log.h"
#include "platform/data/DataFile.h"
#include "platform/data/DataPaths.h"
#include "platform/render/ArtJson.h"
#include "platform/render/ArtReaders.h"

namespace {

using Json = ArtJson::Value;

// Far above what any sprite needs, low enough that a damaged file cannot make
// every frame draw for seconds.
constexpr std::size_t kMaxShapesPerSprite = 1000;
// Counted over all sprites of one file, next to the limit per sprite: twenty sprites of 1000
// shapes reach 20000 and pass, one more shape is refused.
constexpr std::size_t kMaxShapesPerFile = 20000;
constexpr std::size_t kMaxPointsPerShape = 4096;

// Colours are [r, g, b] or [r, g, b, a] in 0..1.
bool ReadColor(const Json& value, Color& out) {
  if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
  // Alpha starts at 1, so [0.2, 0.4, 0.6] comes out opaque. The channels are collected here first,
  // which leaves `out` untouched when a later one turns out not to be a number.
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].ToFloat(channels[i])) return false;
  }
  out = Color{channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool ReadVec(const Json& value, Vec2& out) {
  // Read into a local so that a pair with one good and one bad number changes nothing in `out`;
  // callers rely on this to keep their defaults.
  Vec2 read;
  if (!value.is_array() || value.size() != 2 || !value[0].ToFloat(read.x) || !value[1].ToFloat(read.y)) {
    return false;
  }
  out = read;
  return true;
}

// Appends to `out`. On a bad point it stops with the earlier ones already added, so a caller must
// drop the whole shape when this says false. The size is checked before reserve(), so an overlong
// list costs no memory.
bool ReadPoints(const Json& value, std::vector<Vec2>& out) {
  if (!value.is_array() || value.size() > kMaxPointsPerShape) return false;
  out.reserve(out.size() + value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    Vec2 p;
    if (!ReadVec(value[i], p)) return false;
    out.push_back(p);
  }
  return true;
}

// Both leave `out` as it is (and say false) when the field is missing or bad.
bool ReadFloat(const Json& object, const char* key, float& out) {
  auto it = object.find(key);
  return it && it.ToFloat(out);
}

bool ReadColorField(const Json& object, const char* key, Color& out) {
  auto it = object.find(key);
  return it && ReadColor(it, out);
}

// Fills `shape` from one description and sets `why` whenever it says false. The outline is chosen
// by the first key found in the order rect, polygon, circle, line: a shape with both "rect" and
// "circle" becomes the rect. The returns use the comma operator: `why` is assigned, then false is
// the value returned.
bool ReadShape(const Json& value, ArtLibrary::Shape& shape, std::string& why) {
  if (!value.is_object()) return why = "a shape is not an object", false;
  if (auto color = value.find("color")) {
    // The word "tint" sets a flag and leaves `color` at its default; any other string falls
    // through to ReadColor(), which refuses it as it is not an array.
    if (color.is_string() && color.string() == "tint") {
      shape.tinted = true;
    } else if (!ReadColor(color, shape.color)) {
      return why = "bad colour", false;
    }
  }
  if (auto bottom = value.find("bottom")) {
    Color c;
    if (!ReadColor(bottom, c)) return why = "bad gradient colour", false;
    shape.bottomColor = c;
  }
  if (auto rect = value.find("rect")) {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    if (!rect.is_array() || rect.size() != 4 || !rect[0].ToFloat(x0) || !rect[1].ToFloat(y0) ||
        !rect[2].ToFloat(x1) || !rect[3].ToFloat(y1)) {
      return why = "a rect needs four numbers [x0, y0, x1, y1]", false;
    }
    shape.kind = ArtLibrary::Shape::Kind::Polygon;
    // A rect is stored as a polygon of its four corners, so nothing later needs a rect case:
    // [-0.5, 0, 0.5, 0.2] gives (-0.5, 0), (0.5, 0), (0.5, 0.2), (-0.5, 0.2).
    shape.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return true;
  }
  if (auto polygon = value.find("polygon")) {
    shape.kind = ArtLibrary::Shape::Kind::Polygon;
    if (!ReadPoints(polygon, shape.points) || shape.points.size() < 3) return why = "a polygon needs 3 points", false;
    return true;
  }
  if (auto circle = value.find("circle")) {
    shape.kind = ArtLibrary::Shape::Kind::Circle;
    if (!ReadVec(circle, shape.center)) return why = "a circle needs a centre", false;
    // The result can be ignored because a missing or bad radius leaves the default 0, which the
    // next test refuses. The width of a line works the same way.
    ReadFloat(value, "radius", shape.radius);
    return shape.radius > 0.0f ? true : (why = "a circle needs a radius", false);
  }
  if (auto line = value.find("line")) {
    shape.kind = ArtLibrary::Shape::Kind::Line;
    if (!ReadPoints(line, shape.points) || shape.points.size() < 2) return why = "a line needs 2 points", false;
    ReadFloat(value, "width", shape.width);
    return shape.width > 0.0f ? true : (why = "a line needs a width", false);
  }
  return why = "a shape needs rect, polygon, circle or line", false;
}

// The whole file, or what could be read of it ("" when it cannot be opened: the
// parser then calls it not JSON).
std::string ReadFile(const std::filesystem::path& file) {
  // Binary, so that the number of bytes read can match file_size() on platforms that translate
  // line ends in text mode.
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // Without a usable size, or above the parser's limit, the text is gathered through a stream
  // instead of a buffer allocated up front.
  if (!in || ec || size > DataFile::kMaxBytes) {
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // gcount() is what really arrived; a file that became shorter after its size was taken must not
  // leave zero bytes at the end of the text.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

ArtLibrary::ArtLibrary() {
  // A grey block with a darker frame: visibly "something here" without pretending.
  Shape body;
  body.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  body.color = Color{0.55f, 0.55f, 0.58f, 1.0f};
  Shape frame;
  frame.kind = Shape::Kind::Line;
  // Five points for four corners: the last repeats the first, so the line returns to its start and
  // closes the frame.
  frame.points = {{-0.45f, -0.45f}, {0.45f, -0.45f}, {0.45f, 0.45f}, {-0.45f, 0.45f}, {-0.45f, -0.45f}};
  frame.width = 0.06f;
  frame.color = Color{0.3f, 0.3f, 0.33f, 1.0f};
  fallback_.shapes = {body, frame};
}

bool ArtLibrary::AddFromJson(std::string_view text, std::string* error) {
  Part part;
  ArtJson document;
  const bool read = Read(text, document, part, error);
  // Merged whether or not Read() succeeded, so entries that came before a fault are added even
  // when this returns false.
  Merge(part);
  return read;
}

// Goes through the sections in a fixed order and returns at the first fault, so a bad sprite also
// keeps the chains, particles and everything after them from being read. A section that is missing
// or not an object is passed over without an error. Names and strings are copied into the Part,
// because the document's views are good only while `text` and `document` stay as they are.
bool ArtLibrary::Read(std::string_view text, ArtJson& document, Part& part, std::string* error) {
  const auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // The art's own reader takes the shipped files quickly; anything it does not take
  // goes through the full parser, which also says what is wrong with a bad file.
  if (!document.Parse(text)) {
    std::string parseError;
    const std::optional<nlohmann::json> parsed = DataFile::ParseJson(text, parseError);
    if (!parsed) return fail(parseError);
    document = ArtJson::FromDom(*parsed);
  }
  const Json root = document.root();
  if (!root.is_object()) return fail("not a JSON object");
  std::size_t shapesInFile = 0;

  if (auto sprites = root.find("sprites"); sprites.is_object()) {
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      const std::string name(sprites.key(i));
      const Json value = sprites.member(i);
      Sprite sprite;
      if (!value.is_object()) return fail("sprite " + name + " is not an object");
      // A missing field keeps the default, while one that is present but malformed fails the file.
      // The pivot follows the same rule.
      if (auto size = value.find("uiSize"); size && !ReadVec(size, sprite.uiSize)) {
        return fail("sprite " + name + ": bad uiSize");
      }
      if (auto pivot = value.find("pivot"); pivot && !ReadVec(pivot, sprite.pivot)) {
        return fail("sprite " + name + ": bad pivot");
      }
      if (auto face = value.find("button"); face.is_string()) sprite.buttonFace = std::string(face.string());
      if (auto shapes = value.find("shapes"); shapes.is_array()) {
        if (shapes.size() > kMaxShapesPerSprite) {
          return fail("sprite " + name + ": more than " + std::to_string(kMaxShapesPerSprite) + " shapes");
        }
        // Added to the total and tested before any shape is read or space reserved for it.
        shapesInFile += shapes.size();
        if (shapesInFile > kMaxShapesPerFile) {
          return fail("more than " + std::to_string(kMaxShapesPerFile) + " shapes in one file");
        }
        sprite.shapes.reserve(shapes.size());
        for (std::size_t s = 0; s < shapes.size(); ++s) {
          Shape shape;
          std::string why;
          if (!ReadShape(shapes[s], shape, why)) return fail("sprite " + name + ": " + why);
          sprite.shapes.push_back(std::move(shape));
        }
      }
      part.sprites[name] = std::move(sprite);
    }
  }
  if (auto chains = root.find("chains"); chains.is_object()) {
    for (std::size_t i = 0; i < chains.size(); ++i) {
      const std::string tag(chains.key(i));
      const Json value = chains.member(i);
      // Starts from ChainArt's defaults and takes over each field that reads well; a missing or
      // malformed one is passed over, not reported.
      ChainArt chain;
      ReadColorField(value, "fill", chain.fill);
      ReadColorField(value, "deepFill", chain.deepFill);
      ReadFloat(value, "depth", chain.depth);
      ReadColorField(value, "topLine", chain.topLine);
      ReadFloat(value, "topWidth", chain.topWidth);
      part.chains[tag] = chain;
    }
  }
  if (auto particles = root.find("particles"); particles.is_object()) {
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const std::string word(particles.key(i));
      const Json value = particles.member(i);
      ParticleArt art;
      ReadFloat(value, "lifetime", art.lifetime);
      ReadFloat(value, "speed", art.speed);
      ReadFloat(value, "spread", art.spread);
      ReadFloat(value, "gravity", art.gravity);
      ReadFloat(value, "startSize", art.startSize);
      ReadFloat(value, "endSize", art.endSize);
      ReadColorField(value, "startColor", art.startColor);
      ReadColorField(value, "endColor", art.endColor);
      if (!value.is_object()) return fail("particles " + word + " is not an object");
      if (auto burst = value.find("burst")) burst.ToInt(art.burst);
      if (art.burst < 0 || art.burst > 1000) return fail("particles " + word + ": burst is 0..1000");
      if (auto flash = value.find("flash"); flash.is_string()) art.flash = std::string(flash.string());
      ReadFloat(value, "flashSeconds", art.flashSeconds);
      if (auto size = value.find("flashSize")) ReadVec(size, art.flashSize);
      // Kept out of the word list, since Particles() would otherwise match it as a part of object
      // names. It becomes the answer for names that match no word.
      if (word == "default") {
        part.defaultParticles = art;
      } else {
        // Members come in key order, and Particles() takes the first word that fits. With "Smoke"
        // and "SmokeBig" in one file, an object named SmokeBig1 gets "Smoke".
        part.particles.emplace_back(word, art);
      }
    }
  }
  if (auto tweens = root.find("tweens"); tweens.is_object()) {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
      const std::string clip(tweens.key(i));
      const Json value = tweens.member(i);
      Tween tween;
      ReadFloat(value, "seconds", tween.seconds);
      if (auto scale = value.find("scale")) ReadVec(scale, tween.scale);
      if (auto alpha = value.find("alpha")) ReadVec(alpha, tween.alpha);
      if (!value.is_object()) return fail("tween " + clip + " is not an object");
      if (auto pulse = value.find("pulse"); pulse.is_boolean()) tween.pulse = pulse.boolean();
      if (auto cycles = value.find("cycles")) cycles.ToInt(tween.cycles);
      if (tween.cycles < 0 || tween.cycles > 1000) return fail("tween " + clip + ": cycles is 0..1000");
      ReadFloat(value, "frequency", tween.frequency);
      if (auto keys = value.find("keys")) {
        if (!keys.is_array() || keys.empty()) return fail("tween " + clip + ": keys must be a list of keys");
        // Starts with TweenKey's defaults and then holds the last key read. With keys {t: 0,
        // alpha: 0}, {t: 0.3, alpha: 1}, {t: 2}, the third gets alpha 1 from the second. The time
        // carries over too, so a key without "t" falls at the same moment as the one before.
        TweenKey previous;
        for (std::size_t k = 0; k < keys.size(); ++k) {
          const Json key = keys[k];
          if (!key.is_object()) return fail("tween " + clip + ": a key must be an object");
          TweenKey next = previous;
          ReadFloat(key, "t", next.time);
          ReadFloat(key, "scale", next.scale);
          ReadFloat(key, "alpha", next.alpha);
          ReadFloat(key, "shake", next.shake);
          if (auto offset = key.find("offset"); offset && !ReadVec(offset, next.offset)) {
            return fail("tween " + clip + ": a key's offset must be [x, y]");
          }
          // Equal times are allowed, so a value can jump at one moment: 0, 0.5, 0.5 passes, 0.5
          // followed by 0.4 does not.
          if (!tween.keys.empty() && !(next.time >= tween.keys.back().time)) {
            return fail("tween " + clip + ": keys must be in time order");
          }
          tween.keys.push_back(next);
          previous = next;
        }
        // The last key decides the length and replaces any "seconds" given: keys at 0, 0.3 and 2
        // make a clip of 2 seconds. The lower bound lets a single key at time 0 pass the test for
        // a positive length below.
        tween.seconds = std::max(tween.keys.back().time, 0.001f);
      }
      if (!(tween.seconds > 0.0f)) return fail("tween " + clip + ": seconds must be positive");
      part.tweens[clip] = tween;
    }
  }
  if (auto cars = root.find("cars"); cars.is_object()) {
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const std::string model(cars.key(i));
      Color paint;
      // A bad paint fails the file, unlike a bad chain or particle colour, which is ignored.
      if (!ReadColor(cars.member(i), paint)) return fail("car " + model + ": bad paint");
      part.carPaints[model] = paint;
    }
  }
  if (auto daylight = root.find("daylight"); daylight.is_object()) {
    // Set only when the field reads well. An empty optional tells Merge() to leave the library's
    // present value alone, so files can each supply a part of the daylight.
    if (Color c; ReadColorField(daylight, "skyDusk", c)) part.skyDusk = c;
    if (Color c; ReadColorField(daylight, "skyNight", c)) part.skyNight = c;
    if (float f = 0.0f; ReadFloat(daylight, "layerDarkening", f)) part.layerDarkening = f;
    if (float f = 0.0f; ReadFloat(daylight, "worldDarkening", f)) part.worldDarkening = f;
  }
  return true;
}

// Moves the contents out of `part`, which is not to be used afterwards. Map entries are replaced
// whole, not field by field: a later file that gives a chain only a "depth" brings the default
// colours with it. Particle words are appended instead, so those of files merged earlier are tried
// first. Daylight goes value by value.
void ArtLibrary::Merge(Part& part) {
  for (auto& [name, sprite] : part.sprites) sprites_[name] = std::move(sprite);
  for (auto& [tag, chain] : part.chains) chains_[tag] = chain;
  for (auto& entry : part.particles) particles_.push_back(std::move(entry));
  if (part.defaultParticles) defaultParticles_ = *part.defaultParticles;
  for (auto& [clip, tween] : part.tweens) tweens_[clip] = std::move(tween);
  for (auto& [model, paint] : part.carPaints) carPaints_[model] = paint;
  if (part.skyDusk) daylight_.skyDusk = *part.skyDusk;
  if (part.skyNight) daylight_.skyNight = *part.skyNight;
  if (part.layerDarkening) daylight_.layerDarkening = *part.layerDarkening;
  if (part.worldDarkening) daylight_.worldDarkening = *part.worldDarkening;
}

ArtLibrary ArtLibrary::Load(const std::filesystem::path& folder) {
  ArtLibrary library;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) Log::Warning("art: cannot read " + folder.string() + " (" + ec.message() + "); drawing neutral shapes");
  // A directory is listed in no particular order; sorting fixes which file counts as later when
  // two describe the same name.
  std::sort(files.begin(), files.end());

  struct File {
    Part part;
    bool read = false;
    std::string error;
  };
  // Sized once, before the reading starts, so references to its elements stay valid while other
  // files are being read.
  std::vector<File> read(files.size());
  // Largest first, so that no thread is left with a big file at the end.
  std::vector<std::size_t> order(files.size());
  std::vector<std::uintmax_t> sizes(files.size(), 0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    order[i] = i;
    // A size that can't be read comes back as the largest possible value and puts the file first.
    // That is harmless, as sizes decide nothing but the order of reading.
    sizes[i] = std::filesystem::file_size(files[i], ec);
  }
  // Sorts indices and leaves `files` in name order: sizes 10, 50, 30 give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  ArtReaders::ForEach(order.size(), [&](std::size_t n, ArtJson& document) {
    // `order` holds each index once, so different n write to different File entries and need no
    // lock. The library itself is not touched here. The temporary text from ReadFile() lives until
    // Read() returns, which is as long as the document's views into it are used.
    File& file = read[order[n]];
    file.read = Read(ReadFile(files[order[n]]), document, file.part, &file.error);
  });

  // Back on the calling thread and in name order, not in `order`, so replacements and warnings
  // come out the same on every run.
  for (std::size_t i = 0; i < files.size(); ++i) {
    library.Merge(read[i].part);
    if (!read[i].read) Log::Warning("art: " + files[i].filename().string() + " skipped: " + read[i].error);
  }
  return library;
}

const ArtLibrary& ArtLibrary::Default() {
  // Loaded on the first call; the language makes other threads calling at that time wait until it
  // is finished.
  static const ArtLibrary library = Load(DataDirectory() / "art");
  return library;
}

// Null when the name is unknown; Fallback() has the shape for that case. The map's transparent
// comparison looks up a string_view without building a string.
const ArtLibrary::Sprite* ArtLibrary::FindSprite(std::string_view name) const {
  auto found = sprites_.find(name);
  return found == sprites_.end() ? nullptr : &found->second;
}

// Tries the tag, then an entry named "default" from the art, then the built-in values, so callers
// have a chain to draw even with no art loaded.
const ArtLibrary::ChainArt& ArtLibrary::Chain(std::string_view tag) const {
  auto found = chains_.find(tag);
  if (found != chains_.end()) return found->second;
  found = chains_.find("default");
  return found == chains_.end() ? defaultChain_ : found->second;
}

// Looks for each word anywhere in the name, with case counting: "Exhaust" fits "LeftExhaust2" but
// not "exhaust". The reference may point into a vector, so adding more art can invalidate it.
const ArtLibrary::ParticleArt& ArtLibrary::Particles(std::string_view objectName) const {
  for (const auto& [word, art] : particles_) {
    if (objectName.find(word) != std::string_view::npos) return art;
  }
  return defaultParticles_;
}

const ArtLibrary::Tween* ArtLibrary::FindTween(std::string_view clip) const {
  auto found = tweens_.find(clip);
  return found == tweens_.end() ? nullptr : &found->second;
}

// Returned by value, since the neutral paint is a temporary with no stored copy to refer to.
Color ArtLibrary::CarPaint(std::string_view modelName) const {
  auto found = carPaints_.find(modelName);
  return found == carPaints_.end() ? Color{0.75f, 0.2f, 0.15f, 1.0f} : found->second;
}
