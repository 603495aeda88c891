/*
 * Builds a table of named readers and looks names up in it. Standard() fills the table with its
 * own lambdas and passes it to the Add...Values functions, which register theirs in the same
 * object. No reading is taken at registration: Read() runs the stored reader, which fetches the
 * current instance or static at that moment, so one table keeps working when the scene changes. A
 * reader whose subject is absent fills `why` and returns nullopt, and flags are reported as 1 or
 * 0.
 */
#include "DriverValues.h"
#include "DriverValuesMenu.h"
#include "DriverValuesReplay.h"

#include "DriverValuesAudio.h"
#include "DriverValuesRating.h"
#include "DriverValuesAds.h"
#include "DriverValuesGarage.h"
#include "DriverValuesAchievements.h"
#include "DriverValuesRaceScreen.h"
#include "EventWriter.h"

#include "boxes/NoticeUI.h"
#include "garage/Resources.h"
#include "menu/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "race/GameManager.h"
#include "vehicle/CarController.h"
#include "world/BarrelDestroy.h"
#include "world/DestroyObj.h"
#include "world/Ragdoll.h"
#include "world/RocketGun.h"
#include "world/Weapon.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

// A second Add under the same name silently replaces the first reader, so names must stay distinct
// across all the functions that fill one table.
void DriverValues::Add(std::string name, Reader reader) { readers_[std::move(name)] = std::move(reader); }

// The prefix is stored as given, including its trailing dot. Read() cuts off exactly this many
// characters, so a prefix without the dot would leave the dot in the subject.
void DriverValues::AddPrefix(std::string prefix, SubjectReader reader) {
  prefixReaders_[std::move(prefix)] = std::move(reader);
}

// Tries the exact name first and the prefixes second, so a full name registered with Add wins over
// a prefix that would also match it. `why` is not cleared here; it means something only when the
// result is nullopt.
std::optional<double> DriverValues::Read(std::string_view name, std::string& why) const {
  auto found = readers_.find(name);
  if (found == readers_.end()) {
    // Prefixes are tried in the map's sorted order and the first match decides. If both "a." and
    // "a.b." were registered, "a.b.c" would go to "a." with the subject "b.c".
    for (const auto& [prefix, reader] : prefixReaders_) {
      // The name must be longer than the prefix, so the subject is never empty: "active.Gas"
      // matches the 7 characters of "active." and passes on "Gas", while "active." alone falls
      // through to the unknown-name message.
      if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
        return reader(name.substr(prefix.size()), why);
      }
    }
    why = "no value named " + std::string(name);
    return std::nullopt;
  }
  return found->second(why);
}

