#include "DriverValues.h"

#include "menu/Localization.h"
#include "platform/FrameLoop.h"
#include "platform/Scene.h"
#include "platform/Time.h"

void DriverValues::Add(std::string name, Reader reader) { readers_[std::move(name)] = std::move(reader); }

std::optional<double> DriverValues::Read(std::string_view name, std::string& why) const {
  auto found = readers_.find(name);
  if (found == readers_.end()) {
    why = "no value named " + std::string(name);
    return std::nullopt;
  }
  return found->second(why);
}

DriverValues DriverValues::Standard() {
  DriverValues values;
  values.Add("game.time", [](std::string&) { return Time::GameTime(); });
  values.Add("game.timeScale", [](std::string&) { return static_cast<double>(Time::TimeScale()); });
  values.Add("game.frame", [](std::string&) { return static_cast<double>(Time::FrameCount()); });
  values.Add("scene.index", [](std::string&) { return static_cast<double>(SceneManager::ActiveBuildIndex()); });
  values.Add("scene.objects", [](std::string&) {
    return static_cast<double>(SceneManager::GetActiveScene().Objects().size());
  });
  values.Add("localization.currentLanguage", [](std::string&) {
    return static_cast<double>(Localization::currentLanguage);
  });
  return values;
}
