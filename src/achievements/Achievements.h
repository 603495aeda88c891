#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "achievements/AchievClass.h"
#include "common/LocalizedText.h"
#include "persistence/RecordSizes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AchSlot;
class AudioSource;
class Championship;
class GameObject;
class SaveLoadManager;
class Text;

// The scene's achievements, in the menu and in every race: the 24 definitions,
// the in-memory list of parts earned (SaveLoadManager::LoadAchievs fills it), the
// points, the earned notice, and the achievement screens of the menu.
//
// Reporters store their value under "Achiev" + id and then call
// instance->CheckAchiev(id, value). One report earns at most one part: a value
// that passes two thresholds earns the next part now and the following one at a
// later report. Parts are never taken back.
class Achievements final : public Component {
 public:
  Achievements();
  ~Achievements() override;

  // Reporters reach the scene's achievements here.
  static Instance<Achievements> instance;
  // Achievement points: at scene start "Achievements" plus the time points; after a
  // part is earned, the new stored "Achievements" alone. The garage unlocks two cars
  // with it.
  static inline int achievPoints = 0;
  // The time points as GetTimeAchievPoints last summed them.
  static inline int achievTimePoints = 0;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // Index = achievement id. A fixed array, so the list's pointers into it stay
  // valid for the component's life.
  std::array<AchievClass, RecordSizes::kAchievements> achievements;
  // Which entries of `achievements` hold a definition from the data. A report for
  // an achievement without one changes nothing (its loader already said why).
  std::array<bool, RecordSizes::kAchievements> defined{};
  // Entry i belongs to achievement id i: (its definition in `achievements`,
  // number of parts earned).
  std::vector<std::pair<const AchievClass*, int>> achievs;

  // --- scene values ---
  Ref<SaveLoadManager> saveLoadManager;  // unset: the scene's own
  Ref<Championship> championship;        // may be absent; unset: the scene's own, if any
  // The earned notice: children 2, 3 and 4 are the labels for the name, the points
  // and the difficulty word. It rests inactive; an earned part shows it with the
  // clip "ShowAchievNotice" (which holds it, then fades it) and puts it away after
  // `earnSeconds`.
  Ref<GameObject> achievEarn;
  float earnSeconds = 4.0f;  // game seconds: the length of the notice's clip
  Ref<Text> totalAchievs;    // total points (achievement and time points); may be absent
  Ref<AudioSource> audioSource;  // the sound of an earned part; unset: one on this object

  // The screens (menu only).
  int achQuantity = RecordSizes::kAchievements;  // rows to fill
  std::vector<AchSlot*> achievsSlot;  // the rows under this component, hierarchy order
  Ref<Text> totalAchievCount;         // "Done: 12  of 58"
  Ref<GameObject> achievParts;        // the parts panel
  Ref<GameObject> achievDescription;  // the description panel
  Ref<GameObject> achievMain;         // the list
  Ref<GameObject> back;               // the back button

  // Localized words (language order en fr de it ja pl pt ru es). `of` begins with a
  // space; easy, normal and hard name parts 1, 2 and 3 in the earned notice.
  LocalizedText of;
  LocalizedText done;
  LocalizedText easy;
  LocalizedText normal;
  LocalizedText hard;

  void Awake() override;
  void Start() override;

  // A reporter has stored its value under "Achiev" + id and reports it. Every report
  // is also told to the outside (an "achievementReport" event with id and value);
  // every part earned as an "achievement" event with id, part, points and the new
  // "Achievements" total.
  void CheckAchiev(int id, int value);
  // Shows the earned notice with the name, the points and the difficulty word.
  void ShowAchievEarn(const std::string& achName, int points, const std::string& comp);
  // The sum of the stored time points of stages 0..15; also kept in achievTimePoints.
  static int GetTimeAchievPoints();

  // The screens: refresh the list (the window opens on it), one level back.
  void ShowAchievements();
  void Back();

  // Parts of all definitions (58 with the game's data).
  int PartCount() const;

 private:
  void HideAchievEarn();
  bool CanTrack();

  bool warnedNoStore_ = false;
};
