/*
 * Tests the game's sound data and the reader that parses it. The fixture loads and renders the
 * game's clip file once, and its tests compare that bank with the names, groups and lengths that
 * the scenes, the mix and the sources rely on. They only look things up in the shared bank and
 * don't change it, so their order doesn't matter. The reader tests parse short texts instead and
 * check which clips survive and what is logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/DataPaths.h"
#include "platform/audio/ClipBank.h"
#include "support/LogLines.h"

namespace {

// The game's own sound data, rendered once for the whole suite.
class AudioClipData : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, because rendering the whole bank for each test
  // would repeat the same work.
  static void SetUpTestSuite() {
    bank_ = std::make_unique<ClipBank>();
    // Catches what Load logs. The capture ends with this function, so the lines are copied into a
    // static for the test that reads them.
    const LogLines log;
    bank_->Load(DataDirectory() / "audio" / "clips.json");
    warnings_ = log.At(Log::Level::Warning);
    bank_->RenderAll();
  }
  // Frees the rendered samples as soon as the suite is done, not at the end of the process.
  static void TearDownTestSuite() { bank_.reset(); }

  static std::unique_ptr<ClipBank> bank_;
  static std::vector<std::string> warnings_;
};

// Static members that aren't inline need a definition outside the class, or the linker finds none.
std::unique_ptr<ClipBank> AudioClipData::bank_;
std::vector<std::string> AudioClipData::warnings_;

TEST_F(AudioClipData, ReadsWithoutWarnings) {
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  EXPECT_GE(bank_->descriptions().size(), 40u);
}

TEST_F(AudioClipData, HasTheClipsTheGameNames) {
  struct Expected {
    const char* name;
    bool loop;
    bool music;
  };
  // Names the code relies on, with the two flags it expects. A looping effect that lost its flag
  // would fall silent after one pass.
  const Expected expected[] = {
      {"engine", true, false},       {"boost", true, false},       {"flameThrower", true, false},
      {"saw", true, false},          {"hit", false, false},        {"zombieVoice", false, false},
      {"zombieLaugh", false, false}, {"zombieHeadLine", false, false}, {"barrelBlast", false, false},
      {"gunShot", false, false},     {"boxBreak", false, false},   {"boxOpen", false, false},
      {"voice.SpeedEffect", false, false},
      {"music.race1", true, true},   {"music.race2", true, true},  {"music.race3", true, true},
      {"music.end", true, true},     {"music.menu", true, true},   {"brickBreak", false, false},
      {"refuel", false, false},      {"thud", false, false},       {"crash", false, false},
      {"click", false, false},       {"coin", false, false},
  };
  for (const Expected& e : expected) {
    const PcmClip* clip = bank_->Find(e.name);
    // ASSERT stops the test here, as the next lines would go through a null pointer.
    ASSERT_NE(clip, nullptr) << e.name;
    EXPECT_EQ(clip->loop, e.loop) << e.name;
    EXPECT_EQ(clip->music, e.music) << e.name;
  }
}

// Every clip name the scenes and templates give a source or a voice.
void CollectClipNames(const nlohmann::json& node, std::set<std::string>& names) {
  // Goes through the whole tree, since clip names can sit at any depth. Strings and numbers match
  // neither branch and end the recursion.
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      // An empty string names no clip and is skipped; it would otherwise be reported as a missing
      // sound.
      if ((key == "clip" || key == "laugh" || key == "shit") && value.is_string() && !value.get<std::string>().empty()) {
        names.insert(value.get<std::string>());
      }
      // Descends even when the key matched, in case its value is an object or a list.
      CollectClipNames(value, names);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) CollectClipNames(value, names);
  }
}

// Each clip plays in the group whose level and switch it should follow.
TEST_F(AudioClipData, EveryKindOfSoundPlaysInItsGroup) {
  // Music and effects aside, the engine and the voices have groups of their own, so that their
  // levels and mutes work separately.
  const std::pair<const char*, AudioGroup> expected[] = {
      {"engine", AudioGroup::Engine},        {"boost", AudioGroup::Engine},
      {"zombieVoice", AudioGroup::Voice},    {"zombieLaugh", AudioGroup::Voice},
      {"voice.SpeedEffect", AudioGroup::Voice}, {"barrelBlast", AudioGroup::Effects},
      {"brickBreak", AudioGroup::Effects},   {"refuel", AudioGroup::Effects},
      {"music.menu", AudioGroup::Music},     {"music.race3", AudioGroup::Music},
  };
  for (const auto& [name, group] : expected) {
    const PcmClip* clip = bank_->Find(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->group, group) << name;
  }
  // The blasts stand above the hits, the hits above the clicks.
  EXPECT_GT(bank_->Find("barrelBlast")->level, bank_->Find("hit")->level);
  // Compares levels and not fixed numbers, so the sounds can be retuned as long as their order
  // stays.
  EXPECT_GT(bank_->Find("hit")->level, bank_->Find("click")->level);
}

TEST_F(AudioClipData, EverySoundEventOfTheMixNamesAClip) {
  AudioMixer mixer;
  mixer.Load(DataDirectory() / "audio" / "mix.json");
  // An empty mix would let the loop below pass without checking anything.
  ASSERT_FALSE(mixer.settings().events.empty());
  for (const auto& [event, sound] : mixer.settings().events) EXPECT_NE(bank_->Find(sound.clip), nullptr) << event;
}

TEST_F(AudioClipData, EveryClipTheScenesNameExists) {
  std::set<std::string> names;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(DataDirectory() / folder)) {
      // Other files in the folders are passed over.
      if (entry.path().extension() != ".json") continue;
      std::ifstream file(entry.path());
      // With exceptions turned off, unreadable JSON gives a discarded value, which is neither
      // object nor array and so adds no names.
      CollectClipNames(nlohmann::json::parse(file, nullptr, false), names);
    }
  }
  // Shows that the search found something; with an empty set the loop below would prove nothing.
  EXPECT_TRUE(names.contains("engine"));
  for (const std::string& name : names) EXPECT_NE(bank_->Find(name), nullptr) << "no sound for clip \"" << name << "\"";
}

TEST_F(AudioClipData, RegisteredLengthsAreTheRenderedLengths) {
  // Takes the names from the descriptions, so a newly added clip is covered without a change here.
  for (const ClipDescription& description : bank_->descriptions()) {
    const PcmClip* clip = bank_->Find(description.name);
    ASSERT_NE(clip, nullptr) << description.name;
    // Exactly equal: a source that runs out early or late would cut or repeat a voice.
    EXPECT_EQ(AudioClipLength(description.name), clip->LengthSeconds()) << description.name;
    // A lower bound in seconds that catches a clip rendered with next to no samples.
    EXPECT_GT(clip->LengthSeconds(), 0.03f) << description.name;
    // Compares magnitudes, because the strongest peak of a wave may be a negative sample that a
    // plain maximum would miss.
    const auto loudest = std::max_element(clip->samples.begin(), clip->samples.end(),
                                          [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 15000) << description.name << " is near silent";
  }
}

TEST_F(AudioClipData, RaceTracksLastHalfAMinuteToAMinute) {
  int tracks = 0;
  for (const ClipDescription& description : bank_->descriptions()) {
    // Goes by kind, so the menu and end music have to keep to the same limits as the race tracks.
    if (description.kind != ClipDescription::Kind::Music) continue;
    ++tracks;
    EXPECT_GE(AudioClipLength(description.name), 30.0f) << description.name;
    EXPECT_LE(AudioClipLength(description.name), 60.0f) << description.name;
  }
  // Guards against a data file without music, for which the loop would check nothing.
  EXPECT_GE(tracks, 3);
}

TEST(AudioClipReader, BadClipsAreLeftOutWithAWarning) {
  struct Case {
    const char* clip;
    const char* warning;
  };
  // One fault in each row, next to a fragment of the warning it must cause. The row named "good"
  // is valid by itself and fails because that name is already taken.
  const Case cases[] = {
      {R"({"length":1,"voices":[{"wave":"sine"}]})", "needs a name"},
      {R"({"name":"a","voices":[{"wave":"sawtooth"}]})", "unknown wave \"sawtooth\""},
      {R"({"name":"b","voices":[]})", "needs voices"},
      {R"({"name":"c","length":0,"voices":[{"wave":"sine"}]})", "length"},
      {R"({"name":"d","steps":16,"voices":[{"wave":"sine"}]})", "needs a \"bpm\""},
      {R"({"name":"e","voices":[{"wave":"sine","freq":"high"}]})", "curve"},
      {R"({"name":"f","voices":[{"wave":"saw","formants":{"points":[{"vowel":"y"}]}}]})", "unknown vowel"},
      {R"({"name":"g","voices":[{"wave":"noise","filter":{"type":"notch"}}]})", "filter type"},
      {R"({"name":"good","voices":[{"wave":"sine"}]})", "comes earlier"},
      {R"({"name":7,"voices":[{"wave":"sine"}]})", "wrong type"},
      {R"({"name":"h","group":"drums","voices":[{"wave":"sine"}]})", "group is"},
      {R"({"name":"i","levelDb":40,"voices":[{"wave":"sine"}]})", "levelDb"},
      {R"({"name":"j","voices":[{"wave":"sine","envelope":0.5}]})", "\"envelope\" is an object"},
      {R"({"name":"k","voices":[{"wave":"sine","repeat":[2]}]})", "\"repeat\" is an object"},
      {R"({"name":"l","voices":[{"wave":"saw","formants":"a"}]})", "\"formants\" is an object"},
  };
  for (const Case& c : cases) {
    const LogLines log;
    // The faulty clip goes second, behind a valid one, which shows that an error doesn't stop or
    // undo the rest. The first literal is made a std::string because two char pointers can't be
    // joined with +.
    const auto result = ClipDataReader::Parse(std::string(R"({"clips":[{"name":"good","voices":[{"wave":"sine"}]},)") +
                                              c.clip + "]}");
    ASSERT_EQ(result.clips.size(), 1u) << c.clip;
    EXPECT_EQ(result.clips.front().name, "good");
    const auto warnings = log.At(Log::Level::Warning);
    ASSERT_EQ(warnings.size(), 1u) << c.clip;
    // Positions count from 0, so the second clip is "clip 1".
    EXPECT_NE(warnings.front().find("clip 1"), std::string::npos) << warnings.front();
    EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
  }
}

TEST(AudioClipReader, UnknownMembersOnlyWarn) {
  const LogLines log;
  // The misspelling is intended: an unknown member must not cost the clip, and the amplitude
  // beside it must still be read.
  const auto result = ClipDataReader::Parse(R"({"clips":[{"name":"a","lenght":2,"voices":[{"wave":"sine","amp":0.5}]}]})");
  ASSERT_EQ(result.clips.size(), 1u);
  EXPECT_FLOAT_EQ(result.clips.front().voices.front().amplitude, 0.5f);
  const auto warnings = log.At(Log::Level::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings.front().find("\"lenght\""), std::string::npos) << warnings.front();

  // A misspelt member inside a voice's section is named with its section; the rest is read.
  const LogLines inSection;
  const auto filtered =
      ClipDataReader::Parse(R"({"clips":[{"name":"b","voices":[{"wave":"noise","filter":{"type":"highpass","cutof":900}}]}]})");
  ASSERT_EQ(filtered.clips.size(), 1u);
  // The type was read although the member after it is unknown.
  EXPECT_EQ(filtered.clips.front().voices.front().filter.type, ClipDescription::FilterType::HighPass);
  ASSERT_EQ(inSection.At(Log::Level::Warning).size(), 1u);
  EXPECT_NE(inSection.At(Log::Level::Warning).front().find("a filter has an unknown member \"cutof\""), std::string::npos);
}

TEST(AudioClipReader, UnreadableDataGivesNoClips) {
  // In turn: no text, a list where an object belongs, clips that aren't a list, and JSON that
  // breaks off. Each gives one warning and an empty result, not an exception.
  for (const char* text : {"", "[1,2]", R"({"clips":3})", "{"}) {
    const LogLines log;
    EXPECT_TRUE(ClipDataReader::Parse(text).clips.empty()) << text;
    EXPECT_EQ(log.At(Log::Level::Warning).size(), 1u) << text;
  }
}

}  // namespace
