/*
 * Keeps the sound, music and ghost choices in step across four places: the class-wide switches,
 * the volumes of the scene's sources, the mixer groups and the preference store. Start carries the
 * stored volumes into the switches and the mixer; the button handlers flip a switch, then update
 * sources, label, store and mixer in turn. Once isFading is set, Update silences the effects a
 * single time and lowers the music frame by frame. Labels are written from code in the current
 * language, so a language change has to run Init again.
 */
#include "menu/Settings.h"

#include <algorithm>
#include <string>

#include "menu/Localization.h"
#include "platform/audio/AudioMixer.h"
#include "menu/Menu.h"
#include "persistence/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/system/UrlOpener.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "replay/ReplayRecorder.h"

namespace {

// Gives null for an unset button or one without a Text below it, and the Show...Label methods then
// skip the write.
Text* LabelOf(const Ref<GameObject>& button) { return button ? button->GetComponentInChildren<Text>(true) : nullptr; }

}  // namespace

Settings::Settings()
    : soundOn_("Sound: On", "Son: activé", "Sound: Ein", "Audio: on", "Sound: On", "Sound: On", "Som: Sim",
               "Звуки: Вкл", "Sonido: si"),
      soundOff_("Sound: Off", "Son: desactive", "Sound: Aus", "Audio: off", "Sound Off", "Sound: Off", "Som: Não",
                "Звуки: Выкл", "Sonido: no"),
      musicSetOn_("Music: On", "Musique: active", "Musik: Ein", "Musica: on", "Music: On", "Music: On",
                  "Música: Sim", "Музыка: Вкл", "Música: si"),
      musicSetOff_("Music: Off", "Musique: desactive", "Musik: Aus", "Musica: off", "Music: Off", "Music: Off",
                   "Música: Não", "Музыка: Выкл", "Música: no"),
      ghostOn_("Ghost: On", "Fantôme : oui", "Geist: an", "Fantasma: sì", "ゴースト: オン", "Duch: wł.",
               "Fantasma: sim", "Призрак: вкл", "Fantasma: sí"),
      ghostOff_("Ghost: Off", "Fantôme : non", "Geist: aus", "Fantasma: no", "ゴースト: オフ", "Duch: wył.",
                "Fantasma: não", "Призрак: выкл", "Fantasma: no") {
  RegisterMethod("GetSound", [this] { GetSound(); });
  RegisterMethod("GetMusic", [this] { GetMusic(); });
  RegisterMethod("GetGhost", [this] { GetGhost(); });
  RegisterMethod("SoundGame", [this] { SoundGame(); });
  RegisterMethod("ContinueGame", [this] { ContinueGame(); });
  RegisterMethod("OpenCredits", [this] { OpenCredits(true); });
  RegisterMethod("CloseCredits", [this] { OpenCredits(false); });
  RegisterMethod("OpenAttributions", [this] { OpenAttributions(true); });
  RegisterMethod("CloseAttributions", [this] { OpenAttributions(false); });
  RegisterMethod("OpenPrivatePolicy", [this] { OpenPrivatePolicy(); });
  RegisterMethod("ShowPP", [this] { AcceptPP(true); });
  RegisterMethod("ClosePP", [this] { AcceptPP(false); });
  for (int i = 0; i < kLanguageCount; ++i) {
    // Captures i by value because the handler runs long after the loop variable is gone; the names
    // run from SelectLanguage0 upward.
    RegisterMethod("SelectLanguage" + std::to_string(i), [this, i] { SelectLanguage(i); });
  }
}

