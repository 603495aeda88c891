#include "platform/ui/LocalizeText.h"

#include <memory>

#include "common/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/text/LocalizationService.h"
#include "platform/ui/Text.h"

void LocalizeText::Awake() {
  // The service outlives every scene; the token keeps a listener that outlived
  // its component (a service Reset, a missed OnDestroy) from touching freed memory.
  std::weak_ptr<const bool> life = LifeToken();
  listenerId_ = LocalizationService::Get().AddLocaleListener([this, life] {
    if (!life.expired()) Apply();
  });
}

void LocalizeText::Start() {
  if (!LocalizationService::Get().SelectedLocale().empty()) Apply();
}

void LocalizeText::OnDestroy() {
  LocalizationService::Get().RemoveLocaleListener(listenerId_);
  listenerId_ = 0;
}

void LocalizeText::Apply() {
  if (key.empty()) return;
  Text* label = gameObject().GetComponent<Text>();
  if (!label) {
    if (!warnedNoLabel_) Log::Warning(gameObject().name + ": LocalizeText \"" + key + "\" has no Text label to set");
    warnedNoLabel_ = true;
    return;
  }
  label->text = LocalizationService::Get().GetText(key);
}
