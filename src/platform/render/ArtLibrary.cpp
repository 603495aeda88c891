#include "platform/render/ArtLibrary.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/Log.h"
#include "platform/data/DataFile.h"
#include "platform/data/DataPaths.h"

namespace {

using Json = nlohmann::json;

// Far above what any sprite needs, low enough that a damaged file cannot make
// every frame draw for seconds.
constexpr std::size_t kMaxShapesPerSprite = 1000;
constexpr std::size_t kMaxShapesPerFile = 20000;
constexpr std::size_t kMaxPointsPerShape = 4096;

// Colours are [r, g, b] or [r, g, b, a] in 0..1.
bool ReadColor(const Json& value, Color& out) {
  if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!DataFile::ToFloat(value[i], channels[i])) return false;
  }
  out = Color{channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool ReadVec(const Json& value, Vec2& out) {
  Vec2 read;
  if (!value.is_array() || value.size() != 2 || !DataFile::ToFloat(value[0], read.x) ||
      !DataFile::ToFloat(value[1], read.y)) {
    return false;
  }
  out = read;
  return true;
}

bool ReadPoints(const Json& value, std::vector<Vec2>& out) {
  if (!value.is_array() || value.size() > kMaxPointsPerShape) return false;
  for (const auto& point : value) {
    Vec2 p;
    if (!ReadVec(point, p)) return false;
    out.push_back(p);
  }
  return true;
}

void ReadFloat(const Json& object, const char* key, float& out) {
  if (!object.is_object()) return;
  if (auto it = object.find(key); it != object.end()) DataFile::ToFloat(*it, out);
}

void ReadColorField(const Json& object, const char* key, Color& out) {
  if (!object.is_object()) return;
  if (auto it = object.find(key); it != object.end()) ReadColor(*it, out);
}

bool ReadShape(const Json& value, ArtLibrary::Shape& shape, std::string& why) {
  if (!value.is_object()) return why = "a shape is not an object", false;
  if (auto color = value.find("color"); color != value.end()) {
    if (color->is_string() && *color == "tint") {
      shape.tinted = true;
    } else if (!ReadColor(*color, shape.color)) {
      return why = "bad colour", false;
    }
  }
  if (auto bottom = value.find("bottom"); bottom != value.end()) {
    Color c;
    if (!ReadColor(*bottom, c)) return why = "bad gradient colour", false;
    shape.bottomColor = c;
  }
  if (auto rect = value.find("rect"); rect != value.end()) {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    if (!rect->is_array() || rect->size() != 4 || !DataFile::ToFloat((*rect)[0], x0) ||
        !DataFile::ToFloat((*rect)[1], y0) || !DataFile::ToFloat((*rect)[2], x1) ||
        !DataFile::ToFloat((*rect)[3], y1)) {
      return why = "a rect needs four numbers [x0, y0, x1, y1]", false;
    }
    shape.kind = ArtLibrary::Shape::Kind::Polygon;
    shape.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return true;
  }
  if (auto polygon = value.find("polygon"); polygon != value.end()) {
    shape.kind = ArtLibrary::Shape::Kind::Polygon;
    if (!ReadPoints(*polygon, shape.points) || shape.points.size() < 3) return why = "a polygon needs 3 points", false;
    return true;
  }
  if (auto circle = value.find("circle"); circle != value.end()) {
    shape.kind = ArtLibrary::Shape::Kind::Circle;
    if (!ReadVec(*circle, shape.center)) return why = "a circle needs a centre", false;
    ReadFloat(value, "radius", shape.radius);
    return shape.radius > 0.0f ? true : (why = "a circle needs a radius", false);
  }
  if (auto line = value.find("line"); line != value.end()) {
    shape.kind = ArtLibrary::Shape::Kind::Line;
    if (!ReadPoints(*line, shape.points) || shape.points.size() < 2) return why = "a line needs 2 points", false;
    ReadFloat(value, "width", shape.width);
    return shape.width > 0.0f ? true : (why = "a line needs a width", false);
  }
  return why = "a shape needs rect, polygon, circle or line", false;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

ArtLibrary::ArtLibrary() {
  // A grey block with a darker frame: visibly "something here" without pretending.
  Shape body;
  body.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  body.color = Color{0.55f, 0.55f, 0.58f, 1.0f};
  Shape frame;
  frame.kind = Shape::Kind::Line;
  frame.points = {{-0.45f, -0.45f}, {0.45f, -0.45f}, {0.45f, 0.45f}, {-0.45f, 0.45f}, {-0.45f, -0.45f}};
  frame.width = 0.06f;
  frame.color = Color{0.3f, 0.3f, 0.33f, 1.0f};
  fallback_.shapes = {body, frame};
}

bool ArtLibrary::AddFromJson(std::string_view text, std::string* error) {
  const auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string parseError;
  const std::optional<Json> parsed = DataFile::ParseJson(text, parseError);
  if (!parsed) return fail(parseError);
  const Json& root = *parsed;
  if (!root.is_object()) return fail("not a JSON object");
  std::size_t shapesInFile = 0;

  if (auto sprites = root.find("sprites"); sprites != root.end() && sprites->is_object()) {
    for (const auto& [name, value] : sprites->items()) {
      Sprite sprite;
      if (!value.is_object()) return fail("sprite " + name + " is not an object");
      if (auto size = value.find("uiSize"); size != value.end() && !ReadVec(*size, sprite.uiSize)) {
        return fail("sprite " + name + ": bad uiSize");
      }
      if (auto pivot = value.find("pivot"); pivot != value.end() && !ReadVec(*pivot, sprite.pivot)) {
        return fail("sprite " + name + ": bad pivot");
      }
      if (auto face = value.find("button"); face != value.end() && face->is_string()) {
        sprite.buttonFace = face->get<std::string>();
      }
      if (auto shapes = value.find("shapes"); shapes != value.end() && shapes->is_array()) {
        if (shapes->size() > kMaxShapesPerSprite) {
          return fail("sprite " + name + ": more than " + std::to_string(kMaxShapesPerSprite) + " shapes");
        }
        shapesInFile += shapes->size();
        if (shapesInFile > kMaxShapesPerFile) {
          return fail("more than " + std::to_string(kMaxShapesPerFile) + " shapes in one file");
        }
        for (const auto& item : *shapes) {
          Shape shape;
          std::string why;
          if (!ReadShape(item, shape, why)) return fail("sprite " + name + ": " + why);
          sprite.shapes.push_back(std::move(shape));
        }
      }
      sprites_[name] = std::move(sprite);
    }
  }
  if (auto chains = root.find("chains"); chains != root.end() && chains->is_object()) {
    for (const auto& [tag, value] : chains->items()) {
      ChainArt chain;
      ReadColorField(value, "fill", chain.fill);
      ReadColorField(value, "deepFill", chain.deepFill);
      ReadFloat(value, "depth", chain.depth);
      ReadColorField(value, "topLine", chain.topLine);
      ReadFloat(value, "topWidth", chain.topWidth);
      chains_[tag] = chain;
    }
  }
  if (auto particles = root.find("particles"); particles != root.end() && particles->is_object()) {
    for (const auto& [word, value] : particles->items()) {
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
      if (auto burst = value.find("burst"); burst != value.end()) DataFile::ToInt(*burst, art.burst);
      if (art.burst < 0 || art.burst > 1000) return fail("particles " + word + ": burst is 0..1000");
      if (auto flash = value.find("flash"); flash != value.end() && flash->is_string()) {
        art.flash = flash->get<std::string>();
      }
      ReadFloat(value, "flashSeconds", art.flashSeconds);
      if (auto size = value.find("flashSize"); size != value.end()) ReadVec(*size, art.flashSize);
      if (word == "default") {
        defaultParticles_ = art;
      } else {
        particles_.emplace_back(word, art);
      }
    }
  }
  if (auto tweens = root.find("tweens"); tweens != root.end() && tweens->is_object()) {
    for (const auto& [clip, value] : tweens->items()) {
      Tween tween;
      ReadFloat(value, "seconds", tween.seconds);
      if (auto scale = value.find("scale"); scale != value.end()) ReadVec(*scale, tween.scale);
      if (auto alpha = value.find("alpha"); alpha != value.end()) ReadVec(*alpha, tween.alpha);
      if (!value.is_object()) return fail("tween " + clip + " is not an object");
      if (auto pulse = value.find("pulse"); pulse != value.end() && pulse->is_boolean()) tween.pulse = pulse->get<bool>();
      if (auto cycles = value.find("cycles"); cycles != value.end()) DataFile::ToInt(*cycles, tween.cycles);
      if (tween.cycles < 0 || tween.cycles > 1000) return fail("tween " + clip + ": cycles is 0..1000");
      ReadFloat(value, "frequency", tween.frequency);
      if (auto keys = value.find("keys"); keys != value.end()) {
        if (!keys->is_array() || keys->empty()) return fail("tween " + clip + ": keys must be a list of keys");
        TweenKey previous;
        for (const auto& key : *keys) {
          if (!key.is_object()) return fail("tween " + clip + ": a key must be an object");
          TweenKey next = previous;
          ReadFloat(key, "t", next.time);
          ReadFloat(key, "scale", next.scale);
          ReadFloat(key, "alpha", next.alpha);
          ReadFloat(key, "shake", next.shake);
          if (auto offset = key.find("offset"); offset != key.end() && !ReadVec(*offset, next.offset)) {
            return fail("tween " + clip + ": a key's offset must be [x, y]");
          }
          if (!tween.keys.empty() && !(next.time >= tween.keys.back().time)) {
            return fail("tween " + clip + ": keys must be in time order");
          }
          tween.keys.push_back(next);
          previous = next;
        }
        tween.seconds = std::max(tween.keys.back().time, 0.001f);
      }
      if (!(tween.seconds > 0.0f)) return fail("tween " + clip + ": seconds must be positive");
      tweens_[clip] = tween;
    }
  }
  if (auto cars = root.find("cars"); cars != root.end() && cars->is_object()) {
    for (const auto& [model, value] : cars->items()) {
      Color paint;
      if (!ReadColor(value, paint)) return fail("car " + model + ": bad paint");
      carPaints_[model] = paint;
    }
  }
  if (auto daylight = root.find("daylight"); daylight != root.end() && daylight->is_object()) {
    ReadColorField(*daylight, "skyDusk", daylight_.skyDusk);
    ReadColorField(*daylight, "skyNight", daylight_.skyNight);
    ReadFloat(*daylight, "layerDarkening", daylight_.layerDarkening);
    ReadFloat(*daylight, "worldDarkening", daylight_.worldDarkening);
  }
  return true;
}

ArtLibrary ArtLibrary::Load(const std::filesystem::path& folder) {
  ArtLibrary library;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) Log::Warning("art: cannot read " + folder.string() + " (" + ec.message() + "); drawing neutral shapes");
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string error;
    if (!library.AddFromJson(ReadFile(file), &error)) {
      Log::Warning("art: " + file.filename().string() + " skipped: " + error);
    }
  }
  return library;
}

const ArtLibrary& ArtLibrary::Default() {
  static const ArtLibrary library = Load(DataDirectory() / "art");
  return library;
}

const ArtLibrary::Sprite* ArtLibrary::FindSprite(std::string_view name) const {
  auto found = sprites_.find(name);
  return found == sprites_.end() ? nullptr : &found->second;
}

const ArtLibrary::ChainArt& ArtLibrary::Chain(std::string_view tag) const {
  auto found = chains_.find(tag);
  if (found != chains_.end()) return found->second;
  found = chains_.find("default");
  return found == chains_.end() ? defaultChain_ : found->second;
}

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

Color ArtLibrary::CarPaint(std::string_view modelName) const {
  auto found = carPaints_.find(modelName);
  return found == carPaints_.end() ? Color{0.75f, 0.2f, 0.15f, 1.0f} : found->second;
}
