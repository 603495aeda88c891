// Scene-data factories for the world objects. Object references are object names,
// looked for in the component's own object tree first, then in each wider tree around
// it, then anywhere in the scene: every copy of a zombie template has a "Head", and
// each zombie must find its own.
#include "content/WorldComponentTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boxes/BoxEffect.h"
#include "content/BoxEffectData.h"
#include "content/ComponentRegistry.h"
#include "content/LocalizedTextJson.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/animation/LimbSolver2D.h"
#include "platform/animation/PoseAnimator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "world/BarrelDestroy.h"
#include "world/BoxPiece.h"
#include "world/CarDetect.h"
#include "world/DestroyEffectObj.h"
#include "world/DestroyObj.h"
#include "world/DestroyPlank.h"
#include "world/DestroySpecificObj.h"
#include "world/FollowView.h"
#include "world/Projectile.h"
#include "world/Ragdoll.h"
#include "world/Rocket.h"
#include "world/RocketGun.h"
#include "world/Saw.h"
#include "world/Weapon.h"
#include "world/ZombieDetect.h"

namespace {

GameObject* FindInTree(const Transform& root, const std::string& name) {
  if (root.gameObject().name == name) return &root.gameObject();
  for (int i = 0; i < root.childCount(); ++i) {
    if (GameObject* found = FindInTree(*root.GetChild(i), name)) return found;
  }
  return nullptr;
}

GameObject* FindNear(const GameObject& self, const std::string& name, const SceneBuildContext& context) {
  for (const Transform* around = &self.transform(); around; around = around->parent()) {
    if (GameObject* found = FindInTree(*around, name)) return found;
  }
  return context.FindObject(name);
}

void NearObject(GameObject& self, const SceneFields& fields, const char* key, SceneBuildContext& context,
                Ref<GameObject>& target) {
  std::string name;
  fields.Read(key, name);
  if (name.empty()) return;
  context.AfterBuild([&self, &context, &target, name, owner = fields.owner()] {
    GameObject* found = FindNear(self, name, context);
    if (!found) SceneBuildContext::WarnMissing(owner, name);
    target.Reset(found);
  });
}

template <class T>
void NearComponent(GameObject& self, const SceneFields& fields, const char* key, SceneBuildContext& context,
                   Ref<T>& target) {
  std::string name;
  fields.Read(key, name);
  if (name.empty()) return;
  context.AfterBuild([&self, &context, &target, name, owner = fields.owner()] {
    GameObject* found = FindNear(self, name, context);
    T* component = found ? found->GetComponent<T>() : nullptr;
    if (!component) SceneBuildContext::WarnMissing(owner, name);
    target.Reset(component);
  });
}

// Every component of type T on each named object, in the order named.
template <class T>
void NearComponents(GameObject& self, const SceneFields& fields, const char* key, SceneBuildContext& context,
                    std::vector<Ref<T>>& targets) {
  std::vector<std::string> names;
  fields.Read(key, names);
  if (names.empty()) return;
  context.AfterBuild([&self, &context, &targets, names, owner = fields.owner()] {
    targets.clear();
    for (const auto& name : names) {
      GameObject* found = FindNear(self, name, context);
      const std::vector<T*> components = found ? found->GetComponents<T>() : std::vector<T*>{};
      if (components.empty()) SceneBuildContext::WarnMissing(owner, name);
      for (T* component : components) targets.emplace_back(component);
    }
  });
}

void NearObjects(GameObject& self, const SceneFields& fields, const char* key, SceneBuildContext& context,
                 std::vector<Ref<GameObject>>& targets) {
  std::vector<std::string> names;
  fields.Read(key, names);
  if (names.empty()) return;
  context.AfterBuild([&self, &context, &targets, names, owner = fields.owner()] {
    targets.clear();
    for (const auto& name : names) {
      GameObject* found = FindNear(self, name, context);
      if (!found) SceneBuildContext::WarnMissing(owner, name);
      targets.emplace_back(found);
    }
  });
}

// {"type": "PoseAnimator", "defaultClip": "Walk", "speed": 1, "clips": [{"name", "length",
//  "loop", "tracks": [{"bone": "ArmL", "keys": [[time, degrees], ...]}]}]}
void MakePoseAnimator(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  PoseAnimator& animator = object.AddComponent<PoseAnimator>();
  fields.Read("defaultClip", animator.defaultClip);
  fields.Read("speed", animator.speed);
  const nlohmann::json* clips = fields.Raw("clips");
  if (!clips) return;
  if (!clips->is_array()) return fields.Warn("clips", "a list of clips");
  for (const auto& description : *clips) {
    PoseClip clip;
    const SceneFields clipFields(description, fields.owner() + ", clip");
    clipFields.Read("name", clip.name);
    clipFields.Read("length", clip.length);
    clipFields.Read("loop", clip.loop);
    if (const nlohmann::json* tracks = clipFields.Raw("tracks"); tracks && tracks->is_array()) {
      for (const auto& trackDescription : *tracks) {
        PoseClip::Track track;
        const SceneFields trackFields(trackDescription, clipFields.owner() + ", track");
        trackFields.Read("bone", track.bone);
        if (const nlohmann::json* keys = trackFields.Raw("keys"); keys && keys->is_array()) {
          for (const auto& key : *keys) {
            Vec2 pair;
            if (ReadVec2(key, pair)) {
              track.keys.push_back({pair.x, pair.y});
            } else {
              trackFields.Warn("keys", "a list of [time, degrees]");
            }
          }
        }
        clip.tracks.push_back(std::move(track));
      }
    }
    animator.clips.push_back(std::move(clip));
  }
}

void MakeLimbSolver(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  LimbSolver2D& solver = object.AddComponent<LimbSolver2D>();
  NearObject(object, fields, "upper", context, solver.upper);
  NearObject(object, fields, "lower", context, solver.lower);
  NearObject(object, fields, "effector", context, solver.effector);
  NearObject(object, fields, "target", context, solver.target);
  fields.Read("weight", solver.weight);
  fields.Read("bendPositive", solver.bendPositive);
}

void MakeRagdoll(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Ragdoll& ragdoll = object.AddComponent<Ragdoll>();
  fields.Read("id", ragdoll.id);
  NearComponent(object, fields, "animator", context, ragdoll.animator);
  NearComponents(object, fields, "colliders", context, ragdoll.colliders);
  NearComponents(object, fields, "joints", context, ragdoll.joints);
  NearComponents(object, fields, "rbs", context, ragdoll.rbs);
  NearComponents(object, fields, "solvers", context, ragdoll.solvers);
  NearObjects(object, fields, "parts", context, ragdoll.parts);
  // One slot per car collider the zombie may be pinned to; a car has a handful.
  constexpr int kMaxCarColliderSlots = 64;
  int slots = 0;
  fields.Read("carColliderSlots", slots);
  if (slots < 0 || slots > kMaxCarColliderSlots) {
    fields.Warn("carColliderSlots", "a count 0..64");
    slots = 0;
  }
  ragdoll.carColliders.resize(static_cast<std::size_t>(slots));
  NearComponent(object, fields, "bodyRb", context, ragdoll.bodyRb);
  NearObject(object, fields, "mainSpine", context, ragdoll.mainSpine);
  NearComponent(object, fields, "blood", context, ragdoll.blood);
  NearComponent(object, fields, "fire", context, ragdoll.fire);
  NearComponent(object, fields, "fire_add", context, ragdoll.fire_add);
  NearComponent(object, fields, "audioSource", context, ragdoll.audioSource);
  fields.Read("laugh", ragdoll.laugh);
  fields.Read("shit", ragdoll.shit);
  fields.Read("bloodStrip", ragdoll.bloodStrip);
  ReadLocalizedText(fields, "killText1", ragdoll.killText1);
  NearObject(object, fields, "wheel", context, ragdoll.wheel);
  NearObject(object, fields, "spine1", context, ragdoll.spine1);
  NearObject(object, fields, "spine2", context, ragdoll.spine2);
}

void ReadDestroyObj(DestroyObj& box, GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  fields.Read("destractable", box.destractable);
  NearComponent(object, fields, "audioSource", context, box.audioSource);
  fields.Read("clip", box.clip);
}

void ReadEffectBox(DestroyEffectObj& box, GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  ReadDestroyObj(box, object, fields, context);
  fields.Read("effectable", box.effectable);
  if (const nlohmann::json* effects = fields.Raw("boxEffects"); effects && effects->is_array()) {
    for (const auto& effect : *effects) box.boxEffects.push_back(BoxEffectData::Read(effect, fields.owner() + ", boxEffects"));
  }
}

void MakeDestroyObj(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  ReadDestroyObj(object.AddComponent<DestroyObj>(), object, fields, context);
}

void MakeDestroyPlank(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  ReadDestroyObj(object.AddComponent<DestroyPlank>(), object, fields, context);
}

void MakeDestroyEffectObj(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  ReadEffectBox(object.AddComponent<DestroyEffectObj>(), object, fields, context);
}

void MakeDestroySpecificObj(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  DestroySpecificObj& box = object.AddComponent<DestroySpecificObj>();
  ReadEffectBox(box, object, fields, context);
  if (const nlohmann::json* effect = fields.Raw("boxEffect")) box.boxEffect = BoxEffectData::Read(*effect, fields.owner());
}

void MakeBarrel(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  BarrelDestroy& barrel = object.AddComponent<BarrelDestroy>();
  NearComponent(object, fields, "ps", context, barrel.ps);
  NearObject(object, fields, "explosion", context, barrel.explosion);
  NearComponent(object, fields, "aus", context, barrel.aus);
}

void MakeBoxPiece(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  BoxPiece& piece = object.AddComponent<BoxPiece>();
  fields.Read("forceDir", piece.forceDir);
  fields.Read("spin", piece.spin);
}

void MakeWeapon(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Weapon& weapon = object.AddComponent<Weapon>();
  NearObject(object, fields, "gunShot", context, weapon.gunShot);
  fields.Read("projectile", weapon.projectile);
  NearObject(object, fields, "startPoint", context, weapon.startPoint);
  NearComponent(object, fields, "patronCountText", context, weapon.patronCountText);
}

void MakeProjectile(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  fields.Read("explosionGL", object.AddComponent<Projectile>().explosionGL);
}

void MakeRocketGun(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  RocketGun& gun = object.AddComponent<RocketGun>();
  fields.Read("rocket", gun.rocket);
  NearObject(object, fields, "startPoint", context, gun.startPoint);
  NearComponent(object, fields, "recRocket", context, gun.recRocket);
}

void MakeRocket(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  Rocket& rocket = object.AddComponent<Rocket>();
  fields.Read("speed", rocket.speed);
  fields.Read("dir", rocket.dir);
  fields.Read("explosionR", rocket.explosionR);
}

void MakeSaw(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  fields.Read("step", object.AddComponent<Saw>().step);
}

void MakeFollowView(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  FollowView& follow = object.AddComponent<FollowView>();
  NearObject(object, fields, "target", context, follow.target);
  fields.Read("offset", follow.offset);
}

template <class T>
void MakePlain(GameObject& object, const SceneFields&, SceneBuildContext&) {
  object.AddComponent<T>();
}

}  // namespace

void RegisterWorldComponents(ComponentRegistry& registry) {
  registry.Register("PoseAnimator", MakePoseAnimator);
  registry.Register("LimbSolver2D", MakeLimbSolver);
  registry.Register("Ragdoll", MakeRagdoll);
  registry.Register("ZombieDetect", MakePlain<ZombieDetect>);
  registry.Register("CarDetect", MakePlain<CarDetect>);
  registry.Register("FollowView", MakeFollowView);
  registry.Register("DestroyObj", MakeDestroyObj);
  registry.Register("DestroyPlank", MakeDestroyPlank);
  registry.Register("DestroyEffectObj", MakeDestroyEffectObj);
  registry.Register("DestroySpecificObj", MakeDestroySpecificObj);
  registry.Register("BarrelDestroy", MakeBarrel);
  registry.Register("BoxPiece", MakeBoxPiece);
  registry.Register("Weapon", MakeWeapon);
  registry.Register("Projectile", MakeProjectile);
  registry.Register("RocketGun", MakeRocketGun);
  registry.Register("Rocket", MakeRocket);
  registry.Register("Saw", MakeSaw);
}
