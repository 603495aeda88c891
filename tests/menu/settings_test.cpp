// The sound and music switches across the menu and a race, the exit fade and the
// race music, on small scenes built by hand.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "menu/Localization.h"
#include "menu/Settings.h"
#include "menu/Sound.h"
#include "platform/audio/AudioMixer.h"
#include "persistence/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Random.h"
#include "platform/ui/Text.h"
#include "support/LoopFixture.h"

namespace {

class SettingsTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    PlayerPrefs::DeleteAll();
    Settings::noSound = Settings::noMusic = Settings::isFading = false;
    Localization::currentLanguage = 0;
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    Settings::noSound = Settings::noMusic = Settings::isFading = false;
    Localization::currentLanguage = 0;
    AudioMixer::Instance().Reset();
    LoopFixture::TearDown();
  }

  // A scene with the settings, their two switch buttons, a music source and a few
  // effect sources (one of them on an inactive object, like a car not driven).
  static void Fill(Scene& s) {
    GameObject& holder = s.CreateObject("Settings");
    Settings& settings = holder.AddComponent<Settings>();
    GameObject& music = s.CreateObject("Music");
    settings.music.Reset(&music.AddComponent<AudioSource>());
    GameObject& sound = s.CreateObject("MenuSound");
    settings.sound.Reset(&sound.AddComponent<AudioSource>());
    for (const char* name : {"SoundBut", "MusicBut"}) {
      GameObject& button = s.CreateObject(name);
      s.CreateObject(std::string(name) + "Label", &button).AddComponent<Text>().text = "scene text";
    }
    settings.soundBut.Reset(s.Find("SoundBut"));
    settings.musicBut.Reset(s.Find("MusicBut"));
    s.CreateObject("Engine").AddComponent<AudioSource>().volume = 0.3f;
    GameObject& parked = s.CreateObject("ParkedCar");
    parked.AddComponent<AudioSource>().volume = 0.3f;
    parked.SetActive(false);
  }

  Settings& settings() { return *scene().FindIncludingInactive("Settings")->GetComponent<Settings>(); }
  AudioSource& Source(const char* name) { return *scene().FindIncludingInactive(name)->GetComponent<AudioSource>(); }
  std::string SoundLabel() { return scene().FindIncludingInactive("SoundButLabel")->GetComponent<Text>()->text; }
  std::string MusicLabel() { return scene().FindIncludingInactive("MusicButLabel")->GetComponent<Text>()->text; }
};

TEST_F(SettingsTest, SoundSwitchedOffInTheMenuSilencesEverySourceOfTheNextRace) {
  Load("Menu", Fill);
  settings().GetSound();
  EXPECT_TRUE(Settings::noSound);
  EXPECT_EQ(Source("MenuSound").volume, 0.0f);
  EXPECT_EQ(SoundLabel(), "Sound: Off");
  EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::kSound), 0.0f);
  // Sounds no scene source plays (a button's click) follow the switch too.
  EXPECT_EQ(AudioMixer::Instance().Volume(AudioGroup::Effects), 0.0f);
  EXPECT_EQ(AudioMixer::Instance().Volume(AudioGroup::Voice), 0.0f);
  EXPECT_EQ(AudioMixer::Instance().Volume(AudioGroup::Music), 1.0f);

  Load("Map1", Fill);
  for (const char* source : {"Engine", "ParkedCar", "MenuSound"}) EXPECT_EQ(Source(source).volume, 0.0f) << source;
  EXPECT_TRUE(Settings::noSound);
  EXPECT_EQ(SoundLabel(), "Sound: Off");
  // The music keeps its own switch: it was never turned off.
  EXPECT_EQ(Source("Music").volume, 1.0f);
  EXPECT_FALSE(Settings::noMusic);
}

