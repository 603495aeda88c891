#pragma once

#include <vector>

class Button;
class GameObject;
class Image;
class Text;

// Which parts of an object the debug view draws: only enabled components count.
namespace DebugObjects {

bool HasActiveCollider(const GameObject& object);
bool HasActiveSprite(const GameObject& object);
const Image* ActiveImage(const GameObject& object);
const Button* ActiveButton(const GameObject& object);
// Enabled Texts that say something.
std::vector<const Text*> ActiveTexts(const GameObject& object);
// Inside a car or a prop the parts' names would pile up over it; the whole object's
// name and anything that shows text stay.
bool Named(const GameObject& object);

}  // namespace DebugObjects
