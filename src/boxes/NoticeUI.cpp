#include "boxes/NoticeUI.h"

#include "platform/GameEvents.h"

Instance<NoticeUI> NoticeUI::instance;

void NoticeUI::Awake() { instance.Publish(this); }

void NoticeUI::ShowTrickNotice(const std::string& text) {
  GameEvents::Emit("notice", {{"kind", "trick"}, {"text", text}});
}
