/*
 * Runs the lucky wheel: Spin takes one stored free spin, draws a segment, turns the wheel, credits
 * the prize and calls Show to refresh the counter and button. The number of spins lives only in
 * the preference store, so the static GrantSpin can add one without a Rulet object. Start calls
 * Show as well, which brings a spin granted earlier onto the screen.
 */
#include "menu/Rulet.h"

#include <algorithm>
#include <string>

#include "garage/Resources.h"
#include "menu/Localization.h"
#include "persistence/PrefKeys.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

Rulet::Rulet()
    : freeSpins_("Free spins: ", "Tours gratuits : ", "Freie Drehungen: ", "Giri gratis: ", "無料スピン: ",
                 "Darmowe obroty: ", "Giros grátis: ", "Бесплатные вращения: ", "Giros gratis: ") {
  RegisterMethod("Spin", [this] { Spin(); });
}

void Rulet::Start() { Show(); }

int Rulet::SpinsLeft() { return std::max(0, PlayerPrefs::GetInt(PrefKeys::kRuletSpins)); }

void Rulet::GrantSpin() {
  PlayerPrefs::SetInt(PrefKeys::kRuletSpins, SpinsLeft() + 1);
  PlayerPrefs::Save();
}

float Rulet::RotationFor(int index, int count) {
  if (count <= 0) return 0.0f;
  // With 8 segments each is 45 degrees wide; index 2 has its middle at 112.5, so the wheel turns
  // by 90 - 112.5 = -22.5.
  const float segment = 360.0f / static_cast<float>(count);
  // Segment i spans i*segment..(i+1)*segment from the +x axis; the pointer is at 90 degrees.
  return 90.0f - (static_cast<float>(index) + 0.5f) * segment;
}

void Rulet::Spin() {
  const int spins = SpinsLeft();
  if (spins <= 0 || prizes.empty()) return;
  const int index = Random::Range(0, static_cast<int>(prizes.size()));
  const int prize = prizes[static_cast<std::size_t>(index)];
  // The spin is spent and saved before the prize is paid, so a stop in between cannot leave it to
  // be used again.
  PlayerPrefs::SetInt(PrefKeys::kRuletSpins, spins - 1);
  PlayerPrefs::Save();
  if (wheel) wheel->transform().localRotation = RotationFor(index, static_cast<int>(prizes.size()));
  if (Resources::instance) {
    Resources::instance->ChangeMoney(prize);
  } else {
    Resources::money += prize;
    PlayerPrefs::SetInt(PrefKeys::kMoney, Resources::money);
    PlayerPrefs::Save();
  }
  if (resultText) resultText->text = "+$ " + std::to_string(prize);
  GameEvents::Emit("rulet", {{"prize", prize}, {"segment", index}});
  Show();
}

void Rulet::Show() {
  const int spins = SpinsLeft();
  if (spinsText) spinsText->text = freeSpins_[Localization::currentLanguage] + std::to_string(spins);
  if (spinButton) spinButton->interactable = spins > 0;
}