TEST_F(SettingsTest, SwitchingSoundOnInARaceRestoresEverySourceAndTheMusicByItsOwnSwitch) {
  struct Case {
    bool musicOff;
    float music;
    const char* label;
  };
  for (const Case c : {Case{false, 0.8f, "Music: On"}, Case{true, 0.0f, "Music: Off"}}) {
    SCOPED_TRACE(c.musicOff);
    PlayerPrefs::SetFloat(PrefKeys::kSound, 0.0f);
    PlayerPrefs::SetFloat(PrefKeys::kMusic, c.musicOff ? 0.0f : 0.8f);
    Load("Map1", Fill);
    ASSERT_TRUE(Settings::noSound);
    EXPECT_EQ(Settings::noMusic, c.musicOff);
    settings().SoundGame();
    EXPECT_FALSE(Settings::noSound);
    for (const char* source : {"Engine", "ParkedCar"}) EXPECT_EQ(Source(source).volume, 1.0f) << source;
    EXPECT_EQ(Source("Music").volume, c.music);
    EXPECT_EQ(SoundLabel(), "Sound: On");
    EXPECT_EQ(MusicLabel(), c.label);
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::kSound), 1.0f);
  }
}

TEST_F(SettingsTest, TheMenuWithoutStoredChoicesKeepsTheSwitchesAndTheSceneTexts) {
  Settings::noMusic = true;  // left by an earlier scene of this run
  Load("Menu", Fill);
  EXPECT_TRUE(Settings::noMusic);
  EXPECT_FALSE(Settings::noSound);
  EXPECT_EQ(SoundLabel(), "scene text");
  EXPECT_EQ(MusicLabel(), "scene text");
  // Opening the settings window shows the switches as the volumes are.
  settings().Init();
  EXPECT_EQ(SoundLabel(), "Sound: On");
  EXPECT_EQ(MusicLabel(), "Music: On");
}

TEST_F(SettingsTest, TheMusicSwitchIsRememberedForTheNextStart) {
  Load("Menu", Fill);
  settings().GetMusic();
  EXPECT_EQ(Source("Music").volume, 0.0f);
  EXPECT_EQ(MusicLabel(), "Music: Off");
  Settings::noMusic = false;  // a new program run starts with the switch on
  Load("Menu", Fill);
  EXPECT_TRUE(Settings::noMusic);
  EXPECT_EQ(Source("Music").volume, 0.0f);
  settings().GetMusic();
  EXPECT_EQ(Source("Music").volume, 0.8f);
  EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::kMusic), 0.8f);
}

TEST_F(SettingsTest, TheExitFadeCutsEffectsAtOnceAndLetsTheMusicDecay) {
  Load("Map1", Fill);
  Settings::isFading = true;
  RunFrames(1);
  EXPECT_EQ(Source("Engine").volume, 0.0f);
  EXPECT_EQ(Source("ParkedCar").volume, 0.0f);
  const float factor = 1.0f - 3.0f * kFrame;
  float expected = 0.8f * factor;
  EXPECT_NEAR(Source("Music").volume, expected, 1e-6f);
  for (int frame = 0; frame < 30; ++frame) {
    RunFrames(1);
    expected *= factor;
  }
  EXPECT_NEAR(Source("Music").volume, expected, 1e-5f);
  // Effects switched on again mid-fade are not cut a second time.
  Source("Engine").volume = 1.0f;
  RunFrames(1);
  EXPECT_EQ(Source("Engine").volume, 1.0f);
  // A long frame fades the rest at once instead of overshooting below zero.
  EXPECT_EQ(Settings::FadeStep(0.5f, 1.0f), 0.0f);
}

TEST_F(SettingsTest, TheExitFadeKeepsSwitchedOffMusicSilent) {
  PlayerPrefs::SetFloat(PrefKeys::kMusic, 0.0f);
  Load("Map1", Fill);
  Settings::isFading = true;
  RunFrames(10);
  EXPECT_EQ(Source("Music").volume, 0.0f);
}

