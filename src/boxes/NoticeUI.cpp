/*
 * Shows the race banner and runs box effects from use to cancel. Opening a box first cuts the
 * registered effect short, then uses the new one, shows the banner and schedules two calls by
 * name: one cancel after the effect's action seconds and a repeating countdown text. Random and
 * specific boxes keep their own effect fields and their own delayed calls, but share the countdown
 * line, startEffect and timerEffect. Kill and trick notices use only the banner part.
 */
#include "boxes/NoticeUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "achievements/Achievements.h"
#include "boxes/BoxEffect.h"
#include "common/Log.h"
#include "menu/Localization.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "world/DestroyObj.h"

Instance<NoticeUI> NoticeUI::instance;

namespace {

// The banner's clip when its animation names none: the presentation knows it.
constexpr const char* kBannerClip = "ShowNotice";

// Clamps before scaling, then rounds to the nearest whole number: 0.5 gives 127.5 and so 128,
// while 1.2 is held at 255.
int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// "#rrggbbaa", so a script can compare colours as text.
std::string HexColor(const Color& color) {
  // Room for "#", eight hex digits and the closing zero; Channel's limit of 255 keeps each channel
  // to two digits.
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", Channel(color.r), Channel(color.g), Channel(color.b),
                Channel(color.a));
  return text;
}

bool IsNegativeIndex(int index) { return index == 3 || index == 9; }

}  // namespace

NoticeUI::NoticeUI() {
  // Delayed calls are matched by these texts, so each must equal the one passed to Invoke,
  // InvokeRepeating or CancelInvoke; the compiler does not check it.
  RegisterMethod("CancelCurEffect", [this] { CancelCurEffect(); });
  RegisterMethod("CancelCurSpecEffect", [this] { CancelCurSpecEffect(); });
  RegisterMethod("ShowTextEffect", [this] { ShowTextEffect(); });
  RegisterMethod("ShowTextSpecEffect", [this] { ShowTextSpecEffect(); });
  RegisterMethod("GetVoiceEffect", [this] { GetVoiceEffect(); });
}

void NoticeUI::Awake() {
  // The registered effect belongs to the race it was used in: cancelling it again
  // here would write that race's car, road or zombies' undo values into this one
  // (another car's top speed, an old road's friction).
  if (instance.Publish(this)) DestroyObj::curEffect.reset();
}

void NoticeUI::Start() {
  if (Image* own = gameObject().GetComponent<Image>()) notice.Reset(own);
}

void NoticeUI::Update() {
  // This feeds only the countdown text. The effect is ended by its delayed cancel call, not by the
  // timer reaching 0.
  if (startEffect) timerEffect -= Time::DeltaTime();
}

void NoticeUI::CutRegisteredEffectShort() {
  if (!DestroyObj::curEffect) return;
  // Either kind of box may have scheduled the end, so both calls are dropped. One left over would
  // hit the new effect: with a 10-second effect cut short after 4 seconds, the old call would end
  // its successor 6 seconds later.
  CancelInvoke("CancelCurEffect");
  CancelInvoke("CancelCurSpecEffect");
  CancelCurrentEffect(DestroyObj::curEffect);
}

// Stops the countdown of either kind of box, but leaves the delayed time-up calls alone;
// CutRegisteredEffectShort drops those before it comes here.
void NoticeUI::CancelCurrentEffect(const std::shared_ptr<BoxEffect>& effect) {
  Cancel(effect, "cutShort");
  CancelInvoke("ShowTextEffect");
  CancelInvoke("ShowTextSpecEffect");
  ShowCountdownLine(false);
  startEffect = false;
}

