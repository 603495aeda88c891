// The end of a run: the result window, the money, the stored records and best
// times, the next stage, and the credits after the last stage of the game.
#include <limits>
#include <algorithm>
#include <string>

#include "achievements/Achievements.h"
#include "garage/Resources.h"
#include "menu/Localization.h"
#include "persistence/RecordSizes.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/SaveLoadManager.h"
#include "menu/Settings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/text/NumberFormat.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/SystemLanguage.h"
#include "platform/scene/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "race/RunResult.h"
#include "rating/Championship.h"
#include "vehicle/CarController.h"
#include "world/DestroyObj.h"
#include "world/Ragdoll.h"

const char* const GameManager::kCredits[3] = {
    "Programming:\nThe Sundown Run team",
    "Special thanks:\nEveryone who played the early builds",
    "Special thanks:\nThe makers of Box2D, SDL, SQLite and OpenAL Soft",
};

namespace {
// A label the scene leaves unset is skipped, so the result code needs no check of its own.
void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

// Closes the run in a fixed order: stop the clock, compute the money, compare with the previous
// run's stored values, and only then overwrite them. Stage completion follows, since unlocking
// deletes the record keys that the lines above still read. After the final stage it returns before
// the window is opened.
void GameManager::ShowResult(float startPos, float endPosition, const std::string& title) {
  GameEvents::Emit("result", {{"start", startPos}, {"end", endPosition}, {"title", title}});
  const int lang = Localization::currentLanguage;
  const int m = curMap;
  // A run that ends behind its start (rolled back down the first hill) went nowhere:
  // it neither takes money nor lowers a record or the distance driven.
  const float d = std::max(0.0f, endPosition - startPos);
  const float stageEnd =
      curStage >= 0 && curStage < static_cast<int>(endPos.size()) ? endPos[static_cast<std::size_t>(curStage)].x : 0.0f;
  auto recordShare = [stageEnd] {
    const int units = StoredValues::Count(PrefKeys::kRecordDistance) / 7;
    return stageEnd > 0.0f ? static_cast<float>(units) / stageEnd : 0.0f;
  };

  EndRace();
  isEndRace = true;
  if (PlayerPrefs::HasKey(PrefKeys::kPlayerName) && championship) {
    championship->SaveRating(PlayerPrefs::GetInt(PrefKeys::kTotalAchievs));
  }

  // Kept in a local because UnLockStage further down changes the record; the rest must judge by
  // how the stage stood before this run.
  const bool stageDone = CheckStage();
  if (sliderRecordDistance) sliderRecordDistance->SetValue(stageDone ? 1.0f : recordShare());

  const float carX = CarController::instance ? CarController::instance->transform().position().x : endPosition;
  PlayerPrefs::SetInt(PrefKeys::kTotalDistance,
                      StoredValues::AddClamped(StoredValues::Count(PrefKeys::kTotalDistance),
                                               StoredValues::MultiplyClamped(StoredValues::TruncClamped(carX), 7)));
  // A further tick would add the car's position to a total that now already contains it.
  CancelInvoke("SaveDistance");

  if (resultWin && resultWin->transform().childCount() > 0) {
    if (auto* titleText = resultWin->transform().GetChild(0)->gameObject().GetComponent<Text>()) {
      titleText->text = title;
    }
  }

  RunFacts facts;
  facts.distance = d;
  facts.map = m;
  facts.kills = Ragdoll::raceKillCount;
  facts.objects = DestroyObj::countBox;
  facts.racingTime = racingTime;
  // Only the menu writes the doubling; a race started any other way pays single.
  facts.moneyFactor = StoredValues::MoneyFactor();
  facts.decimalSeparator = DecimalSeparator(GetSystemLanguage());
  const RunResult result = ComputeRunResult(facts);

  // The stored count is that of the last run, not a best: it is replaced further down whatever the
  // result. The plus therefore shows the gain over the previous run, 12 kills after 9 giving +3.
  if (PlayerPrefs::HasKey(PrefKeys::kZombieRaceKill) &&
      StoredValues::Count(PrefKeys::kZombieRaceKill) < Ragdoll::raceKillCount) {
    SetText(zombiePlusText, " +" + std::to_string(Ragdoll::raceKillCount - StoredValues::Count(PrefKeys::kZombieRaceKill)));
  }
  SetText(zombieText, std::to_string(Ragdoll::raceKillCount));
  SetText(zombieTextDol, std::to_string(result.zombieMoney));

  if (PlayerPrefs::HasKey(PrefKeys::kDestroies) && StoredValues::Count(PrefKeys::kDestroies) < DestroyObj::countBox) {
    SetText(destrPlusText, " +" + std::to_string(DestroyObj::countBox - StoredValues::Count(PrefKeys::kDestroies)));
  }
  SetText(destoiesText, std::to_string(DestroyObj::countBox));
  SetText(destroiesTextDol, std::to_string(result.objectsMoney));

  const int runFeet = result.distanceFeet;
  // Stored as trunc(d x 7), compared as trunc(d) x 7: the record line has always
  // worked this way and stored records rely on it.
  const int storedFeet = static_cast<int>(d * 7.0f);
  if (PlayerPrefs::HasKey(PrefKeys::kRecordDistance) && StoredValues::Count(PrefKeys::kRecordDistance) < runFeet &&
      !stageDone) {
    SetText(distPlusText,
            " +" + std::to_string(runFeet - StoredValues::Count(PrefKeys::kRecordDistance)) + " " + foot[lang]);
    PlayerPrefs::SetInt(PrefKeys::kRecordDistance, storedFeet);
  }
  // With no kDistance there is no earlier run to compare with, so the distance becomes the record
  // outright and the bar is set again. The key is written further down, so this test has to come
  // before that.
  if (!PlayerPrefs::HasKey(PrefKeys::kDistance) && !stageDone) {
    PlayerPrefs::SetInt(PrefKeys::kRecordDistance, storedFeet);
    PlayerPrefs::Save();
    if (sliderRecordDistance) sliderRecordDistance->SetValue(recordShare());
  }
  distSn = static_cast<float>(result.distanceUnits);
  SetText(distanceText, std::to_string(runFeet) + " " + foot[lang]);
  SetText(distanceTextDol, std::to_string(result.distanceMoney));

  SetText(avSpeedText, result.speedText + " " + mile[lang]);
  SetText(avSpeedTextDol, std::to_string(result.speedMoney));

  totalMon = result.totalMon;
  bonusMon = result.bonusMon;
  bonusPaid_ = false;
  SetText(totalMoneyText, std::to_string(totalMon));
  SetText(bonusText, "$ " + std::to_string(bonusMon));
  if (Resources::instance) Resources::instance->ChangeMoney(totalMon);

  PlayerPrefs::SetInt(PrefKeys::kZombieRaceKill, Ragdoll::raceKillCount);
  PlayerPrefs::SetInt(PrefKeys::kDistance, runFeet);
  PlayerPrefs::SetInt(PrefKeys::kDestroies, DestroyObj::countBox);
  PlayerPrefs::SetInt(PrefKeys::kMoney, StoredValues::AddClamped(startMoney, totalMon, 0, StoredValues::kMaxMoney));
  PlayerPrefs::Save();

  // Completion is measured in whole units driven: 999.9 against an end at 1000 gives 999 and does
  // not count.
  if (stageEnd > 0.0f && distSn >= stageEnd) {
    // Three indices per map: the second map's third stage, curMap 1 and curStage 2, gets 5. Keys
    // stay distinct while curStage is 0 to 2.
    const int n = 3 * curMap + curStage;
    const std::string timeKey = PrefKeys::TimeRec(n);
    // A stored time that is no time at all (another type, negative) counts as none.
    const float best = StoredValues::ReadFloatInRange(timeKey, 0.0f, std::numeric_limits<float>::max(),
                                                      std::numeric_limits<float>::infinity());
    // Without a usable stored time best is infinity, so a first finish becomes the best time.
    if (racingTime < best) {
      PlayerPrefs::SetFloat(timeKey, racingTime);
      // Points are 1200 minus the time in tenths of a second: 83.5 s gives 1200 - 835 = 365, 120 s
      // gives 0, and a slower run is held at 0 instead of going negative.
      PlayerPrefs::SetInt(PrefKeys::AchTime(n), racingTime <= 120.0f ? 1200 - static_cast<int>(racingTime * 10.0f) : 0);
      PlayerPrefs::SetString(PrefKeys::TimeRecord(n), timeRacingText);
      PlayerPrefs::Save();
    }
    if (!stageDone) {
      UnLockStage();
      // The record belongs to the stage being worked on, so the next one starts without it.
      PlayerPrefs::DeleteKey(PrefKeys::kRecordDistance);
      PlayerPrefs::DeleteKey(PrefKeys::kDistance);
      PlayerPrefs::Save();
    }
  }

  if (isFinish_) return;  // the closing sequence runs instead of the result window
  if (lockWin) lockWin->SetActive(true);
  if (resultWin) resultWin->SetActive(true);
  QuietTheRaceUnderTheResultWindow();
  // Update calls ShowScore only once this delayed call has set isShowResult, which holds the
  // count-up back for half a second.
  Invoke("ShowResultDone", 0.5f);
}

void GameManager::ShowResultDone() { isShowResult = true; }

void GameManager::ShowScore() {
  const float stageEnd =
      curStage >= 0 && curStage < static_cast<int>(endPos.size()) ? endPos[static_cast<std::size_t>(curStage)].x : 0.0f;
  if (curDist < distSn) {
    // The step is scaled by the target, so the count-up takes about one second for any distance:
    // 500 units at 0.02 s per frame add 10 a frame, 50 frames. The last step may pass the target,
    // and a run of 0 units goes straight to the branch below.
    curDist += Time::DeltaTime() * distSn;
    PlayCountUpTick();
    if (sliderResultDistance && stageEnd > 0.0f) sliderResultDistance->SetValue(curDist / stageEnd);
  } else if (resultWin && resultWin->transform().childCount() > 13) {
    resultWin->transform().GetChild(13)->gameObject().SetActive(true);
  }
}

// Picks the first slot not yet set in the loaded record rather than deriving it from curStage. It
// relies on that record having been loaded, which ShowResult ensures through CheckStage. A record
// with no open slot leaves everything as it is.
void GameManager::UnLockStage() {
  if (!saveLoadManager) return;
  const auto& road = saveLoadManager->stageLoad.road;
  int slot = -1;
  for (int i = 0; i < static_cast<int>(road.size()) && i < RecordSizes::kRoad; ++i) {
    if (!road[static_cast<std::size_t>(i)]) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return;
  // Every stage up to the new one is in the buffer before the first save: each save
  // stores the whole buffer, and a game cut short between two saves must not have
  // stored a record that locks the earlier stages again.
  auto& buffer = saveLoadManager->stage.road;
  for (int k = 1; k <= slot && k < static_cast<int>(buffer.size()); ++k) buffer[static_cast<std::size_t>(k)] = true;
  saveLoadManager->SaveStage(slot, true);
  SaveLoadManager::nextStage = true;
  for (int k = slot; k >= 1; --k) saveLoadManager->SaveStage(k, true);

  if (slot == 1) {
    PlayerPrefs::SetInt(PrefKeys::Achiev(4), 1);
    if (Achievements::instance) Achievements::instance->CheckAchiev(4, 1);
    PlayerPrefs::Save();
  }
  if (slot == RecordSizes::kRoad - 1) {  // the last stage of the last map
    // ShowResult tests this after the unlock and then leaves the result window closed.
    isFinish_ = true;
    if (CarController::instance) CarController::instance->GameDone();
  }
  // Integer division, so only completed groups of kSlots count; from kStages on the full number of
  // maps is used.
  const int stagesReached = slot >= MapRoster::kStages ? MapRoster::kMaps : slot / MapRoster::kSlots;
  PlayerPrefs::SetInt(PrefKeys::Achiev(5), stagesReached);
  if (Achievements::instance) Achievements::instance->CheckAchiev(5, stagesReached);
  PlayerPrefs::Save();
}

void GameManager::GetBonus() {
  // One bonus per run, however often the button is tapped.
  if (bonusPaid_) return;
  bonusPaid_ = true;
  SetText(totalMoneyText, std::to_string(totalMon + bonusMon));
  if (Resources::instance) Resources::instance->ChangeMoney(bonusMon);
  PlayerPrefs::SetInt(PrefKeys::kMoney, startMoney + totalMon + bonusMon);
  PlayerPrefs::Save();
}

void GameManager::CloseBonus() {
  if (bonusWin) bonusWin->SetActive(false);
}

void GameManager::GetScream() {
  GameEvents::Emit("closing", {{"step", "scream"}});
  if (audioSoucres) audioSoucres->PlayOneShot(clip);
}

void GameManager::ShowToBeContinue() {
  GameEvents::Emit("closing", {{"step", "toBeContinued"}});
  if (toBeCont) toBeCont->SetActive(true);
  if (endMusic) endMusic->SetActive(true);
  StartSequence(ShowCredits());
}

Sequence GameManager::ShowCredits() {
  // Stored and saved before the first wait, so leaving the game during the credits does not lose
  // the completion. The screens then take 5 + 3 x 4 = 17 seconds before the scene changes.
  PlayerPrefs::SetString(PrefKeys::kGameDone, PrefKeys::kYes);
  PlayerPrefs::SetString(PrefKeys::kFirstDone, PrefKeys::kYes);
  PlayerPrefs::Save();
  co_await WaitSeconds(5.0f);
  for (const char* credit : kCredits) {
    if (toBeCont) {
      if (auto* label = toBeCont->GetComponentInChildren<Text>(true)) label->text = credit;
    }
    GameEvents::Emit("closing", {{"step", "credits"}, {"text", std::string(credit)}});
    co_await WaitSeconds(4.0f);
  }
  if (toBeCont) toBeCont->SetActive(false);
  SceneManager::LoadScene(1);
}

void GameManager::QuietTheRaceUnderTheResultWindow() {
  // The window is the player's moment: the engine fades away and the music steps back.
  AudioMixer::Instance().FadeOutEngine();
  AudioMixer::Instance().DuckMusic(true);
}

// Asked for on each frame of the count-up; the sound setting is read each time, so a change takes
// effect at once.
void GameManager::PlayCountUpTick() {
  if (!Settings::noSound) AudioMixer::Instance().PlayRepeating("countUp");
}
