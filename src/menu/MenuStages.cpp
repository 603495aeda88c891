// The menu's map and stage selection: which stages are unlocked and finished, the
// selection the race reads, and starting the race.
#include <string>

#include "common/Log.h"
#include "menu/Localization.h"
#include "menu/Menu.h"
#include "menu/MenuClips.h"
#include "persistence/MapRoster.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/RecordSizes.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using MapRoster::kMaps;
using MapRoster::kSlots;
using MapRoster::kStages;
constexpr Color kUnlockedTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kLockedTint{0.5f, 0.5f, 0.5f, 1.0f};

GameObject* ChildOf(const Ref<GameObject>& parent, int index) {
  if (!parent || index < 0) return nullptr;
  Transform* child = parent->transform().GetChild(index);
  return child ? &child->gameObject() : nullptr;
}

void SetChildActive(const Ref<GameObject>& parent, int index, bool active) {
  if (GameObject* child = ChildOf(parent, index)) child->SetActive(active);
}

Text* LabelIn(GameObject* holder) { return holder ? holder->GetComponentInChildren<Text>(true) : nullptr; }
Text* LabelIn(const Ref<GameObject>& holder) { return LabelIn(holder.get()); }

int StoredMap() { return StoredValues::CurrentMap(); }
int StoredStage() { return StoredValues::CurrentStage(); }

// A map whose scene is not in this build yet shows its stages locked, so the
// player never starts a race that cannot load.
bool MapIsBuilt(int map) {
  const SceneCatalog* catalog = FrameLoop::Get().catalog();
  return !catalog || !catalog->SceneName(map + 1).empty();
}

int MapOfIndex(int k) { return MapRoster::MapOf(k); }

// The stages of a map; a map number outside the table (no map chosen yet) counts as
// a full one.
int StagesOf(int map) { return MapRoster::Stages(map) > 0 ? MapRoster::Stages(map) : kSlots; }

}  // namespace

int Menu::RoadIndex(int map, int stage) { return MapRoster::RoadIndex(map, stage); }

// The stored best times are numbered kSlots a map, whatever stages it has: map 5's
// single stage is 12, map 6's are 15..17.
int Menu::RecordNumber(int map, int stage) { return (map - 1) * kSlots + stage - 1; }

bool Menu::Playable(int index) const {
  if (!saveLoadManager) return index == 0;
  const auto& road = saveLoadManager->stageLoad.road;
  if (index < 0 || index >= static_cast<int>(road.size()) || !road[static_cast<std::size_t>(index)]) return false;
  return MapIsBuilt(MapOfIndex(index));
}

bool Menu::CheckComplete() {
  if (saveLoadManager) saveLoadManager->LoadStage();
  return Playable(RoadIndex(curMap, curStage));
}

void Menu::ShowSelectionLock() {
  const bool unlocked = CheckComplete();
  const float x = unlocked ? 0.8f : 0.1f;
  if (Text* label = LabelIn(curMapStage)) label->color = {0.8f, x, x, 1.0f};
  // LoadGame itself starts whatever is selected; the button is what keeps a locked
  // stage from being started, for a finger and for the focus of a pad alike.
  if (startBut) startBut->interactable = unlocked;
}

void Menu::ShowMapStage(GameObject* labelHolder, int map, int stage) {
  if (Text* label = LabelIn(labelHolder)) label->text = std::to_string(map) + "-" + std::to_string(stage);
}

void Menu::GetStartMapStage() {
  curMap = StoredMap();
  curStage = StoredStage();
  ShowMapStage(startMapStage.get(), curMap, curStage);
  ShowSelectionLock();
}