void NoticeUI::ShowBoxNotice(const std::vector<std::shared_ptr<BoxEffect>>& boxEffects) {
  // Entries past the 13th are never drawn, which keeps the index within the RandomBox keys
  // GetAchiev counts. A shorter list is still used, after a warning.
  const int offered = std::min(static_cast<int>(boxEffects.size()), kRandomEffects);
  if (offered < kRandomEffects) {
    Log::Warning("a random box offers " + std::to_string(boxEffects.size()) + " effects, not " +
                 std::to_string(kRandomEffects));
  }
  // One null among the entries that can be drawn rejects the whole box. This happens before
  // anything is changed, so a running effect goes on undisturbed.
  if (offered == 0 || std::any_of(boxEffects.begin(), boxEffects.begin() + offered, [](const auto& e) { return !e; })) {
    Log::Warning("a random box without a complete effect list opens empty");
    return;
  }
  // The old effect has to be undone before the new one is used: both may write the same field, and
  // Use may replace the registration read here.
  CutRegisteredEffectShort();
  startEffect = true;
  // The draw is used as a list index, so it has to lie between 0 and offered - 1.
  const int index = Random::Range(0, offered);
  // Another draw leaves the flag as it was; it is not cleared here.
  if (IsNegativeIndex(index)) GameManager::isNegative = true;
  // Marked before GetAchiev runs below, so this box's effect is already in its count.
  PlayerPrefs::SetInt(PrefKeys::RandomBox(index), 1);
  const std::shared_ptr<BoxEffect>& effect = boxEffects[static_cast<std::size_t>(index)];
  Use(effect, "random");
  // The delayed calls find their effect through curVal: CancelCurEffect looks in oldEffect, the
  // countdown and the voice line in curEffect. All three must be set before those calls fire.
  curVal = index;
  ShowBanner(basePic, effect->color, effect->nameEffect[Localization::currentLanguage], "box");
  oldEffect = boxEffects;
  // The same duration sets the timer and the delayed cancel, so the text nears 0 as the effect
  // ends.
  timerEffect = static_cast<float>(effect->action);
  Invoke("CancelCurEffect", static_cast<float>(effect->action));
  ShowCountdownLine(true);
  InvokeRepeating("ShowTextEffect", kCountdownEvery, kCountdownEvery);
  if (audioSource) audioSource->Play();
  curEffect = boxEffects;
  Invoke("GetVoiceEffect", kVoiceDelay);
  GetAchiev();
}

// Follows the steps of a random box without the draw, the received mark, the sounds and the
// achievement count.
void NoticeUI::ShowSpecBoxNotice(const std::shared_ptr<BoxEffect>& boxEffect) {
  if (!boxEffect) {
    Log::Warning("a specific box without an effect opens empty");
    return;
  }
  CutRegisteredEffectShort();
  startEffect = true;
  Use(boxEffect, "specific");
  ShowBanner(basePic, boxEffect->color, boxEffect->nameEffect[Localization::currentLanguage], "specificBox");
  timerEffect = static_cast<float>(boxEffect->action);
  oldSpecEffect = boxEffect;
  Invoke("CancelCurSpecEffect", static_cast<float>(boxEffect->action));
  ShowCountdownLine(true);
  InvokeRepeating("ShowTextSpecEffect", kCountdownEvery, kCountdownEvery);
  curSpecEffect = boxEffect;
}

void NoticeUI::ShowKillNotice(const std::string& pic, const std::string& killText) {
  ShowBanner(pic, Color{}, killText, "kill");
}

void NoticeUI::ShowTrickNotice(const std::string& text) { ShowBanner(trickPic, Color{}, text, "trick"); }

// Picture, text and animation are each optional; the "notice" event goes out even when none of
// them is there.
void NoticeUI::ShowBanner(const std::string& sprite, const Color& color, const std::string& text, const char* kind) {
  if (notice) {
    notice->SetEnabled(true);
    notice->sprite = sprite;
    notice->color = color;
  }
  if (noticeText) {
    noticeText->SetEnabled(true);
    noticeText->text = text;
  }
  // An Animation on this object wins over one on the picture's object.
  Animation* animation = gameObject().GetComponent<Animation>();
  if (!animation && notice) animation = notice->gameObject().GetComponent<Animation>();
  if (animation) animation->Play(animation->clips.empty() ? std::string(kBannerClip) : animation->clips.front());
  GameEvents::Emit("notice", {{"kind", std::string(kind)}, {"text", text}, {"color", HexColor(color)},
                              {"sprite", sprite}});
}