void Settings::Start() {
  const bool hasSound = PlayerPrefs::HasKey(PrefKeys::kSound);
  const bool hasMusic = PlayerPrefs::HasKey(PrefKeys::kMusic);
  // A missing key reads as 0, the same as a stored "off", so only HasKey can tell "never chosen"
  // from "switched off".
  const float storedSound = PlayerPrefs::GetFloat(PrefKeys::kSound);
  if (SceneManager::ActiveSceneName() == "Menu") {
    if (hasSound) {
      if (sound) sound->volume = storedSound;
      ShowSoundLabel(storedSound != 0.0f);
      noSound = storedSound == 0.0f;
    }
    // Without a stored choice the music label and the switch keep what they hold.
    if (!hasMusic) {
      isFading = false;
      // The return below skips the shared ending, so the mixer is brought in line here; noMusic
      // still holds its value from before this scene.
      ApplyToMixer();
      return;
    }
    if (music) music->volume = PlayerPrefs::GetFloat(PrefKeys::kMusic);
  } else {
    // The music source can be among these, which is why its volume is set again below: with a
    // stored sound of 0 and no stored music it goes to 1, to 0, and back to 1.
    SetEverySource(1.0f);
    if (hasSound) SetEverySource(storedSound);
    const bool on = !hasSound || storedSound != 0.0f;
    ShowSoundLabel(on);
    noSound = !on;
    // The effect switch covers the effects only: without a stored music choice the
    // music plays at the volume every source started from.
    if (music) music->volume = hasMusic ? PlayerPrefs::GetFloat(PrefKeys::kMusic) : kSoundOn;
  }
  const bool musicOn = music && music->volume != 0.0f;
  ShowMusicLabel(musicOn);
  noMusic = !musicOn;
  isFading = false;
  ApplyToMixer();
}

void Settings::ApplyToMixer() {
  // The switches hold for every sound, also the ones no scene source plays (a
  // button's click, a named event).
  // Volumes, not mutes: a mute belongs to whoever set it (a recording that listens
  // to the engine alone). The music source itself plays at 0.8; its group stays at 1.
  AudioMixer& mixer = AudioMixer::Instance();
  for (AudioGroup group : {AudioGroup::Effects, AudioGroup::Engine, AudioGroup::Voice}) {
    mixer.SetVolume(group, noSound ? 0.0f : 1.0f);
  }
  mixer.SetVolume(AudioGroup::Music, noMusic ? 0.0f : 1.0f);
}

void Settings::Update() {
  if (!isFading) return;
  // Must come before the fade step: on the first fading frame it sets the level the music fades
  // from.
  ExitSound();
  if (music) music->volume = FadeStep(music->volume, Time::DeltaTime());
}

float Settings::FadeStep(float volume, float frameSeconds) {
  // From 0.8 a frame of 0.02 s gives t = 0.06 and a volume of 0.752. The clamp makes a frame
  // longer than a third of a second land on 0 instead of going below it.
  const float t = std::clamp(3.0f * frameSeconds, 0.0f, 1.0f);
  return volume + (0.0f - volume) * t;
}

void Settings::ExitSound() {
  // Without this guard every frame would put the music back to kMusicOn and the fade would never
  // get past its first step.
  if (isExit) return;
  SetEverySource(0.0f);
  if (music) music->volume = noMusic ? 0.0f : kMusicOn;
  isExit = true;
}

// Sound and music labels are read from the source volumes, not from the switches, and an unset
// source shows as off. The ghost key is stored inverted: 1 means no ghost, so a missing key shows
// it as on.
void Settings::Init() {
  ShowSoundLabel(sound && sound->volume != 0.0f);
  ShowMusicLabel(music && music->volume != 0.0f);
  ShowGhostLabel(PlayerPrefs::GetInt(ReplayRecorder::kNoGhostKey) != 1);
  MarkLanguage();
}

void Settings::SelectLanguage(int i) {
  if (i < 0 || i >= kLanguageCount) return;
  // The choice comes first because the labels written by Init are looked up by
  // Localization::currentLanguage.
  Localization::Choose(i);
  // Labels set from code follow at once; scene texts follow the locale by themselves.
  Init();
  if (menu) menu->GetStageTime();
}

