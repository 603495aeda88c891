#pragma once

#include <string>

#include "content/ContentCatalog.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "race/RaceRig.h"
#include "world/BarrelDestroy.h"
#include "world/DestroyObj.h"
#include "world/Ragdoll.h"
#include "world/Weapon.h"

// The race fixture with the game's real world templates: zombies, boxes, barrels and
// weapons are copied from data/templates/ into the running race, as the first map
// does, and step on the same physics world as the car.
class WorldRig : public RaceRig {
 protected:
  void SetUp() override {
    RaceRig::SetUp();
    content.InstallTemplateBuilder();
  }
  void TearDown() override {
    Scene::SetTemplateBuilder(nullptr);
    RaceRig::TearDown();
  }

  // Starts the race with the zombies' shared voice in the scene.
  void StartWorld() {
    StartRace();
    voice = &scene().CreateObject("Voice").AddComponent<AudioSource>();
  }

  GameObject* Spawn(const std::string& name, Vec2 position) {
    GameObject* made = scene().Instantiate(name, position);
    EXPECT_NE(made, nullptr) << name;
    return made;
  }

  // A zombie of a kind with its body switched on, as the activation area does; the
  // body's set-up runs in the next frame.
  Ragdoll* SpawnZombie(int kind, Vec2 position) {
    GameObject* zombie = Spawn("Zombie" + std::to_string(kind), position);
    if (!zombie) return nullptr;
    GameObject& body = zombie->transform().GetChild(0)->gameObject();
    body.SetActive(true);
    return body.GetComponent<Ragdoll>();
  }

  Collider& CarCollider() { return *car->gameObject().GetComponent<Collider>(); }

  int CountEvents(const std::string& kind, const std::string& key, const std::string& value) const {
    int count = 0;
    for (const auto& event : EventsOf(kind)) count += event.Text(key) == value ? 1 : 0;
    return count;
  }
  int Reports(int id) const {
    int count = 0;
    for (const auto& event : EventsOf("achievementReport")) {
      for (const auto& [name, field] : event.fields) {
        if (name == "id" && std::get<int>(field) == id) ++count;
      }
    }
    return count;
  }

  ContentCatalog content{SUNDOWN_DATA_DIR};
  AudioSource* voice = nullptr;
};
