#pragma once

#include "common/LocalizedText.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AudioSource;
class GameObject;
class Menu;

// The sound and music switches, in the menu's settings window and the race's
// pause window. The two class-wide switches are what every sound-playing part of
// the game consults before it plays; the stored "Sound" and "Music" volumes are
// what they are set from at every scene start. Also fades the music out when a
// scene transition starts, and opens the credits, attributions and privacy-policy
// windows.
class Settings final : public Component {
 public:
  Settings();

  // Effects are off.
  static inline bool noSound = false;
  // Music is off.
  static inline bool noMusic = false;
  // A scene transition has started: cut the effects, fade the music.
  static inline bool isFading = false;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // Volumes of the switches, 0..1.
  static constexpr float kSoundOn = 1.0f;
  static constexpr float kMusicOn = 0.8f;

  // --- scene values ---
  Ref<AudioSource> sound;  // the menu's effect source; its volume is the menu's switch
  Ref<AudioSource> music;
  Ref<GameObject> soundBut;  // each switch button has a text label in its children
  Ref<GameObject> musicBut;
  Ref<GameObject> ghostBut;  // the best run's ghost car in races (menu only)
  Ref<GameObject> creditsWin;
  Ref<GameObject> attributions;
  Ref<GameObject> pp;
  Ref<Menu> menu;
  Ref<GameObject> languages;  // the nine language buttons, in language-index order (menu only)

  // The exit cut has been done in this scene.
  bool isExit = false;

  // Early, so the switches are set from the store before the other components
  // read them in their own Start, and a volume a component then picks for itself
  // (the saw's) is not overwritten by "every source gets the switch's volume".
  int StartOrder() const override { return -10; }
  void Start() override;
  // The exit fade, while a transition runs.
  void Update() override;

  void Init();
  void GetSound();
  void GetMusic();
  // Switches the ghost of a stage's best run on or off for the races that follow.
  void GetGhost();
  void SoundGame();
  void ContinueGame();
  void OpenCredits(bool open);
  void OpenAttributions(bool open);
  void OpenPrivatePolicy();
  void AcceptPP(bool open);
  void ExitSound();
  // The player picks language i (0..8): kept in the store, the texts switch now.
  void SelectLanguage(int i);

  // The mixer's group volumes follow the switches: effects, engine and voice with
  // the sound, the music group with the music.
  static void ApplyToMixer();

  // The music volume after one frame of the exit fade: it moves toward 0 by
  // 3 x the frame time (limited to 0..1) of the way.
  static float FadeStep(float volume, float frameSeconds);

 private:
  void ShowSoundLabel(bool on);
  void ShowMusicLabel(bool on);
  void ShowGhostLabel(bool on);
  void SetEverySource(float volume);
  void MarkLanguage();

  LocalizedText soundOn_;
  LocalizedText soundOff_;
  LocalizedText musicSetOn_;
  LocalizedText musicSetOff_;
  LocalizedText ghostOn_;
  LocalizedText ghostOff_;
};