void NoticeUI::ShowCountdownLine(bool shown) {
  if (effectText) effectText->SetActive(shown);
}

void NoticeUI::ShowCountdown(const std::shared_ptr<BoxEffect>& effect) {
  if (!effect || !effectText) return;
  Text* label = effectText->GetComponent<Text>();
  if (!label) return;
  // The cast drops the fraction: 3.8 seconds left reads 3, and the last second reads 0.
  label->text = effect->nameEffect[Localization::currentLanguage] + " " + std::to_string(static_cast<int>(timerEffect));
}

void NoticeUI::ShowTextEffect() {
  // curVal starts at 0 while the list is still empty, so the size test is what stops a call made
  // before the first random box.
  if (curVal >= 0 && curVal < static_cast<int>(curEffect.size())) ShowCountdown(curEffect[static_cast<std::size_t>(curVal)]);
}

void NoticeUI::ShowTextSpecEffect() { ShowCountdown(curSpecEffect); }

// The time-up end of a random box's effect. It stops only the random box's countdown, where
// CancelCurrentEffect stops both kinds.
void NoticeUI::CancelCurEffect() {
  if (curVal >= 0 && curVal < static_cast<int>(oldEffect.size())) {
    Cancel(oldEffect[static_cast<std::size_t>(curVal)], "timeUp");
  }
  CancelInvoke("ShowTextEffect");
  ShowCountdownLine(false);
  startEffect = false;
}

void NoticeUI::CancelCurSpecEffect() {
  Cancel(oldSpecEffect, "timeUp");
  CancelInvoke("ShowTextSpecEffect");
  ShowCountdownLine(false);
  startEffect = false;
}

void NoticeUI::GetVoiceEffect() {
  // curVal and curEffect are read when the call fires, not when it was scheduled, so the voice is
  // that of the random box opened last.
  if (!audioSource || curVal < 0 || curVal >= static_cast<int>(curEffect.size())) return;
  const std::shared_ptr<BoxEffect>& effect = curEffect[static_cast<std::size_t>(curVal)];
  if (effect && !effect->clip.empty()) audioSource->PlayOneShot(effect->clip);
}

void NoticeUI::GetAchiev() {
  int received = 0;
  // Each mark counts as 0 or 1, so the sum reaches 13 only when every effect has been received; a
  // larger stored number cannot make up for a missing one.
  for (int n = 0; n < kRandomEffects; ++n) received += StoredValues::ReadClamped(PrefKeys::RandomBox(n), 0, 1);
  if (received == kRandomEffects) {
    PlayerPrefs::SetInt(PrefKeys::Achiev(8), kRandomEffects);
    if (Achievements::instance) Achievements::instance->CheckAchiev(8, kRandomEffects);
  }
  const int total = StoredValues::NextCount(PrefKeys::kTotalRandomBox);
  PlayerPrefs::SetInt(PrefKeys::kTotalRandomBox, total);
  PlayerPrefs::SetInt(PrefKeys::Achiev(20), total);
  // Progress is stored for each box, but the achievement is checked only at these totals: 9 is
  // just stored, 10 is stored and checked.
  if (total == 10 || total == 100 || total == 500) {
    if (Achievements::instance) Achievements::instance->CheckAchiev(20, total);
  }
  // This one save also covers the received mark set in ShowBoxNotice.
  PlayerPrefs::Save();
}

// The effect must not be null; both callers turn such boxes away first.
void NoticeUI::Use(const std::shared_ptr<BoxEffect>& effect, const char* box) {
  effect->Use();
  GameEvents::Emit("boxEffect", {{"effect", effect->name}, {"phase", std::string("use")}, {"box", std::string(box)},
                                 {"action", effect->action}});
}

void NoticeUI::Cancel(const std::shared_ptr<BoxEffect>& effect, const char* reason) {
  // Null is accepted here, unlike in Use: nothing is undone and no event is sent.
  if (!effect) return;
  effect->CancelUse();
  GameEvents::Emit("boxEffect", {{"effect", effect->name}, {"phase", std::string("cancel")},
                                 {"reason", std::string(reason)}});
}
