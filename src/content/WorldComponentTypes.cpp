// Field tables of the world objects. Object references are object names, found by
// the one rule of content/FieldTable.h: every copy of a zombie template has a
// "Head", and each zombie must find its own.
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

// "clips": [{"name", "length", "loop", "tracks": [{"bone": "ArmL", "keys": [[time, degrees], ...]}]}]
Structured Clips(PoseAnimator& animator) {
  // Raw is dereferenced without a test, so this reader may only run for a key that is present. It
  // holds the animator by reference, which must therefore still exist when the reader runs.
  return {[&animator](const SceneFields& fields, const char* key, SceneBuildContext&) {
    const nlohmann::json& clips = *fields.Raw(key);
    if (!clips.is_array()) return fields.Warn(key, "a list of clips");
    for (const auto& description : clips) {
      PoseClip clip;
      // The owner text grows with each level, so a warning about a bad value inside a track reads
      // as the component, then ", clip", then ", track".
      const SceneFields clipFields(description, fields.owner() + ", clip");
      clipFields.Read("name", clip.name);
      clipFields.Read("length", clip.length);
      clipFields.Read("loop", clip.loop);
      // Missing tracks, or tracks that are not a list, are passed over without a warning; the clip
      // is still added, with no tracks.
      if (const nlohmann::json* tracks = clipFields.Raw("tracks"); tracks && tracks->is_array()) {
        for (const auto& trackDescription : *tracks) {
          PoseClip::Track track;
          const SceneFields trackFields(trackDescription, clipFields.owner() + ", track");
          trackFields.Read("bone", track.bone);
          if (const nlohmann::json* keys = trackFields.Raw("keys"); keys && keys->is_array()) {
            for (const auto& pairText : *keys) {
              Vec2 pair;
              if (ReadVec2(pairText, pair)) {
                // The pair is borrowed as a carrier: x is the time and y the angle, so [0.5, 30]
                // becomes a key of 30 degrees at time 0.5. Keys keep the order of the data, as
                // nothing here sorts them.
                track.keys.push_back({pair.x, pair.y});
              } else {
                // Only the bad pair is dropped, and the keys around it stay. This differs from the
                // list overloads of SceneFields::Read, where one bad element rejects the whole
                // list.
                trackFields.Warn("keys", "a list of [time, degrees]");
              }
            }
          }
          clip.tracks.push_back(std::move(track));
        }
      }
      // Clips are appended to what the animator already holds, so running this reader twice on one
      // animator would store each clip twice.
      animator.clips.push_back(std::move(clip));
    }
  }};
}

// "boxEffects": [effect, ...], each a box effect's name or description (BoxEffectData).
Structured Effects(std::vector<std::shared_ptr<BoxEffect>>& effects) {
  // As with Clips, the key must be present and the vector must outlive the reader, which keeps
  // only a reference to it.
  return {[&effects](const SceneFields& fields, const char* key, SceneBuildContext&) {
    const nlohmann::json& list = *fields.Raw(key);
    if (!list.is_array()) return fields.Warn(key, "a list of box effects");
    // One entry is pushed per list element, whatever Read returns, so positions in the vector
    // match positions in the data when it starts empty. The key is added to the owner text to tell
    // where a bad effect stands.
    for (const auto& effect : list) effects.push_back(BoxEffectData::Read(effect, fields.owner() + ", " + key));
  }};
}

Structured Effect(std::shared_ptr<BoxEffect>& effect) {
  return {[&effect](const SceneFields& fields, const char* key, SceneBuildContext&) {
    // Assigns the single effect, replacing any earlier one, while Effects above adds to a list.
    effect = BoxEffectData::Read(*fields.Raw(key), fields.owner());
  }};
}

// Every breakable box: "destractable" (the broken pieces' template), "audioSource",
// "clip" (the breaking sound).
template <class V>
void BreakableFields(DestroyObj& c, V& v) {
  // The NameOf tag says what kind of name the text is. Here it names a template to build from
  // later, while the untagged audioSource refers to an object of the scene.
  v("destractable", c.destractable, NameOf::Template);
  v("audioSource", c.audioSource);
  v("clip", c.clip, NameOf::Clip);
}

// A box that opens with effects: "effectable" (the opening effect's template), "boxEffects".
template <class V>
void EffectBoxFields(DestroyEffectObj& c, V& v) {
  // The shared breakable fields come from the one list above, so a key added there reaches the
  // effect boxes as well and must not be repeated here.
  BreakableFields(c, v);
  v("effectable", c.effectable, NameOf::Template);
  v("boxEffects", Effects(c.boxEffects));
}

// One slot per car collider the zombie may be pinned to; a car has a handful.
constexpr int kMaxCarColliderSlots = 64;

}  // namespace