void Menu::CheckStages() {
  for (int k = 1; k <= kMaps; ++k) {
    if (GameObject* entry = ChildOf(mapsLock, k - 1)) {
      Transform* icon = entry->transform().GetChild(2);
      if (icon) icon->gameObject().SetActive(!Playable(MapRoster::FirstStage(k)));
    }
  }

  const auto tintSlot = [this](int slot, bool unlocked) {
    GameObject* object = ChildOf(stagesLock, slot - 1);
    Image* image = object ? object->GetComponent<Image>() : nullptr;
    if (image) image->color = unlocked ? kUnlockedTint : kLockedTint;
  };
  const int stages = StagesOf(curMap);
  if (stages < kSlots) {
    // A map with fewer stages: its stages as usual, and once it is open the slots it
    // lacks read as locked.
    const bool unlocked = Playable(RoadIndex(curMap, 1));
    for (int slot = 1; slot <= stages; ++slot) tintSlot(slot, Playable(RoadIndex(curMap, slot)));
    if (unlocked) {
      for (int slot = stages + 1; slot <= kSlots; ++slot) tintSlot(slot, false);
    }
  } else {
    for (int slot = 1; slot <= kSlots; ++slot) tintSlot(slot, Playable(RoadIndex(curMap, slot)));
  }

  if (!saveLoadManager) return;
  const auto& road = saveLoadManager->stageLoad.road;
  if (static_cast<int>(road.size()) < RecordSizes::kRoad) return;
  for (int x = 0; x < kStages; ++x) {
    const bool unlocked = road[static_cast<std::size_t>(x)];
    const bool finished = road[static_cast<std::size_t>(x + 1)];
    if (unlocked && finished) {
      SetChildActive(stars, x, true);
    } else if (unlocked && SaveLoadManager::nextStage && x >= 1 && !IsSequenceRunning(starPop_)) {
      // The stage before the first unfinished one is the one just finished. The
      // stage window refreshes the stars several times while it opens; the star
      // pops once.
      starPop_ = StartSequence(StarAnimation(x - 1));
    }
  }
}

Sequence Menu::StarAnimation(int starIndex) {
  co_await WaitSeconds(1.0f);
  GameObject* starObject = ChildOf(stars, starIndex);
  Animation* animation = starObject ? starObject->GetComponent<Animation>() : nullptr;
  if (!animation || !animation->enabled()) co_return;
  animation->Play(animation->clips.empty() ? std::string("StarPop") : animation->clips.front());
}

void Menu::StageFive() {
  const int stages = StagesOf(curMap);
  for (int slot = 2; slot <= kSlots; ++slot) {
    GameObject* object = ChildOf(stagesLock, slot - 1);
    if (!object) continue;
    // A slot past the map's last stage cannot be pressed.
    const bool single = slot > stages;
    if (Button* button = object->GetComponent<Button>()) button->interactable = !single;
    if (Transform* overlay = object->transform().GetChild(0)) overlay->gameObject().SetActive(!single);
    if (single) {
      if (Image* image = object->GetComponent<Image>()) image->color = kLockedTint;
    }
  }
}

void Menu::GetStageTime() {
  const int n = RecordNumber(curMap, curStage);
  GameObject* panel = ChildOf(mapsInfo, curMap - 1);
  Text* record = LabelIn(panel ? ChildOf(Ref<GameObject>(panel), 0) : nullptr);
  Text* points = LabelIn(panel ? ChildOf(Ref<GameObject>(panel), 3) : nullptr);
  const std::string& prefix = time_[Localization::currentLanguage];
  if (!PlayerPrefs::HasKey(PrefKeys::TimeRecord(n))) {
    if (record) record->text = prefix + "--/--/--";
    if (points) points->text = "0";
    return;
  }
  if (record) record->text = prefix + PlayerPrefs::GetString(PrefKeys::TimeRecord(n));
  if (points) points->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::AchTime(n)));
}

void Menu::SelectMap(int i) {
  if (saveLoadManager) saveLoadManager->LoadStage();
  for (int j = 1; j <= kMaps; ++j) {
    SetChildActive(maps, j - 1, j == i);
    SetChildActive(mapsInfo, j - 1, j == i);
    if (j == i) {
      curMap = i;
      PlayerPrefs::SetInt(PrefKeys::kCurrentMap, i);
      PlayerPrefs::Save();
    }
  }
  curMap = StoredMap();
  curStage = StoredStage();
  if (StagesOf(curMap) < kSlots) {
    // A map with fewer stages than slots starts at its first.
    curStage = 1;
    PlayerPrefs::SetInt(PrefKeys::kCurrentStage, 1);
    for (int j = 1; j <= kSlots; ++j) SetChildActive(stageLighters, j - 1, j == 1);
  }
  ShowMapStage(curMapStage.get(), curMap, curStage);
  CheckStages();
  GetStageTime();
  StageFive();
  ShowSelectionLock();
}

