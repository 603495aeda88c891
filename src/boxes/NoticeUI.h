#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Animation;
class AudioSource;
class BoxEffect;
class GameObject;
class Image;
class Text;

// The race screen's notice banner: a picture with a text, played with the banner's
// own animation, that announces box effects, kill combos, head effects and tricks.
// For boxes it also runs the effect: draws a random box's effect, uses it, counts it
// down on the countdown line, plays the box sound and the voice line, ends it when its
// time is up or the next box opens, marks the random effects received and reports the
// random-box achievements. Every notice is also told to the outside ("notice" events
// with kind, text and colour; "boxEffect" events when an effect starts and ends).
class NoticeUI final : public Component {
 public:
  NoticeUI();

  static Instance<NoticeUI> instance;

  // Entries a random box's list must hold; indices 3 and 9 are the negative effects.
  static constexpr int kRandomEffects = 13;
  static constexpr float kCountdownEvery = 0.2f;  // seconds between countdown texts
  static constexpr float kVoiceDelay = 0.5f;      // the voice line follows the box sound

  // --- scene values ---
  Ref<Image> notice;           // the banner picture; an Image on this object wins at scene start
  Ref<Text> noticeText;        // the banner text
  std::string basePic;         // banner picture for box notices
  std::string trickPic;        // banner picture for trick notices
  Ref<GameObject> effectText;  // the countdown line, with a Text; shown while an effect runs
  Ref<AudioSource> audioSource;  // its own clip is the box sound; also plays the voice lines

  // --- own state ---
  std::vector<std::shared_ptr<BoxEffect>> curEffect;  // the list of the random box last opened
  std::vector<std::shared_ptr<BoxEffect>> oldEffect;
  int curVal = 0;  // the index drawn from that list
  std::shared_ptr<BoxEffect> curSpecEffect;  // the effect of the specific box last opened
  std::shared_ptr<BoxEffect> oldSpecEffect;
  bool startEffect = false;  // the countdown runs
  float timerEffect = 0.0f;  // seconds left of the shown effect

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowBoxNotice(const std::vector<std::shared_ptr<BoxEffect>>& boxEffects);
  void ShowSpecBoxNotice(const std::shared_ptr<BoxEffect>& boxEffect);
  // A kill combo or a head effect: the blood-strip picture and the text.
  void ShowKillNotice(const std::string& pic, const std::string& killText);
  void ShowTrickNotice(const std::string& text);
  // Ends the given effect now and takes the countdown line down.
  void CancelCurrentEffect(const std::shared_ptr<BoxEffect>& effect);

  // Targets of the delayed and repeating calls by name.
  void CancelCurEffect();
  void CancelCurSpecEffect();
  void ShowTextEffect();
  void ShowTextSpecEffect();
  void GetVoiceEffect();

  void GetAchiev();

 private:
  // Algorithms 1 of a box: cuts the registered effect short, if any.
  void CutRegisteredEffectShort();
  void ShowBanner(const std::string& sprite, const Color& color, const std::string& text, const char* kind);
  void ShowCountdownLine(bool shown);
  void ShowCountdown(const std::shared_ptr<BoxEffect>& effect);
  void Use(const std::shared_ptr<BoxEffect>& effect, const char* box);
  void Cancel(const std::shared_ptr<BoxEffect>& effect, const char* reason);
};
