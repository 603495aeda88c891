// The driver's looks inside the scene: a label's or image's colour, any field the
// scene data set, and objects placed for a test.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "HeadlessDriver.h"
#include "common/NumberText.h"
#include "content/ComponentRegistry.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// "#rrggbbaa", as the notice events write colours.
std::string HexColor(const Color& color) {
  // The text is nine characters and a terminator, so 16 bytes hold it without cutting.
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", Channel(color.r), Channel(color.g), Channel(color.b),
                Channel(color.a));
  return text;
}

std::optional<float> ParseCoordinate(const std::string& text) { return NumberText::ParseFloat(text); }

}  // namespace

HeadlessDriver::Outcome HeadlessDriver::PrintColorCommand(const std::vector<std::string>& words) {
  if (words.size() != 3) return Failure{"usage: print color <object>"};
  const Scene& scene = SceneManager::GetActiveScene();
  // Inactive objects are searched too, so a hidden label or image can be checked before it is
  // shown.
  GameObject* object = scene.FindIncludingInactive(words[2]);
  if (!object) return Failure{"no object named " + words[2] + " in scene " + scene.name()};
  // A label's colour is its text's; an image's its tint.
  Color color;
  // The text is asked for first: an object with both components reports its text colour and the
  // image tint is not looked at.
  if (const Text* text = object->GetComponent<Text>()) {
    color = text->color;
  } else if (const Image* image = object->GetComponent<Image>()) {
    color = image->color;
  } else {
    return Failure{words[2] + " has neither a text label nor an image"};
  }
  events_.Write("print", {{"what", "color"}, {"name", words[2]}, {"value", HexColor(color)}});
  return std::nullopt;
}

HeadlessDriver::Outcome HeadlessDriver::PrintFieldCommand(const std::vector<std::string>& words) {
  // A wrong word count is turned into npos, so the next test catches it together with a missing
  // dot, and words[3] is not read when it does not exist. The first dot splits: "Car.speed" gives
  // type "Car" and field "speed", while "A.b.c" gives "A" and "b.c".
  const auto dot = words.size() == 4 ? words[3].find('.') : std::string::npos;
  if (dot == std::string::npos || dot == 0 || dot + 1 == words[3].size()) {
    return Failure{"usage: print field <object> <Component>.<field>"};
  }
  const Scene& scene = SceneManager::GetActiveScene();
  GameObject* object = scene.FindIncludingInactive(words[2]);
  if (!object) return Failure{"no object named " + words[2] + " in scene " + scene.name()};
  std::string why;
  const std::string type = words[3].substr(0, dot);
  const std::string field = words[3].substr(dot + 1);
  // The registry looks up the component and field by name; when it returns no value, the text it
  // left in why becomes the failure message.
  const auto value = ComponentRegistry::Get().PrintField(*object, type, field, why);
  if (!value) return Failure{why};
  events_.Write("print", {{"what", "field"}, {"name", words[2] + " " + words[3]}, {"value", *value}});
  return std::nullopt;
}

HeadlessDriver::Outcome HeadlessDriver::SpawnCommand(const std::vector<std::string>& words) {
  if (words.size() != 4) return Failure{"usage: spawn <template> <x> <y>"};
  const auto x = ParseCoordinate(words[2]);
  const auto y = ParseCoordinate(words[3]);
  // This tests whether a number was read, not its value, so a coordinate of 0 is accepted.
  if (!x || !y) return Failure{"usage: spawn <template> <x> <y> (x and y are numbers)"};
  GameObject* spawned = SceneManager::GetActiveScene().Instantiate(words[1], {*x, *y});
  if (!spawned) return Failure{"no template named " + words[1]};
  // The event carries the name read back from the new object, since that is the name the print
  // commands search by.
  events_.Write("spawn", {{"template", words[1]}, {"name", spawned->name}, {"x", *x}, {"y", *y}});
  return std::nullopt;
}
