/*
 * Registers the sound readers, taking the event names from the mixer's settings and the group
 * names from the AudioGroup values. The names are fixed when the function runs, but counts and
 * gains are asked of the mixer on each read.
 */
#include "DriverValuesAudio.h"

#include <string>

#include "EventWriter.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/FrameLoop.h"
#include "vehicle/CarController.h"

void AddAudioDriverValues(DriverValues& values) {
  for (const auto& [event, sound] : AudioMixer::Instance().settings().events) {
    // The event name is copied into the reader, because `event` refers to an entry of the settings
    // and ends with the loop pass.
    values.Add("sound." + event, [name = event](std::string&) {
      return static_cast<double>(AudioMixer::Instance().PlayedCount(name));
    });
  }
  for (int g = 0; g < kAudioGroupCount; ++g) {
    const auto group = static_cast<AudioGroup>(g);
    values.Add(std::string("audio.gain.") + AudioGroupName(group), [group](std::string&) {
      return static_cast<double>(EventWriter::Tidy(AudioMixer::Instance().Gain(group)));
    });
  }
  values.Add("audio.held", [](std::string&) { return AudioMixer::Instance().isHeld() ? 1.0 : 0.0; });
  values.Add("car.engineLoudness", [](std::string& why) -> std::optional<double> {
    CarController* car = CarController::instance.get();
    // A car without a sound component fails like a missing car, and the message covers both cases.
    if (!car || !car->carSound) {
      why = "there is no car with an engine sound in scene " + SceneManager::ActiveSceneName();
      return std::nullopt;
    }
    return static_cast<double>(EventWriter::Tidy(car->carSound->loudness));
  });
}