// The mixer's settings have to be loaded before this call, because AddAudioDriverValues derives
// its "sound." names from the events it finds there. The other names do not depend on loaded data.
DriverValues DriverValues::Standard() {
  DriverValues values;
  // Readers that return a plain double cannot fail: Reader wraps the number in an optional. They
  // suit statics and globals that need no object in the scene.
  values.Add("game.time", [](std::string&) { return Time::GameTime(); });
  values.Add("game.timeScale", [](std::string&) { return static_cast<double>(Time::TimeScale()); });
  values.Add("game.frame", [](std::string&) { return static_cast<double>(Time::FrameCount()); });
  values.Add("scene.index", [](std::string&) { return static_cast<double>(SceneManager::ActiveBuildIndex()); });
  values.Add("scene.objects", [](std::string&) {
    return static_cast<double>(SceneManager::GetActiveScene().Objects().size());
  });
  values.Add("money", [](std::string&) { return static_cast<double>(Resources::money); });
  values.Add("localization.currentLanguage", [](std::string&) {
    return static_cast<double>(Localization::currentLanguage);
  });
  AddMenuDriverValues(values);
  AddReplayValues(values);

  // The driven car and the race manager of a map scene.
  auto car = [](std::string& why) -> CarController* {
    // Looked up on every read instead of being kept, since the car belongs to a scene and a stored
    // pointer could outlive it.
    CarController* found = CarController::instance.get();
    if (!found) why = "there is no car in scene " + SceneManager::ActiveSceneName();
    return found;
  };
  // Wraps a function on a car into a reader that handles the missing car, so the lines below only
  // say which field to read. The helper holds `values` by reference and must therefore not outlive
  // this function.
  auto carValue = [&values, car](std::string name, std::function<double(CarController&)> read) {
    // The stored reader captures `car` and `read` by copy. It lives on in the returned table after
    // these locals are gone, so it must not capture them, or `values`, by reference.
    values.Add(std::move(name), [car, read](std::string& why) -> std::optional<double> {
      CarController* found = car(why);
      if (!found) return std::nullopt;
      return read(*found);
    });
  };
  // The parameter is a float, so whatever is passed is narrowed to float before EventWriter::Tidy
  // sees it.
  auto tidy = [](float value) { return EventWriter::Tidy(value); };
  carValue("car.x", [tidy](CarController& c) { return tidy(c.transform().position().x); });
  carValue("car.y", [tidy](CarController& c) { return tidy(c.transform().position().y); });
  carValue("car.vx", [tidy](CarController& c) { return tidy(c.BodyVelocity().x); });
  carValue("car.vy", [tidy](CarController& c) { return tidy(c.BodyVelocity().y); });
  carValue("car.angle", [tidy](CarController& c) { return tidy(c.angleCar); });
  carValue("car.fuel", [tidy](CarController& c) { return tidy(c.fuel); });
  carValue("car.boost", [tidy](CarController& c) { return tidy(c.boost); });
  carValue("car.maxSpeedT", [tidy](CarController& c) { return tidy(c.maxSpeedT); });
  carValue("car.maxSpeed", [tidy](CarController& c) { return tidy(c.maxSpeed); });
  carValue("car.frontMotor", [tidy](CarController& c) { return tidy(c.frontWheel.motorSpeed); });
  carValue("car.backMotor", [tidy](CarController& c) { return tidy(c.backWheel.motorSpeed); });
  carValue("car.boostActive", [](CarController& c) { return c.boostActive ? 1.0 : 0.0; });
  carValue("car.noFuel", [](CarController& c) { return c.noFuel ? 1.0 : 0.0; });
  carValue("car.isFinish", [](CarController& c) { return c.isFinish ? 1.0 : 0.0; });
  // The script's name differs from the field here: speedNeedle reads angleSpeed, while car.angle
  // reads angleCar.
  carValue("car.speedNeedle", [tidy](CarController& c) { return tidy(c.angleSpeed); });

  // The counterpart of carValue for GameManager, with the same capture rules. A value registered
  // through it is readable only while a race manager exists.
  auto raceValue = [&values](std::string name, std::function<double(GameManager&)> read) {
    values.Add(std::move(name), [read](std::string& why) -> std::optional<double> {
      GameManager* race = GameManager::instance.get();
      if (!race) {
        why = "there is no race in scene " + SceneManager::ActiveSceneName();
        return std::nullopt;
      }
      return read(*race);
    });
  };
  raceValue("race.remainingTime", [tidy](GameManager& g) { return tidy(g.remainingTime); });
  raceValue("race.countLife", [](GameManager& g) { return static_cast<double>(g.countLife); });
  raceValue("race.racingTime", [tidy](GameManager& g) { return tidy(g.racingTime); });
  raceValue("race.isRace", [](GameManager& g) { return g.isRace ? 1.0 : 0.0; });
  raceValue("race.isSunHasSet", [](GameManager& g) { return g.isSunHasSet ? 1.0 : 0.0; });
  raceValue("race.isPause", [](GameManager& g) { return g.isPause ? 1.0 : 0.0; });
  raceValue("race.curMap", [](GameManager& g) { return static_cast<double>(g.curMap); });
  raceValue("race.curStage", [](GameManager& g) { return static_cast<double>(g.curStage); });
  // This counter and the ones below are statics and ignore the manager they are given. Going
  // through raceValue still makes them fail outside a race instead of reporting a number there.
  raceValue("race.kills", [](GameManager&) { return static_cast<double>(Ragdoll::raceKillCount); });
  raceValue("race.boxes", [](GameManager&) { return static_cast<double>(DestroyObj::countBox); });
  raceValue("race.barrels", [](GameManager&) { return static_cast<double>(BarrelDestroy::countBarrel); });
  raceValue("race.shots", [](GameManager&) { return static_cast<double>(Ragdoll::countShoot); });
  raceValue("race.bosses", [](GameManager&) { return static_cast<double>(Ragdoll::countBoss); });
  raceValue("race.combo", [](GameManager&) { return static_cast<double>(Ragdoll::countSucKill); });
  // Registered as a race value despite its "car." name: it depends on the GameManager, not on
  // CarController::instance, so its failure message speaks of a race.
  raceValue("car.strength", [tidy](GameManager&) { return tidy(CarController::strength); });
  raceValue("weapon.patronCount", [](GameManager&) { return static_cast<double>(Weapon::patronCount); });
  // The launcher of the driven car: 1 when it can fire, 0 while it reloads or without one.
  raceValue("rocket.ready", [](GameManager& g) {
    // One launcher with no reload time left is enough for 1. With none in the scene the loop does
    // not run and the result is 0, not a failure.
    for (RocketGun* gun : g.scene().FindObjectsOfType<RocketGun>()) {
      if (gun->recTime <= 0.0f) return 1.0;
    }
    return 0.0;
  });
  // The notice banner's running box effect and what the effects change.
  auto noticeValue = [&values](std::string name, std::function<double(NoticeUI&)> read) {
    values.Add(std::move(name), [read](std::string& why) -> std::optional<double> {
      NoticeUI* banner = NoticeUI::instance.get();
      if (!banner) {
        why = "there is no notice banner in scene " + SceneManager::ActiveSceneName();
        return std::nullopt;
      }
      return read(*banner);
    });
  };
  noticeValue("notice.startEffect", [](NoticeUI& n) { return n.startEffect ? 1.0 : 0.0; });
  noticeValue("notice.timerEffect", [tidy](NoticeUI& n) { return tidy(n.timerEffect); });
  noticeValue("notice.curVal", [](NoticeUI& n) { return static_cast<double>(n.curVal); });
  carValue("car.consuption", [tidy](CarController& c) { return tidy(c.consuption); });
  carValue("car.accel", [tidy](CarController& c) { return tidy(c.accel); });
  // A car without a Rigidbody2D reads as 1, so this value fails only when the car itself is
  // missing.
  carValue("car.gravityScale", [tidy](CarController& c) {
    auto* body = c.gameObject().GetComponent<Rigidbody2D>();
    return body ? tidy(body->gravityScale()) : 1.0;
  });
  // Falls back to the default friction when the road collider is absent or has no shared material,
  // so a missing road is not reported as an error.
  raceValue("road.friction", [tidy](GameManager& g) {
    auto material = g.roadCollider ? g.roadCollider->sharedMaterial() : nullptr;
    return tidy(material ? material->friction() : PhysicsMaterial2D::kDefaultFriction);
  });
  raceValue("zombie.changeVoice", [tidy](GameManager&) { return tidy(Ragdoll::changeVoice); });
  AddGarageDriverValues(values);
  AddAchievementValues(values);
  AddAudioDriverValues(values);
  AddRaceScreenDriverValues(values);
  AddRatingDriverValues(values);
  AddAdsDriverValues(values);
  return values;
}