TEST_F(SettingsTest, TheSwitchLabelsSpeakThePlayersLanguage) {
  struct Case {
    int language;
    const char* soundOff;
    const char* musicOff;
  };
  const Case cases[] = {{3, "Audio: off", "Musica: off"}, {4, "Sound Off", "Music: Off"},
                        {6, "Som: Não", "Música: Não"}, {7, "Звуки: Выкл", "Музыка: Выкл"}};
  Load("Menu", Fill);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Localization::currentLanguage = c.language;
    Settings::noSound = Settings::noMusic = false;
    settings().GetSound();
    settings().GetMusic();
    EXPECT_EQ(SoundLabel(), c.soundOff);
    EXPECT_EQ(MusicLabel(), c.musicOff);
  }
}

// A component that picks its own volume when the scene starts, like the saw.
class QuietSource final : public Component {
 public:
  void Start() override { gameObject().GetComponent<AudioSource>()->volume = Settings::noMusic ? 0.0f : 0.1f; }
};

TEST_F(SettingsTest, AVolumeAComponentPicksAtTheStartIsNotOverwrittenBySettings) {
  PlayerPrefs::SetFloat(PrefKeys::kMusic, 0.0f);
  Load("Map1", [](Scene& s) {
    GameObject& saw = s.CreateObject("Saw");  // made before the settings
    saw.AddComponent<AudioSource>();
    saw.AddComponent<QuietSource>();
    Fill(s);
  });
  // The saw read the switch after the settings had set it from the store.
  EXPECT_EQ(Source("Saw").volume, 0.0f);
  PlayerPrefs::SetFloat(PrefKeys::kMusic, 0.8f);
  Load("Map1", [](Scene& s) {
    GameObject& saw = s.CreateObject("Saw");
    saw.AddComponent<AudioSource>();
    saw.AddComponent<QuietSource>();
    Fill(s);
  });
  EXPECT_EQ(Source("Saw").volume, 0.1f);
}

class RaceMusicTest : public LoopFixture {
 protected:
  static void Fill(Scene& s) {
    GameObject& holder = s.CreateObject("RaceMusic");
    AudioSource& source = holder.AddComponent<AudioSource>();
    Sound& sound = holder.AddComponent<Sound>();
    sound.music = {"test.track0", "test.track1", "test.track2"};
    sound.audioSource.Reset(&source);
  }
  void SetUp() override {
    LoopFixture::SetUp();
    for (int i = 0; i < 3; ++i) SetAudioClipLength("test.track" + std::to_string(i), 0.5f);
  }
  Sound& sound() { return *scene().Find("RaceMusic")->GetComponent<Sound>(); }
};

TEST_F(RaceMusicTest, TracksFollowOneAnotherDrawnAtRandom) {
  Random::Seed(11);
  Load("Map1", Fill);
  AudioSource& source = *scene().Find("RaceMusic")->GetComponent<AudioSource>();
  std::vector<int> order{sound().currentTrack()};
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip, "test.track" + std::to_string(order[0]));
  for (int i = 0; i < 40; ++i) {
    RunFrames(30);  // each track lasts half a second
    order.push_back(sound().currentTrack());
  }
  const std::set<int> distinct(order.begin(), order.end());
  EXPECT_EQ(distinct.size(), 3u);
  // Drawn, not cycled: somewhere the same track comes twice in a row, or a step
  // skips the next one in line.
  bool fixedCycle = true;
  for (std::size_t i = 1; i < order.size(); ++i) fixedCycle = fixedCycle && order[i] == (order[i - 1] + 1) % 3;
  EXPECT_FALSE(fixedCycle);
  EXPECT_EQ(source.playCount(), static_cast<int>(order.size()));
}

TEST_F(RaceMusicTest, TheMenuPlaysNoneOfIt) {
  Load("Menu", Fill);
  EXPECT_EQ(sound().currentTrack(), -1);
  EXPECT_FALSE(scene().Find("RaceMusic")->GetComponent<AudioSource>()->isPlaying());
}

}  // namespace
