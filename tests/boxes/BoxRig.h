/*
 * Sets up a race in which tests can open boxes and see the outcome. SetUp resets shared statics
 * and stores a builder for the extra scene objects; StartBoxRace then starts the race, finds those
 * objects by name and wires them into NoticeUI. Until StartBoxRace has run, notice is null and the
 * lookups have no scene objects to find. The remaining helpers build effects and read results from
 * the recorded events or the scene.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boxes/BoxEffect.h"
#include "boxes/NoticeUI.h"
#include "content/BoxEffectData.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/ui/Image.h"
#include "race/RaceRig.h"
#include "world/DestroyObj.h"
#include "world/Weapon.h"

// A race with the notice banner's scene objects (banner, text, countdown line, box
// sound) and two zombies, for opening boxes by hand.
class BoxRig : public RaceRig {
 protected:
  void SetUp() override {
    RaceRig::SetUp();
    // These statics outlive a test when several run in one process, so a leftover effect or voice
    // would leak into the next.
    DestroyObj::curEffect.reset();
    Ragdoll::changeVoice = 0.0f;
    Weapon::patronCount = 0;
    Random::Seed(7);
    // Nothing is created yet: the lambda is kept for when the race scene is built.
    extras = [](Scene& s) {
      GameObject& banner = s.CreateObject("NoticeBanner");
      banner.AddComponent<Image>();
      banner.AddComponent<Animation>();
      s.CreateObject("NoticeText", &banner).AddComponent<Text>();
      s.CreateObject("NoticeSound", &banner).AddComponent<AudioSource>().clip = "boxOpen";
      GameObject& line = s.CreateObject("EffectText");
      line.AddComponent<Text>();
      // Starts hidden, so CountdownShown() turns true only once something activates the line.
      line.SetActive(false);
      // Zombie effects depend on this tag, not on the names.
      for (const char* name : {"ZombieA", "ZombieB"}) s.CreateObject(name).tag = "Zombie";
    };
  }

  void TearDown() override {
    DestroyObj::curEffect.reset();
    Ragdoll::changeVoice = 0.0f;
    RaceRig::TearDown();
  }

  // Can be called again within a test for a later race; the pointers are then fetched anew from
  // the new scene.
  void StartBoxRace(const Tuning& tuning = Tuning{}) {
    StartRace(tuning);
    notice = NoticeUI::instance.get();
    ASSERT_NE(notice, nullptr);
    notice->notice = Named("NoticeBanner")->GetComponent<Image>();
    notice->noticeText = Named("NoticeText")->GetComponent<Text>();
    notice->effectText = Named("EffectText");
    notice->audioSource = Named("NoticeSound")->GetComponent<AudioSource>();
    notice->basePic = "ui.base";
    notice->trickPic = "ui.trick";
    race->roadCollider = Named("Road")->GetComponent<ChainCollider2D>();
  }

  // An effect of that class, as a box's data would make it.
  static std::shared_ptr<BoxEffect> Effect(const std::string& type, int action = 10, std::string clip = {}) {
    // Make returns null for an unknown class, so type must be a known one. Without a clip,
    // "SpeedEffect" gets "voice.SpeedEffect".
    std::shared_ptr<BoxEffect> effect = BoxEffectData::Make(type);
    effect->name = type;
    effect->nameEffect = LocalizedText::SameInEveryLanguage(type);
    effect->action = action;
    effect->clip = clip.empty() ? "voice." + type : std::move(clip);
    return effect;
  }
  // A random box's list that holds one effect at every index, so the draw is known.
  static std::vector<std::shared_ptr<BoxEffect>> Only(const std::shared_ptr<BoxEffect>& effect) {
    // The entries share one effect object; they are not copies.
    return std::vector<std::shared_ptr<BoxEffect>>(NoticeUI::kRandomEffects, effect);
  }

  int Count(const std::string& kind, const std::string& key, const std::string& value) const {
    int count = 0;
    for (const auto& event : EventsOf(kind)) count += event.Text(key) == value ? 1 : 0;
    return count;
  }
  // Returns the reported values for one achievement in the order of the events.
  std::vector<int> Reports(int id) const {
    std::vector<int> values;
    for (const auto& event : EventsOf("achievementReport")) {
      int eventId = -1;
      int value = 0;
      // Fields may come in either order, so both are read before the id is compared. std::get
      // throws if one of them is not an int.
      for (const auto& [name, field] : event.fields) {
        if (name == "id") eventId = std::get<int>(field);
        if (name == "value") value = std::get<int>(field);
      }
      if (eventId == id) values.push_back(value);
    }
    return values;
  }
  std::string CountdownText() { return Named("EffectText")->GetComponent<Text>()->text; }
  bool CountdownShown() { return Named("EffectText")->activeSelf(); }
  Vec2 ZombieScale() { return Named("ZombieA")->transform().localScale; }

  NoticeUI* notice = nullptr;
};
