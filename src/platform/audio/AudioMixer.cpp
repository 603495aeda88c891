/*
 * Turns the game's volume switches, fades, pauses and named sound events into group gains and a
 * queue of one-shots. Setters such as Fade, DuckMusic and SetFocusLost mostly record a goal;
 * Update, run once a frame, moves the levels towards it, and Gain multiplies the current levels
 * when asked. Events are looked up in the loaded settings, given a volume and appended to a
 * pending list, which TakePending hands over and empties. Everything shares one instance without
 * locking, so calls must not overlap across threads.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/Log.h"
#include "platform/data/DataFile.h"
#include "platform/data/DataPaths.h"

namespace {

// In the order of AudioGroup: the index of a name is cast straight to the enum and back, so both
// lists must change together.
constexpr std::array<const char*, kAudioGroupCount> kGroupNames = {"effects", "engine", "voice", "music"};

// Amplitude decibels to a linear factor: 0 dB gives 1, -20 dB gives 0.1, -10 dB about 0.316.
float FromDb(float db) { return std::pow(10.0f, db / 20.0f); }

std::size_t IndexOf(AudioGroup group) { return static_cast<std::size_t>(group); }

// Moves `value` towards `target` by at most `step`.
float Approach(float value, float target, float step) {
  // The min and max stop an overshoot and land exactly on the target, which lets Update detect a
  // finished fade with ==.
  if (value < target) return std::min(target, value + step);
  return std::max(target, value - step);
}

}  // namespace

std::optional<AudioGroup> AudioGroupNamed(std::string_view name) {
  for (std::size_t i = 0; i < kGroupNames.size(); ++i) {
    if (name == kGroupNames[i]) return static_cast<AudioGroup>(i);
  }
  return std::nullopt;
}

const char* AudioGroupName(AudioGroup group) { return kGroupNames[IndexOf(group)]; }

AudioMixer& AudioMixer::Instance() {
  static AudioMixer mixer;
  return mixer;
}

// Fills a fresh Settings and installs it whole at the end, so nothing from an earlier load
// survives and a key absent from the file has its default.
void AudioMixer::Load(const std::filesystem::path& mixFile) {
  const std::filesystem::path path = mixFile.empty() ? DataDirectory() / "audio" / "mix.json" : mixFile;
  Settings loaded;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Warning("audio: cannot read " + path.string() + "; every group at 0 dB");
    Configure(loaded);
    return;
  }
  std::ostringstream text;
  text << file.rdbuf();
  // With exceptions off, malformed text yields a discarded value instead of throwing, which the
  // next check catches.
  const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Log::Warning("audio: " + path.filename().string() + " is not a JSON object; every group at 0 dB");
    Configure(loaded);
    return;
  }
  const std::string where = "audio: " + path.filename().string();
  // A missing key is silent, as every setting is optional; only a present but unusable value
  // warns.
  auto number = [&](const nlohmann::json& object, const char* key, float& out) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    // Through DataFile: a number beyond float's range would be undefined to convert.
    if (!DataFile::ToFloat(*found, out)) {
      Log::Warning(where + ": \"" + key + "\" is not a number; kept " + std::to_string(out));
    }
  };
  if (const auto groups = document.find("groups"); groups != document.end() && groups->is_object()) {
    for (const auto& [name, value] : groups->items()) {
      const auto group = AudioGroupNamed(name);
      float level = 0.0f;
      if (!group || !DataFile::ToFloat(value, level)) {
        Log::Warning(where + ": group \"" + name + "\" is not one of effects, engine, voice, music with a dB level");
        continue;
      }
      loaded.levelDb[IndexOf(*group)] = level;
    }
  }
  number(document, "ceilingDb", loaded.ceilingDb);
  number(document, "releaseDbPerSecond", loaded.releaseDbPerSecond);
  number(document, "holdSeconds", loaded.holdSeconds);
  number(document, "duckDb", loaded.duckDb);
  number(document, "duckSeconds", loaded.duckSeconds);
  number(document, "engineFadeSeconds", loaded.engineFadeSeconds);
  number(document, "panWidth", loaded.panWidth);
  if (const auto events = document.find("events"); events != document.end() && events->is_object()) {
    for (const auto& [name, value] : events->items()) {
      if (!value.is_object() || !value.contains("clip") || !value["clip"].is_string()) {
        Log::Warning(where + ": event \"" + name + "\" needs a \"clip\"; left out");
        continue;
      }
      EventSound sound;
      sound.clip = value["clip"].get<std::string>();
      float volumeDb = 0.0f;
      number(value, "volumeDb", volumeDb);
      // The clamp means an event can only be lowered: -6 dB gives about 0.5, while +6 dB still
      // gives 1.
      sound.volume = std::clamp(FromDb(volumeDb), 0.0f, 1.0f);
      number(value, "minSpeed", sound.minSpeed);
      number(value, "fullSpeed", sound.fullSpeed);
      number(value, "every", sound.every);
      if (const auto ui = value.find("interface"); ui != value.end() && ui->is_boolean()) sound.interface = ui->get<bool>();
      loaded.events.emplace(name, std::move(sound));
    }
  }
  Configure(std::move(loaded));
}

void AudioMixer::Configure(Settings settings) { settings_ = std::move(settings); }

void AudioMixer::SetVolume(AudioGroup group, float volume) { groups_[IndexOf(group)].volume = std::clamp(volume, 0.0f, 1.0f); }

float AudioMixer::Volume(AudioGroup group) const { return groups_[IndexOf(group)].volume; }

void AudioMixer::SetMuted(AudioGroup group, bool muted) { groups_[IndexOf(group)].muted = muted; }

bool AudioMixer::IsMuted(AudioGroup group) const { return groups_[IndexOf(group)].muted; }

// The rate comes from the distance left, so a fade begun midway still takes the full time: from
// 0.5 to 0 in 2 s runs at 0.25 per second. The tiny minimum keeps the rate above zero when the
// fader is already at its target.
void AudioMixer::Fade(AudioGroup group, float target, float seconds) {
  Group& g = groups_[IndexOf(group)];
  g.fadeTarget = std::clamp(target, 0.0f, 1.0f);
  if (seconds <= 0.0f) {
    g.fader = g.fadeTarget;
    g.fadeRate = 0.0f;
    return;
  }
  g.fadeRate = std::max(std::fabs(g.fadeTarget - g.fader), 1e-6f) / seconds;
}

float AudioMixer::Fader(AudioGroup group) const { return groups_[IndexOf(group)].fader; }

void AudioMixer::FadeOutEngine() { Fade(AudioGroup::Engine, 0.0f, settings_.engineFadeSeconds); }

void AudioMixer::DuckMusic(bool on) { ducked_ = on; }

void AudioMixer::SetFocusLost(bool lost) { focusLost_ = lost; }

// Music takes the duck and the other groups take the hold, so a pause lowers music but silences
// the rest. Music at 0 dB, volume 0.8, fader 1 and duck 0.316 gives about 0.25.
float AudioMixer::Gain(AudioGroup group) const {
  const Group& g = groups_[IndexOf(group)];
  if (g.muted) return 0.0f;
  float gain = FromDb(settings_.levelDb[IndexOf(group)]) * g.volume * g.fader;
  if (group == AudioGroup::Music) {
    gain *= duck_;
  } else {
    gain *= hold_;
  }
  return gain;
}

// Leaves out the fader as well as the hold, so a click keeps its level during a group fade; mute
// still silences it.
float AudioMixer::InterfaceGain() const {
  const Group& g = groups_[IndexOf(AudioGroup::Effects)];
  return g.muted ? 0.0f : FromDb(settings_.levelDb[IndexOf(AudioGroup::Effects)]) * g.volume;
}

// The pointer leads into settings_, so it must not be kept across a Configure or Load.
const AudioMixer::EventSound* AudioMixer::Event(std::string_view event) {
  const auto found = settings_.events.find(event);
  if (found != settings_.events.end()) return &found->second;
  if (std::find(warnedEvents_.begin(), warnedEvents_.end(), event) == warnedEvents_.end()) {
    warnedEvents_.emplace_back(event);
    Log::Warning("audio: no sound for the event \"" + std::string(event) + "\" in mix.json");
  }
  return nullptr;
}

// Counts a play when it is queued, not when the device starts it.
void AudioMixer::Queue(const EventSound& sound, std::string_view event, float volume, std::optional<Vec2> position) {
  ++playedCounts_[std::string(event)];
  pending_.push_back({sound.clip, volume, position, sound.interface});
}

void AudioMixer::PlayEvent(std::string_view event, std::optional<Vec2> position) {
  if (const EventSound* sound = Event(event)) Queue(*sound, event, sound->volume, position);
}

void AudioMixer::PlayImpact(std::string_view event, float speed, std::optional<Vec2> position) {
  const EventSound* sound = Event(event);
  if (!sound || speed < sound->minSpeed) return;
  float strength = 1.0f;
  // Without a range above minSpeed there is nothing to scale, and the division below would have a
  // zero or negative divisor; such an impact plays at full strength.
  if (sound->fullSpeed > sound->minSpeed) {
    // A light touch is heard quietly, not at all below minSpeed: from a quarter up.
    const float t = std::clamp((speed - sound->minSpeed) / (sound->fullSpeed - sound->minSpeed), 0.0f, 1.0f);
    // With minSpeed 2 and fullSpeed 10, a speed of 6 gives t = 0.5 and strength 0.625.
    strength = 0.25f + 0.75f * t;
  }
  Queue(*sound, event, sound->volume * strength, position);
}

void AudioMixer::PlayRepeating(std::string_view event) {
  const EventSound* sound = Event(event);
  if (!sound) return;
  const auto last = lastPlayed_.find(event);
  // The clock moves only in Update, so repeated calls within one frame play once when `every` is
  // positive; with 0 the difference is never below it and each call plays.
  if (last != lastPlayed_.end() && clock_ - last->second < sound->every) return;
  lastPlayed_[std::string(event)] = clock_;
  Queue(*sound, event, sound->volume, std::nullopt);
}

std::vector<AudioMixer::PendingSound> AudioMixer::TakePending() {
  std::vector<PendingSound> taken;
  // Swapping with an empty list hands each sound over exactly once.
  taken.swap(pending_);
  return taken;
}

int AudioMixer::PlayedCount(std::string_view event) const {
  const auto found = playedCounts_.find(event);
  return found == playedCounts_.end() ? 0 : found->second;
}

void AudioMixer::Update(float realSeconds, bool gamePaused) {
  // A negative time would turn the clock back and push levels away from their targets.
  const float dt = std::max(0.0f, realSeconds);
  clock_ += dt;
  for (Group& g : groups_) {
    if (g.fadeRate <= 0.0f) continue;
    g.fader = Approach(g.fader, g.fadeTarget, g.fadeRate * dt);
    if (g.fader == g.fadeTarget) g.fadeRate = 0.0f;
  }
  held_ = gamePaused || focusLost_;
  // The step is a share of the full 0..1 range: with 0.12 s and a 0.03 s frame it is 0.25, so
  // silence takes four frames. A time of zero gives a step of 1, an immediate jump.
  const float holdStep = settings_.holdSeconds > 0.0f ? dt / settings_.holdSeconds : 1.0f;
  hold_ = Approach(hold_, held_ ? 0.0f : 1.0f, holdStep);
  // A hold and a requested duck share one target, so they don't add up, and music stays lowered
  // until both have ended.
  const float duckTarget = held_ || ducked_ ? FromDb(settings_.duckDb) : 1.0f;
  const float duckStep = settings_.duckSeconds > 0.0f ? dt / settings_.duckSeconds : 1.0f;
  duck_ = Approach(duck_, duckTarget, duckStep);
}

// Volumes, mutes and the hold carry over into the new scene; one-shots still waiting from the old
// one are dropped.
void AudioMixer::SceneStarted() {
  for (Group& g : groups_) {
    g.fader = 1.0f;
    g.fadeTarget = 1.0f;
    g.fadeRate = 0.0f;
  }
  ducked_ = false;
  duck_ = 1.0f;
  pending_.clear();
}

void AudioMixer::Reset() {
  groups_ = {};
  focusLost_ = false;
  held_ = false;
  hold_ = 1.0f;
  ducked_ = false;
  duck_ = 1.0f;
  clock_ = 0.0;
  // Must be cleared along with the clock: times from before the restart would lie in the future
  // and keep repeating events quiet until the clock caught up.
  lastPlayed_.clear();
  playedCounts_.clear();
  pending_.clear();
}
