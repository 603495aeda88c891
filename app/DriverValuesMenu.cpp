/*
 * Registers the readers for the menu, the sound switches and the music. Map, stage and the two
 * switches are statics and always give a number. The others look up the Menu, Settings or Sound
 * object on each read and fail when it is not there.
 */
#include "DriverValuesMenu.h"

#include "DriverValues.h"

#include "menu/Menu.h"
#include "menu/Settings.h"
#include "menu/Sound.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace {

// Returns an optional so that it can be the direct result of a reader that may also return
// nullopt.
std::optional<double> Flag(bool value) { return value ? 1.0 : 0.0; }

}  // namespace

void AddMenuDriverValues(DriverValues& values) {
  values.Add("menu.curMap", [](std::string&) { return static_cast<double>(Menu::curMap); });
  values.Add("menu.curStage", [](std::string&) { return static_cast<double>(Menu::curStage); });
  values.Add("menu.isShop", [](std::string& why) -> std::optional<double> {
    if (!Menu::instance) {
      why = "there is no menu in scene " + SceneManager::ActiveSceneName();
      return std::nullopt;
    }
    return Flag(Menu::instance->isShop);
  });
  // Stars shown in the stage window (one per finished stage), and whether the
  // privacy-policy window is up.
  values.Add("menu.stars", [](std::string& why) -> std::optional<double> {
    // Needs the stars' parent object as well as the menu; either one missing gives the same
    // message.
    if (!Menu::instance || !Menu::instance->stars) {
      why = "there is no menu in scene " + SceneManager::ActiveSceneName();
      return std::nullopt;
    }
    int shown = 0;
    const Transform& stars = Menu::instance->stars->transform();
    // Counts direct children by their own switch, not by visibility, so the number holds even
    // while a parent window is hidden. Three children with two switched on give 2.
    for (int i = 0; i < stars.childCount(); ++i) shown += stars.GetChild(i)->gameObject().activeSelf() ? 1 : 0;
    return static_cast<double>(shown);
  });
  values.Add("menu.pp", [](std::string& why) -> std::optional<double> {
    if (!Menu::instance) {
      why = "there is no menu in scene " + SceneManager::ActiveSceneName();
      return std::nullopt;
    }
    // A menu without a policy window reads as 0; only a missing menu is a failure. Unlike the
    // stars, this asks for activity through all parents, so a hidden parent also gives 0.
    return Flag(Menu::instance->pp && Menu::instance->pp->activeInHierarchy());
  });
  values.Add("settings.noSound", [](std::string&) { return Flag(Settings::noSound); });
  values.Add("settings.noMusic", [](std::string&) { return Flag(Settings::noMusic); });
  // The volume of the scene's music: the settings' music source.
  values.Add("music.volume", [](std::string& why) -> std::optional<double> {
    // Volume comes from Settings and the clip below from Sound, so in one scene either can be
    // readable while the other fails.
    const Settings* settings = SceneManager::GetActiveScene().FindObjectOfType<Settings>();
    if (!settings || !settings->music) {
      why = "there is no music source in scene " + SceneManager::ActiveSceneName();
      return std::nullopt;
    }
    return settings->music->volume;
  });
  values.Add("music.clip", [](std::string& why) -> std::optional<double> {
    const Sound* sound = SceneManager::GetActiveScene().FindObjectOfType<Sound>();
    if (!sound) {
      why = "there is no race music in scene " + SceneManager::ActiveSceneName();
      return std::nullopt;
    }
    return static_cast<double>(sound->currentTrack());
  });
}
