#pragma once

#include <string>

#include "platform/scene/Component.h"

// Puts the translation of a scene text on the Text label of its object: at Start
// when a locale is already selected, and again whenever the selected locale
// changes (also while the object is inactive, so it shows the right language when
// it appears). Until a locale is selected the label keeps the text the scene gave.
class LocalizeText final : public Component {
 public:
  // The string-table key, e.g. "menu.title" (scene value "key").
  std::string key;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply();

  int listenerId_ = 0;
  bool warnedNoLabel_ = false;
};
