#pragma once

// The audio room (platform/audio): the game's sound. AudioMixer (below), the main
// class, holds the mix of the four groups; AudioSource is the component that plays
// a clip; ClipBank and ClipSynthesizer make the clips from the sound data;
// AudioDevice plays the mix through OpenAL; GameAudio starts and stops it all.
// OpenAL stays inside AudioDevice.cpp.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"

// The four groups every sound belongs to. A clip's group is in the sound data
// (data/audio/clips.json, "group"); a source plays in the group of its clip.
enum class AudioGroup { Effects, Engine, Voice, Music };
inline constexpr int kAudioGroupCount = 4;

// Parses "effects", "engine", "voice", "music"; nullopt for anything else.
std::optional<AudioGroup> AudioGroupNamed(std::string_view name);
const char* AudioGroupName(AudioGroup group);

// The mix the player hears, process-wide (it outlives scenes). Each group's gain is
//
//   level (sound data, data/audio/mix.json)  x  volume (the player's switch, 0..1)
//   x  mute  x  fader (fades)  x  hold (pause, focus loss)  x  duck (music only)
//
// and the audio device multiplies it into every source of the group, after the
// source's own volume and the clip's level. All fades run on real (unscaled) time,
// so they also run while the game is paused.
//
// What the game's switches use:
// - The sound switch: SetMuted (or SetVolume 0/1) on Effects, Engine and Voice.
// - The music switch: SetVolume(Music, 0.8 or 0) or SetMuted(Music, ...).
// - The exit fade of a scene transition: Fade(group, 0, seconds) on each group;
//   every fader and duck goes back to 1 when the next scene starts.
// - A window over the race (the result window): FadeOutEngine and DuckMusic(true).
// The game's pause (time scale 0) and the window losing focus hold the world's
// sound by themselves: Effects, Engine and Voice fade out and their sources pause,
// the music ducks; all of it comes back when the game resumes. Interface sounds
// (button clicks) are not held: a player pressing Resume hears the click.
class AudioMixer final {
 public:
  // Named sound events the game raises ("petrol", "landing", "crash", "button",
  // "countUp"); their clips and how loud they play are sound data.
  struct EventSound {
    std::string clip;
    float volume = 1.0f;     // 0..1, at full strength
    float minSpeed = 0.0f;   // impacts: below this speed (world units/s) nothing plays
    float fullSpeed = 0.0f;  // impacts: the speed that plays at full volume; 0: every impact is full
    float every = 0.0f;      // repeating events: seconds between two plays; 0: each call plays
    bool interface = false;  // a menu sound: not held by the pause
  };

  // A one-shot the device has to start (events the game raised this frame).
  struct PendingSound {
    std::string clip;
    float volume = 1.0f;
    std::optional<Vec2> position;  // world position for panning; none: centred
    bool interface = false;
  };

  // The mix settings of the sound data.
  struct Settings {
    std::array<float, kAudioGroupCount> levelDb{};   // each group's level
    float ceilingDb = -1.0f;        // the limiter keeps the mix's peaks below this
    float releaseDbPerSecond = 12.0f;  // how fast the limiter gives the level back
    float holdSeconds = 0.12f;      // fade-out of the world's sound on pause
    float duckDb = -10.0f;          // the music under a pause or a window
    float duckSeconds = 0.3f;
    float engineFadeSeconds = 0.6f;  // the engine under the result window
    float panWidth = 0.8f;          // how far left/right a source at the screen's edge sits, 0..1
    std::map<std::string, EventSound, std::less<>> events;
  };

  static AudioMixer& Instance();

  // Reads data/audio/mix.json (or the given file). Bad or missing data: a warning
  // and the defaults above, every group at 0 dB.
  void Load(const std::filesystem::path& mixFile = {});
  void Configure(Settings settings);
  const Settings& settings() const { return settings_; }

  // The player's volume of a group, 0..1.
  void SetVolume(AudioGroup group, float volume);
  float Volume(AudioGroup group) const;
  void SetMuted(AudioGroup group, bool muted);
  bool IsMuted(AudioGroup group) const;

  // Moves a group's fader to `target` (0..1) in `seconds` of real time (0: at once).
  void Fade(AudioGroup group, float target, float seconds);
  float Fader(AudioGroup group) const;
  // The result window: the engine fades out over the data's time.
  void FadeOutEngine();
  // Lowers the music by the data's duck level (on) or brings it back (off).
  void DuckMusic(bool on);
  // The window lost (true) or regained focus.
  void SetFocusLost(bool lost);

  // True while the world's sound is held (paused game or no focus).
  bool isHeld() const { return held_; }
  // The hold's share still sounding: 1 while playing, falls to 0 on a pause.
  float HoldLevel() const { return hold_; }
  // True once the world's sound has faded out under a hold: the device pauses
  // the sources of Effects, Engine and Voice then, and resumes them after it.
  bool isWorldSilent() const { return held_ && hold_ <= 0.0f; }

  // The gain the device applies to a group now (linear; held groups included).
  float Gain(AudioGroup group) const;
  // The gain of an interface sound (effects group, not held).
  float InterfaceGain() const;

  // Plays a named event at full strength, at a world position (for panning) or
  // centred. Unknown events warn once and play nothing.
  void PlayEvent(std::string_view event, std::optional<Vec2> position = std::nullopt);
  // Plays an impact event with a volume that follows the speed (world units/s).
  void PlayImpact(std::string_view event, float speed, std::optional<Vec2> position = std::nullopt);
  // A repeating event (the money count-up) while the caller keeps calling it each
  // frame: plays at most once per its `every` seconds of real time.
  void PlayRepeating(std::string_view event);

  // The device takes this frame's one-shots.
  std::vector<PendingSound> TakePending();
  // How many times an event has played since the program started (tests, driver).
  int PlayedCount(std::string_view event) const;

  // Once a frame, after the frame's callbacks, with the frame's real seconds and
  // whether the game is paused (time scale 0).
  void Update(float realSeconds, bool gamePaused);
  // A new scene started: faders, duck and the engine fade go back to 1.
  void SceneStarted();
  // Back to the program-start state, settings kept (tests).
  void Reset();

 private:
  struct Group {
    float volume = 1.0f;
    bool muted = false;
    float fader = 1.0f;
    float fadeTarget = 1.0f;
    float fadeRate = 0.0f;  // fader units per second; 0: none running
  };

  const EventSound* Event(std::string_view event);
  void Queue(const EventSound& sound, std::string_view event, float volume, std::optional<Vec2> position);

  Settings settings_;
  std::array<Group, kAudioGroupCount> groups_{};
  bool focusLost_ = false;
  bool held_ = false;
  float hold_ = 1.0f;
  bool ducked_ = false;
  float duck_ = 1.0f;  // linear, 1 when not ducked
  double clock_ = 0.0;  // real seconds since the program started
  std::map<std::string, double, std::less<>> lastPlayed_;
  std::map<std::string, int, std::less<>> playedCounts_;
  std::vector<std::string> warnedEvents_;
  std::vector<PendingSound> pending_;
};
