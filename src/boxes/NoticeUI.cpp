#include "boxes/NoticeUI.h"

#include "boxes/BoxEffect.h"
#include "platform/GameEvents.h"

Instance<NoticeUI> NoticeUI::instance;

void NoticeUI::Awake() { instance.Publish(this); }

void NoticeUI::ShowTrickNotice(const std::string& text) {
  GameEvents::Emit("notice", {{"kind", "trick"}, {"text", text}});
}

void NoticeUI::ShowKillNotice(const std::string& sprite, const std::string& text) {
  GameEvents::Emit("notice", {{"kind", std::string("kill")}, {"sprite", sprite}, {"text", text}});
}

void NoticeUI::ShowBoxNotice(const std::vector<std::shared_ptr<BoxEffect>>& effects) {
  GameEvents::Emit("notice", {{"kind", std::string("box")}, {"effects", static_cast<int>(effects.size())}});
}

void NoticeUI::ShowSpecBoxNotice(const std::shared_ptr<BoxEffect>& effect) {
  GameEvents::Emit("notice", {{"kind", std::string("specificBox")}, {"effect", effect ? effect->name : std::string()}});
}
