/*
 * Drives the notice banner through a running box race and checks what a box leaves behind: banner,
 * sound, countdown, events, stored marks and achievement reports. A test starts the race first,
 * shows a notice and then moves game time with RunSeconds, so its expectations depend on the run
 * times added up so far. Several tests pin down what a second box does to the pending end or voice
 * line of the one before it. Tests that need a known effect wrap it in Only, while the others pass
 * a list and read the drawn index from curVal.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boxes/BoxRig.h"
#include "persistence/PrefKeys.h"
#include "support/ParamNames.h"

namespace {

class NoticeUITest : public BoxRig {
 protected:
  // A random box's list of thirteen different effects that change nothing but the
  // car's boost, so a test can open many boxes and follow which index was drawn.
  static std::vector<std::shared_ptr<BoxEffect>> Distinct() {
    std::vector<std::shared_ptr<BoxEffect>> list;
    for (int i = 0; i < NoticeUI::kRandomEffects; ++i) {
      // The position in the list is also the number in the effect's name and voice line: index 3
      // is "Boost3" with "voice.3".
      auto effect = Effect("BoostEffect", 1, "voice." + std::to_string(i));
      effect->name = "Boost" + std::to_string(i);
      list.push_back(effect);
    }
    return list;
  }
};

TEST_F(NoticeUITest, ABoxShowsTheBannerAndCountsTheEffectDownUntilItEnds) {
  StartBoxRace();
  auto speed = Effect("SpeedEffect", 5);
  speed->nameEffect = LocalizedText::SameInEveryLanguage("Double speed!");
  speed->color = {1.0f, 0.8f, 0.2f, 1.0f};
  notice->ShowBoxNotice(Only(speed));
  EXPECT_EQ(Named("NoticeText")->GetComponent<Text>()->text, "Double speed!");
  auto* banner = Named("NoticeBanner")->GetComponent<Image>();
  EXPECT_EQ(banner->sprite, "ui.base");
  EXPECT_EQ(banner->color, speed->color);
  EXPECT_EQ(Named("NoticeBanner")->GetComponent<Animation>()->playCount("ShowNotice"), 1);
  ASSERT_EQ(EventsOf("notice").size(), 1u);
  // The event carries the colour as two hex digits per channel with alpha last: 0.8 * 255 = 204 =
  // cc and 0.2 * 255 = 51 = 33.
  EXPECT_EQ(EventsOf("notice")[0].Text("color"), "#ffcc33ff");
  EXPECT_TRUE(CountdownShown());
  EXPECT_EQ(Named("NoticeSound")->GetComponent<AudioSource>()->playCount(), 1);

  // The countdown shows the whole seconds left: 5 - 1.1 = 3.9 reads 3, and at 4.1 s the remaining
  // 0.9 reads 0 while the effect is still on. At 5.1 s it is over.
  RunSeconds(1.1f);
  EXPECT_EQ(CountdownText(), "Double speed! 3");
  RunSeconds(3.0f);
  EXPECT_EQ(CountdownText(), "Double speed! 0");
  EXPECT_TRUE(notice->startEffect);
  RunSeconds(1.0f);
  EXPECT_FALSE(CountdownShown());
  EXPECT_FALSE(notice->startEffect);
  EXPECT_EQ(Count("boxEffect", "reason", "timeUp"), 1);
}

TEST_F(NoticeUITest, TheFirstBoxWithNoRegisteredEffectCancelsNothing) {
  StartBoxRace();
  notice->ShowBoxNotice(Only(Effect("SpeedEffect")));
  // The baseline for the tests that follow: with no effect registered before it, a box gives one
  // use event and no cancel.
  EXPECT_EQ(Count("boxEffect", "phase", "cancel"), 0);
  EXPECT_EQ(Count("boxEffect", "phase", "use"), 1);
}

TEST_F(NoticeUITest, AnUnregisteredEffectAfterARegisteredOneLosesItsEndAndTheOldOneIsUndoneAgain) {
  StartBoxRace();
  const float accel = car->accel;
  // SpeedEffect runs from 0 to 1 s, so its time is already up when the next box opens at 1.5 s. It
  // still remains the effect that a new box cancels.
  notice->ShowBoxNotice(Only(Effect("SpeedEffect", 1)));
  RunSeconds(1.5f);
  notice->ShowBoxNotice(Only(Effect("AccelEffect", 4)));  // cancels SpeedEffect again first
  RunSeconds(1.0f);
  notice->ShowBoxNotice(Only(Effect("DeAccelEffect", 1)));  // cancels SpeedEffect once more, not AccelEffect
  EXPECT_EQ(Count("boxEffect", "effect", "SpeedEffect"), 1 + 1 + 2);  // use, time up, two cut-shorts
  EXPECT_EQ(Count("boxEffect", "effect", "AccelEffect"), 1);           // used, never cancelled
  // Runs to 7.5 s, past the 5.5 s at which the four seconds of AccelEffect are over, so the
  // unchanged count shows that no end event comes for it.
  RunSeconds(5.0f);
  EXPECT_EQ(Count("boxEffect", "effect", "AccelEffect"), 1);
  // The quick start stays on for the race; the sluggish start on top of it ended.
  EXPECT_FLOAT_EQ(car->accel, accel * 4.0f);
}

TEST_F(NoticeUITest, WithNoRegisteredEffectTheEarlierBoxsEndCutsTheNewerEffectShort) {
  StartBoxRace();
  const float accel = car->accel;
  // The first box is due to end at 4.0 s and the second, opened at 2.0 s, at 6.0 s. At 4.2 s
  // DeAccelEffect has its use and one end, at 7.2 s a third event, while AccelEffect keeps its
  // single use event.
  notice->ShowBoxNotice(Only(Effect("AccelEffect", 4)));
  RunSeconds(2.0f);
  notice->ShowBoxNotice(Only(Effect("DeAccelEffect", 4)));
  RunSeconds(2.2f);  // the first box's end comes, for the second box's effect
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(Count("boxEffect", "effect", "DeAccelEffect"), 2);
  EXPECT_EQ(Count("boxEffect", "effect", "AccelEffect"), 1);
  RunSeconds(3.0f);  // and the second box's own end ends it again
  EXPECT_EQ(Count("boxEffect", "effect", "DeAccelEffect"), 3);
  EXPECT_FLOAT_EQ(car->accel, accel * 4.0f);
}

TEST_F(NoticeUITest, IndicesThreeAndNineMarkTheRunNegativeAndEveryDrawIsRemembered) {
  StartBoxRace();
  auto list = Distinct();
  std::set<int> drawn;
  for (int box = 0; box < 80; ++box) {
    // Cleared before each draw, because a mark left by index 3 or 9 would otherwise still be set
    // when a later index is checked.
    GameManager::isNegative = false;
    notice->ShowBoxNotice(list);
    const int index = notice->curVal;
    drawn.insert(index);
    EXPECT_EQ(GameManager::isNegative, index == 3 || index == 9) << index;
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RandomBox(index)), 1);
    RunFrames(1);
  }
  // A std::set is ordered, so rbegin gives the largest index. Thirteen different values that top
  // out at 12 mean that 0 to 12 all came up.
  EXPECT_EQ(drawn.size(), 13u);
  EXPECT_EQ(*drawn.rbegin(), 12);
}

TEST_F(NoticeUITest, TheThirteenthDistinctEffectReportsAchievementEightAndEveryLaterBoxAgain) {
  StartBoxRace();
  auto list = Distinct();
  std::set<int> drawn;
  // Starts at -1 so that the box completing the set counts as 0 and the loop stops after three
  // more.
  int boxesAfter = -1;
  for (int box = 0; box < 120 && boxesAfter < 3; ++box) {
    const std::size_t before = Reports(8).size();
    notice->ShowBoxNotice(list);
    drawn.insert(notice->curVal);
    // The index has already been inserted here, so the box that completes the set is itself
    // expected to report.
    if (drawn.size() == 13) ++boxesAfter;
    EXPECT_EQ(Reports(8).size(), before + (drawn.size() == 13 ? 1 : 0)) << "box " << box;
    RunFrames(1);
  }
  ASSERT_EQ(boxesAfter, 3);
  // Four reports of the value 13: the completing box and the three after it. The parentheses
  // matter, since braces would make a vector holding 4 and 13.
  EXPECT_EQ(Reports(8), std::vector<int>(4, 13));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(8)), 13);
}

// The total is the one stored before the box opens, so the reporting boxes 10, 100 and 500 stand
// in the table as 9, 99 and 499. The entries 10 and 500 cover the box just past a mark.
struct TotalCase {
  int storedBefore;
  bool reported;
};

class RandomBoxTotalTest : public NoticeUITest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(RandomBoxTotalTest, TheTenthHundredthAndFiveHundredthBoxReportAchievementTwenty) {
  StartBoxRace();
  PlayerPrefs::SetInt(PrefKeys::kTotalRandomBox, GetParam().storedBefore);
  notice->ShowBoxNotice(Distinct());
  const int total = GetParam().storedBefore + 1;
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kTotalRandomBox), total);
  // The achievement's stored progress follows the total at each box; only the report waits for a
  // mark.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(20)), total);
  EXPECT_EQ(Reports(20), GetParam().reported ? std::vector<int>{total} : std::vector<int>{});
}

// The storedBefore values have to differ, because they form the test names (After9, After99) and
// gtest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Totals, RandomBoxTotalTest,
                         ::testing::Values(TotalCase{0, false}, TotalCase{8, false}, TotalCase{9, true},
                                           TotalCase{10, false}, TotalCase{99, true}, TotalCase{499, true},
                                           TotalCase{500, false}),
                         [](const auto& info) { return "After" + std::to_string(info.param.storedBefore); });

TEST_F(NoticeUITest, AKillNoticeDuringAnEffectChangesTheBannerButTheCountdownRunsOn) {
  StartBoxRace();
  notice->ShowBoxNotice(Only(Effect("SpeedEffect", 3)));
  RunSeconds(1.0f);
  notice->ShowKillNotice("ui.bloodStrip", "Combo kill!");
  EXPECT_EQ(Named("NoticeText")->GetComponent<Text>()->text, "Combo kill!");
  EXPECT_EQ(Named("NoticeBanner")->GetComponent<Image>()->sprite, "ui.bloodStrip");
  // White is checked because a box notice tints this same banner with its effect's colour.
  EXPECT_EQ(Named("NoticeBanner")->GetComponent<Image>()->color, (Color{1, 1, 1, 1}));
  notice->ShowTrickNotice("Flip!");
  EXPECT_EQ(Named("NoticeBanner")->GetComponent<Image>()->sprite, "ui.trick");
  RunSeconds(0.5f);
  EXPECT_TRUE(CountdownShown());
  EXPECT_TRUE(notice->startEffect);
  // 3 - 1.5 = 1.5 s left reads 1, so neither notice restarted or stopped the count. At 3.2 s the
  // effect is over.
  EXPECT_EQ(CountdownText(), "SpeedEffect 1");
  RunSeconds(1.7f);
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(Count("boxEffect", "reason", "timeUp"), 1);
}

TEST_F(NoticeUITest, ASecondBoxWithinHalfASecondPlaysItsVoiceLineTwice) {
  StartBoxRace();
  auto* sound = Named("NoticeSound")->GetComponent<AudioSource>();
  // The voice calls fall due half a second after their boxes, at 0.5 s and 0.7 s. The checks at
  // 0.6 s and 0.9 s show that a call speaks the line of the box current when it fires, not of the
  // box that scheduled it.
  notice->ShowBoxNotice(Only(Effect("BoostEffect", 1, "voice.first")));
  RunSeconds(0.2f);
  notice->ShowBoxNotice(Only(Effect("FuelEffect", 5, "voice.second")));
  RunSeconds(0.4f);  // the first box's voice call is due
  EXPECT_EQ(sound->oneShotCount(), 1);
  EXPECT_EQ(sound->lastOneShot(), "voice.second");
  RunSeconds(0.3f);
  EXPECT_EQ(sound->oneShotCount(), 2);
  EXPECT_EQ(sound->lastOneShot(), "voice.second");
}

TEST_F(NoticeUITest, ASpecificBoxRunsItsEffectWithoutSoundMarksOrReports) {
  StartBoxRace();
  auto jupiter = Effect("JupiterEffect", 2);
  notice->ShowSpecBoxNotice(jupiter);
  EXPECT_EQ(DestroyObj::curEffect, jupiter);
  EXPECT_EQ(EventsOf("notice")[0].Text("kind"), "specificBox");
  RunSeconds(1.3f);
  EXPECT_EQ(CountdownText(), "JupiterEffect 0");
  RunSeconds(1.2f);
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(Count("boxEffect", "reason", "timeUp"), 1);
  // From here on the test looks for the traces an ordinary box leaves (sound, total, index marks,
  // reports) and expects none of them.
  EXPECT_EQ(Named("NoticeSound")->GetComponent<AudioSource>()->playCount(), 0);
  EXPECT_EQ(Named("NoticeSound")->GetComponent<AudioSource>()->oneShotCount(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kTotalRandomBox), 0);
  for (int n = 0; n < NoticeUI::kRandomEffects; ++n) EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RandomBox(n)), 0);
  EXPECT_TRUE(Reports(8).empty());
  EXPECT_TRUE(Reports(20).empty());
}

TEST_F(NoticeUITest, AShortListWarnsAndDrawsOnlyFromWhatItHas) {
  StartBoxRace();
  auto speed = Effect("SpeedEffect");
  notice->ShowBoxNotice({speed});
  // With one entry, index 0 is the only possible draw, although a full list has kRandomEffects
  // entries.
  EXPECT_EQ(notice->curVal, 0);
  EXPECT_EQ(DestroyObj::curEffect, speed);
  notice->ShowBoxNotice({});
  // The empty list starts nothing: the one use event is still that of the box before.
  EXPECT_EQ(Count("boxEffect", "phase", "use"), 1);
}

}  // namespace
