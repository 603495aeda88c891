/*
 * Turns reported values into earned parts and points, and shows the result in a notice and in the
 * menu's list. Start loads the parts earned and rebuilds the points; from then on CheckAchiev
 * compares a report with the next threshold, saves the new part and reloads the list. Definitions
 * and the earned list run in parallel by id, which CanTrack checks before a report may touch them.
 * Part points and time points are stored apart and added up for display and rating, so code that
 * writes "Achievements" must leave the time points out.
 */
#include "achievements/Achievements.h"

#include <algorithm>
#include <cstddef>

#include "achievements/AchSlot.h"
#include "achievements/AchievWords.h"
#include "common/Log.h"
#include "garage/Upgrade.h"
#include "menu/Localization.h"
#include "menu/Settings.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"

Instance<Achievements> Achievements::instance;

namespace {

constexpr const char* kShowEarnClip = "ShowAchievNotice";
// Stage keys "AchTime" + n that count: stages 0..15 (the second and third stage of
// the last map, 16 and 17, earn none).
constexpr int kTimedStages = 16;

// Null when there are too few children, so a notice lacking one label still fills the others.
Text* LabelOf(GameObject* parent, int child) {
  if (!parent || child >= parent->transform().childCount()) return nullptr;
  return parent->transform().GetChild(child)->gameObject().GetComponent<Text>();
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Out of line: 24 definitions of 36 texts each are not rebuilt in every includer.
Achievements::Achievements()
    : of{" of", " sur", " von", " di", " /", " z", " de", " из", " de"},
      done(AchievWords::kDone),
      easy(AchievWords::kEasy),
      normal(AchievWords::kNormal),
      hard(AchievWords::kHard) {
  // Invoke and CancelInvoke in ShowAchievEarn find the method by this string, so the two must
  // match.
  RegisterMethod("HideAchievEarn", [this] { HideAchievEarn(); });
  RegisterMethod("Back", [this] { Back(); });
  RegisterMethod("ShowAchievements", [this] { ShowAchievements(); });
}

Achievements::~Achievements() = default;

void Achievements::Awake() { instance.Publish(this); }

void Achievements::Start() {
  // The scene's own save manager and rating client when the scene names none; the
  // save manager fills this component's list.
  if (!saveLoadManager) {
    std::vector<SaveLoadManager*> managers = scene().FindObjectsOfType<SaveLoadManager>();
    if (!managers.empty()) saveLoadManager.Reset(managers.front());
  }
  // Linked before LoadAchievs runs below, as the manager needs to know whose list to fill; a link
  // already set is kept.
  if (saveLoadManager && !saveLoadManager->achCollection) saveLoadManager->achCollection.Reset(this);
  if (!championship) {
    std::vector<Championship*> clients = scene().FindObjectsOfType<Championship>();
    if (!clients.empty()) championship.Reset(clients.front());
  }
  if (!audioSource) audioSource.Reset(gameObject().GetComponent<AudioSource>());

  if (saveLoadManager) saveLoadManager->LoadAchievs();

  // Points 300 stored and 1650 time points give 1950, which goes to the total key and, if a player
  // name is stored, to the rating. Without stored points achievPoints is 0 and nothing is sent,
  // though the label below still counts the time points.
  if (PlayerPrefs::HasKey(PrefKeys::kAchievements)) {
    const int stored = StoredValues::Count(PrefKeys::kAchievements);
    const int timePoints = GetTimeAchievPoints();
    achievPoints = StoredValues::AddClamped(stored, timePoints);
    PlayerPrefs::SetInt(PrefKeys::kTotalAchievs, achievPoints);
    PlayerPrefs::Save();
    if (PlayerPrefs::HasKey(PrefKeys::kPlayerName) && championship) {
      championship->SaveRating(PlayerPrefs::GetInt(PrefKeys::kTotalAchievs));
    }
  } else {
    achievPoints = 0;
  }

  if (totalAchievs) {
    totalAchievs->text =
        std::to_string(StoredValues::AddClamped(StoredValues::Count(PrefKeys::kAchievements), GetTimeAchievPoints()));
  }
  achievsSlot = gameObject().GetComponentsInChildren<AchSlot>(true);

  // The garage's reports (the menu only; a race has no garage), to the published
  // achievements alone so that no report counts twice.
  Upgrade* garage = Upgrade::instance.get();
  if (garage && instance == this) {
    // The garage keeps the callback, so it holds a Ref and tests it: once this component is gone,
    // a report does nothing.
    garage->onGetAchievCallBack.push_back([self = Ref<Achievements>(this)](int id, int value) {
      if (self) self->CheckAchiev(id, value);
    });
  }

  // The notice rests put away until a part is earned.
  SetActive(achievEarn, false);
}

// Equal lengths are what make achievs[index] valid for an id within the definitions. The warning
// comes once per component, however many reports follow.
bool Achievements::CanTrack() {
  if (saveLoadManager && achievs.size() == achievements.size()) return true;
  if (!warnedNoStore_) {
    warnedNoStore_ = true;
    Log::Warning(gameObject().name +
                 ": Achievements has no save manager or no loaded list; achievement reports earn nothing here");
  }
  return false;
}

void Achievements::CheckAchiev(int id, int value) {
  GameEvents::Emit("achievementReport", {{"id", id}, {"value", value}});
  if (id < 0 || id >= static_cast<int>(achievements.size())) {
    Log::Warning("Achievements::CheckAchiev: no achievement " + std::to_string(id) + "; report ignored");
    return;
  }
  const auto index = static_cast<std::size_t>(id);
  if (!defined[index] || !CanTrack()) return;

  const AchievClass& def = achievements[index];
  const int earned = achievs[index].second;
  const int lang = Localization::currentLanguage;
  int part = 0;
  int points = 0;
  const std::string* word = nullptr;
  // The number of parts earned picks the one threshold that counts. With thresholds 10, 50 and
  // 100, a report of 60 earns part 1, a second report of 60 earns part 2, and a third earns
  // nothing as 60 is below 100.
  if (value >= def.part1 && earned == 0) {
    part = 1;
    points = def.points1;
    word = &easy[lang];
  } else if (value >= def.part2 && def.threeParts && earned == 1) {
    part = 2;
    points = def.points2;
    word = &normal[lang];
  } else if (value >= def.part3 && def.threeParts && earned == 2) {
    part = 3;
    points = def.points3;
    word = &hard[lang];
  } else {
    return;
  }

  // Starts from the stored points, not from achievPoints, which holds the time points too after
  // Start. Adding to that would store them as part points, and the next start would count them
  // again.
  achievPoints = StoredValues::AddClamped(StoredValues::Count(PrefKeys::kAchievements), points);
  ShowAchievEarn(def.achievName[lang], points, *word);
  // The new count must be in the list before the loop saves it, and saved before LoadAchievs
  // refills the list; otherwise the reload would bring back the old count.
  achievs[index] = {&def, part};
  // The record is written whole: every entry, in id order.
  for (std::size_t k = 0; k < achievs.size(); ++k) saveLoadManager->SaveAchiev(static_cast<int>(k), achievs[k].second);
  if (!Settings::noSound && audioSource) audioSource->Play();
  PlayerPrefs::SetInt(PrefKeys::kAchievements, achievPoints);
  PlayerPrefs::SetInt(PrefKeys::kTotalAchievCount, StoredValues::NextCount(PrefKeys::kTotalAchievCount));
  PlayerPrefs::Save();
  saveLoadManager->LoadAchievs();
  if (totalAchievs) totalAchievs->text = std::to_string(achievPoints + GetTimeAchievPoints());
  GameEvents::Emit("achievement", {{"id", id}, {"part", part}, {"points", points}, {"total", achievPoints}});
}

void Achievements::ShowAchievEarn(const std::string& achName, int points, const std::string& comp) {
  GameObject* notice = achievEarn.get();
  // A scene without a notice still earns the part: CheckAchiev goes on to save it.
  if (!notice) return;
  notice->SetActive(true);
  if (auto* animation = notice->GetComponent<Animation>()) animation->Play(kShowEarnClip);
  if (Text* label = LabelOf(notice, 2)) label->text = achName;
  if (Text* label = LabelOf(notice, 3)) label->text = std::to_string(points);
  if (Text* label = LabelOf(notice, 4)) label->text = comp;
  // A later part restarts the stay rather than cutting it short.
  CancelInvoke("HideAchievEarn");
  // With earnSeconds at 4, a second part earned at second 3 keeps the notice up until second 7.
  Invoke("HideAchievEarn", earnSeconds);
}

void Achievements::HideAchievEarn() { SetActive(achievEarn, false); }

// Summed from zero at each call, as the static total outlives the call; 16 stages give at most 16
// x 1200 = 19200.
int Achievements::GetTimeAchievPoints() {
  achievTimePoints = 0;
  // Each stage gives at most 1200 time points.
  for (int n = 0; n < kTimedStages; ++n) achievTimePoints += StoredValues::ReadClamped(PrefKeys::AchTime(n), 0, 1200);
  return achievTimePoints;
}

// For example, 17 three-part and 7 single definitions give 17 x 3 + 7 = 58; ids without a
// definition add nothing.
int Achievements::PartCount() const {
  int parts = 0;
  for (std::size_t id = 0; id < achievements.size(); ++id) {
    if (defined[id]) parts += achievements[id].threeParts ? 3 : 1;
  }
  return parts;
}

void Achievements::ShowAchievements() {
  // The window opens on the list, whichever panel was up when it closed.
  SetActive(achievMain, true);
  SetActive(achievParts, false);
  SetActive(achievDescription, false);
  SetActive(back, false);
  if (saveLoadManager) saveLoadManager->LoadAchievs();
  const int lang = Localization::currentLanguage;
  if (totalAchievCount) {
    totalAchievCount->text = done[lang] + std::to_string(PlayerPrefs::GetInt(PrefKeys::kTotalAchievCount)) + " " +
                             of[lang] + " " + std::to_string(PartCount());
  }
  achievsSlot = gameObject().GetComponentsInChildren<AchSlot>(true);

  // The smallest of the three keeps the index inside both lists: 24 wanted with 20 rows found
  // fills 20 and warns.
  const int rows = std::min({achQuantity, static_cast<int>(achievsSlot.size()), static_cast<int>(achievs.size())});
  if (rows < achQuantity) {
    Log::Warning(gameObject().name + ": the achievement list fills " + std::to_string(rows) + " of " +
                 std::to_string(achQuantity) + " rows (rows found: " + std::to_string(achievsSlot.size()) +
                 ", achievements loaded: " + std::to_string(achievs.size()) + ")");
  }
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  for (int index = 0; index < rows; ++index) {
    AchSlot& slot = *achievsSlot[static_cast<std::size_t>(index)];
    const AchievClass& def = achievements[static_cast<std::size_t>(index)];
    const int earned = achievs[static_cast<std::size_t>(index)].second;
    if (slot.achName) slot.achName->text = def.achievName[lang];
    slot.id = index;
    const int parts = def.threeParts ? 3 : 1;
    if (slot.comPart) slot.comPart->text = std::to_string(earned) + " " + of[lang] + " " + std::to_string(parts);
    // A single part sets entry 0 alone, the one AchSlot::OpenParts reads for it.
    slot.points = def.threeParts ? std::array<int, 3>{def.points1, def.points2, def.points3}
                                 : std::array<int, 3>{def.points1, slot.points[1], slot.points[2]};
    // Stars of parts not earned keep the colour the scene gave them.
    for (int k = 0; k < parts; ++k) {
      Image* star = slot.star[static_cast<std::size_t>(k)].get();
      if (!star) continue;
      // More than looks: AchSlot::OpenParts takes a row for a three-part achievement when its
      // second star is enabled.
      star->SetEnabled(true);
      if (earned > k) star->color = white;
    }
  }
}

void Achievements::Back() {
  // PartSlot::OpenDescription hides the parts panel, so an active one means the list is one level
  // up, and an inactive one means the description is open. The button stays on in the second case,
  // as the list is still a level above.
  if (achievParts && achievParts->activeSelf()) {
    achievParts->SetActive(false);
    SetActive(achievMain, true);
    SetActive(back, false);
  } else {
    SetActive(achievParts, true);
    SetActive(achievDescription, false);
  }
}

// Stored points are untouched; the next Start rebuilds both values from them.
void Achievements::ResetClassWideState() {
  achievPoints = 0;
  achievTimePoints = 0;
}