// Each Add ties a type name in scene data to a function listing the type's fields. The visitor
// parameter is generic, so the tables only pair keys with fields and leave what happens to them to
// the visitor. The key strings are the data format: renaming one here leaves existing scene data
// with a key that no longer matches.
void RegisterWorldComponents(ComponentRegistry& registry) {
  registry.Add<PoseAnimator>("PoseAnimator", [](PoseAnimator& c, auto& v) {
    v("defaultClip", c.defaultClip);
    v("speed", c.speed);
    // Gets the whole component rather than the vector alone, because Clips appends to the
    // animator's own clip list.
    v("clips", Clips(c));
  });
  registry.Add<LimbSolver2D>("LimbSolver2D", [](LimbSolver2D& c, auto& v) {
    v("upper", c.upper);
    v("lower", c.lower);
    v("effector", c.effector);
    v("target", c.target);
    v("weight", c.weight);
    v("bendPositive", c.bendPositive);
  });
  registry.Add<Ragdoll>("Ragdoll", [](Ragdoll& c, auto& v) {
    v("id", c.id);
    v("animator", c.animator);
    v("colliders", AllOn<Collider>{c.colliders});
    v("joints", AllOn<HingeJoint2D>{c.joints});
    v("rbs", AllOn<Rigidbody2D>{c.rbs});
    v("solvers", AllOn<LimbSolver2D>{c.solvers});
    v("parts", c.parts);
    // The data gives a count, not a list: 4 resizes carColliders to four slots, and the getter
    // reports the current size. The default is 0. The lower bound matters because a negative count
    // cast to size_t would ask for an enormous vector.
    v("carColliderSlots",
      Property<int>{[&c] { return static_cast<int>(c.carColliders.size()); },
                    [&c](int slots) { c.carColliders.resize(static_cast<std::size_t>(slots)); }, 0},
      FieldRange{0, kMaxCarColliderSlots});
    v("bodyRb", c.bodyRb);
    v("mainSpine", c.mainSpine);
    v("blood", c.blood);
    v("fire", c.fire);
    v("fire_add", c.fire_add);
    v("audioSource", c.audioSource);
    // The two sounds are given by clip name and the blood strip by sprite name, while the
    // neighbouring fields carry no NameOf tag.
    v("laugh", c.laugh, NameOf::Clip);
    v("shit", c.shit, NameOf::Clip);
    v("bloodStrip", c.bloodStrip, NameOf::Sprite);
    v("killText1", c.killText1);
    v("wheel", c.wheel);
    v("spine1", c.spine1);
    v("spine2", c.spine2);
  });
  // The two detectors have no fields to fill; they are registered so that scene data can still
  // name them as component types.
  registry.Add<ZombieDetect>("ZombieDetect", [](ZombieDetect&, auto&) {});
  registry.Add<CarDetect>("CarDetect", [](CarDetect&, auto&) {});
  registry.Add<FollowView>("FollowView", [](FollowView& c, auto& v) {
    v("target", c.target);
    v("offset", c.offset);
  });
  // DestroyObj and DestroyPlank differ in type only and take the same keys, so a change to
  // BreakableFields affects both, and the two effect boxes below as well.
  registry.Add<DestroyObj>("DestroyObj", [](DestroyObj& c, auto& v) { BreakableFields(c, v); });
  registry.Add<DestroyPlank>("DestroyPlank", [](DestroyPlank& c, auto& v) { BreakableFields(c, v); });
  registry.Add<DestroyEffectObj>("DestroyEffectObj", [](DestroyEffectObj& c, auto& v) { EffectBoxFields(c, v); });
  // This type takes two keys that differ by one letter: "boxEffects" is the list shared with
  // DestroyEffectObj, and "boxEffect" is its own single effect.
  registry.Add<DestroySpecificObj>("DestroySpecificObj", [](DestroySpecificObj& c, auto& v) {
    EffectBoxFields(c, v);
    v("boxEffect", Effect(c.boxEffect));
  });
  // The barrel does not use the shared breakable fields, so keys such as "destractable" are not
  // among those listed for it.
  registry.Add<BarrelDestroy>("BarrelDestroy", [](BarrelDestroy& c, auto& v) {
    v("ps", c.ps);
    v("explosion", c.explosion);
    v("aus", c.aus);
  });
  registry.Add<BoxPiece>("BoxPiece", [](BoxPiece& c, auto& v) {
    v("forceDir", c.forceDir);
    v("spin", c.spin);
  });
  registry.Add<Weapon>("Weapon", [](Weapon& c, auto& v) {
    v("gunShot", c.gunShot);
    v("projectile", c.projectile, NameOf::Template);  // the bomb
    v("startPoint", c.startPoint);
    v("patronCountText", c.patronCountText);
  });
  registry.Add<Projectile>("Projectile", [](Projectile& c, auto& v) { v("explosionGL", c.explosionGL, NameOf::Template); });
  registry.Add<RocketGun>("RocketGun", [](RocketGun& c, auto& v) {
    // The rocket is given as a template name, whereas startPoint and recRocket are passed without
    // a tag.
    v("rocket", c.rocket, NameOf::Template);
    v("startPoint", c.startPoint);
    v("recRocket", c.recRocket);
  });
  registry.Add<Rocket>("Rocket", [](Rocket& c, auto& v) {
    v("speed", c.speed);
    v("dir", c.dir);
    v("explosionR", c.explosionR, NameOf::Template);
  });
  registry.Add<Saw>("Saw", [](Saw& c, auto& v) { v("step", c.step); });
}
