#include "content/FieldDirectory.h"

#include <map>
#include <memory>

#include "common/NumberText.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace {

struct Field {
  std::function<nlohmann::json()> live;  // empty: only the snapshot is known
  nlohmann::json snapshot;
};

struct Entry {
  std::weak_ptr<const bool> objectLife;
  const GameObject* object = nullptr;
  std::string type;
  // The components the factory made: the live readers point into them.
  std::vector<std::weak_ptr<const bool>> componentLives;
  std::map<std::string, Field, std::less<>> fields;
};

struct Open {
  Entry entry;
  const char* stackTop = nullptr;  // a local of the frame that opened the recording
  const SceneFields* fields = nullptr;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

bool& Enabled() {
  static bool enabled = false;
  return enabled;
}

Open*& Current() {
  static Open* open = nullptr;
  return open;
}

// Objects of earlier scenes go; checked now and then rather than at every build.
void Prune() {
  auto& entries = Entries();
  std::erase_if(entries, [](const Entry& e) { return e.objectLife.expired(); });
}

}  // namespace

void FieldDirectory::SetEnabled(bool enabled) {
  Enabled() = enabled;
  if (!enabled) Entries().clear();
}

FieldDirectory::Recording::Recording(GameObject& object, std::string type, const SceneFields& fields,
                                     const void* callerFrame)
    : componentsBefore_(object.components().size()), previous_(Current()) {
  if (!Enabled()) {
    previous_ = nullptr;
    active_ = false;
    return;
  }
  auto* open = new Open;
  open->fields = &fields;
  open->entry.objectLife = object.LifeToken();
  open->entry.object = &object;
  open->entry.type = std::move(type);
  open->stackTop = static_cast<const char*>(callerFrame);
  Current() = open;
}

FieldDirectory::Recording::~Recording() {
  if (!active_) return;
  Open* open = Current();
  Current() = static_cast<Open*>(previous_);
  if (!open) return;
  const auto& components = open->entry.object->components();
  for (std::size_t i = componentsBefore_; i < components.size(); ++i) {
    open->entry.componentLives.push_back(components[i]->LifeToken());
  }
  auto& entries = Entries();
  if (entries.size() >= 4096 && (entries.size() & (entries.size() - 1)) == 0) Prune();
  entries.push_back(std::move(open->entry));
  delete open;
}

bool FieldDirectory::Recording_(const SceneFields& from) { return Current() && Current()->fields == &from; }

void FieldDirectory::NoteField(const char* key, const void* where, std::function<nlohmann::json()> live,
                               nlohmann::json snapshot) {
  Open* open = Current();
  if (!open || !key) return;
  // A field between this frame and the recording's opener lies on the stack: a local
  // of the factory, gone once it returns. Only its value as read is kept.
  const char here = 0;
  const auto* address = static_cast<const char*>(where);
  const bool local = address >= &here && address <= open->stackTop;
  Field& field = open->entry.fields[key];
  field.snapshot = std::move(snapshot);
  field.live = local ? nullptr : std::move(live);
}

std::optional<nlohmann::json> FieldDirectory::Read(const GameObject& object, std::string_view type,
                                                   std::string_view name, std::string& why) {
  const auto& entries = Entries();
  bool typeFound = false;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Entry& entry = *it;
    if (entry.object != &object || entry.objectLife.expired() || entry.type != type) continue;
    typeFound = true;
    auto found = entry.fields.find(name);
    if (found == entry.fields.end()) continue;
    bool alive = true;
    for (const auto& life : entry.componentLives) alive = alive && !life.expired();
    if (found->second.live && alive) return found->second.live();
    if (!alive) {
      why = object.name + ": its " + std::string(type) + " is gone";
      return std::nullopt;
    }
    return found->second.snapshot;
  }
  why = typeFound ? object.name + " " + std::string(type) + " has no scene value " + std::string(name)
                  : object.name + " has no " + std::string(type) + " made from scene data";
  return std::nullopt;
}

nlohmann::json FieldDirectory::ToJson(float v) {
  // The shortest decimal that reads back as the same float (0.05, not 0.0500000007).
  return NumberText::ParseDouble(NumberText::Shortest(v)).value_or(static_cast<double>(v));
}