void Menu::SelectStage(int i) {
  if (saveLoadManager) saveLoadManager->LoadStage();
  for (int j = 1; j <= kSlots; ++j) {
    SetChildActive(stageLighters, j - 1, j == i);
    if (j == i) {
      curStage = i;
      PlayerPrefs::SetInt(PrefKeys::kCurrentStage, i);
      PlayerPrefs::Save();
    }
  }
  curMap = StoredMap();
  curStage = StoredStage();
  ShowMapStage(curMapStage.get(), curMap, curStage);
  CheckStages();
  GetStageTime();
  StageFive();
  ShowSelectionLock();
}

int Menu::ConvertMap(int k) {
  curMap = MapOfIndex(k);
  return curMap;
}

int Menu::ConvertStage(int k) {
  if (k < 0 || k >= kStages) return curStage;
  curStage = MapRoster::StageOf(k);
  return curStage;
}

void Menu::LastStage() {
  if (saveLoadManager) saveLoadManager->LoadStage();
  // The last stage before the first one that cannot be played yet; with every
  // flag set (the game finished) the selection starts over at the first stage.
  bool allDone = saveLoadManager && static_cast<int>(saveLoadManager->stageLoad.road.size()) >= RecordSizes::kRoad;
  if (allDone) {
    for (bool flag : saveLoadManager->stageLoad.road) allDone = allDone && flag;
  }
  int last = 0;
  if (!allDone) {
    while (last + 1 < kStages && Playable(last + 1)) ++last;
  }
  SelectMap(ConvertMap(last));
  SelectStage(ConvertStage(last));
  StageFive();
  SaveLoadManager::nextStage = false;
}

void Menu::OpenStageWin(bool open) {
  if (open) {
    if (saveLoadManager) saveLoadManager->LoadStage();
  } else if (!CheckComplete()) {
    // A locked stage is selected: the window stays until a playable one is.
    return;
  }
  if (!SaveLoadManager::nextStage) {
    MenuClips::Play(*this, topBut, open ? "HideBut" : "ShowBut");
    MenuClips::Play(*this, rewardBut, open ? "HideBut" : "ShowBut");
  }
  MenuClips::SetActive(lockStageWin, open);
  MenuClips::Play(*this, stageWin, open ? "SelectStage" : "HideStage");
  MenuClips::SetActive(mainPanel, !open);
  MenuClips::SetActive(garageBut, open);
  MenuClips::SetActive(curMapStage, open);

  if (open) {
    const int stage = StoredStage();
    if (PlayerPrefs::HasKey(PrefKeys::kCurrentMap)) {
      const int map = StoredMap();
      SetChildActive(maps, map - 1, true);
      SetChildActive(mapsInfo, map - 1, true);
      ShowMapStage(curMapStage.get(), map, stage);
    } else {
      SetChildActive(maps, 0, true);
      SetChildActive(mapsInfo, 0, true);
      ShowMapStage(curMapStage.get(), 1, stage);
    }
    SetChildActive(stageLighters, stage - 1, true);
    CheckStages();
    ShowSelectionLock();
  } else {
    GetStartMapStage();
  }

  if (SaveLoadManager::nextStage) {
    LastStage();
  } else {
    GetStageTime();
    StageFive();
  }
}

void Menu::LoadGame() {
  const int map = StoredMap();
  if (map < 1 || map > kMaps || !MapIsBuilt(map)) {
    Log::Warning("menu: map " + std::to_string(map) + " is not in this build yet; staying in the menu");
    return;
  }
  MenuClips::Play(*this, startLock, "Lock");
  StartSequence(StartGameLocation());
}

Sequence Menu::StartGameLocation() {
  co_await WaitSeconds(0.5f);
  MenuClips::SetActive(loadingIcon, true);
  co_await WaitSeconds(0.2f);
  const int map = StoredMap();
  SceneManager::LoadSceneAsync(map + 1);
}