void Settings::MarkLanguage() {
  if (!languages) return;
  for (int i = 0; i < languages->transform().childCount(); ++i) {
    // The child's position is its language index, so reordering the buttons in the scene would
    // highlight the wrong one.
    GameObject& button = languages->transform().GetChild(i)->gameObject();
    if (Image* image = button.GetComponent<Image>()) {
      image->color = i == Localization::currentLanguage ? Color{1.0f, 0.8f, 0.3f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
  }
}

// Changes just the one effect source and leaves the rest to the mixer groups, whereas SoundGame
// sets every source in the scene.
void Settings::GetSound() {
  noSound = !noSound;
  if (sound) sound->volume = noSound ? 0.0f : kSoundOn;
  ShowSoundLabel(!noSound);
  PlayerPrefs::SetFloat(PrefKeys::kSound, noSound ? 0.0f : kSoundOn);
  PlayerPrefs::Save();
  ApplyToMixer();
}

void Settings::GetMusic() {
  noMusic = !noMusic;
  if (music) music->volume = noMusic ? 0.0f : kMusicOn;
  ShowMusicLabel(!noMusic);
  PlayerPrefs::SetFloat(PrefKeys::kMusic, noMusic ? 0.0f : kMusicOn);
  PlayerPrefs::Save();
  ApplyToMixer();
}

void Settings::GetGhost() {
  const bool on = PlayerPrefs::GetInt(ReplayRecorder::kNoGhostKey) == 1;  // it was off: now on
  PlayerPrefs::SetInt(ReplayRecorder::kNoGhostKey, on ? 0 : 1);
  PlayerPrefs::Save();
  ShowGhostLabel(on);
}

void Settings::SoundGame() {
  noSound = !noSound;
  SetEverySource(noSound ? 0.0f : kSoundOn);
  ShowSoundLabel(!noSound);
  // SetEverySource has just overwritten the music too, so its own level is put back from noMusic.
  // The music choice itself is unchanged and is not stored again.
  if (music) music->volume = noMusic ? 0.0f : kMusicOn;
  ShowMusicLabel(!noMusic);
  PlayerPrefs::SetFloat(PrefKeys::kSound, noSound ? 0.0f : kSoundOn);
  PlayerPrefs::Save();
  ApplyToMixer();
}

void Settings::ContinueGame() {
  if (GameManager::instance) GameManager::instance->OpenMenu(false);
}

void Settings::OpenCredits(bool open) {
  if (creditsWin) creditsWin->SetActive(open);
}

void Settings::OpenAttributions(bool open) {
  if (attributions) attributions->SetActive(open);
}

void Settings::OpenPrivatePolicy() { UrlOpener::Open(UrlOpener::PrivacyPolicyAddress()); }

void Settings::AcceptPP(bool open) {
  if (pp) pp->SetActive(open);
  if (menu && menu->lockWin) menu->lockWin->SetActive(open);
  // Closing the window is what records the acceptance; opening it again later does not withdraw
  // it.
  if (!open) {
    PlayerPrefs::SetString(PrefKeys::kPP, PrefKeys::kAccept);
    PlayerPrefs::Save();
  }
}

void Settings::ShowSoundLabel(bool on) {
  if (Text* label = LabelOf(soundBut)) label->text = (on ? soundOn_ : soundOff_)[Localization::currentLanguage];
}

void Settings::ShowGhostLabel(bool on) {
  if (Text* label = LabelOf(ghostBut)) label->text = (on ? ghostOn_ : ghostOff_)[Localization::currentLanguage];
}

void Settings::ShowMusicLabel(bool on) {
  if (Text* label = LabelOf(musicBut)) label->text = (on ? musicSetOn_ : musicSetOff_)[Localization::currentLanguage];
}

void Settings::SetEverySource(float volume) {
  // Inactive objects too: a car or a window switched on later plays at the chosen volume.
  for (GameObject* object : scene().Objects()) {
    for (AudioSource* source : object->GetComponents<AudioSource>()) source->volume = volume;
  }
}

// These switches are static and outlive a scene. The mixer is not touched here and follows at the
// next ApplyToMixer.
void Settings::ResetClassWideState() {
  noSound = false;
  noMusic = false;
  isFading = false;
}
